// Tests of the block mark and the region: the corners brought into normal
// form, the block question with its two views, the region drawn in the
// column view over short lines, and the phrase and column deletions.
#include <string>

#include "notepad_fixture.h"
#include "terminal/screen.h"
#include "terminal/termcap.h"
#include "text/cursor.h"
#include "text/filetable.h"
#include "text/linestore.h"

using namespace wej;
using notepadtest::NotepadTest;
using storetest::Lines;

namespace {

class Region : public NotepadTest {
protected:
    // Twenty lines of 26 letters.
    static Lines alphabet()
    {
        Lines t;
        for (int i = 0; i < 20; i++)
            t.push_back("abcdefghijklmnopqrstuvwxyz");
        return t;
    }
    void markAt(int n, int p)
    {
        place(n, p);
        markblock(curoff + col);
    }
    static std::pair<int, int> cursor() { return {lncount, curoff + col}; }
    static std::pair<int, int> mark() { return {markline, markcol}; }
};

TEST_F(Region, SetcornerPutsTheCursorTopLeft)
{
    struct Case {
        const char *name;
        int ml, mc, cl, cc;           // mark, cursor before
        int wantcl, wantcc, wantml, wantmc;
    };
    const Case cases[] = {
        {"mark above and left", 10, 5, 14, 20, 10, 5, 14, 20},
        {"mark below and left", 14, 5, 10, 20, 10, 5, 14, 20},
        {"mark below and right", 14, 20, 10, 5, 10, 5, 14, 20},
        {"mark above and right", 10, 20, 14, 5, 10, 5, 14, 20},
        {"same line, mark right", 12, 20, 12, 5, 12, 5, 12, 20},
        {"same line, mark left", 12, 5, 12, 20, 12, 5, 12, 20},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reload(alphabet());
        markAt(c.ml, c.mc);
        place(c.cl, c.cc);
        setcorner();
        EXPECT_EQ(cursor(), std::make_pair(c.wantcl, c.wantcc));
        EXPECT_EQ(mark(), std::make_pair(c.wantml, c.wantmc));
        EXPECT_GE(row, 0);
        EXPECT_LE(row, ROWMAX);
        EXPECT_EQ(std::string(line[row]), "abcdefghijklmnopqrstuvwxyz");
    }
}

TEST_F(Region, SwapmarkerExchangesMarkAndCursor)
{
    reload(alphabet());
    markAt(18, 3);
    place(2, 7);
    swapmarker();
    EXPECT_EQ(cursor(), std::make_pair(18, 3));
    EXPECT_EQ(mark(), std::make_pair(2, 7));
    swapmarker();
    EXPECT_EQ(cursor(), std::make_pair(2, 7));
    EXPECT_EQ(mark(), std::make_pair(18, 3));
}

// Mark at line 10 column 5, cursor at line 14 column 20: 5 lines, or 5
// by 16; the blank turns the view and the view chosen is kept.
TEST_F(Region, TheBlockQuestion)
{
    reload(alphabet());
    markAt(10, 5);
    place(14, 20);
    setcorner();
    take();
    keys(" y");
    EXPECT_EQ(regionbanner("Copy to NotePad [N]", "YN"), 'Y');
    std::string out = take();
    EXPECT_NE(out.find("Region: 5 lines. SPACE toggles view. Copy to NotePad [N]? [YN]: "),
              std::string::npos);
    EXPECT_NE(out.find("Region: 5 by 16. SPACE toggles view. Copy to NotePad [N]? [YN]: "),
              std::string::npos);
    EXPECT_EQ(regdef, 1);

    keys("x  \r");
    EXPECT_EQ(regionbanner("RETURN to exit", nullptr), '\r');
    out = take();
    EXPECT_LT(out.find("Region: 5 by 16. SPACE toggles view. RETURN to exit: "),
              out.find("Region: 5 lines. SPACE toggles view. RETURN to exit: "));
    EXPECT_NE(out.find('\a'), std::string::npos);  // x is not an answer
    EXPECT_EQ(regdef, 1);
}

// The column view pads lines shorter than the left corner with blanks,
// in reverse video; the line view shows whole lines.
TEST_F(Region, ColumnViewOverShortLines)
{
    reload({"abcdefghij", "ab", "abcdefghij"});
    markAt(1, 4);
    place(3, 8);
    setcorner();
    take();
    showregion(1, 1);
    std::string out = take();
    std::string rev = REVVIDEO;
    EXPECT_NE(out.find(at(row, 4) + rev + "efghi"), std::string::npos);
    EXPECT_NE(out.find(at(row + 1, 4) + rev + "     "), std::string::npos);
    showregion(0, 1);
    out = take();
    EXPECT_NE(out.find(at(row + 1, 0) + rev + "ab"), std::string::npos);
    showregion(1, 0);
    out = take();
    EXPECT_EQ(out.find(rev), std::string::npos);
    EXPECT_NE(out.find(at(row + 1, 4) + "     "), std::string::npos);
}

TEST_F(Region, NoMarkMessage)
{
    take();
    badregion();
    std::string out = take();
    EXPECT_NE(out.find("Block not marked. On menu use: "), std::string::npos);
    EXPECT_NE(out.find(std::string(REVVIDEO) + "Begin block set mark"), std::string::npos);
}

TEST_F(Region, ZapDeletesTheTextWhereItStands)
{
    struct Case {
        const char *name;
        const char *line;
        int p;
        const char *text;
        int result;
        const char *after;
    };
    const Case cases[] = {
        {"at the cursor", "say hello there", 4, "hello", 1, "say  there"},
        {"case counts", "say Hello there", 4, "hello", 0, "say Hello there"},
        {"not at the cursor", "say hello there", 3, "hello", 0, "say hello there"},
        {"past the end", "say", 5, "x", 0, "say"},
        {"empty text", "say", 0, "", 0, "say"},
        {"to the end", "say hello", 4, "hello", 1, "say "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reload({c.line});
        place(1, c.p);
        EXPECT_EQ(zap(c.text), c.result);
        EXPECT_EQ(text(), Lines{c.after});
    }
}

// Columns 2 to 4 out of 8 lines, more than the window shows: a line
// ending inside them is cut, one ending before them stays; the line after
// the block and the cursor are untouched.
TEST_F(Region, DozapCutsColumnsOverManyLines)
{
    reload({"abcdefgh", "abc", "a", "abcdefgh", "abcd", "abcdefgh", "abcdefgh", "abcdefgh", "keep"});
    place(1, 2);
    int r = row;
    dozap(8, 3);
    EXPECT_EQ(text(), (Lines{"abfgh", "ab", "a", "abfgh", "ab", "abfgh", "abfgh", "abfgh", "keep"}));
    EXPECT_EQ(cursor(), std::make_pair(1, 2));
    EXPECT_EQ(row, r);
    EXPECT_TRUE(storetest::storeInvariants());
    dozap(50, 1);  // past the end of the text: nothing is made
    EXPECT_EQ(text(), (Lines{"abgh", "ab", "a", "abgh", "ab", "abgh", "abgh", "abgh", "kep"}));
}

}  // namespace
