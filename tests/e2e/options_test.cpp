// options_test.cpp: the settings commands end to end: each toggle shows its
// state and takes effect, the tab-expansion dialog keeps its stops for an
// answer outside 2,4,8,16,32, the tab and margin dialog (also with "."),
// the backup modes in turn, the window size dialog, the colour questions
// and the Internal info screen.
#include <string>
#include <vector>

#include "harness.h"

namespace {

using e2e::ctrl;
using e2e::Options;
using e2e::Term;
using e2e::showsRows;

const std::string INSERT = e2e::KEY_INSERT;
const std::string WORDWRAP = ctrl('o') + ctrl('w');
const std::string INDENT = ctrl('o') + ctrl('i');
const std::string HANGING = ctrl('o') + ctrl('u');
const std::string DETAB = ctrl('o') + ctrl('d');
const std::string TABMARGIN = ctrl('o') + ctrl('t');
const std::string BACKUPS = ctrl('o') + ctrl('b');
const std::string WINDOW = ctrl('o') + "-";
const std::string INFO = ctrl('o') + ctrl('o');
const std::string OPEN = ctrl('k') + ctrl('l');
const std::string LINEFEED = ctrl('j');
const std::string HOME = ctrl('q') + ctrl('s');
const std::string MENU = ctrl('_');
const std::string DOWN = e2e::KEY_DOWN_APP, RIGHT = e2e::KEY_RIGHT_APP, LEFT = e2e::KEY_LEFT_APP;
const std::string ENTER = e2e::KEY_ENTER;

Options
untitled(const std::string &setup = "")
{
    Options o;
    o.setup = "act=0\nbac=0\n" + setup;
    return o;
}

::testing::AssertionResult
ready(Term &t)
{
    return t.waitFor([&] { return t.row(0).rfind("File 1: ", 0) == 0; }, "the editor ready");
}

::testing::AssertionResult
statusIs(Term &t, const std::string &text)
{
    return t.waitRow(0, text);
}

// Each toggle: its message after one use, the other state after a second
// use, then what typing does with it in the first state again.
TEST(Options, TogglesShowTheirStateAndTakeEffect)
{
    struct Case {
        const char *name;
        const char *setup;
        std::string key, first, second, typed;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"insert", "", INSERT, "Insert OFF", "Insert ON", "abcd" + HOME + "XY", {"XYcd"}},
        {"word wrap", "rig=20\n", WORDWRAP, "Word wrap ON", "Word wrap OFF",
         "the quick brown fox jumps over", {"the quick brown fox", "jumps over"}},
        {"indent", "", INDENT, "Indent OFF", "Indent ON", "  ab" + LEFT + LINEFEED, {"  a", "b"}},
        {"hanging indent", "", HANGING, "Hanging indent OFF", "Hanging indent ON",
         "    x" + ENTER + "y", {"    x", "y"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Term t(untitled(c.setup));
        ASSERT_TRUE(ready(t));
        t.send(c.key);
        ASSERT_TRUE(statusIs(t, c.first));
        t.send(c.key);
        ASSERT_TRUE(statusIs(t, c.second));
        t.send(c.key + c.typed);
        EXPECT_TRUE(showsRows(t, c.rows));
    }
}

// The prompt shows the stops in force: 4 is taken, 3 is not; with
// expansion on again a file opened afterwards shows its tab as 4 blanks.
TEST(Options, TabExpansionDialog)
{
    Options o = untitled();
    o.files = {{"t.txt", "\tx\n"}};
    Term t(o);
    ASSERT_TRUE(ready(t));
    t.send(DETAB);
    ASSERT_TRUE(statusIs(t, "Detab  OFF. New 2,4,8,16,32 [8]:"));
    t.send("4" + ENTER + DETAB);
    ASSERT_TRUE(statusIs(t, "Detab  ON. New 2,4,8,16,32 [4]:"));
    t.send("3" + ENTER + DETAB);
    ASSERT_TRUE(statusIs(t, "Detab  OFF. New 2,4,8,16,32 [4]:"));
    t.send(ENTER + DETAB);
    ASSERT_TRUE(statusIs(t, "Detab  ON. New 2,4,8,16,32 [4]:"));
    t.send(ENTER + OPEN);
    ASSERT_TRUE(t.waitText("Enter file to load:"));
    t.send("t.txt" + ENTER);
    EXPECT_TRUE(t.waitFor([&] { return t.row(0).find("t.txt") != std::string::npos && t.row(1) == "    x"; },
                          "t.txt with its tab expanded to 4"));
}

TEST(Options, TabAndMarginDialog)
{
    Term t(untitled());
    ASSERT_TRUE(ready(t));
    t.send(TABMARGIN);
    ASSERT_TRUE(statusIs(t, "Tab key indent [8]:"));
    t.send("4" + ENTER);
    ASSERT_TRUE(statusIs(t, "Right margin [72]:"));
    t.send("20" + ENTER + WORDWRAP);
    ASSERT_TRUE(statusIs(t, "Word wrap ON"));
    t.send(e2e::KEY_TAB + "the quick brown fox jumps");
    ASSERT_TRUE(showsRows(t, {"    the quick brown", "    fox jumps"}));
    // "." takes the cursor's place: column 13, after "fox jumps".
    t.send(TABMARGIN + "." + ENTER);
    ASSERT_TRUE(statusIs(t, "Right margin [20]:"));
    t.send("." + ENTER + TABMARGIN);
    ASSERT_TRUE(statusIs(t, "Tab key indent [13]:"));
    t.send("0" + ENTER);  // out of range: kept
    ASSERT_TRUE(statusIs(t, "Right margin [13]:"));
    t.send("200" + ENTER + TABMARGIN);
    ASSERT_TRUE(statusIs(t, "Tab key indent [13]:"));
    t.send(ENTER);
    EXPECT_TRUE(statusIs(t, "Right margin [13]:"));
}

TEST(Options, BackupModesInTurn)
{
    Term t(untitled("bac=1\n"));
    ASSERT_TRUE(ready(t));
    t.send(BACKUPS);
    ASSERT_TRUE(statusIs(t, "Backups->./WEJbackups"));
    t.send(BACKUPS);
    ASSERT_TRUE(statusIs(t, "Backups->OFF"));
    t.send(BACKUPS);
    EXPECT_TRUE(statusIs(t, "Backups->" + t.home + "/WEJbackups"));
}

// Shrinking to 10 rows with the cursor on row 20: the top line stays, the
// cursor goes to the last row and the line shown there.
TEST(Options, WindowSizeDialog)
{
    std::string text;
    for (int i = 1; i <= 30; i++)
        text += "line " + std::to_string(i) + " " + std::string(60, 'x') + "\n";
    Options o = untitled();
    o.setup = "bac=0\n";
    o.files = {{"n.txt", text}};
    o.args = {"n.txt"};
    Term t(o);
    ASSERT_TRUE(t.waitRow(1, "line 1 " + std::string(60, 'x')));
    for (int i = 0; i < 19; i++)
        t.send(DOWN);
    ASSERT_TRUE(t.waitCursor(20, 0));
    t.send(WINDOW);
    ASSERT_TRUE(statusIs(t, "New ROWS [23]:"));
    t.send("10" + ENTER);
    ASSERT_TRUE(statusIs(t, "New COLUMNS [79]:"));
    t.send("40" + ENTER);
    ASSERT_TRUE(t.waitFor(
        [&] {
            for (int r = 1; r <= 10; r++)
                if (t.row(r) != ("line " + std::to_string(r) + " " + std::string(60, 'x')).substr(0, 40))
                    return false;
            for (int r = 11; r < 24; r++)
                if (!t.row(r).empty())
                    return false;
            return t.row(0).find("Line 10 ") != std::string::npos;
        },
        "ten rows of 40 columns, the cursor's line 10"));
    EXPECT_TRUE(t.waitCursor(10, 0));
    t.send("Z");
    EXPECT_TRUE(t.waitRow(10, ("Zline 10 " + std::string(60, 'x')).substr(0, 40)));
}

// The seven colour questions in order; the screen is redrawn after.
TEST(Options, ColourQuestions)
{
    const char *const prompts[] = {
        "Screen attribute (0=std,7=mono,128=bold,112=rev video)  [7]:",
        "Window title attribute (0,7,128,112)  [128]:",
        "Window border attribute (0,7,128,112)  [112]:",
        "Text foreground color (0,30-37)  [30]:",
        "Text background color (0,40-47)  [106]:",
        "Menu foreground color (0,30-37)  [37]:",
        "Menu background color (0,40-47)  [44]:",
    };
    Term t(untitled());
    ASSERT_TRUE(ready(t));
    t.send("hello" + MENU + LEFT + LEFT + DOWN + DOWN + ENTER);
    for (const char *p : prompts) {
        SCOPED_TRACE(p);
        ASSERT_TRUE(statusIs(t, p));
        t.send(ENTER);
    }
    EXPECT_TRUE(t.waitFor([&] { return ready(t) && t.row(1) == "hello"; }, "the text redrawn"));
}

TEST(Options, InternalInfoScreen)
{
    Term t(untitled());
    ASSERT_TRUE(ready(t));
    t.send(INFO);
    ASSERT_TRUE(t.waitText("Block size   : 16384"));
    const std::string want[] = {"Max files    : 100", "Active Files : 2", "Max columns  : 160",
                                "Columns 0 to : 78", "Rows 0 to    : 22",
                                "File size max = " + std::to_string(1024L * 16384L) + " bytes",
                                "Shared Text=", "TERM=vt100", "SrcDir=", "SetUp="};
    for (const std::string &w : want) {
        SCOPED_TRACE(w);
        EXPECT_TRUE(t.waitText(w));
    }
    ASSERT_TRUE(t.waitText("Press return:"));
    t.send(ENTER);
    EXPECT_TRUE(t.waitFor([&] { return t.screen().find("Block size") == std::string::npos && ready(t); },
                          "the text again"));
}

}  // namespace
