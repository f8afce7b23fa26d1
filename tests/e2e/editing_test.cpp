// editing_test.cpp: the basic editor end to end. A user starts wej with no
// file (the setup file says act=0, so a new untitled file opens), types,
// wraps, splits and joins lines, shifts the view, pages and goes to lines,
// repeats commands, tabs, uses the argument prefix, bookmarks, status line
// modes and the default macro; and a pasted burst costs one redraw.
#include <cstdio>
#include <string>
#include <vector>

#include "harness.h"

namespace {

using e2e::ctrl;
using e2e::Options;
using e2e::Term;
using e2e::untitled;

constexpr int COLMAX = 78;  // an 80-column terminal

// A status line: text, then the line field starting 20 columns left of
// the last column.
std::string
statusline(const std::string &text, int line, int r, int c)
{
    std::string s = text;
    s.resize(COLMAX - 20, ' ');
    char field[40];
    std::snprintf(field, sizeof field, "Line %d [%d,%d]", line, r, c);
    return s + field;
}

// The status line of the untitled file.
std::string
status(int line, int r, int c, const char *extra = "")
{
    return statusline(std::string("File 1: UnTitled [Menu=four ESC]") + extra, line, r, c);
}

// The whole screen: the status line, the text rows from screen row 1 (the
// rest empty) and the cursor.
::testing::AssertionResult
shows(Term &t, const std::string &st, const std::vector<std::string> &rows, int crow, int ccol)
{
    auto same = [&] {
        if (t.row(0) != st)
            return false;
        for (int r = 1; r < 24; r++) {
            size_t i = static_cast<size_t>(r - 1);
            if (t.row(r) != (i < rows.size() ? rows[i] : std::string()))
                return false;
        }
        return t.cursor() == e2e::Cursor{crow, ccol};
    };
    std::string want = "status \"" + st + "\", cursor " + std::to_string(crow) + "," + std::to_string(ccol);
    for (const std::string &r : rows)
        want += "\n  " + r;
    return t.waitFor(same, want);
}

// Wait until the editor shows its empty untitled file.
::testing::AssertionResult
ready(Term &t)
{
    return shows(t, status(1, 1, 1), {}, 1, 0);
}

std::string
numbered(int n)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "line %03d", n);
    return buf;
}

// Lines first..last as the window shows them.
std::vector<std::string>
lines(int first, int last)
{
    std::vector<std::string> v;
    for (int i = first; i <= last; i++)
        v.push_back(numbered(i));
    return v;
}

const std::string LEFT = e2e::KEY_LEFT_APP, DOWN = e2e::KEY_DOWN_APP;
const std::string LINEFEED = ctrl('j');
const std::string BACKTAB = ctrl('q') + e2e::KEY_TAB;
const std::string REPEAT = ctrl('q') + ctrl('q');
const std::string GOTO = ctrl('o') + ctrl('g');
const std::string ARGUMENT = e2e::KEY_ESC + e2e::KEY_ESC;
const std::string HOME = ctrl('q') + ctrl('s'), END = ctrl('q') + ctrl('d');

struct Case {
    const char *name;
    const char *setup;  // settings lines after act=0
    std::string keys;
    std::vector<std::string> rows;
    int crow, ccol;     // cursor on the screen
    std::string status;
};

void
runcases(const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Term t(untitled(c.setup));
        ASSERT_TRUE(ready(t));
        t.send(c.keys);
        EXPECT_TRUE(shows(t, c.status, c.rows, c.crow, c.ccol));
    }
}

TEST(Editing, TypedTextAppearsAtTheCursor)
{
    runcases({
        {"plain text", "", "hello world", {"hello world"}, 1, 11, status(1, 1, 12)},
        {"overwrite after Insert", "", "abcd" + HOME + e2e::KEY_INSERT + "XY", {"XYcd"}, 1, 2,
         status(1, 1, 3, " [NoInsert]")},
    });
}

TEST(Editing, WordWrapAtTheMargin)
{
    runcases({
        {"wraps before the word that crosses the margin", "wor=1\nrig=20\n",
         "the quick brown fox jumps over the lazy dog",
         {"the quick brown fox", "jumps over the lazy", "dog"}, 3, 3, status(3, 3, 4)},
        {"hanging indent keeps the indentation", "wor=1\nrig=20\n", "  the quick brown fox jumps",
         {"  the quick brown", "  fox jumps"}, 2, 11, status(2, 2, 12)},
        {"no wrap when word wrap is off", "rig=20\n", "the quick brown fox jumps",
         {"the quick brown fox jumps"}, 1, 25, status(1, 1, 26)},
    });
}

TEST(Editing, SplitAndJoinLines)
{
    runcases({
        {"line feed splits at the cursor", "", "abcdef" + LEFT + LEFT + LEFT + LINEFEED,
         {"abc", "def"}, 2, 0, status(2, 2, 1)},
        {"backspace at column 0 joins", "",
         "abcdef" + LEFT + LEFT + LEFT + LINEFEED + e2e::KEY_BACKSPACE, {"abcdef"}, 1, 3, status(1, 1, 4)},
        {"RETURN only moves to the next line", "", "abcdef" + LEFT + LEFT + LEFT + e2e::KEY_ENTER,
         {"abcdef"}, 2, 0, status(2, 2, 1)},
        {"RETURN splits in Emacs mode", "ret=1\n", "abcdef" + LEFT + LEFT + LEFT + e2e::KEY_ENTER,
         {"abc", "def"}, 2, 0, status(2, 2, 1)},
        {"the split line keeps the indentation", "", "  ab" + LEFT + LINEFEED, {"  a", "  b"}, 2, 2,
         status(2, 2, 3)},
        {"RETURN lines up under the line above", "", "    x" + e2e::KEY_ENTER, {"    x"}, 2, 4,
         status(2, 2, 5)},
        {"RETURN goes to column 0 without hanging indent", "han=0\n", "    x" + e2e::KEY_ENTER,
         {"    x"}, 2, 0, status(2, 2, 1)},
        {"line feeds open lines below", "", "a" + LINEFEED + "b" + LINEFEED + "c" + ctrl('q') + ctrl('e'),
         {"a", "b", "c"}, 1, 0, status(1, 1, 1)},
    });
}

// 79 characters on an 80-column terminal: typing at the last column shifts
// the view five columns; Home shifts it back and End places the line's end.
TEST(Editing, ViewShiftsAtTheLastColumn)
{
    std::string text;
    for (int i = 0; i <= COLMAX; i++)
        text += static_cast<char>('0' + i % 10);
    Term t(untitled());
    ASSERT_TRUE(ready(t));
    t.send(text);
    ASSERT_TRUE(shows(t, status(1, 1, 80), {text.substr(5)}, 1, 74));
    t.send(HOME);
    ASSERT_TRUE(shows(t, status(1, 1, 1), {text}, 1, 0));
    t.send(END);
    ASSERT_TRUE(shows(t, status(1, 1, 80), {text.substr(1)}, 1, COLMAX));
}

// With word wrap off, typing on past the line's capacity (MAXLN 160 keeps
// lines below 159 characters) rings the bell and goes on in a new line
// below, on any window width: the view keeps shifting until the last place.
TEST(Editing, TypingPastTheLineCapacityContinuesBelow)
{
    std::string text;
    for (int i = 0; i < 165; i++)
        text += static_cast<char>('a' + i % 26);
    Term t(untitled());
    ASSERT_TRUE(ready(t));
    t.send(text);
    ASSERT_TRUE(shows(t, status(2, 2, 7), {text.substr(0, COLMAX + 1), text.substr(159)}, 2, 6));
}

// A text of 100 numbered lines, typed with a line feed after each; the
// cursor ends on the empty line 101, on the window's last row.
void
typehundred(Term &t)
{
    std::string keys;
    for (int i = 1; i <= 100; i++)
        keys += numbered(i) + LINEFEED;
    t.send(keys);
    ASSERT_TRUE(t.waitRow(0, status(101, 23, 1)));
}

TEST(Editing, PagingAndGotoLine)
{
    Term t(untitled());
    ASSERT_TRUE(ready(t));
    typehundred(t);
    t.send(ctrl('q') + ctrl('r'));  // top of the text
    ASSERT_TRUE(shows(t, status(1, 1, 1), lines(1, 23), 1, 0));
    t.send(e2e::KEY_PGDN);
    ASSERT_TRUE(shows(t, status(24, 1, 1), lines(24, 46), 1, 0));
    t.send(GOTO);
    ASSERT_TRUE(t.waitRow(0, "GOTO line number:"));
    t.send("60" + e2e::KEY_ENTER);  // centred: the window starts at line 49
    ASSERT_TRUE(shows(t, status(60, 12, 1), lines(49, 71), 12, 0));
    t.send(ctrl('q') + ctrl('x'));  // bottom row of the window
    ASSERT_TRUE(shows(t, status(71, 23, 1), lines(49, 71), 23, 0));
    t.send(ctrl('q') + ctrl('e'));  // top row of the window
    ASSERT_TRUE(shows(t, status(49, 1, 1), lines(49, 71), 1, 0));
    t.send(e2e::KEY_PGUP);
    ASSERT_TRUE(shows(t, status(26, 1, 1), lines(26, 48), 1, 0));
    t.send(ARGUMENT + "5" + GOTO);  // near the top the cursor row is above the middle
    ASSERT_TRUE(shows(t, status(5, 5, 1), lines(1, 23), 5, 0));
    t.send(GOTO + "100" + e2e::KEY_ENTER);
    ASSERT_TRUE(shows(t, status(100, 12, 1), lines(89, 100), 12, 0));
    t.send(ctrl('q') + ctrl('r') + ctrl('q') + ctrl('c'));  // top, then the end of the text
    ASSERT_TRUE(shows(t, status(100, 12, 9), lines(89, 100), 12, 8));
    t.send(GOTO + "0" + e2e::KEY_ENTER);  // not a line: nothing moves
    ASSERT_TRUE(shows(t, status(100, 12, 9), lines(89, 100), 12, 8));
}

TEST(Editing, RepeatCount)
{
    runcases({
        {"count 5, RETURN, cursor down moves five lines", "", REPEAT + "5" + e2e::KEY_ENTER + DOWN, {}, 6,
         0, status(6, 6, 1)},
        {"count 3, RETURN, a letter inserts three", "", REPEAT + "3" + e2e::KEY_ENTER + "x", {"xxx"}, 1, 3,
         status(1, 1, 4)},
        {"a count of 1 is dropped", "", REPEAT + "1" + e2e::KEY_ENTER + "xy", {"xy"}, 1, 2,
         status(1, 1, 3)},
        {"the key that ends the prompt runs count times", "", "abc" + REPEAT + "3" + ctrl('n'),
         {"", "", "", "abc"}, 1, 3, status(1, 1, 4)},
    });
}

// A pending count is not kept alive by a command outside the repeatable
// ones: Insert mode toggles once, whatever the count.
TEST(Editing, RepeatCountRunsOtherCommandsOnce)
{
    Term t(untitled());
    ASSERT_TRUE(ready(t));
    t.send(REPEAT + "4" + e2e::KEY_ENTER + e2e::KEY_INSERT);
    ASSERT_TRUE(t.waitRow(0, "Insert OFF"));
    t.send("ab");
    EXPECT_TRUE(shows(t, status(1, 1, 3, " [NoInsert]"), {"ab"}, 1, 2));
}

TEST(Editing, TabAndBackTab)
{
    runcases({
        {"tab moves to the next stop", "", "ab" + e2e::KEY_TAB + "c", {"ab      c"}, 1, 9, status(1, 1, 10)},
        {"back-tab moves to the stop before", "", "ab" + e2e::KEY_TAB + "c" + BACKTAB, {"ab      c"}, 1, 8,
         status(1, 1, 9)},
        {"back-tab from a stop goes a whole stop back", "", "ab" + e2e::KEY_TAB + e2e::KEY_TAB + BACKTAB,
         {"ab"}, 1, 8, status(1, 1, 9)},
        {"tab insertion puts blanks in", "tab=1\n", "ab" + e2e::KEY_TAB + "c", {"ab      c"}, 1, 9,
         status(1, 1, 10)},
        {"back-tab with tab insertion deletes the blanks", "tab=1\n",
         "ab" + e2e::KEY_TAB + "c" + LEFT + BACKTAB, {"abc"}, 1, 0, status(1, 1, 1)},
        {"without expansion a tab byte goes in, shown as blanks to the stop", "tab=1\ndet=0\n",
         "a" + e2e::KEY_TAB + "b", {"a       b"}, 1, 9, status(1, 1, 4)},
    });
}

// With MAXLN 80, a line of 78 characters has no room for a tab's blanks:
// the bell rings and the line keeps its length.
TEST(Editing, TabInAFullLineChangesNothing)
{
    Term t(untitled("tab=1\nlin=80\n"));
    ASSERT_TRUE(ready(t));
    std::string text(78, 'x');
    t.send(text);
    ASSERT_TRUE(shows(t, status(1, 1, 79), {text}, 1, 78));
    t.send(e2e::KEY_TAB + HOME + END);
    EXPECT_TRUE(shows(t, status(1, 1, 79), {text}, 1, 78));
}

TEST(Editing, ArgumentPrefix)
{
    runcases({
        {"a command without an argument form does nothing", "", "ab" + ARGUMENT + "5" + e2e::KEY_INSERT + "c",
         {"abc"}, 1, 3, status(1, 1, 4)},
        {"RETURN ends the prefix with no command", "", ARGUMENT + "3" + e2e::KEY_ENTER + "x", {"x"}, 1, 1,
         status(1, 1, 2)},
    });
}

TEST(Editing, LiteralAndHighBitBytes)
{
    Term t(untitled());
    ASSERT_TRUE(ready(t));
    t.send("a" + ctrl('x') + ctrl('a') + "b" + ctrl('o') + ctrl('e'));  // literal ^A; flip bit 7 of b
    ASSERT_TRUE(shows(t, status(1, 1, 4), {"aA\xe2"}, 1, 3));
    EXPECT_TRUE(t.reverse(1, 1));   // a control byte shows as a reverse letter
    EXPECT_FALSE(t.reverse(1, 2));
}

TEST(Editing, BookmarkAndStatusLineModes)
{
    Term t(untitled());
    ASSERT_TRUE(ready(t));
    typehundred(t);
    const std::string right = e2e::KEY_RIGHT_APP;
    t.send(GOTO + "30" + e2e::KEY_ENTER + right + right + right);
    ASSERT_TRUE(t.waitRow(0, status(30, 12, 4)));
    t.send(ctrl('k') + "0");
    ASSERT_TRUE(t.waitRow(0, "Bookmark set"));
    t.send(ctrl('q') + ctrl('r'));
    ASSERT_TRUE(t.waitRow(0, status(1, 1, 1)));
    t.send(ctrl('q') + "0");  // back to line 30, column 3, centred
    ASSERT_TRUE(shows(t, status(30, 12, 4), lines(19, 41), 12, 3) << "\n");

    const char *modes[] = {"FILEONLY", "ASCII TABLE", "OFF", "NORMAL"};
    for (const char *m : modes) {
        SCOPED_TRACE(m);
        t.send(ctrl('o') + ctrl('s'));
        ASSERT_TRUE(t.waitRow(0, std::string("Status line ") + m));
    }
}

// F8 starts recording the default macro, F7 stops it and then replays it;
// with the argument prefix F7 replays it that many times.
TEST(Editing, DefaultMacroRecordAndReplay)
{
    Term t(untitled());
    ASSERT_TRUE(ready(t));
    t.send(e2e::KEY_F8);
    ASSERT_TRUE(t.waitText("Recording Started"));
    t.send("ab" + e2e::KEY_F7);
    ASSERT_TRUE(t.waitRow(0, statusline("Stopped Recording", 1, 1, 3)));
    t.send(e2e::KEY_F7);
    ASSERT_TRUE(shows(t, status(1, 1, 5), {"abab"}, 1, 4));
    t.send(ARGUMENT + "3" + e2e::KEY_F7);
    ASSERT_TRUE(shows(t, status(1, 1, 11), {"ababababab"}, 1, 10));
}

// The lines a word wrap at margin 72 makes of text whose words are
// separated by single blanks: each holds as many words as fit in 72
// columns, and the blank after the last of them stays at its end.
std::vector<std::string>
wrapped(const std::string &text)
{
    std::vector<std::string> out(1);
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        std::string word = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!out.back().empty() && out.back().size() + word.size() > 72)
            out.emplace_back();
        out.back() += word;
        if (end == std::string::npos)
            break;
        out.back() += ' ';
        at = end + 1;
    }
    return out;
}

// 2,000 characters pasted in one burst with word wrap on: nothing is drawn
// while keys wait and one redraw follows. Prints the bytes written to the
// terminal for the whole burst.
TEST(Editing, PastedBurstIsDrawnOnce)
{
    const std::string words = "The quick brown fox jumps over the lazy dog; ";
    std::string paste;
    while (paste.size() < 2000)
        paste += words;
    paste.resize(2000);
    std::vector<std::string> model = wrapped(paste);
    const int last = static_cast<int>(model.size());
    const int endcol = static_cast<int>(model.back().size());

    Term t(untitled("wor=1\n"));
    ASSERT_TRUE(ready(t));
    t.settle();
    t.resetByteCount();
    t.send(paste);
    ASSERT_TRUE(t.waitFor([&] { return t.cursor().col == endcol && t.row(0).find(
                                    "Line " + std::to_string(last) + " [") != std::string::npos; },
                          "the cursor after the last character"));
    t.settle();
    long bytes = t.bytesWritten();
    int crow = t.cursor().row;
    std::vector<std::string> want;
    for (int n = last - (crow - 1); n <= last; n++)
        want.push_back(e2e::rtrim(model[static_cast<size_t>(n - 1)]));
    EXPECT_TRUE(shows(t, status(last, crow, endcol + 1), want, crow, endcol));
    std::printf("[ figure   ] 2000 characters pasted in one burst into an empty file (%d wrapped lines): "
                "%ld bytes written to the terminal\n", last, bytes);
    RecordProperty("paste_bytes", static_cast<int>(bytes));
    EXPECT_LT(bytes, 8000) << "more than a few redraws' worth of output";
}

}  // namespace
