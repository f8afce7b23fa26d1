// undo_test.cpp: undo and redo end to end. The setup file binds Undo and
// Redo to two keys of their own; the file edited is a.txt. A typed word,
// a paste from the NotePad and a replace-all each go back in one undo and
// come again with redo; undoing to the saved text lets the editor quit
// without asking, redoing makes it ask again; the Edit menu offers both.
// A bracketed paste, a pipe's output, a pasted calculator result, a reform
// step, centring and case changes are one step each.
#include <cstdio>
#include <string>
#include <vector>

#include "harness.h"

namespace {

using e2e::ctrl;
using e2e::Options;
using e2e::Term;
using e2e::times;
using e2e::statusStarts;
using e2e::showsText;

const std::string UNDO = "\x1b[25~";
const std::string REDO = "\x1b[26~";
const std::string DELLINE = ctrl('y');
const std::string PASTELINE = e2e::KEY_F10;
const std::string QUERY = ctrl('f');
const std::string SAVE = ctrl('k') + ctrl('s');
const std::string QUIT = ctrl('k') + ctrl('z');
const std::string DOWN = e2e::KEY_DOWN_APP, RIGHT = e2e::KEY_RIGHT_APP;
const std::string MENU = ctrl('_');
const std::string MENURIGHT = e2e::KEY_RIGHT_APP;

Options
withfile(const std::string &text, const std::string &more = "")
{
    Options o;
    o.setup = "bac=0\n2001 Undo\n key=\\E[25~\n2002 Redo\n key=\\E[26~\n" + more;
    o.files = {{"a.txt", text}};
    o.args = {"a.txt"};
    return o;
}

::testing::AssertionResult
ready(Term &t, const std::string &first)
{
    if (::testing::AssertionResult r = statusStarts(t, "File 1: a.txt"); !r)
        return r;
    return t.waitRow(1, first);
}

// The editor quits at once when no file has changes.
::testing::AssertionResult
quitsClean(Term &t)
{
    t.send(QUIT);
    return t.waitExit();
}

TEST(Undo, TypedWordGoesInOneStepAndComesBackWithRedo)
{
    Term t(withfile("alpha\nbeta\n"));
    ASSERT_TRUE(ready(t, "alpha"));
    t.send(DOWN + "new ");
    ASSERT_TRUE(showsText(t, {"alpha", "new beta"}));
    t.send(UNDO);
    ASSERT_TRUE(showsText(t, {"alpha", "beta"}));
    EXPECT_TRUE(t.waitCursor(2, 0));
    t.send(UNDO);  // nothing more: the file is as loaded
    ASSERT_TRUE(t.waitRow(0, "Nothing to undo"));
    t.send(REDO);
    ASSERT_TRUE(showsText(t, {"alpha", "new beta"}));
    EXPECT_TRUE(t.waitCursor(2, 4));
    t.send(REDO);
    ASSERT_TRUE(t.waitRow(0, "Nothing to redo"));
}

// A cursor move ends a typing run; typing and deleting are runs of their
// own; a new change drops what could be redone.
TEST(Undo, RunsEndAtCursorMovesAndNewChangesDropRedo)
{
    Term t(withfile("abc\n"));
    ASSERT_TRUE(ready(t, "abc"));
    t.send("12" + RIGHT + "34" + e2e::KEY_BACKSPACE + e2e::KEY_BACKSPACE);
    ASSERT_TRUE(showsText(t, {"12abc"}));
    t.send(UNDO);
    ASSERT_TRUE(showsText(t, {"12a34bc"}));
    t.send(UNDO);
    ASSERT_TRUE(showsText(t, {"12abc"}));
    t.send(UNDO);
    ASSERT_TRUE(showsText(t, {"abc"}));
    t.send(REDO + "x");
    ASSERT_TRUE(showsText(t, {"12xabc"}));
    t.send(REDO);
    ASSERT_TRUE(t.waitRow(0, "Nothing to redo"));
}

TEST(Undo, PasteFromTheNotePadGoesInOneStep)
{
    Term t(withfile("one\ntwo\nthree\nX\nY\n"));
    ASSERT_TRUE(ready(t, "one"));
    t.send(DELLINE + DELLINE + DELLINE);
    ASSERT_TRUE(showsText(t, {"X", "Y"}));
    t.send(DOWN + PASTELINE);
    ASSERT_TRUE(showsText(t, {"X", "one", "two", "three", "Y"}));
    t.send(UNDO);
    ASSERT_TRUE(showsText(t, {"X", "Y"}));
    // The NotePad keeps the record: pasting again brings the same lines.
    t.send(PASTELINE);
    ASSERT_TRUE(showsText(t, {"X", "one", "two", "three", "Y"}));
    t.send(UNDO + UNDO + UNDO + UNDO);
    ASSERT_TRUE(showsText(t, {"one", "two", "three", "X", "Y"}));
    EXPECT_TRUE(quitsClean(t));
}

// Every replacement of one query-replace is one step, here over lines far
// apart (1 KiB blocks, so the text spans many of them).
TEST(Undo, ReplaceAllThenOneUndo)
{
    std::string text;
    for (int i = 1; i <= 400; i++)
        text += "line " + std::to_string(i) + (i % 50 == 0 ? " foo and foo\n" : " filler text\n");
    Term t(withfile(text, "blo=1\n"));
    ASSERT_TRUE(ready(t, "line 1 filler text"));
    t.send(QUERY);
    ASSERT_TRUE(t.waitRow(0, "Search for:"));
    t.send("foo" + e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitRow(0, "REPLACE: Y=Yes, A=All, Q=Quit, P=Prev, N=Next [N]:"));
    t.send("A");
    ASSERT_TRUE(t.waitRow(0, "Replace with:"));
    t.send("bar" + e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitFor([&] { return t.row(0).find("Line 400 [") != std::string::npos; },
                          "the cursor on the last match's line"));
    ASSERT_TRUE(t.waitText("line 400 bar and bar"));
    t.send(SAVE);
    ASSERT_TRUE(t.waitFor([&] { return t.readFile("a.txt").find("line 50 bar and bar") != std::string::npos; },
                          "the replaced text saved"));
    // The cursor goes back where the command started, line 1.
    t.send(UNDO);
    ASSERT_TRUE(t.waitFor([&] { return t.row(0).find("Line 1 [") != std::string::npos; }, "line 1"));
    t.send(SAVE);
    ASSERT_TRUE(t.waitFor([&] { return t.readFile("a.txt") == text; }, "the original text saved"));
    t.send(REDO);
    ASSERT_TRUE(t.waitText("line 400 bar and bar"));
}

// Undo back to the saved text clears the changes flag; redo sets it again.
TEST(Undo, BackToTheSavedTextMeansNoChanges)
{
    {
        Term t(withfile("abc\n"));
        ASSERT_TRUE(ready(t, "abc"));
        t.send("xyz");
        ASSERT_TRUE(showsText(t, {"xyzabc"}));
        t.send(UNDO);
        ASSERT_TRUE(showsText(t, {"abc"}));
        EXPECT_TRUE(quitsClean(t));
    }
    {
        Term t(withfile("abc\n"));
        ASSERT_TRUE(ready(t, "abc"));
        t.send("xyz" + UNDO + REDO);
        ASSERT_TRUE(showsText(t, {"xyzabc"}));
        t.send(QUIT);
        ASSERT_TRUE(t.waitText("[Changes exist]"));
    }
}

TEST(Undo, TheEditMenuOffersUndoAndRedo)
{
    Term t(withfile("abc\n"));
    ASSERT_TRUE(ready(t, "abc"));
    t.send("xyz");
    ASSERT_TRUE(showsText(t, {"xyzabc"}));
    // The Edit menu, fifth on the bar, ends with Undo and Redo.
    t.send(MENU + times(MENURIGHT, 4) + times(DOWN, 17));
    ASSERT_TRUE(t.waitFor([&] { return t.row(5).find("Undo") != std::string::npos; }, "Undo on the second page"));
    t.send(e2e::KEY_ENTER);
    ASSERT_TRUE(showsText(t, {"abc"}));
    t.send(MENU + DOWN);  // the menus open where they were left
    ASSERT_TRUE(t.waitFor([&] { return t.row(6).find("Redo") != std::string::npos && t.reverse(6, 31); },
                          "Redo highlighted"));
    t.send(e2e::KEY_ENTER);
    ASSERT_TRUE(showsText(t, {"xyzabc"}));
}

// Commands that put text in by other roads than typing: each is one step
// back with one undo and forward with one redo, and undoing it leaves the
// file as saved (the editor quits without asking).
struct StepCase {
    const char *name;
    std::string text, setup, keys;
    std::vector<std::string> before, after;
};

const std::string PIPE = ctrl('q') + ctrl('p');
const std::string REFORM = ctrl('p');
const std::string CENTRE = ctrl('o') + "c";
const std::string FILLPHRASE = e2e::KEY_F11;
const std::string PASTEPHRASE = ctrl('o') + ctrl('v');
const std::string SCICALC = ctrl('o') + "k";
const std::string UPPERWORD = ctrl('o') + "U";
const std::string CAPITALWORD = ctrl('o') + "C";
const std::string PASTE_START = "\x1b[200~", PASTE_END = "\x1b[201~";

// A bracketed paste (whole lines, and lines inside a line) and the output
// of a command pipe.
TEST(Undo, PasteAndPipeOutputGoInOneStep)
{
    const StepCase cases[] = {
        {"bracketed paste of several lines, read with the key before it", "alpha\nbeta\n", "",
         DOWN + PASTE_START + "one\r\n  two\nthree\n" + PASTE_END,
         {"alpha", "beta"}, {"alpha", "one", "  two", "three", "beta"}},
        {"pasted lines in the middle of a line", "alpha\nbeta\n", "",
         RIGHT + RIGHT + PASTE_START + "one\ntwo" + PASTE_END,
         {"alpha", "beta"}, {"alone", "twopha", "beta"}},
        {"pipe output", "alpha\nbeta\n", "", DOWN + PIPE + "printf 'one\\n  two\\nthree\\n'" + e2e::KEY_ENTER,
         {"alpha", "beta"}, {"alpha", "one", "  two", "three", "beta"}},
    };
    for (const StepCase &c : cases) {
        SCOPED_TRACE(c.name);
        Term t(withfile(c.text, c.setup));
        ASSERT_TRUE(ready(t, c.before[0]));
        t.send(c.keys);
        ASSERT_TRUE(showsText(t, c.after));
        // Keys wait for raw mode after a pipe's command.
        ASSERT_TRUE(t.waitFor([&] { return (t.modes().c_lflag & ICANON) == 0; }, "raw mode"));
        t.send(UNDO);
        ASSERT_TRUE(showsText(t, c.before));
        t.send(REDO);
        ASSERT_TRUE(showsText(t, c.after));
        t.send(UNDO);
        ASSERT_TRUE(showsText(t, c.before));
        EXPECT_TRUE(quitsClean(t));
    }
}

TEST(Undo, CalculatorReformCentreAndCaseChangesGoInOneStep)
{
    const StepCase cases[] = {
        {"calculator result pasted", "x\n", "", FILLPHRASE + "2+3*4" + e2e::KEY_ENTER + SCICALC + PASTEPHRASE,
         {"x"}, {"14x"}},
        {"reform splitting a line", "The quick brown fox jumps over\nthe lazy dog.\n", "rig=20\naut=0\n", REFORM,
         {"The quick brown fox jumps over", "the lazy dog."}, {"The quick brown fox", "jumps over", "the lazy dog."}},
        {"reform pulling a whole line up", "aaa\nbbb ccc\nddd eee fff ggg hhh\n", "rig=20\naut=0\n",
         REFORM, {"aaa", "bbb ccc", "ddd eee fff ggg hhh"}, {"aaa bbb ccc", "ddd eee fff ggg hhh"}},
        {"centre", "abc\n", "rig=20\n", CENTRE, {"abc"}, {"        abc"}},
        {"upper-case word", "hello world\n", "", UPPERWORD, {"hello world"}, {"HELLO world"}},
        {"capitalised word", "hello world\n", "", CAPITALWORD, {"hello world"}, {"Hello world"}},
    };
    for (const StepCase &c : cases) {
        SCOPED_TRACE(c.name);
        Term t(withfile(c.text, c.setup));
        ASSERT_TRUE(ready(t, c.before[0]));
        t.send(c.keys);
        ASSERT_TRUE(showsText(t, c.after));
        t.send(UNDO);
        ASSERT_TRUE(showsText(t, c.before));
        t.send(REDO);
        ASSERT_TRUE(showsText(t, c.after));
        t.send(UNDO);
        ASSERT_TRUE(showsText(t, c.before));
        EXPECT_TRUE(quitsClean(t));
    }
}

}  // namespace

namespace {

// ---------------------------------------------------------------- randomized

// Keys of their own for the commands the randomized test uses (codes of
// the key list), so that it does not depend on a key set.
struct Bound {
    int code;
    const char *seq;   // as written in the setup file
    const char *bytes; // as the terminal sends it
};
const Bound bound[] = {
    {1009, "\\E[31~", "\x1b[31~"}, {1010, "\\E[32~", "\x1b[32~"}, {1011, "\\E[33~", "\x1b[33~"},
    {1021, "\\E[34~", "\x1b[34~"}, {1024, "\\E[35~", "\x1b[35~"}, {1031, "\\E[36~", "\x1b[36~"},
    {1145, "\\E[37~", "\x1b[37~"}, {1134, "\\E[38~", "\x1b[38~"}, {1082, "\\E[39~", "\x1b[39~"},
    {1084, "\\E[40~", "\x1b[40~"}, {1128, "\\E[41~", "\x1b[41~"}, {1090, "\\E[42~", "\x1b[42~"},
    {1040, "\\E[43~", "\x1b[43~"}, {1133, "\\E[44~", "\x1b[44~"}, {1132, "\\E[45~", "\x1b[45~"},
    {1120, "\\E[46~", "\x1b[46~"}, {1018, "\\E[47~", "\x1b[47~"}, {1113, "\\E[48~", "\x1b[48~"},
    {1105, "\\E[49~", "\x1b[49~"}, {1106, "\\E[50~", "\x1b[50~"}, {1124, "\\E[51~", "\x1b[51~"},
    {1116, "\\E[52~", "\x1b[52~"}, {1110, "\\E[53~", "\x1b[53~"}, {1104, "\\E[55~", "\x1b[55~"},
    {1032, "\\E[56~", "\x1b[56~"}, {1080, "\\E[57~", "\x1b[57~"},
};

std::string
key(int code)
{
    for (const Bound &b : bound)
        if (b.code == code)
            return b.bytes;
    return "";
}

std::string
randomSetup()
{
    std::string s = "blo=1\nwor=1\nrig=60\n";
    for (const Bound &b : bound)
        s += std::to_string(b.code) + "\n key=" + b.seq + "\n";
    return s;
}

struct Rng {
    unsigned long x;
    unsigned next(unsigned n) { x = x * 6364136223846793005UL + 1442695040888963407UL; return static_cast<unsigned>(x >> 33) % n; }
};

std::string
word(Rng &r)
{
    static const char letters[] = "etaoinshrdlucmfw";
    std::string w;
    for (unsigned n = 1 + r.next(7); n > 0; n--)
        w += letters[r.next(sizeof letters - 1)];
    return w;
}

// A text of 150 lines of words, some empty, about 5 KiB: five blocks. The
// last line is not empty (the store keeps no empty lines past the end).
std::string
seededText(Rng &r)
{
    std::string t;
    for (int i = 0; i < 150; i++) {
        if (r.next(8) != 0 || i == 149)
            for (unsigned n = 1 + r.next(8); n > 0; n--)
                t += word(r) + (n > 1 ? " " : "");
        t += "\n";
    }
    return t;
}

// The editor back at its status line after a prompt.
::testing::AssertionResult
statusBack(Term &t)
{
    return statusStarts(t, "File 1: a.txt");
}

// One random command of the kinds undo must cover; waits where it asks.
void
randomCommand(Term &t, Rng &r)
{
    static const std::vector<std::string> moves = {DOWN, DOWN, e2e::KEY_UP_APP, RIGHT, e2e::KEY_LEFT_APP,
                                                   e2e::KEY_PGDN, e2e::KEY_PGUP};
    static const int plain[] = {1009, 1010, 1011, 1021, 1024, 1031, 1145, 1134, 1082, 1084,
                                1128, 1090, 1040, 1133, 1132, 1120, 1018, 1113, 1105, 1106};
    unsigned k = r.next(100);
    if (k < 25) {
        t.send(word(r) + (r.next(2) ? " " : ""));
    } else if (k < 30) {
        t.send(e2e::KEY_BACKSPACE + e2e::KEY_BACKSPACE);
    } else if (k < 50) {
        t.send(moves[r.next(static_cast<unsigned>(moves.size()))]);
    } else if (k < 85) {
        t.send(key(plain[r.next(sizeof plain / sizeof plain[0])]));
    } else if (k < 90) {
        t.send(r.next(3) ? UNDO : REDO);
    } else if (k < 94) {
        t.send(key(1124) + DOWN + DOWN + key(1116));
        ASSERT_TRUE(t.waitText("Move to NotePad [N]"));
        t.send("Y");
        ASSERT_TRUE(statusBack(t));
        t.settle(300);
    } else if (k < 97) {
        t.send(key(1018) + key(1110));
        ASSERT_TRUE(t.waitText("Search for:"));
        t.send(std::string(1, "etaoin"[r.next(6)]) + e2e::KEY_ENTER);
        ASSERT_TRUE(t.waitFor([&] { return t.row(0).rfind("REPLACE:", 0) == 0 || t.row(0).rfind("File 1", 0) == 0; },
                              "the replace question or the status line"));
        if (t.row(0).rfind("REPLACE:", 0) == 0) {
            t.send("A");
            ASSERT_TRUE(t.waitText("Replace with:"));
            t.send(word(r) + e2e::KEY_ENTER);
            ASSERT_TRUE(statusBack(t));
        }
        t.settle(300);  // a replace-all stops at the next key
    } else {
        t.send(key(1104));
        ASSERT_TRUE(t.waitText("Delete lines. How many?"));
        t.send(std::to_string(1 + r.next(4)) + e2e::KEY_ENTER);
        ASSERT_TRUE(statusBack(t));
        t.settle(300);
    }
}

// Save and wait for the message (the file is written by then).
void
saveNow(Term &t)
{
    t.send(key(1032));
    ASSERT_TRUE(t.waitFor([&] { return t.row(0).rfind("Saved ", 0) == 0; }, "the saved message"));
    t.send(key(1105));  // the message goes at the next key
    ASSERT_TRUE(statusBack(t));
}

// From a seeded text (1 KiB blocks, word wrap at 60), a few hundred random
// commands; then undo all of them: the text is the original byte for
// byte and has no changes; redo all: the text is the final one.
TEST(Undo, RandomCommandsUndoToTheOriginalAndRedoToTheEnd)
{
    for (unsigned long seed : {11UL, 2024UL}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Rng r0{seed};
        const std::string original = seededText(r0);
        const int ops = 300;
        std::string undoAll, redoAll;
        for (int i = 0; i < ops + 20; i++)
            undoAll += UNDO, redoAll += REDO;
        std::string final;
        {
            Rng r = r0;
            Term t(withfile(original, randomSetup()));
            ASSERT_TRUE(statusBack(t));
            for (int i = 0; i < ops; i++) {
                SCOPED_TRACE("command " + std::to_string(i));
                randomCommand(t, r);
                if (::testing::Test::HasFatalFailure())
                    return;
            }
            saveNow(t);
            final = t.readFile("a.txt");
            t.send(undoAll);
            ASSERT_TRUE(t.waitRow(0, "Nothing to undo"));
            saveNow(t);
            EXPECT_EQ(t.readFile("a.txt"), original);
            t.send(redoAll);
            ASSERT_TRUE(t.waitRow(0, "Nothing to redo"));
            saveNow(t);
            EXPECT_EQ(t.readFile("a.txt"), final);
        }
        {
            Rng r = r0;
            Term t(withfile(original, randomSetup()));
            ASSERT_TRUE(statusBack(t));
            for (int i = 0; i < ops; i++) {
                SCOPED_TRACE("command " + std::to_string(i));
                randomCommand(t, r);
                if (::testing::Test::HasFatalFailure())
                    return;
            }
            t.send(undoAll);
            ASSERT_TRUE(t.waitRow(0, "Nothing to undo"));
            // a.txt has no changes; only the NotePad, which took the
            // moved blocks, may be listed as changed.
            t.send(key(1080));
            ASSERT_TRUE(t.waitFor([&] { return t.exited() || t.row(1) == "[Changes exist]"; }, "the quit"));
            if (!t.exited()) {
                ASSERT_TRUE(t.waitRow(2, "NotePad"));
                EXPECT_EQ(t.row(3), "");
                t.send("y");
            }
            EXPECT_TRUE(t.waitExit());
            EXPECT_EQ(t.readFile("a.txt"), original);
        }
    }
}

}  // namespace
