// winsize_test.cpp: the editor at window sizes other than 80x24: the menu
// bar and its boxes on terminals 40 and 60 columns wide, with the text
// behind a closed menu equal to a full redraw; windows grown and shrunk
// by the terminal, also while a menu, a prompt or a question is open; and
// sizes too small or too large for everything.
#include <cstdlib>
#include <csignal>
#include <string>
#include <vector>

#include "harness.h"

namespace {

using e2e::ctrl;
using e2e::statusStarts;
using e2e::Options;
using e2e::Term;

const std::string MENU = ctrl('_');
const std::string LEFT = e2e::KEY_LEFT_APP, RIGHT = e2e::KEY_RIGHT_APP;

// a.txt of long lines, so that boxes cover text, at rows x cols.
Options
sized(int rows, int cols)
{
    std::string text;
    for (int i = 1; i <= 70; i++)
        text += "line " + std::to_string(i) + " " + std::string(static_cast<size_t>(20 + i % 50), 'a' + i % 26) + "\n";
    Options o;
    o.rows = rows;
    o.cols = cols;
    o.setup = "bac=0\n";
    o.files = {{"a.txt", text}};
    o.args = {"a.txt"};
    return o;
}

// Row r of the screen from column c on ("" when shorter).
std::string
from(Term &t, int r, size_t c)
{
    std::string s = t.row(r);
    return s.size() > c ? s.substr(c) : std::string();
}

// The screen as drawn equals the screen after a forced full redraw.
void
equalsFullRedraw(Term &t)
{
    t.settle(200);
    std::vector<std::string> drawn = t.rows();
    long before = t.bytesWritten();
    t.send(ctrl('o') + "W");
    ASSERT_TRUE(t.waitFor([&] { return t.bytesWritten() > before && t.row(0).rfind("File 1: ", 0) == 0; },
                          "the full redraw"));
    t.settle(200);
    std::vector<std::string> full = t.rows();
    for (size_t i = 1; i < full.size(); i++)
        ASSERT_EQ(drawn[i], full[i]) << "screen row " << i << " differs from a full redraw\n" << t.screen();
}

// The bar row, the highlighted name's column and the first item of the
// box with the column it starts at.
struct MenuView {
    const char *keys;
    std::string bar;
    int hilite;
    const char *first;
    int boxcol;
};

void
checkMenus(int cols, const std::vector<MenuView> &views)
{
    Term t(sized(24, cols));
    ASSERT_TRUE(statusStarts(t, "File 1: "));
    t.send(MENU);
    for (const MenuView &v : views) {
        SCOPED_TRACE(v.first);
        t.send(v.keys);
        ASSERT_TRUE(t.waitFor([&] { return t.row(2) == v.bar && from(t, 5, static_cast<size_t>(v.boxcol)).rfind(v.first, 0) == 0; },
                              "the bar and the box"));
        EXPECT_TRUE(t.reverse(2, v.hilite)) << t.screen();
        for (int r = 0; r < 24; r++)
            EXPECT_LE(t.row(r).size(), static_cast<size_t>(cols - 1)) << "the last column stays free\n" << t.screen();
    }
    t.send("  ");
    ASSERT_TRUE(statusStarts(t, "File 1: "));
    equalsFullRedraw(t);
}

TEST(NarrowMenu, SixtyColumnsShowEveryNameOneBlankApart)
{
    const std::string bar = " File Keys Tools Search Edit Word Block Values Other Help";
    checkMenus(60, {
                       {"", bar, 1, "Open", 1},
                       {LEFT.c_str(), bar, 53, "Internal info", 44},  // Help, moved left to fit
                       {LEFT.c_str(), bar, 47, "Window resize", 37},   // Other
                   });
}

TEST(NarrowMenu, FortyColumnsScrollTheBar)
{
    checkMenus(40, {
                       {"", "  File Keys Tools Search Edit Word   >", 2, "Open", 2},
                       {(RIGHT + RIGHT + RIGHT + RIGHT + RIGHT + RIGHT).c_str(),
                        " <Keys Tools Search Edit Word Block  >", 30, "Begin block set mark", 12},
                       {(RIGHT + RIGHT + RIGHT).c_str(), " <Edit Word Block Values Other Help", 31, "Internal info", 24},
                       {RIGHT.c_str(), "  File Keys Tools Search Edit Word   >", 2, "Open", 2},
                   });
}

// ------------------------------------------------------------ growing and shrinking

// Line i of the wide file: its number, then letters up to 205 characters.
std::string
wideline(int i)
{
    std::string s = "line " + std::to_string(i) + " ";
    while (s.size() < 205)
        s += static_cast<char>('a' + (s.size() + static_cast<size_t>(i)) % 26);
    return s;
}

Options
widefile(int rows, int cols, const std::string &setup)
{
    std::string text;
    for (int i = 1; i <= 120; i++)
        text += wideline(i) + "\n";
    Options o;
    o.rows = rows;
    o.cols = cols;
    o.setup = "bac=0\n" + setup;
    o.files = {{"w.txt", text}};
    o.args = {"w.txt"};
    return o;
}

// Every text row shows its line cut to the window's cols - 1 columns, the
// last column staying free; the status line reaches past the middle.
::testing::AssertionResult
showsWindow(Term &t, int rows, int cols, int top)
{
    return t.waitFor(
        [&] {
            for (int r = 1; r < rows; r++)
                if (t.row(r) != wideline(top + r - 1).substr(0, static_cast<size_t>(cols - 1)))
                    return false;
            return t.row(0).size() > static_cast<size_t>(cols / 2);
        },
        "every row and column of a " + std::to_string(rows) + "x" + std::to_string(cols) + " window");
}

TEST(WindowGrowth, EveryRowAndColumnAtStartAndAfterAResize)
{
    {
        SCOPED_TRACE("started at 200x60");
        Term t(widefile(60, 200, ""));
        ASSERT_TRUE(showsWindow(t, 60, 200, 1));
        equalsFullRedraw(t);
    }
    SCOPED_TRACE("started at 80x24 with room for 300 characters a line, then 200x60 and back");
    Term t(widefile(24, 80, "lin=300\n"));
    ASSERT_TRUE(showsWindow(t, 24, 80, 1));
    t.resize(60, 200);
    ASSERT_TRUE(showsWindow(t, 60, 200, 1));
    equalsFullRedraw(t);
    t.send(e2e::KEY_DOWN_APP + "X");  // typing works on the grown window
    ASSERT_TRUE(t.waitFor([&] { return t.row(2).rfind("Xline 2 ", 0) == 0; }, "the typed X"));
    equalsFullRedraw(t);
    t.resize(24, 80);
    ASSERT_TRUE(t.waitFor([&] { return t.row(23) == wideline(23).substr(0, 79); }, "the shrunk window"));
    equalsFullRedraw(t);
}

// Lines can be no longer than at the start (the capacity MAXLN is 160); a
// grown window shows them whole and the cursor stops at the last position
// a line can use.
TEST(WindowGrowth, WiderThanTheLinesCanBe)
{
    std::string text;
    for (int i = 1; i <= 30; i++)
        text += std::string(150, static_cast<char>('a' + i % 26)) + std::to_string(i) + "\n";
    Options o;
    o.setup = "bac=0\n";
    o.files = {{"n.txt", text}};
    o.args = {"n.txt"};
    Term t(o);
    ASSERT_TRUE(statusStarts(t, "File 1: "));
    t.resize(40, 200);
    ASSERT_TRUE(t.waitFor([&] { return t.row(30) == std::string(150, 'a' + 30 % 26) + "30"; }, "line 30 whole"));
    t.send(e2e::times(e2e::KEY_RIGHT_APP, 190));
    ASSERT_TRUE(t.waitCursor(1, 159));  // position MAXLN - 1, as in a narrow window
    t.send("Z");  // insert mode goes on on a new line there
    ASSERT_TRUE(t.waitFor([&] { return t.row(2) == "Z" && t.row(3) == std::string(150, 'c') + "2"; },
                          "Z on a new line"));
    equalsFullRedraw(t);
}

// A key typed just as a new size arrives is taken after the redraw, even
// when the redraw's look for type-ahead has already moved it out of the
// terminal (nothing is left there to wake the read). The editor is held
// stopped while the key and the size arrive, so both wait for it together.
TEST(WindowGrowth, KeysTypedWithANewSizeAreTaken)
{
    Term t(widefile(24, 80, "lin=300\n"));
    ASSERT_TRUE(showsWindow(t, 24, 80, 1));
    for (int i = 1; i <= 4; i++) {
        SCOPED_TRACE("resize " + std::to_string(i));
        t.signal(SIGSTOP);
        ASSERT_TRUE(t.waitStopped());
        t.send("x");
        t.resize(i % 2 ? 60 : 24, i % 2 ? 200 : 80);
        t.signal(SIGCONT);
        ASSERT_TRUE(t.waitFor([&] { return t.row(1).rfind(std::string(static_cast<size_t>(i), 'x') + "line 1 ", 0) == 0; },
                              std::to_string(i) + " typed x"));
    }
    equalsFullRedraw(t);
}

TEST(WindowGrowth, TinyAndHugeSizesNeverBreakIt)
{
    Term t(widefile(24, 80, "lin=300\n"));
    ASSERT_TRUE(showsWindow(t, 24, 80, 1));
    const int sizes[][2] = {{5, 20}, {300, 1000}, {2, 2}, {24, 80}};
    for (const auto &sz : sizes) {
        SCOPED_TRACE(std::to_string(sz[0]) + "x" + std::to_string(sz[1]));
        t.resize(sz[0], sz[1]);
        t.send(e2e::KEY_DOWN_APP);
        t.settle(300);
        ASSERT_FALSE(t.exited()) << t.screen();
    }
    // The Down keys scrolled the tiny windows: the top line is read back.
    ASSERT_TRUE(t.waitFor(
        [&] {
            int top = std::atoi(t.row(1).c_str() + 5);
            return top > 0 && showsWindow(t, 24, 80, top);
        },
        "80x24 again"));
    equalsFullRedraw(t);
}

// ------------------------------------------------------------ dialogs open at a resize

TEST(ResizeWithDialog, MenuIsDrawnAtTheNewSizeAndKeepsWorking)
{
    Term t(sized(24, 80));
    ASSERT_TRUE(statusStarts(t, "File 1: "));
    t.send(MENU);
    ASSERT_TRUE(t.waitFor([&] { return from(t, 5, 3).rfind("Open", 0) == 0; }, "the File menu"));
    t.resize(40, 120);
    ASSERT_TRUE(t.waitFor([&] { return from(t, 5, 3).rfind("Open", 0) == 0 && t.row(38).rfind("line 38", 0) == 0; },
                          "the menu over a 40-row window"));
    EXPECT_TRUE(t.reverse(2, 3)) << "File highlighted\n" << t.screen();
    t.resize(24, 40);
    ASSERT_TRUE(t.waitFor([&] { return t.row(2) == "  File Keys Tools Search Edit Word   >"; },
                          "the scrolling bar at 40 columns"));
    t.send(RIGHT);  // the next menu opens: the keys still reach the menu
    ASSERT_TRUE(t.waitFor([&] { return t.reverse(2, 7) && t.screen().find("Start recording keys") != std::string::npos; },
                          "the Keys menu"));
    t.resize(5, 20);  // too small for the menus: the next key leaves them
    t.settle(300);
    t.send("x");
    t.resize(24, 80);
    ASSERT_TRUE(statusStarts(t, "File 1: "));
    equalsFullRedraw(t);
    EXPECT_EQ(t.row(1).rfind("line 1 ", 0), 0u) << "the key that left the menu typed nothing\n" << t.screen();
}

TEST(ResizeWithDialog, PromptIsDrawnAtTheNewSizeAndTheCursorLineStays)
{
    Term t(widefile(24, 80, "lin=300\n"));
    ASSERT_TRUE(showsWindow(t, 24, 80, 1));
    t.send(e2e::times(e2e::KEY_DOWN_APP, 19));
    ASSERT_TRUE(t.waitCursor(20, 0));
    const std::string ARGUMENT = e2e::KEY_ESC + e2e::KEY_ESC;
    t.send(ARGUMENT + "12");
    ASSERT_TRUE(t.waitFor([&] { return t.row(0).rfind("ENTER:12", 0) == 0; }, "the prompt"));
    t.resize(40, 120);
    ASSERT_TRUE(t.waitFor([&] { return t.row(0).rfind("ENTER:12", 0) == 0 && t.row(39) == wideline(39).substr(0, 119); },
                          "the prompt over a 40-row window"));
    EXPECT_TRUE(t.reverse(20, 0)) << "the file cursor stays marked\n" << t.screen();
    t.resize(12, 60);  // the cursor's row is gone: the window scrolls to keep its line
    ASSERT_TRUE(t.waitFor([&] { return t.row(0).rfind("ENTER:12", 0) == 0 && t.row(11).rfind("line 20 ", 0) == 0; },
                          "the prompt over a 12-row window, line 20 at the bottom"));
    t.send("3");
    ASSERT_TRUE(t.waitFor([&] { return t.row(0).rfind("ENTER:123", 0) == 0; }, "the key typed into the prompt"));
    t.send(e2e::KEY_ENTER);
    ASSERT_TRUE(statusStarts(t, "File 1: "));
    EXPECT_NE(t.row(0).find("Line 20 "), std::string::npos) << t.screen();
    equalsFullRedraw(t);
}

// The buffer list ("Find window" in the File menu) stays open over a
// grown window and still chooses.
TEST(ResizeWithDialog, SelectionWindowIsDrawnAtTheNewSize)
{
    Options o;
    o.setup = "act=0\n";
    o.files = {{"a.txt", "a\n"}, {"b.txt", "b\n"}};
    o.args = {"a.txt", "b.txt"};
    Term t(o);
    ASSERT_TRUE(statusStarts(t, "File 1: a.txt"));
    t.send(ctrl('l'));
    ASSERT_TRUE(statusStarts(t, "File 2: b.txt"));
    t.send(MENU);
    ASSERT_TRUE(t.waitFor([&] { return t.row(5).find("Open") != std::string::npos; }, "the File menu"));
    t.send(e2e::times(e2e::KEY_DOWN_APP, 13));
    ASSERT_TRUE(t.waitRow(0, "Keymap:^K^A"));
    t.send(e2e::KEY_ENTER);
    auto listed = [&] {
        return from(t, 2, 3).rfind("00. NotePad", 0) == 0 && from(t, 3, 3).rfind("01. a.txt", 0) == 0 &&
               from(t, 4, 3).rfind("02. b.txt", 0) == 0;
    };
    ASSERT_TRUE(t.waitFor(listed, "the buffer list"));
    t.resize(40, 100);
    ASSERT_TRUE(t.waitFor([&] { return listed() && t.reverse(4, 4) && t.row(0).size() > 80; },
                          "the buffer list over a 40x100 window"));
    t.send(e2e::KEY_UP_APP + e2e::KEY_ENTER);
    ASSERT_TRUE(statusStarts(t, "File 1: a.txt"));
    EXPECT_TRUE(t.waitRow(1, "a"));
}

// The quit check's list of changed files cannot be drawn again: a new
// size waits for the answer, and the window then has it.
TEST(ResizeWithDialog, ScreenThatCannotBeRedrawnTakesTheSizeAfterwards)
{
    Term t(sized(24, 80));
    ASSERT_TRUE(statusStarts(t, "File 1: "));
    t.send("Q");
    ASSERT_TRUE(t.waitFor([&] { return t.row(1).rfind("Qline 1 ", 0) == 0; }, "the change"));
    t.send(ctrl('k') + ctrl('z'));
    ASSERT_TRUE(t.waitText("Quit Editor [y/n]? [N]:"));
    t.resize(40, 100);
    t.settle(600);
    EXPECT_EQ(t.row(1), "[Changes exist]") << t.screen();
    EXPECT_EQ(t.row(2), "a.txt");
    t.send("n");
    ASSERT_TRUE(t.waitFor([&] { return t.row(0).size() > 80 && t.row(38).rfind("line 38 ", 0) == 0; },
                          "the 40x100 window after the answer"));
    equalsFullRedraw(t);
    EXPECT_FALSE(t.exited());
}

}  // namespace
