// Tests of cursor movement and scrolling: the window against a plain
// model of the text through random moves (with the text spilling into
// blocks, on a terminal with line operations and on one without), the
// sideways view shifts, the jumps' scroll-or-repack choice and the ends.
#include <cstdio>
#include <random>
#include <string>

#include "support/buffers.h"
#include "support/sizes.h"
#include "support/strutil.h"
#include "terminal/screen.h"
#include "text_fixture.h"

using namespace wej;
using storetest::Lines;
using texttest::numbered;

namespace {

class Cursor : public texttest::TextTest {};

// The row r shows line lncount - row + r of the model (empty past its end).
::testing::AssertionResult
windowMatches(const Lines &model)
{
    // The counters are checked first, because the row loop indexes line[] up to ROWMAX and would
    // read nonsense if row or lncount were off; an lncount below 1 is never a valid position.
    if (row < 0 || row > ROWMAX || col < 0 || col > COLMAX || lncount < 1)
        return ::testing::AssertionFailure()
               << "counters out of range: row " << row << " col " << col << " lncount " << lncount;
    for (int r = 0; r <= ROWMAX; r++) {
        // n is the 1-based line number shown on row r. For example, with lncount 3 and row 2, row
        // 0 gives 3 - 2 + 0 = 1, so it must show L1. If the result is 0, n >= 1 fails; if it is
        // negative, the cast makes n huge and n <= model.size() fails; either way an empty row is
        // expected.
        size_t n = static_cast<size_t>(lncount - row + r);
        // Rows past the model's end must be empty, since eddn can carry lncount past the last line
        // (11 with a three-line text below).
        std::string want = n >= 1 && n <= model.size() ? model[n - 1] : "";
        if (want != line[r])
            return ::testing::AssertionFailure() << "row " << r << " shows \"" << line[r]
                                                 << "\", line " << n << " is \"" << want << "\"";
    }
    return ::testing::AssertionSuccess();
}

// Lines of varied length, so blocks cut at different places.
Lines
varied(int n)
{
    Lines out;
    for (int i = 1; i <= n; i++)
        out.push_back("line " + std::to_string(i) + std::string(static_cast<size_t>(i * 7 % 23), 'x'));
    return out;
}

// A move pairs a name, used only in failure messages, with a function of one argument. Only
// Crefreshh and page use the argument.
struct Move {
    const char *name;
    void (*run)(int arg);
};

void
pageBy(int arg)
{
    // The page count goes to Prefreshh as decimal text in sysv, written as its magnitude only; the
    // sign travels separately as the direction.
    std::snprintf(sysv, 8, "%d", arg < 0 ? -arg : arg);
    Prefreshh(arg < 0 ? -1 : 1);
}

// The walk picks an entry by rng() modulo the number of entries, so every move kind gets equal
// weight.
const Move moves[] = {
    {"eddn", [](int) { eddn(); }},
    {"edup", [](int) { edup(); }},
    {"lineup", [](int) { lineup(); }},
    {"linedn", [](int) { linedn(); }},
    {"Crefreshh", [](int a) { Crefreshh(a); }},
    {"page", pageBy},
    {"topfile", [](int) { topfile(); }},
    {"eofile", [](int) { eofile(); }},
};

// Walk the text at random; after every move the window shows the model
// at lncount and the store keeps its invariants and its text.
void
randomWalk(texttest::TextTest &t, unsigned seed)
{
    Lines model = varied(400);
    std::mt19937 rng(seed);
    for (int step = 0; step < 1500; step++) {
        const Move &m = moves[rng() % (sizeof moves / sizeof moves[0])];
        // The argument runs from -60 to 60, wide enough for Crefreshh to cross several windows in
        // either direction.
        int arg = static_cast<int>(rng() % 121) - 60;
        if (m.run == pageBy)
            arg = static_cast<int>(rng() % 5) - 2;
        m.run(arg);
        // ASSERT stops at the first bad step. The seed, step, move name and argument identify it,
        // and the same seed reproduces the same walk.
        ASSERT_TRUE(windowMatches(model)) << "seed " << seed << " step " << step << " " << m.name
                                          << "(" << arg << ")";
        ASSERT_TRUE(storetest::storeInvariants()) << "seed " << seed << " step " << step;
        // The window and store invariants are checked after every step. The whole text is compared
        // only every 100 steps and once at the end.
        if (step % 100 == 0)
            ASSERT_EQ(texttest::TextTest::text(), model) << "seed " << seed << " step " << step;
    }
    ASSERT_EQ(texttest::TextTest::text(), model) << "seed " << seed;
}

TEST_F(Cursor, RandomMovesKeepWindowAndTextInStep)
{
    load(varied(400));
    // With fewer blocks, the moves would never cross a block boundary.
    ASSERT_GT(finfo[curfile].nblocks, 3) << "the text should spill into blocks";
    randomWalk(*this, 20261215);
}

TEST_F(Cursor, RandomMovesWithoutLineOperations)
{
    // The entry has cursor addressing, clear to end of line and standout, but no insert line,
    // delete line or scroll capability. This forces the redraw path.
    std::snprintf(mybuf, TCBUFSIZE, "%s",
                  "bare|no line operations:co#80:li#24:cm=\\E[%i%d;%dH:ce=\\E[K:so=\\E[7m:se=\\E[m:");
    eebuf = mybuf;
    // Decoding the entry can set the sizes from co#80 and li#24, so they are kept here and put
    // back afterwards.
    int r = ROWMAX, c = COLMAX, n = MAXLN;
    decodetermcap(1, "bare");
    ROWMAX = r;  // the sizes the store was made for
    COLMAX = c;
    MAXLN = n;
    // This guards that the walk really runs without any line operation.
    ASSERT_FALSE(HASINSERTLINE || HASSCROLL || HASDELETELINE);
    load(varied(400));
    randomWalk(*this, 7);
}

TEST_F(Cursor, UpAtTheTopDoesNothingAndDownGoesOnPastTheEnd)
{
    load(numbered(3));
    edup();
    lineup();
    EXPECT_EQ(lncount, 1);
    EXPECT_EQ(row, 0);
    for (int i = 0; i < 10; i++)
        eddn();
    // Moving down past the last line is allowed: lncount keeps counting while row stops at ROWMAX.
    EXPECT_EQ(lncount, 11);
    EXPECT_EQ(row, ROWMAX);
    EXPECT_TRUE(windowMatches(numbered(3)));
    EXPECT_EQ(text(), numbered(3));
    // The empty lines scrolled past the end are dropped again at the end.
    eofile();
    EXPECT_EQ(lncount, 3);
    EXPECT_EQ(row, 2);
    EXPECT_STREQ(line[row], "L3");
    EXPECT_STREQ(line[0], "L1");
    EXPECT_EQ(text(), numbered(3));
}

TEST_F(Cursor, PagingUpNearTheTopKeepsTheRowAndStopsAtLineOne)
{
    load(numbered(100));
    ASSERT_EQ(Crefreshh(6), 1);
    ASSERT_EQ(lncount, 7);
    ASSERT_EQ(row, 2);
    pageBy(-1);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(lncount, 3);
    EXPECT_STREQ(line[0], "L1");
    pageBy(3);  // three windows on: the top line moves 15 lines
    EXPECT_EQ(row, 2);
    EXPECT_EQ(lncount, 18);
    EXPECT_TRUE(windowMatches(numbered(100)));
}

// A window of 23 rows on an 80-column screen with the default line length.
class WideCursor : public texttest::TextTest {
protected:
    storetest::Settings settings() override
    {
        storetest::Settings s;
        s.rowmax = 22;
        s.colmax = 79;
        s.maxln = 160;
        s.sizekblock = 4;
        return s;
    }
};

TEST_F(WideCursor, SidewaysMovesShiftTheViewByFive)
{
    // A single line of 150 characters gives the view room to shift right past column 79.
    load({std::string(150, 'a')});
    struct Case {
        const char *name;
        void (*move)();
        int curoff, col;        // before
        int wantoff, wantcol;   // after
    };
    // Position is curoff + col. At the edge, 0 + 79 becomes 5 + 75 = 80: the view moves five, the
    // cursor one. The move stops at position 159, or MAXLN - 1, so both 80 + 79 and 79 + 79 end at
    // 80 + 79. Going left at offset 3, the shift is only 3, giving 0 + 2. From 10 + 0, the shift
    // is a full five, giving 5 + 4.
    const Case cases[] = {
        {"right at the edge", edright, 0, 79, 5, 75},
        {"right further on", edright, 75, 79, 80, 75},
        {"right at the last position", edright, 80, 79, 80, 79},
        {"right on MAXLN - 2 reaches the last position", edright, 79, 79, 80, 79},
        {"right past MAXLN - 2", edright, 80, 79, 80, 79},
        {"right inside", edright, 5, 10, 5, 11},
        {"left at the edge", edleft, 3, 0, 0, 2},
        {"left full shift", edleft, 10, 0, 5, 4},
        {"left at the start", edleft, 0, 0, 0, 0},
        {"home", homeit, 40, 17, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        curoff = c.curoff;
        col = c.col;
        c.move();
        EXPECT_EQ(curoff, c.wantoff);
        EXPECT_EQ(col, c.wantcol);
        // finfo's copy of the offset is checked only when the move changed it.
        if (c.wantoff != c.curoff)
            EXPECT_EQ(finfo[curfile].curoff, curoff) << "the file keeps the offset";
    }
}

TEST_F(WideCursor, EndAndPlacingACharacter)
{
    // The three lines are an empty one, one of 100 characters and one of 5.
    load({"", std::string(100, 'b'), "short"});
    struct Case {
        const char *name;
        int lineno;            // 1-based, shown on row lineno - 1
        int curoff, col;
        int n, m;              // curfix arguments; n 0 means endit
        int wantoff, wantcol;
    };
    // curfix takes a 1-based position n and a margin m. For example, curfix(91, 5) places position
    // 90 at column COLMAX - 5 = 74, so the offset is 16. curfix(78, 5) puts position 77 at column
    // 74 with offset 3. With margin 60, column 0 is used and the offset is 29. For the end of the
    // 100-character line, 21 + 79 = 100.
    const Case cases[] = {
        {"end of an empty line shifts back", 1, 10, 4, 0, 0, 0, 0},
        {"end beyond the view", 2, 0, 0, 0, 0, 21, 79},
        {"end inside the view", 3, 0, 30, 0, 0, 0, 5},
        {"place right of the view with margin", 2, 0, 0, 91, 5, 16, 74},
        {"place left of the view near the start", 2, 50, 3, 11, 0, 0, 10},
        {"place left of the view far on", 2, 60, 3, 91, 0, 60, 30},
        {"place left, margin too wide for column 0", 2, 60, 3, 30, 60, 29, 0},
        {"place inside, margin shifts", 2, 0, 0, 78, 5, 3, 74},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        row = c.lineno - 1;
        lncount = c.lineno;
        curoff = c.curoff;
        col = c.col;
        if (c.n == 0)
            endit();
        else
            EXPECT_EQ(curfix(c.n, c.m), 1);
        EXPECT_EQ(curoff, c.wantoff);
        EXPECT_EQ(col, c.wantcol);
    }
    // A position of 0 returns 0 and leaves the offset untouched.
    curoff = 7;
    EXPECT_EQ(curfix(0, 0), 0);
    EXPECT_EQ(curoff, 7);
}

TEST_F(WideCursor, CentredGotoNearTheTop)
{
    load(numbered(600));
    // A jump far from the window centres the target: row 11 is ROWMAX / 2 for 23 rows.
    ASSERT_EQ(Crefreshh(499), 1);
    ASSERT_EQ(lncount, 500);
    ASSERT_EQ(row, 11);
    ASSERT_EQ(Crefreshh(3 - 500), 1);
    EXPECT_EQ(lncount, 3);
    EXPECT_EQ(row, 2);
    EXPECT_STREQ(line[0], "L1");
    ASSERT_EQ(Crefreshh(-50), 1);  // far above the top: line 1
    EXPECT_EQ(lncount, 1);
    EXPECT_EQ(row, 0);
}

// Count the occurrences of s in out.
int
count(const std::string &out, const std::string &s)
{
    int n = 0;
    // The search resumes one past each match, so overlapping occurrences are counted too.
    for (size_t i = out.find(s); i != std::string::npos; i = out.find(s, i + 1))
        n++;
    return n;
}

TEST_F(WideCursor, JumpsScrollBelowFarscrollAndRepackFromIt)
{
    load(numbered(200));
    // FARSCROLL is the distance at which a jump stops scrolling line by line and redraws instead;
    // 23 is the window height here.
    ASSERT_EQ(FARSCROLL, 23);
    // These are the ANSI sequences the fixture's terminal uses to delete and to insert a line.
    const std::string deleteline = "\x1b[M", insertline = "\x1b[L";
    struct Case {
        const char *name;
        int d;
        int scrolls;              // line operations expected; 0: one redraw instead
        const std::string *op;
    };
    const Case cases[] = {
        {"22 down scrolls", 22, 22, &deleteline},
        {"23 down repacks", 23, 0, &deleteline},
        {"22 up scrolls", -22, 22, &insertline},
        {"23 up repacks", -23, 0, &insertline},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int top = lncount - row;
        // The first take() discards output left from loading or from the previous case, so only
        // this jump's output is counted.
        take();
        ASSERT_EQ(refreshh(c.d), 1);
        std::string out = take();
        // The cases run in order on one window, each starting where the previous one ended.
        EXPECT_EQ(lncount, top + c.d);
        EXPECT_EQ(count(out, *c.op), c.scrolls);
        // A full redraw clears and ends at least ROWMAX rows; a scroll writes only the new rows,
        // so it writes fewer.
        EXPECT_EQ(count(out, "\x1b[K\r\n") >= ROWMAX, c.scrolls == 0) << "one full redraw";
        EXPECT_TRUE(windowMatches(numbered(200)));
    }
}

TEST_F(Cursor, TopAndEndOfALongText)
{
    Lines model = varied(300);
    load(model);
    eofile();
    EXPECT_EQ(lncount, 300);
    // The end of a text longer than the window puts the last line on the middle row, at column 0.
    EXPECT_EQ(row, ROWMAX / 2);
    EXPECT_EQ(col, 0);
    EXPECT_TRUE(windowMatches(model));
    topfile();
    EXPECT_EQ(lncount, 1);
    EXPECT_EQ(row, 0);
    EXPECT_TRUE(windowMatches(model));
    EXPECT_EQ(text(), model);
    EXPECT_TRUE(storetest::storeInvariants());
}

TEST_F(Cursor, EndOfAnEmptyText)
{
    load({});
    eofile();
    EXPECT_EQ(lncount, 1);
    EXPECT_EQ(row, 0);
    EXPECT_TRUE(text().empty());
}

TEST_F(Cursor, KeysWaitingHoldTheScrollOutputForOneRedraw)
{
    load(numbered(50));
    // A key waiting in the input holds back the scroll output: nothing is written, and halfdone
    // marks a redraw still owed.
    type("x");
    take();
    for (int i = 0; i < 10; i++)
        eddn();
    EXPECT_EQ(take(), "");
    EXPECT_EQ(halfdone, 1);
    EXPECT_TRUE(windowMatches(numbered(50)));
}

}  // namespace
