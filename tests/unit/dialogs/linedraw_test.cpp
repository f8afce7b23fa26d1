// Line drawing: the piece table against the rule it stands for (the arms
// towards every joining neighbour plus the arm of the motion, a single arm
// drawn straight), in every style, as bytes and as UTF-8 box-drawing
// characters; the neighbour test on a small screen image, its edges and
// shared glyphs, in both modes; and the style switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/linedraw.h"
#include "keys/settings.h"
#include "support/commands.h"
#include "support/setupvalues.h"
#include "support/sizes.h"
#include "terminal/screen.h"
#include "terminal/utf8.h"
#include "text/linestore.h"

using namespace wej;

namespace {

// Arm bits: a piece's arms are an OR of these, so the 16 masks 0..15 cover every set of arms a
// neighbour test can produce.
enum { N = 8, E = 4, S = 2, W = 1 };  // arms, the same bits as the neighbour mask

// Arms of pieces 0..11.
const int arms[NPIECES] = {0, N | S, W | E, N | E | S | W, N | W | E, S | W | E,
                           N | S | E, N | S | W, N | E, N | W, S | E, S | W};

// Returns the index in arms of the piece whose arm set is exactly a, or -1 if none matches. A lone
// arm is widened to its straight line first, so N (8) becomes N|S (10) and maps to piece 1, and W
// (1) becomes E|W and maps to piece 2. With those two widenings, each of the 16 sets finds a
// piece.
int
pieceof(int a)
{
    if (a == N || a == S)
        a = N | S;
    if (a == E || a == W)
        a = E | W;
    for (int p = 0; p < NPIECES; p++)
        if (arms[p] == a)
            return p;
    return -1;
}

// For every style, every neighbour mask and every motion, the expected piece is the mask plus the
// arm of the motion. For example, mask W (1) moving down adds S (2), giving S|W (3), which is
// piece 11.
TEST(LineDraw, TableFollowsTheJoiningRuleInEveryStyle)
{
    // Index 0 is padding so that the 1-based direction numbers index the array directly.
    const int motion[5] = {0, E, W, N, S};  // directions 1 right, 2 left, 3 up, 4 down
    // The loop switches UTF8MODE for every case, so the caller's value is kept and put back at the
    // end.
    int utf8 = UTF8MODE;
    for (int s = 1; s <= stylesize; s++) {
        stylechange(s);
        for (int mask = 0; mask < 16; mask++)
            for (int d = 1; d <= 4; d++) {
                SCOPED_TRACE("style " + std::to_string(s) + " mask " + std::to_string(mask) + " dir "
                             + std::to_string(d));
                // A failed lookup here would make the table index below meaningless, so the case
                // stops instead of reading style[-1].
                int p = pieceof(mask | motion[d]);
                ASSERT_GE(p, 0);
                UTF8MODE = 0;
                // Each style owns NPIECES consecutive entries, so style 2, piece 3 is entry
                // NPIECES + 3; ustyle is laid out the same way but holds code points.
                EXPECT_EQ(findnewchar(mask, d), style[(s - 1) * NPIECES + p]);
                UTF8MODE = 1;
                EXPECT_EQ(findnewchar(mask, d), ustyle[(s - 1) * NPIECES + p]);
            }
    }
    UTF8MODE = utf8;
    // Style 1 is restored so that later tests see the first style.
    stylechange(1);
}

// A screen image for boxdraw: rows of text, the cursor at (r, c).
class LineDrawGrid : public ::testing::Test {
protected:
    // draw points line and the cursor globals at the fixture's own rows, so the editor's values
    // are saved here and put back in TearDown.
    void SetUp() override
    {
        savedline = line;
        saved = {row, col, curoff, ROWMAX, drawstyle};
        stylechange(1);
    }
    void TearDown() override
    {
        line = savedline;
        row = saved[0];
        col = saved[1];
        curoff = saved[2];
        ROWMAX = saved[3];
        drawstyle = saved[4];
        // stylechange is called as well as restoring drawstyle, so that the saved style's glyphs
        // are loaded again.
        stylechange(drawstyle);
    }
    // The rows are copied into text and ptrs holds pointers into those copies; both are members so
    // that they outlive the boxdraw call. col is the screen column c minus the view shift off, and
    // curoff holds the shift, so the position in the line is still c.
    int draw(const std::vector<std::string> &rows, int r, int c, int code, int off = 0)
    {
        text = rows;
        ptrs.clear();
        for (std::string &s : text)
            ptrs.push_back(s.data());
        line = ptrs.data();
        // ROWMAX is the index of the last row, so boxdraw sees nothing below it.
        ROWMAX = static_cast<int>(rows.size()) - 1;
        row = r;
        col = c - off;
        curoff = off;
        return boxdraw(code);
    }
    std::vector<std::string> text;
    std::vector<char *> ptrs;
    char **savedline = nullptr;
    std::vector<int> saved;
};

// Byte mode: each case gives a screen, the cursor and an arrow key, and expects the byte boxdraw
// writes, or 0 for a key that draws nothing.
TEST_F(LineDrawGrid, NeighboursJoinByTheirGlyphs)
{
    struct Case {
        const char *name;
        std::vector<std::string> rows;
        int r, c, code, off, want;
    };
    const Case cases[] = {
        {"nothing around, right", {"   ", "   ", "   "}, 1, 1, CURSORRIGHT, 0, '-'},
        {"nothing around, up", {"   ", "   ", "   "}, 1, 1, CURSORUP, 0, '|'},
        {"crossing a vertical line", {" | ", "-  ", " | "}, 1, 1, CURSORRIGHT, 0, '+'},
        {"a '-' above joins as piece 5", {" - ", "   ", "   "}, 1, 1, CURSORDOWN, 0, '|'},
        {"corner from the left going down", {"   ", "-  ", "   "}, 1, 1, CURSORDOWN, 0, '+'},
        {"a '|' beside does not join sideways", {"   ", "|  ", "   "}, 1, 1, CURSORRIGHT, 0, '-'},
        {"row 0 has nothing above", {"   ", "   "}, 0, 1, CURSORUP, 0, '|'},
        {"the last row has nothing below", {" | ", "   "}, 1, 1, CURSORLEFT, 0, '+'},
        {"a line above shorter than the column", {"|", "   ", "   "}, 1, 2, CURSORLEFT, 0, '-'},
        {"column 0 has nothing to its left", {"   ", "   "}, 0, 0, CURSORUP, 0, '|'},
        {"the view shifted: positions count from the line's start", {"  |  ", "     "}, 1, 2, CURSORLEFT, 2, '+'},
        {"not an arrow", {"   ", "   "}, 0, 0, LINESTART, 0, 0},
        {"tabs shown: the piece above by its column", {"\t|", "         "}, 1, 8, CURSORLEFT, 0, '+'},
    };
    // UTF8MODE and the tab hook are global, so they are saved and restored around the cases.
    int utf8 = UTF8MODE;
    int (*tabs)() = tabcellshook;
    UTF8MODE = 0;
    // With 8 cells per tab, the '|' after the tab in the tabs case sits at column 8, above the
    // cursor.
    tabcellshook = [] { return 8; };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(draw(c.rows, c.r, c.c, c.code, c.off), c.want);
    }
    UTF8MODE = utf8;
    tabcellshook = tabs;
}

// In UTF-8 mode the pieces are box-drawing characters, found by their
// code points at the neighbouring columns; ASCII glyphs are no pieces.
TEST_F(LineDrawGrid, Utf8ModeJoinsBoxDrawingCharacters)
{
    struct Case {
        const char *name;
        int style;
        std::vector<std::string> rows;
        int r, c, code, want;
    };
    const Case cases[] = {
        {"nothing around, right", 1, {"   ", "   ", "   "}, 1, 1, CURSORRIGHT, 0x2500},
        {"crossing a vertical line", 1, {" \u2502 ", "\u2500  ", " \u2502 "}, 1, 1, CURSORRIGHT, 0x253C},
        {"corner from the left going down", 1, {"   ", "\u2500  ", "   "}, 1, 1, CURSORDOWN, 0x2510},
        {"an ASCII '-' is no piece", 1, {"   ", "-  ", "   "}, 1, 1, CURSORDOWN, 0x2502},
        {"a piece above a two-byte letter's column", 1, {"\xC3\xA9\u2502", "  "}, 1, 1, CURSORLEFT, 0x2518},
        {"right of a wide character under the cursor", 1, {"a\u4E2D\u2500"}, 0, 1, CURSORUP, 0x2514},
        {"a piece with a mark on it is no piece", 1, {"   ", "\u2500\u0301  ", "   "}, 1, 1, CURSORDOWN, 0x2502},
        {"double corner", 2, {"   ", "\u2550  ", "   "}, 1, 1, CURSORDOWN, 0x2557},
        {"a single line is no piece of the double style", 2, {"   ", "\u2500  ", "   "}, 1, 1, CURSORDOWN, 0x2551},
        {"rounded corner", 3, {"   ", "\u2500  ", "   "}, 1, 1, CURSORDOWN, 0x256E},
        {"heavy corner", 4, {"   ", "\u2501  ", "   "}, 1, 1, CURSORDOWN, 0x2513},
        {"erasing", 5, {" \u2502 ", "\u2500\u253C\u2500", " \u2502 "}, 1, 1, CURSORRIGHT, ' '},
    };
    int utf8 = UTF8MODE;
    UTF8MODE = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The style is set per case because the cases mix styles 1 to 5.
        stylechange(c.style);
        EXPECT_EQ(draw(c.rows, c.r, c.c, c.code), c.want);
    }
    UTF8MODE = utf8;
}

// Style 3 gives '*' for a corner, style 2 joins only '=' and style 5 draws a blank over a
// crossing. A style number outside the table, here 6 or -1, leaves drawstyle at its old value.
TEST_F(LineDrawGrid, StylesChangeTheGlyphsAndTheFifthErases)
{
    stylechange(3);
    EXPECT_EQ(draw({"   ", "-  ", "   "}, 1, 1, CURSORDOWN), '*');
    stylechange(2);
    EXPECT_EQ(draw({"   ", "=  ", "   "}, 1, 1, CURSORRIGHT), '=');
    EXPECT_EQ(draw({"   ", "-  ", "   "}, 1, 1, CURSORDOWN), '|');  // '-' is no line in style 2
    stylechange(5);
    EXPECT_EQ(draw({" | ", "-+-", " | "}, 1, 1, CURSORRIGHT), ' ');
    stylechange(6);  // beyond the styles: unchanged
    EXPECT_EQ(drawstyle, 5);
    stylechange(0 - 1);
    EXPECT_EQ(drawstyle, 5);
}

}  // namespace
