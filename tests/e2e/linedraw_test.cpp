// linedraw_test.cpp: line-drawing mode end to end: the mode switch with its
// style prompt and status flag, a box drawn with the arrow keys in two
// styles (corners joined, the start cell turned into a corner by one more
// move), and the erasing style.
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

}  // namespace
