// reform_test.cpp: reform steps on small texts in a five-row window (a
// table of paragraphs, margins and starting places with the text and the
// cursor expected afterwards), whole paragraphs reformed by repeated
// steps, the line limit that refuses a step, and centring.
#include <algorithm>
#include <string>

#include "../text/text_fixture.h"
#include "keys/settings.h"
#include "support/buffers.h"
#include "support/setupvalues.h"
#include "terminal/screen.h"
#include "tools/reform.h"

using namespace wej;
using storetest::Lines;

namespace {

// Tab stops are fixed at 8, so the tab indent is eight blanks: an indented first line becomes
// eight blanks, then its words.
class Reform : public texttest::TextTest {
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        savedstops = TSTOPS;
        TSTOPS = 8;
    }
    void TearDown() override
    {
        TSTOPS = savedstops;
        TextTest::TearDown();
    }

    // Load text and put the cursor on line n (1-based), character c; the
    // text of an earlier case is dropped first.
    void start(const Lines &text, int n, int c)
    {
        // The window rows are cleared as well as the store so rows of the previous case do not
        // remain. eddn moves the cursor down n - 1 times, and the final take discards the output
        // so far, leaving only the reform's output for the bell check.
        emptystore();
        for (int i = 0; i <= ROWMAX; i++)
            line[i][0] = 0;
        load(text);
        for (int i = 1; i < n; i++)
            eddn();
        curfix(c + 1, 0);
        take();
    }
    int savedstops = 8;
};

struct Case {
    const char *name;
    Lines text;
    int line, col;       // where the cursor starts
    // steps is how many times reform runs; autoindent sets INDENAUTO.
    int margin, autoindent, steps;
    Lines want;
    int wantline, wantcol;  // the cursor afterwards
    bool bell;
};

const Case cases[] = {
    {"a long line breaks at the margin", {"one two three four five six seven"}, 1, 0, 20, 0, 1,
     {"one two three four", "five six seven"}, 2, 0, false},
    {"the first line of an indented paragraph gets the tab indent", {"   one two three four five"}, 1,
     0, 20, 0, 1, {"        one two", "three four five"}, 2, 0, false},
    {"blanks between words shrink to one", {"one    two   three     four five"}, 1, 0, 20, 0, 1,
     {"one two three four", "five"}, 2, 0, false},
    {"a short line pulls the whole next line up", {"one two", "three four", "", "next"}, 1, 0, 20, 0,
     1, {"one two three four", "", "next"}, 1, 18, false},
    {"a short line pulls what fits", {"one two three", "four five six seven"}, 1, 0, 20, 0, 1,
     {"one two three four", "five six seven"}, 2, 0, false},
    {"without auto indent an indented line starts a paragraph", {"one two", "  three"}, 1, 0, 20, 0,
     1, {"one two", "  three"}, 1, 7, false},
    {"with auto indent only a blank line stops the pulling", {"one two", "  three"}, 1, 0, 20, 1, 1,
     {"one two three"}, 1, 13, false},
    {"two blanks after a sentence stay", {"Stop.", "Go.  Now"}, 1, 0, 72, 0, 1, {"Stop.  Go.  Now"}, 1,
     15, false},
    {"two blanks after a sentence in the line stay", {"Dog.  It barked.", ""}, 1, 0, 72, 0, 1,
     {"Dog.  It barked."}, 1, 16, false},
    {"two blanks in the line after the break stay", {"aa bb.  cc dd.  ee"}, 1, 0, 14, 0, 1,
     {"aa bb.  cc dd.", "ee"}, 2, 0, false},
    {"one blank after a sentence stays one", {"Stop.", "Go. Now"}, 1, 0, 72, 0, 1, {"Stop. Go. Now"}, 1,
     13, false},
    {"a word longer than the margin only rings", {"abcdefghijklmnopqrstuvwxyz0123 x", "next"}, 1, 0, 20,
     0, 1, {"abcdefghijklmnopqrstuvwxyz0123 x", "next"}, 2, 4, true},
    {"a long word after the indent only rings", {"   abcdefghijklmnopqrstuvwxyz0 x"}, 1, 0, 20, 0, 1,
     {"   abcdefghijklmnopqrstuvwxyz0 x"}, 2, 0, true},
    {"a word crossing the margin at the cursor breaks before it", {"ab cd efghijklmnopqrstuvwxyz"}, 1, 6, 20, 0,
     1, {"ab cd", "efghijklmnopqrstuvwxyz"}, 2, 0, false},
    {"carried words hang under the line above", {"    alpha beta", "gamma delta epsilon zeta eta"}, 2,
     0, 20, 1, 1, {"    alpha beta", "gamma delta epsilon", "    zeta eta"}, 3, 4, false},
    {"without auto indent carried words start in column 0",
     {"    alpha beta", "gamma delta epsilon zeta eta"}, 2, 0, 20, 0, 1,
     {"    alpha beta", "gamma delta epsilon", "zeta eta"}, 3, 0, false},
    {"an indented paragraph keeps its indent", {"   alpha beta gamma delta epsilon", "   zeta eta"}, 1,
     3, 20, 1, 3, {"   alpha beta gamma", "   delta epsilon", "   zeta eta"}, 3, 11, false},
    {"the rest of a pulled line takes the indent", {"   alpha beta", "gamma delta epsilon zeta"}, 1, 3,
     20, 1, 1, {"   alpha beta gamma", "   delta epsilon zeta"}, 2, 3, false},
    {"an indent at the margin moves down", {"     abc def", "x"}, 1, 5, 4, 1, 1, {"     abc def", "x"},
     2, 1, false},
    {"a blank line moves to the next paragraph's first word", {"", "   abc"}, 1, 0, 20, 0, 1,
     {"", "   abc"}, 2, 3, false},
    {"margin 0 moves down", {"one two", "three"}, 1, 0, 0, 0, 1, {"one two", "three"}, 2, 0, false},
};

TEST_F(Reform, OneStep)
{
    // margin and INDENAUTO are globals set before start, and a ring is detected as a \a anywhere
    // in the output after start.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        margin = c.margin;
        INDENAUTO = c.autoindent;
        start(c.text, c.line, c.col);
        for (int i = 0; i < c.steps; i++)
            reform();
        EXPECT_EQ(text(), c.want);
        EXPECT_EQ(lncount, c.wantline);
        EXPECT_EQ(curoff + col, c.wantcol);
        std::string out = take();
        EXPECT_EQ(out.find('\a') != std::string::npos, c.bell);
    }
}

// Holding the key: the paragraph line by line, then its end, the blank
// line and the next paragraph.
TEST_F(Reform, HoldingTheKeyReformsAParagraph)
{
    margin = 20;
    INDENAUTO = 0;
    start({"The quick brown fox jumps over", "the lazy dog. It barked.", "", "Second para here"}, 1, 0);
    const struct {
        int line, col;
    } after[] = {{2, 0}, {3, 0}, {3, 15}, {4, 0}, {5, 0}, {5, 16}};
    for (size_t i = 0; i < std::size(after); i++) {
        SCOPED_TRACE(i + 1);
        reform();
        EXPECT_EQ(lncount, after[i].line);
        EXPECT_EQ(col, after[i].col);
    }
    EXPECT_EQ(text(), (Lines{"The quick brown fox", "jumps over the lazy", "dog. It barked.", "",
                             "Second para here"}));
}

// A paragraph of many short lines reflows to the same words, in order,
// each line within the margin, whatever the window scrolls.
TEST_F(Reform, ALongParagraphKeepsEveryWord)
{
    margin = 17;
    INDENAUTO = 1;
    Lines para;
    std::string all;
    for (int i = 0; i < 30; i++) {
        std::string w = std::string(static_cast<size_t>(1 + (i * 7) % 9), static_cast<char>('a' + i % 26));
        para.push_back(w + " " + std::to_string(i));
        all += w + " " + std::to_string(i) + " ";
    }
    start(para, 1, 0);
    for (int i = 0; i < 60 && lncount < 40; i++)
        reform();
    std::string joined;
    for (const std::string &s : text()) {
        EXPECT_LE(s.size(), 17u) << s;
        joined += s + " ";
    }
    EXPECT_EQ(joined, all);
}

TEST_F(Reform, TheCursorLineOnTheLastRowBringsTheNextLineIn)
{
    margin = 20;
    INDENAUTO = 0;
    start({"a", "b", "c", "d", "one two", "three four", "z"}, 5, 0);
    // The cursor line is on the last window row, so three four lies below the window and the step
    // must bring it in; col 18 is the end of one two three four.
    ASSERT_EQ(row, ROWMAX);
    reform();
    EXPECT_EQ(text(), (Lines{"a", "b", "c", "d", "one two three four", "z"}));
    EXPECT_EQ(lncount, 5);
    EXPECT_EQ(col, 18);
}

TEST_F(Reform, AShiftedViewGoesBackToColumnZero)
{
    margin = 36;
    INDENAUTO = 0;
    // The 37-character line with the cursor at character 36 shifts the view, and the break before
    // hh leaves a 34-character line.
    start({"aaaa bbbb cccc dddd eeee ffff gggg hh"}, 1, 36);
    ASSERT_GT(curoff, 0);
    reform();
    EXPECT_EQ(curoff, 0);
    EXPECT_EQ(text(), (Lines{"aaaa bbbb cccc dddd eeee ffff gggg", "hh"}));
}

// A carried-over line or the rest of the line below that, with the indent
// in front, would reach the line limit: the text stays and the cursor
// moves down.
TEST_F(Reform, TheLineLimitRefusesAStep)
{
    margin = 36;
    INDENAUTO = 1;
    // Above is 34 blanks then x, so with auto indent a carried line gets 34 blanks in front; with
    // the 35 w's that is 69 characters.
    std::string above = std::string(34, ' ') + "x";
    std::string word(35, 'w');
    const Lines carried = {above, "ab " + word};
    start(carried, 2, 0);
    reform();
    EXPECT_EQ(text(), carried);
    EXPECT_EQ(lncount, 3);
    EXPECT_NE(take().find('\a'), std::string::npos);

    // Here the long word is the whole next line, so pulling it up after ab gives the same refusal.
    const Lines pulled = {above, "ab", word};
    start(pulled, 2, 0);
    reform();
    EXPECT_EQ(text(), pulled);
    EXPECT_EQ(lncount, 3);
    EXPECT_NE(take().find('\a'), std::string::npos);
}

TEST_F(Reform, JuAppendsWordsWithinTheWidth)
{
    // ju appends the source's words to target, never past width, and returns where the unused
    // source starts. Leading source blanks are skipped, and no blank is added after an empty or
    // all-blank target. At width 9 the extra blank after Stop. is added but Stop.  Go. would be
    // 10, so the target keeps the blank and the rest starts at Go.; at width 5, Stop. already
    // fills the width and gets no blank.
    const struct {
        const char *target, *source;
        int width;
        const char *want, *rest;
    } cases[] = {
        {"one", "  two three four", 13, "one two three", "four"},
        {"", "  alpha beta", 20, "alpha beta", ""},
        {"   ", "alpha", 20, "   alpha", ""},
        {"x", "toolongword", 5, "x", "toolongword"},
        {"Stop.", "Go.  Now", 72, "Stop.  Go.  Now", ""},
        {"Stop.", "Go.  Now", 10, "Stop.  Go.", "Now"},
        {"Stop.", "Go.  Now", 9, "Stop. ", "Go.  Now"},  // the extra blank stays
        {"Why?", "So!  Yes", 72, "Why?  So!  Yes", ""},
        {"Stop.", "Go.  Now", 5, "Stop.", "Go.  Now"},  // no extra blank beyond the width
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.target) + "|" + c.source);
        char target[100];
        std::snprintf(target, sizeof target, "%s", c.target);
        const char *rest = ju(target, c.source, c.width);
        EXPECT_STREQ(target, c.want);
        EXPECT_STREQ(rest, c.rest);
    }
}

class Centre : public texttest::TextTest {
protected:
    // A 100-character line limit and a 78-column screen give the limit case below its numbers.
    storetest::Settings settings() override
    {
        storetest::Settings s;
        s.maxln = 100;
        s.colmax = 78;
        return s;
    }
};

TEST_F(Centre, CentresBetweenColumnZeroAndTheMargin)
{
    // Leading and trailing blanks are dropped and (margin - length) / 2 blanks are put in front:
    // abc at 72 gets 34 and abcd at 11 gets 3. A line longer than the margin keeps its leading
    // blanks, loses the trailing ones, rings and leaves the cursor on it; otherwise the cursor
    // moves to the next line.
    const struct {
        const char *name, *line;
        int margin;
        std::string want;
        int wantline;
        bool bell;
    } cases[] = {
        {"three letters, margin 72", "abc", 72, "                                  abc", 2, false},
        {"blanks around go", "   abc   ", 72, "                                  abc", 2, false},
        {"odd room rounds down", "abcd", 11, "   abcd", 2, false},
        {"exactly the margin", "abcdefghij", 10, "abcdefghij", 2, false},
        {"longer than the margin rings", "  abcdefghijk  ", 10, "  abcdefghijk", 1, true},
        {"a blank line becomes half the margin of blanks", "     ", 72, std::string(36, ' '), 2, false},
        // (MAXLN - 2 - 2) / 2 blanks: the line limit stands for the margin.
        {"a margin beyond the line limit stays within it", "ab", 4000, std::string(48, ' ') + "ab", 2,
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        margin = c.margin;
        // The store and window rows are emptied for each case, as start does for Reform.
        emptystore();
        for (int i = 0; i <= ROWMAX; i++)
            line[i][0] = 0;
        load({c.line, "next"});
        take();
        textcenter();
        EXPECT_EQ(text().at(0), c.want);
        EXPECT_EQ(lncount, c.wantline);
        EXPECT_EQ(take().find('\a') != std::string::npos, c.bell);
    }
}

}  // namespace
