// undo_test.cpp: undo and redo end to end. The setup file binds Undo and
// Redo to two keys of their own; the file edited is a.txt. A typed word,
// a paste from the NotePad and a replace-all each go back in one undo and
// come again with redo; undoing to the saved text lets the editor quit
// without asking, redoing makes it ask again; the Edit menu offers both.
#include <cstdio>
#include <string>
#include <vector>

#include "harness.h"

namespace {

using e2e::ctrl;
using e2e::Options;
using e2e::Term;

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

std::string
times(const std::string &keys, int n)
{
    std::string s;
    for (int i = 0; i < n; i++)
        s += keys;
    return s;
}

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
statusStarts(Term &t, const std::string &text)
{
    return t.waitFor([&] { return t.row(0).rfind(text, 0) == 0; },
                     "the status line to start with \"" + text + "\"");
}

// The text rows from screen row 1 on are rows (the rest empty).
::testing::AssertionResult
showsText(Term &t, const std::vector<std::string> &rows)
{
    auto same = [&] {
        for (int r = 1; r < 24; r++) {
            size_t i = static_cast<size_t>(r - 1);
            if (t.row(r) != (i < rows.size() ? rows[i] : std::string()))
                return false;
        }
        return true;
    };
    std::string want = "text rows";
    for (const std::string &r : rows)
        want += "\n  " + r;
    return t.waitFor(same, want);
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

}  // namespace
