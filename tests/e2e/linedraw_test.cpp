// linedraw_test.cpp: line-drawing mode end to end: the mode switch with its
// style prompt and status flag, a box drawn with the arrow keys in two
// styles (corners joined, the start cell turned into a corner by one more
// move), and the erasing style; in UTF-8 mode the same with box-drawing
// characters, saved as valid UTF-8, over text of several bytes per
// character.
#include <string>
#include <vector>

#include "harness.h"

namespace {

using e2e::ctrl;
using e2e::Options;
using e2e::Term;
using e2e::showsRows;

const std::string BOXDRAW = ctrl('o') + ctrl('l');
const std::string UP = e2e::KEY_UP_APP, DOWN = e2e::KEY_DOWN_APP;
const std::string LEFT = e2e::KEY_LEFT_APP, RIGHT = e2e::KEY_RIGHT_APP;

// A file of blank lines to draw on.
Options
canvas()
{
    Options o;
    o.setup = "bac=0\n";
    o.files = {{"c.txt", std::string(6, '\n')}};
    o.args = {"c.txt"};
    return o;
}

void
startdrawing(Term &t, const std::string &style)
{
    t.send(BOXDRAW);
    ASSERT_TRUE(t.waitText("1=Ascii(+|-),2=Ascii(+|=),3=Ascii(+|-*),4=Ascii(+|=*),5=Erase [1]:"));
    t.send(style + e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitText("[Line Drawing]"));
}

const std::string BOX = RIGHT + RIGHT + DOWN + DOWN + LEFT + LEFT + UP + UP;

TEST(LineDraw, BoxInTwoStyles)
{
    struct Case {
        const char *style;
        std::vector<std::string> box, closed;
    };
    const Case cases[] = {
        {"1", {"--+", "| |", "+-+"}, {"+-+", "| |", "+-+"}},
        {"4", {"==*", "| |", "*=*"}, {"*=*", "| |", "*=*"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("style ") + c.style);
        Term t(canvas());
        ASSERT_TRUE(t.waitFor([&] { return t.row(0).rfind("File 1: ", 0) == 0; }, "the file"));
        startdrawing(t, c.style);
        t.send(BOX);
        ASSERT_TRUE(showsRows(t, c.box));
        ASSERT_TRUE(t.waitCursor(1, 0));
        t.send(RIGHT);
        ASSERT_TRUE(showsRows(t, c.closed));
        EXPECT_TRUE(t.waitCursor(1, 1));
    }
}

// Crossing a vertical line horizontally makes a '+'; the erasing style
// wipes what it passes; with the mode off the arrows only move.
TEST(LineDraw, CrossingErasingAndLeaving)
{
    Options o = canvas();
    o.files = {{"c.txt", "     \n     \n     \n     \n"}};
    Term t(o);
    ASSERT_TRUE(t.waitFor([&] { return t.row(0).rfind("File 1: ", 0) == 0; }, "the file"));
    t.send(RIGHT + RIGHT);
    ASSERT_TRUE(t.waitCursor(1, 2));
    startdrawing(t, "1");
    t.send(DOWN + DOWN + DOWN);
    ASSERT_TRUE(showsRows(t, {"  |", "  |", "  |", ""}));
    t.send(BOXDRAW + UP + UP + LEFT + LEFT);
    ASSERT_TRUE(t.waitCursor(2, 0));
    ASSERT_TRUE(showsRows(t, {"  |", "  |", "  |", ""}));
    startdrawing(t, "");
    t.send(RIGHT + RIGHT + RIGHT + RIGHT);
    ASSERT_TRUE(showsRows(t, {"  |", "--+-", "  |", ""}));
    t.send(BOXDRAW);
    ASSERT_TRUE(t.waitFor([&] { return t.row(0).find("[Line Drawing]") == std::string::npos; }, "mode off"));
    startdrawing(t, "5");
    t.send(LEFT + LEFT + LEFT);
    ASSERT_TRUE(showsRows(t, {"  |", "--", "  |", ""}));
    t.send(BOXDRAW + DOWN + "x");
    EXPECT_TRUE(showsRows(t, {"  |", "--", " x |", ""}));
}

// ---------------------------------------------------------------- UTF-8

const std::string SAVE = ctrl('k') + ctrl('s');

::testing::AssertionResult
showsU8Rows(Term &t, const std::vector<std::string> &rows)
{
    std::string want;
    for (const std::string &r : rows)
        want += "\n  " + r;
    return t.waitFor(
        [&] {
            for (size_t i = 0; i < rows.size(); i++)
                if (t.u8row(static_cast<int>(i) + 1) != rows[i])
                    return false;
            return true;
        },
        "rows" + want);
}

::testing::AssertionResult
savedAs(Term &t, const std::string &name, const std::string &want)
{
    t.send(SAVE);
    return t.waitFor([&] { return t.readFile(name) == want; }, name + " saved as expected");
}

// Blank lines to draw on; the last line is not empty, so the lines the
// file holds are known whatever the window shows below them.
const std::string CANVAS = "\n\n\n\n\n\nend\n";

Options
utf8canvas(const std::string &text = CANVAS, const std::string &setup = "bac=0\n")
{
    Options o = canvas();
    o.setup = setup;
    o.files = {{"c.txt", text}};
    o.utf8 = true;
    o.env = {{"LANG", "C.UTF-8"}};
    return o;
}

void
startU8drawing(Term &t, const std::string &style)
{
    t.send(BOXDRAW);
    ASSERT_TRUE(t.waitText("1=Single,2=Double,3=Rounded,4=Heavy,5=Erase [1]:"));
    t.send(style + e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitText("[Line Drawing]"));
}

// A box in each style: box-drawing characters on the screen and in the
// file, which stays valid UTF-8 (the pieces' bytes never cut).
TEST(LineDraw, Utf8BoxesOfBoxDrawingCharacters)
{
    struct Case {
        const char *style;
        std::vector<std::string> box, closed;
    };
    const Case cases[] = {
        {"1", {"\u2500\u2500\u2510", "\u2502 \u2502", "\u2514\u2500\u2518"},
         {"\u250C\u2500\u2510", "\u2502 \u2502", "\u2514\u2500\u2518"}},
        {"2", {"\u2550\u2550\u2557", "\u2551 \u2551", "\u255A\u2550\u255D"},
         {"\u2554\u2550\u2557", "\u2551 \u2551", "\u255A\u2550\u255D"}},
        {"3", {"\u2500\u2500\u256E", "\u2502 \u2502", "\u2570\u2500\u256F"},
         {"\u256D\u2500\u256E", "\u2502 \u2502", "\u2570\u2500\u256F"}},
        {"4", {"\u2501\u2501\u2513", "\u2503 \u2503", "\u2517\u2501\u251B"},
         {"\u250F\u2501\u2513", "\u2503 \u2503", "\u2517\u2501\u251B"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("style ") + c.style);
        Term t(utf8canvas());
        ASSERT_TRUE(t.waitFor([&] { return t.row(0).rfind("File 1: ", 0) == 0; }, "the file"));
        startU8drawing(t, c.style);
        t.send(BOX);
        ASSERT_TRUE(showsU8Rows(t, c.box));
        ASSERT_TRUE(t.waitCursor(1, 0));
        t.send(RIGHT);
        ASSERT_TRUE(showsU8Rows(t, c.closed));
        EXPECT_TRUE(t.waitCursor(1, 1));
        EXPECT_TRUE(savedAs(t, "c.txt", c.closed[0] + "\n" + c.closed[1] + "\n" + c.closed[2] + "\n\n\n\nend\n"));
    }
}

// Across a line of accented and wide letters between the arms of a
// vertical line already in the file: each letter is replaced whole, the
// wide one by a crossing that joins the arms above and below; the erasing
// style blanks whole pieces. With UTF-8 text switched off in the setup
// the pieces are the bytes of the ASCII styles, whatever the locale.
TEST(LineDraw, Utf8CrossingAndErasingWholeCharacters)
{
    const std::string V = "\u2502", H = "\u2500", X = "\u253C";
    Term t(utf8canvas("  " + V + "\na\u00E9\u4E2Dbc\n  " + V + "\n"));
    ASSERT_TRUE(t.waitFor([&] { return t.row(0).rfind("File 1: ", 0) == 0; }, "the file"));
    t.send(DOWN);
    ASSERT_TRUE(t.waitCursor(2, 0));
    startU8drawing(t, "1");
    t.send(RIGHT + RIGHT + RIGHT + RIGHT);
    ASSERT_TRUE(showsU8Rows(t, {"  " + V, H + H + X + H + "c", "  " + V}));
    EXPECT_TRUE(t.waitCursor(2, 4));
    EXPECT_TRUE(savedAs(t, "c.txt", "  " + V + "\n" + H + H + X + H + "c\n  " + V + "\n"));
    t.send(BOXDRAW);
    ASSERT_TRUE(t.waitFor([&] { return t.row(0).find("[Line Drawing]") == std::string::npos; }, "mode off"));
    startU8drawing(t, "5");
    t.send(LEFT + LEFT);
    ASSERT_TRUE(showsU8Rows(t, {"  " + V, H + H + X, "  " + V}));
    EXPECT_TRUE(t.waitCursor(2, 2));
    EXPECT_TRUE(savedAs(t, "c.txt", "  " + V + "\n" + H + H + X + "  \n  " + V + "\n"));
}

TEST(LineDraw, ByteModeKeepsAsciiPiecesInAUtf8Locale)
{
    Term t(utf8canvas(CANVAS, "bac=0\nutf=2\n"));
    ASSERT_TRUE(t.waitFor([&] { return t.row(0).rfind("File 1: ", 0) == 0; }, "the file"));
    startdrawing(t, "1");
    t.send(BOX + RIGHT);
    ASSERT_TRUE(showsRows(t, {"+-+", "| |", "+-+"}));
    EXPECT_TRUE(savedAs(t, "c.txt", "+-+\n| |\n+-+\n\n\n\nend\n"));
}

}  // namespace
