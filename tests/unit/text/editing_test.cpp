// Tests of line editing: typing in insert and overwrite mode against a
// plain model, the line-length limit, word wrap with and without hanging
// indent, delete and backspace, join and split, strings, whole lines in
// and out of the window, and the case commands.
#include <functional>
#include <random>
#include <string>

#include "keys/settings.h"
#include "support/buffers.h"
#include "support/commands.h"
#include "support/setupvalues.h"
#include "support/sizes.h"
#include "terminal/screen.h"
#include "text/editing.h"
#include "text/filetable.h"
#include "text_fixture.h"

using namespace wej;
using storetest::Lines;
using texttest::numbered;

namespace {

// An 80-column window of 23 rows, lines of up to 160 characters.
class Editing : public texttest::TextTest {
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
    // Put the cursor on character p of line n (shown on row n - 1).
    static void place(int n, int p)
    {
        row = n - 1;
        lncount = n;
        curoff = 0;
        col = 0;
        // curfix takes 1-based positions, hence p + 1. A margin of 0 lets a position past COLMAX
        // shift the view just enough.
        curfix(p + 1, 0);
    }
    // This consumes the pending output, so each bell check has to follow its own take().
    bool rang() { return take().find('\a') != std::string::npos; }
    static void typeText(const std::string &s)
    {
        for (char c : s)
            editln(static_cast<unsigned char>(c));
    }
};

TEST_F(Editing, TypingMatchesAModel)
{
    Lines model = {"the quick brown fox", "", "jumps"};
    load(model);
    std::mt19937 rng(4711);
    for (int step = 0; step < 3000; step++) {
        // Each step chooses a line from 1 to 3, a position from 0 to 39, a mode and, with one
        // chance in four, delete rather than type.
        int n = static_cast<int>(rng() % 3) + 1;
        int p = static_cast<int>(rng() % 40);
        insmode = static_cast<int>(rng() % 2);
        std::string &m = model[static_cast<size_t>(n - 1)];
        place(n, p);
        int what = static_cast<int>(rng() % 4);
        // The model mirrors editln(0): a cursor past the end first pads the line with blanks up to
        // the cursor; then the character at the cursor, if any, goes away.
        if (what == 0) {  // delete under the cursor, padding first
            if (m.size() < static_cast<size_t>(p))
                m.resize(static_cast<size_t>(p), ' ');
            if (static_cast<size_t>(p) < m.size())
                m.erase(static_cast<size_t>(p), 1);
            editln(0);
        } else {
            char c = static_cast<char>('a' + rng() % 26);
            // Insert mode refuses a character once the line holds MAXLN - 1 characters. Overwrite
            // can still replace one.
            bool refused = insmode && m.size() >= static_cast<size_t>(MAXLN - 1);
            if (!refused && m.size() < static_cast<size_t>(p))
                m.resize(static_cast<size_t>(p), ' ');
            // A refused character changes nothing. Otherwise, insert mode, or a cursor at the end,
            // adds the character, and overwrite replaces one.
            if (refused)
                ;
            else if (insmode || static_cast<size_t>(p) == m.size())
                m.insert(static_cast<size_t>(p), 1, c);
            else
                m[static_cast<size_t>(p)] = c;
            ASSERT_EQ(editln(c), refused ? 0 : 1) << "step " << step;
            // The cursor moves one past a typed character and stays put when the character is
            // refused.
            ASSERT_EQ(curoff + col, refused ? p : p + 1) << "step " << step;
        }
        // The model can end with empty lines that text() does not return, so they are trimmed
        // before comparing.
        Lines want = model;
        while (!want.empty() && want.back().empty())
            want.pop_back();
        ASSERT_EQ(text(), want) << "step " << step;
    }
}

TEST_F(Editing, OverwriteBeyondTheEndPads)
{
    load({"ab"});
    insmode = 0;
    place(1, 5);
    // Overwriting three places past "ab" first pads the line with three blanks.
    editln('x');
    EXPECT_STREQ(line[0], "ab   x");
    // Codes above 255 are literal bytes: 256 + 8 stores a backspace instead of acting as one.
    editln(256 + 8);  // a literal backspace byte is a character
    EXPECT_STREQ(line[0], "ab   x\b");
    editln(LITERALBASE);  // a literal NUL byte is stored as 0x80
    // Index 7 is just past "ab   x\b", where the literal NUL went.
    EXPECT_EQ(static_cast<unsigned char>(line[0][7]), 0x80);
}

TEST_F(Editing, TheLineLengthLimit)
{
    // A line of MAXLN - 1 characters is full, so insert mode refuses with a bell and the line is
    // unchanged.
    std::string full(MAXLN - 1, 'f');
    load({full, "next"});
    insmode = 1;
    place(1, 10);
    take();
    EXPECT_EQ(editln('x'), 0);
    EXPECT_TRUE(rang());
    EXPECT_EQ(line[0], full);

    // At position MAXLN - 1 with word wrap off: bell, and typing goes on
    // in a new line opened below.
    std::string almost(MAXLN - 3, 'a');
    // The 157-character line is not padded out to the cursor. The typed character starts a new
    // line below, and the cursor ends there at position 1.
    load({almost, "next"});
    place(1, MAXLN - 1);
    EXPECT_EQ(editln('y'), 1);
    EXPECT_TRUE(rang());
    EXPECT_EQ(text(), Lines({almost, "y", "next"}));
    EXPECT_EQ(lncount, 2);
    EXPECT_EQ(curoff + col, 1);
}

TEST_F(Editing, TypingAtTheRightEdgeShiftsTheView)
{
    // Position 79 is column COLMAX at offset 0. Typing moves the cursor to 80, off the screen, so
    // the view shifts five: 5 + 75 = 80.
    load({std::string(79, 'a')});
    place(1, 79);
    ASSERT_EQ(col, COLMAX);
    editln('b');
    EXPECT_EQ(curoff, 5);
    EXPECT_EQ(col, 75);
    EXPECT_EQ(line[0], std::string(79, 'a') + "b");
}

TEST_F(Editing, WordWrapBreaksAtTheMargin)
{
    WRDWRP = 1;
    margin = 72;
    struct Case {
        const char *name;
        int hanging;
        std::string before;  // the line; typing puts 'Z' at position 75
        int typedat;
        Lines after;
        int lineno, pos;     // where the cursor ends
    };
    // Positions 0 to 69 hold the indent and the word, 70 is the blank, and 71 to 74 hold "tail".
    // The break falls after the blank, so the first line keeps its trailing blank.
    std::string body = "    " + std::string(66, 'w') + " " + "tail";  // blank at 70
    const Case cases[] = {
        {"text after the break moves", 0, body, 75,
         {"    " + std::string(66, 'w') + " ", "tailZ"}, 2, 5},
        {"hanging indent keeps the leading blanks", 1, body, 75,
         {"    " + std::string(66, 'w') + " ", "    tailZ"}, 2, 9},
        {"cursor left of the cut stays on the line", 0, body, 10,
         {"    wwwwwwZ" + std::string(60, 'w') + " ", "tail"}, 1, 11},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HangingIndent = c.hanging;
        insmode = 1;
        load({c.before, "after"});
        place(1, c.typedat);
        editln('Z');
        Lines want = c.after;
        want.push_back("after");
        EXPECT_EQ(text(), want);
        EXPECT_EQ(lncount, c.lineno);
        EXPECT_EQ(curoff + col, c.pos);
    }
}

TEST_F(Editing, WordWrapNeedsABreakAndLeavesIndentedWordsAlone)
{
    WRDWRP = 1;
    margin = 20;
    insmode = 1;
    HangingIndent = 1;
    // One long word after the indentation: no break leaves text behind.
    std::string word = "   " + std::string(25, 'q');
    // The only blanks are the indent, so there is nowhere to break that would leave text on the
    // line, and the character is just appended.
    load({word});
    place(1, 28);
    editln('q');
    EXPECT_EQ(text(), Lines({word + "q"}));
    // Word wrap off: nothing moves.
    WRDWRP = 0;
    // The line is already past margin 20, but with word wrap off nothing moves.
    load({"aaaa bbbb cccc dddd eeee"});
    place(1, 24);
    editln('f');
    EXPECT_EQ(text(), Lines({"aaaa bbbb cccc dddd eeeef"}));
}

TEST_F(Editing, WrapOnTheLastRowCentresTheCursor)
{
    WRDWRP = 1;
    margin = 10;
    Lines model = numbered(40);
    model[22] = "aaaa bbbbbb";
    load(model);
    place(23, 11);
    ASSERT_EQ(row, ROWMAX);
    editln('c');
    EXPECT_EQ(lncount, 24);
    EXPECT_EQ(row, ROWMAX / 2);
    EXPECT_STREQ(line[row], "bbbbbbc");
}

TEST_F(Editing, DeleteAndBackspace)
{
    struct Case {
        const char *name;
        int insert;
        int lineno, pos;
        int code;
        Lines after;
        int wantline, wantpos;
        bool bell;
    };
    const Case cases[] = {
        {"delete under the cursor", 1, 2, 1, 0, {"one", "to", "three"}, 2, 1, false},
        {"delete at the end does not join", 1, 2, 3, 0, {"one", "two", "three"}, 2, 3, false},
        {"backspace in insert mode", 1, 2, 2, 127, {"one", "to", "three"}, 2, 1, false},
        {"backspace at column 0 joins", 1, 2, 0, 8, {"onetwo", "three"}, 1, 3, false},
        {"backspace at the top row rings", 1, 1, 0, 127, {"one", "two", "three"}, 1, 0, true},
        {"overwrite backspace blanks", 0, 2, 2, 127, {"one", "t o", "three"}, 2, 1, false},
        {"overwrite backspace past the end", 0, 2, 6, 127, {"one", "two", "three"}, 2, 5, false},
        {"overwrite backspace at column 0", 0, 2, 0, 127, {"one", "two", "three"}, 2, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        load({"one", "two", "three"});
        insmode = c.insert;
        place(c.lineno, c.pos);
        take();
        editln(c.code);
        EXPECT_EQ(rang(), c.bell);
        EXPECT_EQ(text(), c.after);
        EXPECT_EQ(lncount, c.wantline);
        EXPECT_EQ(curoff + col, c.wantpos);
    }
}

TEST_F(Editing, JoinRefusesALineTooLong)
{
    // The join would give 161 characters, which is refused with a bell. 100 + 60 = 160 goes in,
    // and the cursor ends at the join point, 100.
    std::string a(100, 'a'), b(61, 'b');
    load({a, b});
    place(2, 0);
    take();
    EXPECT_EQ(join(), 0);
    EXPECT_TRUE(rang());
    EXPECT_EQ(text(), Lines({a, b}));
    load({a, std::string(60, 'b'), "c"});
    place(2, 0);
    EXPECT_EQ(join(), 1);
    EXPECT_EQ(text(), Lines({a + std::string(60, 'b'), "c"}));
    EXPECT_EQ(curoff + col, 100);
}

TEST_F(Editing, DivideWithAutoIndent)
{
    struct Case {
        const char *name;
        int indent, insert;
        int pos;
        Lines after;
        int result;
    };
    // The result is the number of indent blanks added to the new line. Splitting at 9 moves "efgh"
    // down behind four blanks. At 2, the new line gets the indent plus the remaining "  abcd
    // efgh". Past the end at 16, the line is padded to 16 and the new line holds just the indent.
    const Case cases[] = {
        {"in the text", 1, 1, 9, {"    abcd ", "    efgh"}, 4},
        {"inside the leading blanks", 1, 1, 2, {"  ", "      abcd efgh"}, 4},
        {"auto-indent off", 0, 1, 9, {"    abcd ", "efgh"}, 0},
        {"overwrite mode", 1, 0, 9, {"    abcd ", "efgh"}, 0},
        {"at position 0", 1, 1, 0, {"", "    abcd efgh"}, 0},
        {"beyond the end", 1, 1, 16, {"    abcd efgh   ", "    "}, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        load({"    abcd efgh", "next"});
        INDENAUTO = c.indent;
        insmode = c.insert;
        place(1, c.pos);
        EXPECT_EQ(divide(), c.result);
        Lines want = c.after;
        want.push_back("next");
        EXPECT_EQ(text(), want);
        EXPECT_EQ(lncount, 1);
    }
}

TEST_F(Editing, DivideCutsTheIndentOfAnOverlongLine)
{
    std::string blanks(100, ' ');
    // This is a 150-character line, 100 blanks and then 50 x's, split after its first blank.
    load({blanks + std::string(50, 'x')});
    place(1, 1);
    int i = divide();
    // The second line is i indent blanks, the 99 remaining blanks and the 50 x's. The x's
    // therefore start at i + 99.
    EXPECT_EQ(text(), Lines({" ", std::string(static_cast<size_t>(i) + 149, ' ').replace(
                                      static_cast<size_t>(i) + 99, 50, std::string(50, 'x'))}));
    // The indent is cut short so that the new line stays within MAXLN - 2 characters, which allows
    // an i of at most 9.
    EXPECT_LE(i + 149, MAXLN - 2);
}

TEST_F(Editing, Strings)
{
    struct Case {
        const char *name;
        int insert, pos;
        const char *t;
        int result;
        const char *after;
    };
    // addstring returns the number of characters it put in and leaves the cursor where it was.
    // Inserting at 8 after "abcdef" pads two blanks first.
    const Case cases[] = {
        {"insert", 1, 2, "XY", 2, "abXYcdef"},
        {"overwrite", 0, 2, "XY", 2, "abXYef"},
        {"overwrite past the end", 0, 5, "XYZ", 3, "abcdeXYZ"},
        {"insert beyond the end pads", 1, 8, "Q", 1, "abcdef  Q"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        load({"abcdef"});
        place(1, c.pos);
        EXPECT_EQ(addstring(c.t, line[0], 1, c.insert), c.result);
        EXPECT_STREQ(line[0], c.after);
        EXPECT_EQ(curoff + col, c.pos);
    }
    load({std::string(150, 'a')});
    place(1, 150);
    take();
    // Inserting 10 characters into 150 would reach 160, so it returns -1 with a bell and leaves
    // the line unchanged.
    EXPECT_EQ(addstring("bbbbbbbbbb", line[0], 1, 1), -1);
    EXPECT_TRUE(rang());
    EXPECT_EQ(line[0], std::string(150, 'a'));
}

TEST_F(Editing, LinesInAndOutOfTheWindow)
{
    Lines model = numbered(60);
    load(model);
    std::mt19937 rng(99);
    for (int step = 0; step < 400; step++) {
        // Rows 1 to 23 keep the cursor inside the 23-row window, as place needs.
        place(static_cast<int>(rng() % 23) + 1, 0);
        size_t at = static_cast<size_t>(row);
        if (rng() % 2) {
            std::string s = "new" + std::to_string(step);
            // addln puts the line in at the cursor's row, so the model inserts at the same index.
            ASSERT_EQ(addln(s.c_str(), 1), 1);
            model.insert(model.begin() + static_cast<long>(at), s);
        } else if (at < model.size()) {
            // delln copies the removed line into sysx; the test deletes only rows that hold a
            // model line.
            ASSERT_EQ(delln(sysx), 1);
            EXPECT_EQ(std::string(sysx), model[at]);
            model.erase(model.begin() + static_cast<long>(at));
        }
        ASSERT_EQ(text(), model) << "step " << step;
        ASSERT_TRUE(storetest::storeInvariants());
    }
}

TEST_F(Editing, MassDeleteReachesBelowTheWindow)
{
    Lines model = numbered(80);
    load(model);
    place(20, 0);
    // The cursor's line is row 19, so ten lines from L20 take rows 19 to 22 and six lines below
    // the window.
    EXPECT_EQ(massdelete(0, 10), 1);  // 4 rows in the window, 6 below it
    model.erase(model.begin() + 19, model.begin() + 29);
    EXPECT_EQ(text(), model);
    EXPECT_STREQ(line[row], "L30");
    // Deleting zero lines returns 0.
    EXPECT_EQ(massdelete(0, 0), 0);
    curfile = 0;
    EXPECT_EQ(massdelete(1, 3), 0) << "no saving into the NotePad from the NotePad";
    curfile = 1;
    EXPECT_EQ(text(), model);
}

// The file's last line moves with the lines put in and taken out at or
// above it, and not with those past it; a split of a line holding text
// past the end makes that text the file's.
TEST_F(Editing, TheFilesLastLineMovesWithTheText)
{
    struct Case {
        const char *name;
        Lines text;
        long last;                  // the file's last line before
        int n, p;                   // cursor line and character
        std::function<void()> edit;
        long want;                  // and after
    };
    auto split = [] { divide(); };
    auto remove = [] { delln(sysx); };
    auto joinup = [] { join(); };
    const Case cases[] = {
        {"split at the end of the last line", {"a"}, 1, 1, 1, split, 2},
        {"split at the start of the last line", {"a"}, 1, 1, 0, split, 2},
        {"empty line put in on the line after the last", {"a"}, 1, 2, 0, split, 2},
        {"empty line put in further below", {"a"}, 1, 3, 0, split, 1},
        {"split of text typed into an empty file", {"a"}, 0, 1, 1, split, 2},
        {"split of text typed past the end", {"a", "", "x"}, 1, 3, 1, split, 4},
        {"a trailing empty line taken out", {"a", "", ""}, 3, 3, 0, remove, 2},
        {"a line past the end taken out", {"a", "", ""}, 3, 5, 0, remove, 3},
        {"a line above taken out", {"a", "b", ""}, 3, 1, 0, remove, 2},
        {"the last empty line joined up", {"a", ""}, 2, 2, 0, joinup, 1},
        {"a line past the end joined up", {"a", ""}, 2, 3, 0, joinup, 2},
        {"lines taken out across the end", {"a", "", "", "b"}, 4, 2, 0, [] { massdelete(0, 5); }, 1},
        {"lines taken out below the window", numbered(30), 30, 20, 0, [] { massdelete(0, 15); }, 19},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The store is restarted per case, so each case starts with empty blocks and counters.
        storetest::releaseStore();
        storetest::startStore(settings());
        load(c.text);
        finfo[curfile].lastline = c.last;
        place(c.n, c.p);
        c.edit();
        EXPECT_EQ(finfo[curfile].lastline, c.want);
    }
}

TEST_F(Editing, CaseCommands)
{
    struct Case {
        const char *name;
        int code;
        const char *before;
        int pos;
        int changed;
        const char *after;
        int wantline, wantpos;
    };
    // casechange returns 1 only when a letter changed, yet the cursor moves either way. A word
    // change runs from the cursor to the word's end, digits included, after skipping blanks and
    // punctuation. When the rest of the line has no more word, the cursor goes to the start of the
    // next line.
    const Case cases[] = {
        {"lower a character", LOWERCHAR, "ABC def", 1, 1, "AbC def", 1, 2},
        {"upper a character", UPPERCHAR, "abc def", 0, 1, "Abc def", 1, 1},
        {"upper a blank", UPPERCHAR, "abc def", 3, 0, "abc def", 1, 4},
        {"lower a word", LOWERWORD, "ABC DEF", 0, 1, "abc DEF", 1, 3},
        {"upper a word from its middle", UPPERWORD, "abc1x def", 2, 1, "abC1X def", 1, 5},
        {"upper skips to the next word", UPPERWORD, "ab  -cd ef", 2, 1, "ab  -CD ef", 1, 7},
        {"capitalise", CAPITALWORD, "hELLO world", 0, 1, "Hello world", 1, 5},
        {"capitalise a one-letter word", CAPITALWORD, "a b", 0, 1, "A b", 1, 1},
        {"last word moves to the next line", UPPERWORD, "abc def", 4, 1, "abc DEF", 2, 0},
        {"nothing to change moves on", LOWERWORD, "abc def", 4, 0, "abc def", 2, 0},
        {"no word after the cursor", UPPERWORD, "abc  ..", 3, 0, "abc  ..", 2, 0},
        {"past the end of the line", LOWERCHAR, "abc", 5, 0, "abc", 2, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        load({c.before, "next"});
        place(1, c.pos);
        EXPECT_EQ(casechange(c.code), c.changed);
        EXPECT_STREQ(line[0], c.after);
        EXPECT_EQ(lncount, c.wantline);
        EXPECT_EQ(curoff + col, c.wantpos);
    }
}

TEST_F(Editing, CurcharPadsUpToTheCursor)
{
    load({"ab"});
    place(1, 5);
    // curchar pads the line with blanks up to the cursor and returns the pointer to the NUL there.
    char *c = curchar();
    EXPECT_EQ(*c, 0);
    EXPECT_STREQ(line[0], "ab   ");
    place(1, 1);
    EXPECT_EQ(*curchar(), 'b');
}

}  // namespace

// A run of bytes goes in as lines at the cursor whatever the editing
// modes: LF, CR LF and CR end lines, the text after the cursor follows the
// last piece, and the cursor ends after the last byte put in. A line that
// would be too long leaves everything as it was.
TEST_F(Editing, InsertTextLines)
{
    struct Case {
        const char *name, *run;
        int pos;
        Lines after;
        int result, line, col;
    };
    const Case cases[] = {
        {"one piece", "XY", 2, {"abXYcd", "next"}, 1, 1, 4},
        {"every line end", "1\n2\r\n3\r4", 2, {"ab1", "2", "3", "4cd", "next"}, 1, 4, 1},
        {"a final line end", "  x\r\n", 0, {"  x", "abcd", "next"}, 1, 2, 0},
        {"blanks kept, no indent added", "\n  y", 4, {"abcd", "  y", "next"}, 1, 2, 3},
        {"beyond the end pads", "z\nw", 6, {"abcd  z", "w", "next"}, 1, 2, 1},
        {"too long", "012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789", 2, {"abcd", "next"}, -2, 1, 2},
        {"nothing", "", 2, {"abcd", "next"}, 0, 1, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        load({"abcd", "next"});
        insmode = 0;  // overwrite mode changes nothing
        WRDWRP = 1;
        margin = 3;
        place(1, c.pos);
        std::string run(c.run);
        // The run's size is passed separately, so bytes are not scanned for a terminating NUL.
        EXPECT_EQ(insertTextLines(run.data(), static_cast<long>(run.size())), c.result);
        EXPECT_EQ(text(), c.after);
        EXPECT_EQ(lncount, c.line);
        EXPECT_EQ(curoff + col, c.col);
    }
}
namespace {

// A run of bytes goes in as lines at the cursor, whatever the modes, and
// a run that cannot go in whole leaves the text as it was. The window has
// 23 rows, so the 30-line run also scrolls.
TEST_F(Editing, TextRunsGoInAsLines)
{
    std::string many;
    Lines manylines = {"ab"};
    for (int i = 1; i <= 30; i++) {
        many += "n" + std::to_string(i) + "\r\n";
        manylines.push_back("n" + std::to_string(i));
    }
    manylines.back() = "n30";
    manylines.push_back("cd");
    manylines.front() = "abn1";
    manylines.erase(manylines.begin() + 1);
    struct Case {
        const char *name;
        std::string run;
        int result;
        Lines want;
        int line, pos;  // the cursor after it
    };
    // The last three runs are refused whole with -2: one for a NUL byte, one for a line of MAXLN -
    // 1 characters, and one for a last piece that reaches MAXLN - 1 once "cd" follows it.
    const Case cases[] = {
        {"LF", "x\ny\n", 1, {"abx", "y", "cd", "next"}, 3, 0},
        {"CR LF and CR", "  x\r\n    y\rz", 1, {"ab  x", "    y", "zcd", "next"}, 3, 1},
        {"no line end", "xyz", 1, {"abxyzcd", "next"}, 1, 5},
        {"blank lines", "\n\r\n\r", 1, {"ab", "", "", "cd", "next"}, 4, 0},
        {"many lines", many, 1, {}, 31, 0},
        {"nothing", "", 0, {"abcd", "next"}, 1, 2},
        {"a NUL byte", std::string("x\ny\0z\n", 6), -2, {"abcd", "next"}, 1, 2},
        {"a line too long", "x\n" + std::string(MAXLN - 1, 'q') + "\n", -2, {"abcd", "next"}, 1, 2},
        {"too long with the text after it", "x\n" + std::string(MAXLN - 3, 'q'), -2, {"abcd", "next"}, 1, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The store is emptied before each load so every case starts from the same text.
        emptystore();
        load({"abcd", "next"});
        insmode = 0;
        WRDWRP = 1;
        margin = 3;
        place(1, 2);
        EXPECT_EQ(insertTextLines(c.run.data(), static_cast<long>(c.run.size())), c.result);
        Lines want = c.want;
        // An empty expected text stands for the 30-line result built above.
        if (want.empty()) {
            want = manylines;
            want.push_back("next");
        }
        EXPECT_EQ(text(), want);
        EXPECT_EQ(lncount, c.line);
        EXPECT_EQ(curoff + col, c.pos);
    }
}

}  // namespace
