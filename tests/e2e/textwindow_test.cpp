// textwindow_test.cpp: the text window's status line and scrolling seen
// from outside: the line field follows the cursor for a few bytes per
// key, the file part shortens a long name, shows the overwrite flag and
// the key mode of an untitled file, the ASCII TABLE mode shows the codes
// of the character under the cursor, and scrolling back with the store
// full says "NO ROOM - Last line lost" and leaves the window as it was.
#include <cstdio>
#include <string>
#include <vector>

#include "harness.h"

namespace {

using e2e::ctrl;
using e2e::Options;
using e2e::Term;
using e2e::untitled;

constexpr int COLMAX = 78;  // an 80-column terminal

const std::string UP = e2e::KEY_UP_APP, DOWN = e2e::KEY_DOWN_APP;
const std::string LEFT = e2e::KEY_LEFT_APP, RIGHT = e2e::KEY_RIGHT_APP;
const std::string LINEFEED = ctrl('j');
const std::string STATUSMODE = ctrl('o') + ctrl('s');  // cycle the status line modes

// The file part, then the line field 20 columns left of the last column.
std::string
statusline(const std::string &text, int line, int r, int c)
{
    std::string s = text;
    s.resize(COLMAX - 20, ' ');
    char field[40];
    std::snprintf(field, sizeof field, "Line %d [%d,%d]", line, r, c);
    return s + field;
}

const std::string UNTITLED = "File 1: UnTitled [Menu=four ESC]";

::testing::AssertionResult
ready(Term &t)
{
    return t.waitRow(0, statusline(UNTITLED, 1, 1, 1));
}

TEST(TextWindow, LineFieldFollowsTheCursorCheaply)
{
    Term t(untitled());
    ASSERT_TRUE(ready(t));
    t.send("abc" + LINEFEED + "de");
    ASSERT_TRUE(t.waitRow(0, statusline(UNTITLED, 2, 2, 3)));
    t.settle();
    t.resetByteCount();
    t.send(UP);
    ASSERT_TRUE(t.waitRow(0, statusline(UNTITLED, 1, 1, 3)));
    ASSERT_TRUE(t.waitCursor(1, 2));
    t.settle();
    // The changed tail of the field ("1 [1,3]" and blanks), the cursor
    // motions: no rewrite of the file part.
    EXPECT_LT(t.bytesWritten(), 40);
    EXPECT_TRUE(t.reverse(0, 0)) << "\"File 1\" is in reverse video";
    EXPECT_FALSE(t.reverse(0, 8));
}

TEST(TextWindow, OverwriteFlagAndAsciiTable)
{
    Term t(untitled());
    ASSERT_TRUE(ready(t));
    t.send(e2e::KEY_INSERT + "A" + LEFT);
    ASSERT_TRUE(t.waitRow(0, statusline(UNTITLED + " [NoInsert]", 1, 1, 1)));
    t.send(e2e::KEY_INSERT + STATUSMODE + STATUSMODE);
    ASSERT_TRUE(t.waitRow(0, "Status line ASCII TABLE"));
    t.send(RIGHT + LEFT);
    ASSERT_TRUE(t.waitRow(0, "Char='A' Oct=101 Hex=41 Bin=01000001 Dec=65"));
    ASSERT_TRUE(t.waitCursor(1, 0));
    // Past the end of the line: the normal file part, no line field.
    t.send(RIGHT + RIGHT);
    ASSERT_TRUE(t.waitRow(0, UNTITLED));
    ASSERT_TRUE(t.waitCursor(1, 2));
}

TEST(TextWindow, LongFileNameIsShortened)
{
    std::string name = "n0123456789" + std::string(49, 'x');  // 60 characters
    Options o;
    o.args = {name};
    o.files = {{name, "text\n"}};
    Term t(o);
    std::string composed = name + " [Menu=four ESC]";
    // The file part has COLMAX - 29 columns: ".. " and the text's last 46.
    std::string shown = "File 1: .. " + composed.substr(composed.size() - (COLMAX - 29 - 3));
    ASSERT_TRUE(t.waitRow(0, statusline(shown, 1, 1, 1)));
    ASSERT_TRUE(t.waitRow(1, "text"));
}

// A store of five 1 KiB blocks: typed lines fill it until "Out of room";
// then scrolling back must push the bottom row onto the full high side.
TEST(TextWindow, ScrollingBackWithTheStoreFull)
{
    Term t(untitled("blo=1\nxms=5\n"));
    ASSERT_TRUE(ready(t));
    std::string keys;
    for (int i = 1; i <= 200; i++) {
        char ln[80];
        std::snprintf(ln, sizeof ln, "line %03d %s", i, std::string(50, 'y').c_str());
        keys += ln + LINEFEED;
    }
    t.send(keys);
    ASSERT_TRUE(t.waitFor([&] { return t.row(0).find("Line ") != std::string::npos; },
                          "the typing to end"));
    t.settle(500);
    std::vector<std::string> before = t.rows();
    ASSERT_EQ(t.cursor().row, 23) << t.screen();
    // Up to the window's top row, then once more: the window would scroll.
    std::string ups;
    for (int i = 0; i < 23; i++)
        ups += UP;
    t.send(ups);
    ASSERT_TRUE(t.waitRow(0, "NO ROOM - Last line lost - Press return:"));
    for (int r = 1; r < 24; r++)
        EXPECT_EQ(t.row(r), before[static_cast<size_t>(r)]) << "row " << r;
    t.send(e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitFor([&] { return t.row(0).rfind("File 1: UnTitled", 0) == 0; },
                          "the status line back"));
    ASSERT_TRUE(t.waitCursor(1, 0));
    for (int r = 1; r < 24; r++)
        EXPECT_EQ(t.row(r), before[static_cast<size_t>(r)]) << "row " << r;
}

}  // namespace
