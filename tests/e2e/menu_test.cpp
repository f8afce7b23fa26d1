// menu_test.cpp: the pull-down menus end to end: every key bound to the
// menus opens the bar, the bar and a box drawn with both box sets, moving
// between menus with the arrows, by letter and by mouse, the keys of the
// highlighted entry on the status line, running a chosen entry, the menus
// reopening where they were left, the box height on a short terminal, and
// the menu opening at start when no file is named.
#include <string>
#include <vector>

#include "harness.h"

namespace {

using e2e::ctrl;
using e2e::Options;
using e2e::Term;
using e2e::untitled;
using e2e::statusStarts;

const std::string MENU = ctrl('_');
const std::string UP = e2e::KEY_UP_APP, DOWN = e2e::KEY_DOWN_APP;
const std::string LEFT = e2e::KEY_LEFT_APP, RIGHT = e2e::KEY_RIGHT_APP;

// The bar with box set 0: blank corners and sides, '=' along the borders.
const std::string BARTOP = " " + std::string(28, '=') + " Wej Editor " + std::string(29, '=');
const std::string BARLINE = "   File  Keys  Tools  Search  Edit  Word  Block  Values  Other  Help";
const std::string BARBOTTOM = " " + std::string(69, '=');

// The File box: columns 2..19 from screen row 4, items from row 5.
const std::vector<std::string> FILEITEMS = {
    "Open", "New file", "New folder", "Reload", "Rename", "Save to disk", "Save as ...",
    "Save then exit", "Save then close", "Close", "Inject file", "Paste directory",
    "Print file", "Find window", "Export-import", "Quit editor"};

// Row r of the screen from column c on ("" when shorter).
std::string
from(Term &t, int r, size_t c)
{
    std::string s = t.row(r);
    return s.size() > c ? s.substr(c) : std::string();
}

// The bar and the File box with "Open" highlighted, exactly.
::testing::AssertionResult
fileMenuShown(Term &t)
{
    return t.waitFor(
        [&] {
            if (t.row(0) != "Keymap:^K^L" || t.row(1) != BARTOP || t.row(2) != BARLINE || t.row(3) != BARBOTTOM)
                return false;
            if (t.row(4) != "   ===File Menu====" || t.row(21) != "   " + std::string(16, '='))
                return false;
            for (size_t i = 0; i < FILEITEMS.size(); i++)
                if (t.row(static_cast<int>(i) + 5) != "   " + FILEITEMS[i])
                    return false;
            return t.reverse(5, 3) && t.reverse(5, 6) && !t.reverse(6, 3) && t.reverse(2, 3)
                   && !t.reverse(2, 9);
        },
        "the bar and the File menu on Open");
}

// The box under the bar whose first line of items (screen row 5) holds
// first at column c.
::testing::AssertionResult
boxShows(Term &t, const std::string &first, int c)
{
    return t.waitFor([&] { return from(t, 5, static_cast<size_t>(c)).rfind(first, 0) == 0; },
                     "a box starting with \"" + first + "\" at column " + std::to_string(c));
}

// The entry at screen row r, column c is the highlighted one.
::testing::AssertionResult
highlighted(Term &t, int r, int c)
{
    return t.waitFor([&] { return t.reverse(r, c) && !t.reverse(r == 5 ? 6 : 5, c); },
                     "the entry at row " + std::to_string(r) + " highlighted");
}

::testing::AssertionResult
noBox(Term &t)
{
    return t.waitFor([&] { return t.row(2) == BARLINE && t.row(4).empty() && t.row(5).empty(); },
                     "the bar without a box");
}

// The untitled file's status line is back and the bar is gone.
::testing::AssertionResult
closed(Term &t)
{
    return t.waitFor([&] { return t.row(0).rfind("File 1: UnTitled", 0) == 0 && t.row(2).empty(); },
                     "the menus closed");
}

TEST(Menu, EveryMenuKeyOpensTheBar)
{
    Term t(untitled());
    ASSERT_TRUE(statusStarts(t, "File 1: UnTitled"));
    const std::vector<std::pair<const char *, std::string>> keys = {
        {"four escapes", std::string(4, '\x1b')},
        {"Ctrl-_", MENU},
        {"keypad centre", "\x1bOE"},
        {"keypad centre, other form", "\x1b[E"},
    };
    for (const auto &k : keys) {
        SCOPED_TRACE(k.first);
        t.send(k.second);
        ASSERT_TRUE(fileMenuShown(t));
        t.send(" ");  // the box closes and the bar takes the focus
        ASSERT_TRUE(noBox(t));
        t.send(" ");  // leaves the menus without a command
        ASSERT_TRUE(closed(t));
    }
}

// Choosing "Word wrap" in Values runs it; the next opening shows Values
// with "Word wrap" highlighted and its keys on the status line.
TEST(Menu, RunsTheChosenEntryAndReopensThere)
{
    Term t(untitled());
    ASSERT_TRUE(statusStarts(t, "File 1: UnTitled"));
    t.send(MENU);
    ASSERT_TRUE(fileMenuShown(t));
    for (int i = 0; i < 7; i++)
        t.send(RIGHT);
    ASSERT_TRUE(boxShows(t, "Word wrap", 49));
    ASSERT_TRUE(highlighted(t, 5, 49));
    EXPECT_TRUE(t.reverse(2, 52));  // "Values" in the bar
    EXPECT_FALSE(t.reverse(2, 3));
    ASSERT_TRUE(t.waitRow(0, "Keymap:^O^W"));
    t.send(e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitRow(0, "Word wrap ON"));
    EXPECT_TRUE(t.row(2).empty());

    t.send(MENU);
    ASSERT_TRUE(boxShows(t, "Word wrap", 49));
    ASSERT_TRUE(highlighted(t, 5, 49));
    EXPECT_TRUE(t.waitRow(0, "Keymap:^O^W"));
    for (int i = 0; i < 12; i++)
        t.send(DOWN);
    ASSERT_TRUE(highlighted(t, 17, 49));  // "Mouse enable": no key is bound
    EXPECT_TRUE(t.waitRow(0, "No key mapping"));
}

TEST(Menu, LeftAndRightWrapAroundTheBar)
{
    Term t(untitled());
    ASSERT_TRUE(statusStarts(t, "File 1: UnTitled"));
    t.send(MENU);
    ASSERT_TRUE(fileMenuShown(t));
    t.send(LEFT);  // Help's box is moved left to end at column 71
    ASSERT_TRUE(boxShows(t, "Internal info", 56));
    EXPECT_EQ(t.row(4), std::string(56, ' ') + "=====Help=====");
    EXPECT_TRUE(t.reverse(2, 64));
    t.send(RIGHT);
    ASSERT_TRUE(fileMenuShown(t));
    t.send(RIGHT + RIGHT);  // the Tools menu: its built-in entries
    ASSERT_TRUE(boxShows(t, "Execute program", 15));
    ASSERT_TRUE(t.waitFor([&] { return from(t, 9, 15) == "Suspend editor"; }, "the Tools menu drawn"));
    const char *const tools[] = {"Execute script", "Command shell", "Inject command pipe", "Suspend editor"};
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(from(t, 6 + i, 15), tools[i]);
}

// In the bar a letter opens the first menu whose name holds it.
TEST(Menu, LettersInTheBar)
{
    Term t(untitled());
    ASSERT_TRUE(statusStarts(t, "File 1: UnTitled"));
    t.send(MENU);
    ASSERT_TRUE(fileMenuShown(t));
    t.send(" ");
    ASSERT_TRUE(noBox(t));
    t.send("S");
    ASSERT_TRUE(boxShows(t, "Set search string", 22));
    t.send(" e");
    ASSERT_TRUE(boxShows(t, "Goto line #", 30));
    t.send(" q");  // no name holds a Q: the bar keeps the focus
    ASSERT_TRUE(noBox(t));
    t.send(e2e::KEY_ENTER);  // opens the highlighted menu again
    ASSERT_TRUE(boxShows(t, "Goto line #", 30));
    t.send("S");  // in a box: the next entry holding an S
    ASSERT_TRUE(highlighted(t, 8, 30));  // "Set Bookmark"
    t.send("z");  // no entry holds a Z: one down
    ASSERT_TRUE(highlighted(t, 9, 30));
    t.send(std::string(2, '\x1b') + " ");  // to the bar, then out
    ASSERT_TRUE(closed(t));
    EXPECT_TRUE(t.row(1).empty());
}

// Box set 1: the line-drawing characters of code page 437, as bytes.
TEST(Menu, BoxSetOne)
{
    Term t(untitled("box=1\n"));
    ASSERT_TRUE(statusStarts(t, "File 1: UnTitled"));
    t.send(MENU);
    ASSERT_TRUE(t.waitFor([&] { return from(t, 5, 3) == "Open" + std::string(12, ' ') + "\xb3" && t.row(0) == "Keymap:^K^L"; },
                          "the File menu drawn"));
    EXPECT_EQ(t.cell(1, 0), 218u);
    EXPECT_EQ(t.cell(1, 1), 196u);
    EXPECT_EQ(t.cell(1, 70), 191u);
    EXPECT_EQ(t.cell(2, 0), 179u);
    EXPECT_EQ(t.cell(2, 70), 179u);
    EXPECT_EQ(t.cell(3, 0), 192u);
    EXPECT_EQ(t.cell(3, 70), 217u);
    EXPECT_EQ(from(t, 2, 1), std::string("  File  Keys  Tools  Search  Edit  Word  Block  Values  Other  Help  ")
                                      + std::string(1, '\xb3'));
    EXPECT_EQ(t.cell(4, 2), 218u);
    EXPECT_EQ(t.cell(4, 19), 191u);
    EXPECT_EQ(t.cell(5, 2), 179u);
    EXPECT_EQ(t.cell(5, 19), 179u);
    EXPECT_EQ(t.cell(21, 2), 192u);
    EXPECT_EQ(t.cell(21, 3), 196u);
    EXPECT_EQ(t.cell(21, 19), 217u);
}

// Of the Edit menu's 19 items a 24-line terminal shows 17, one of 20
// lines 13, with " + " on the box's bottom border; moving past the last
// one shown turns the page.
TEST(Menu, BoxHeightFollowsTheTerminal)
{
    struct Case {
        int rows, shown;
        const char *last, *next;
    };
    for (const Case &c : {Case{24, 17, "Memory purge", "Undo"}, Case{20, 13, "Paste line", "Scroll ahead"}}) {
        SCOPED_TRACE(c.rows);
        Options o = untitled();
        o.rows = c.rows;
        Term t(o);
        ASSERT_TRUE(statusStarts(t, "File 1: UnTitled"));
        t.send(MENU + RIGHT + RIGHT + RIGHT + RIGHT);
        int bottom = 5 + c.shown;
        ASSERT_TRUE(t.waitFor([&] { return from(t, bottom - 1, 30) != "" && t.cursor().row == 5; }, "the Edit menu drawn"));
        EXPECT_EQ(from(t, bottom - 1, 30), c.last);
        EXPECT_NE(t.row(bottom).find(" + "), std::string::npos) << t.screen();
        EXPECT_NE(t.row(bottom).find("==="), std::string::npos);
        for (int i = 0; i < c.shown; i++)  // the last page starts past the visible lines
            t.send(DOWN);
        EXPECT_TRUE(t.waitFor([&] { return from(t, 5, 30) == c.next; }, "the second page"));
    }
}

// The mouse in both report forms: the wheel moves the highlight, a click
// on the bar opens that menu, a click outside the menus closes them, a
// click on an entry runs it.
TEST(Menu, MouseClicksAndWheel)
{
    Term t(untitled());
    ASSERT_TRUE(statusStarts(t, "File 1: UnTitled"));
    t.send(MENU);
    ASSERT_TRUE(fileMenuShown(t));
    const std::string wheeldown = std::string("\x1b[M") + static_cast<char>(97) + "!!";
    t.send(wheeldown + wheeldown + wheeldown + wheeldown);
    ASSERT_TRUE(highlighted(t, 9, 3));  // "Rename"
    t.send(e2e::mouseSgr(12, 10, 65));
    ASSERT_TRUE(highlighted(t, 10, 3));
    EXPECT_TRUE(t.waitRow(0, "Keymap:^K^S"));
    t.send(e2e::mouseSgr(12, 10, 64) + e2e::mouseSgr(12, 10, 64, true));
    ASSERT_TRUE(highlighted(t, 9, 3));
    t.send(e2e::mouseClick(2, 65));  // "Help" in the bar
    ASSERT_TRUE(boxShows(t, "Internal info", 56));
    t.send(" ");
    ASSERT_TRUE(noBox(t));
    t.send(e2e::mouseSgr(2, 23) + e2e::mouseSgr(2, 23, 0, true));  // "Search", while the bar has the focus
    ASSERT_TRUE(boxShows(t, "Set search string", 22));
    t.send(e2e::mouseSgr(15, 60));  // in the text, outside the menus
    ASSERT_TRUE(closed(t));
    t.send(MENU);
    ASSERT_TRUE(boxShows(t, "Set search string", 22));
    t.send(e2e::mouseSgr(2, 31));  // "Edit"
    ASSERT_TRUE(boxShows(t, "Goto line #", 30));
    t.send(e2e::mouseSgr(5, 33) + e2e::mouseSgr(5, 33, 0, true));  // its first entry
    ASSERT_TRUE(statusStarts(t, "GOTO line number:"));
    EXPECT_TRUE(t.row(2).empty()) << t.screen();
}

// With no file named and act=1 the menu opens at start.
TEST(Menu, OpensAtStartWithoutAFile)
{
    Options o;
    o.setup = "act=1\n";
    Term t(o);
    ASSERT_TRUE(fileMenuShown(t));
    t.send("  ");
    ASSERT_TRUE(statusStarts(t, "File 0: NotePad"));
    EXPECT_TRUE(t.row(2).empty());
}

}  // namespace
