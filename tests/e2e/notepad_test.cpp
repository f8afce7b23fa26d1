// notepad_test.cpp: the NotePad, the kill list and the recover stack end
// to end. A file named on the command line is edited with the kill, copy
// and paste keys; the NotePad's records are looked at by switching to it
// (slot 0), where the separator ^A shows as a reverse-video A.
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

const std::string DELLINE = ctrl('y');
const std::string KILLTOEND = ctrl('q') + ctrl('t');
const std::string PASTELINE = e2e::KEY_F10;
const std::string DUPLINE = ctrl('o') + ctrl('a');
const std::string RECOVER = ctrl('o') + "&";
const std::string DELWORD = "\x1b[3;5~";
const std::string SETMARK = ctrl('k') + ctrl('b');
const std::string COPYBLOCK = ctrl('k') + "c";
const std::string PASTEBLOCK = ctrl('k') + "p";
const std::string NEXTFILE = ctrl('l');
const std::string ARGUMENT = e2e::KEY_ESC + e2e::KEY_ESC;
const std::string DOWN = e2e::KEY_DOWN_APP, RIGHT = e2e::KEY_RIGHT_APP, LEFT = e2e::KEY_LEFT_APP;

Options
withfile(const std::string &text)
{
    Options o;
    o.setup = "bac=0\n";
    o.files = {{"a.txt", text}};
    o.args = {"a.txt"};
    return o;
}

// Start on a.txt and wait until it shows.
::testing::AssertionResult
ready(Term &t, const std::string &first)
{
    if (::testing::AssertionResult r = statusStarts(t, "File 1: a.txt"); !r)
        return r;
    return t.waitRow(1, first);
}

TEST(NotePad, ThreeDeleteLinesPasteBackInOrder)
{
    Term t(withfile("one\ntwo\nthree\nX\nY\n"));
    ASSERT_TRUE(ready(t, "one"));
    t.send(times(DELLINE, 3));
    ASSERT_TRUE(showsText(t, {"X", "Y"}));
    t.send(DOWN + PASTELINE);
    EXPECT_TRUE(showsText(t, {"X", "one", "two", "three", "Y"}));
}

// At column 0: the first kill takes "abc", the second (at the end of the
// now empty line) joins "def", the third takes it; the paste brings the
// line break back.
TEST(NotePad, KillToEndTwiceJoinsAThirdKills)
{
    Term t(withfile("abc\ndef\nghi\n"));
    ASSERT_TRUE(ready(t, "abc"));
    t.send(KILLTOEND + KILLTOEND);
    ASSERT_TRUE(showsText(t, {"def", "ghi"}));
    t.send(KILLTOEND);
    ASSERT_TRUE(showsText(t, {"", "ghi"}));
    t.send(PASTELINE);
    EXPECT_TRUE(showsText(t, {"abc", "def", "", "ghi"}));
}

TEST(NotePad, DeleteWordThreeTimesThenPaste)
{
    Term t(withfile("foo bar\nnext\n"));
    ASSERT_TRUE(ready(t, "foo bar"));
    t.send(DELWORD);
    ASSERT_TRUE(showsText(t, {" bar", "next"}));
    t.send(DELWORD + DELWORD);
    ASSERT_TRUE(showsText(t, {"", "next"}));
    t.send(PASTELINE);
    EXPECT_TRUE(showsText(t, {"foo bar", "", "next"}));
}

// Two single lines copied one after the other make one record; a block of
// two lines starts a record of its own. The NotePad shows its end.
TEST(NotePad, DupLinesJoinABlockStartsARecord)
{
    Term t(withfile("aa\nbb\ncc\ndd\n"));
    ASSERT_TRUE(ready(t, "aa"));
    t.send(DUPLINE + DUPLINE + SETMARK + DOWN + COPYBLOCK);
    ASSERT_TRUE(t.waitText("Region: 2 lines. SPACE toggles view. Copy to NotePad [N]? [YN]:"));
    t.send("y");
    ASSERT_TRUE(t.waitFor([&] { return t.row(0).find("Line 3 ") != std::string::npos; }, "line 3"));
    t.send(NEXTFILE);
    ASSERT_TRUE(statusStarts(t, "File 0: NotePad"));
    ASSERT_TRUE(showsText(t, {"aa", "bb", "A", "cc", "dd", "A"}));
    EXPECT_TRUE(t.reverse(3, 0));
    EXPECT_TRUE(t.reverse(6, 0));
    EXPECT_FALSE(t.reverse(1, 0));
    EXPECT_EQ(t.cursor(), (e2e::Cursor{7, 0}));
}

// Lines leave the text for the NotePad: a marked line block moved, then two
// lines through "Kill line, add on notepad" with the argument prefix.
TEST(NotePad, LinesMovedToTheNotePad)
{
    Term t(withfile("L1\nL2\nL3\nL4\nL5\nL6\n"));
    ASSERT_TRUE(ready(t, "L1"));
    t.send(DOWN + SETMARK + DOWN + ctrl('k') + "m");
    ASSERT_TRUE(t.waitText("Region: 2 lines. SPACE toggles view. Move to NotePad [N]? [YN]:"));
    t.send("y");
    ASSERT_TRUE(showsText(t, {"L1", "L4", "L5", "L6"}));
    t.send(DOWN + ARGUMENT + "2" + ctrl('o') + ctrl('k'));
    ASSERT_TRUE(showsText(t, {"L1", "L4"}));
    t.send(NEXTFILE);
    ASSERT_TRUE(statusStarts(t, "File 0: NotePad"));
    EXPECT_TRUE(showsText(t, {"L2", "L3", "A", "L5", "L6", "A"}));
}

// Records [ab cd] and [x yyy] (newest), each copied as two lines through
// the argument prefix.
Options
pasteFixture()
{
    return withfile("ab\ncd\nx\nyyy\n12345\n67890\n");
}

void
makeRecords(Term &t)
{
    t.send(ARGUMENT + "2" + DUPLINE + DOWN + ARGUMENT + "2" + DUPLINE);
    ASSERT_TRUE(t.waitFor([&] { return t.row(0).find("Line 4 ") != std::string::npos; }, "line 4"));
}

// Method 2: the newest record's lines differ in length, so it is taken out
// again and the record before is offered; Y keeps it.
TEST(NotePad, PasteMatrixFallsBackOnAMismatch)
{
    Term t(pasteFixture());
    ASSERT_TRUE(ready(t, "ab"));
    makeRecords(t);
    t.send(DOWN + RIGHT + RIGHT + PASTEBLOCK);
    ASSERT_TRUE(t.waitText("Pasting method [123]:"));
    EXPECT_TRUE(t.waitText("Methods 1,2 cycle through records."));
    t.send("2");
    ASSERT_TRUE(t.waitText("Region: 2 by 2. SPACE toggles view. P=Previous. Save it [N]? [YNP]:"));
    EXPECT_TRUE(t.reverse(5, 2));
    EXPECT_TRUE(t.reverse(6, 3));
    EXPECT_FALSE(t.reverse(5, 4));
    t.send("y");
    EXPECT_TRUE(showsText(t, {"ab", "cd", "x", "yyy", "12ab345", "67cd890"}));
}

// Method 1: P walks back through the records; past the first record
// nothing more is pasted. Then Y keeps the newest record above the line.
TEST(NotePad, PasteLinesWalksBackWithP)
{
    Term t(pasteFixture());
    ASSERT_TRUE(ready(t, "ab"));
    makeRecords(t);
    t.send(DOWN + PASTEBLOCK);
    ASSERT_TRUE(t.waitText("Pasting method [123]:"));
    t.send("1");
    ASSERT_TRUE(t.waitText("Region: 2 lines. SPACE toggles view. P=Previous. Save it [N]? [YNP]:"));
    ASSERT_TRUE(showsText(t, {"ab", "cd", "x", "yyy", "x", "yyy", "12345", "67890"}));
    t.send("p");
    ASSERT_TRUE(showsText(t, {"ab", "cd", "x", "yyy", "ab", "cd", "12345", "67890"}));
    t.send("p");
    ASSERT_TRUE(showsText(t, {"ab", "cd", "x", "yyy", "12345", "67890"}));
    t.send(PASTEBLOCK);
    ASSERT_TRUE(t.waitText("Pasting method [123]:"));
    t.send("1");
    ASSERT_TRUE(t.waitText("P=Previous. Save it [N]? [YNP]:"));
    t.send("y");
    EXPECT_TRUE(showsText(t, {"ab", "cd", "x", "yyy", "x", "yyy", "12345", "67890"}));
    EXPECT_TRUE(t.waitFor([&] { return t.row(0).find("Line 5 ") != std::string::npos; }, "line 5"));
}

// Method 3 asks first and paints the newest record over the text.
TEST(NotePad, PaintOverAfterConfirming)
{
    Term t(pasteFixture());
    ASSERT_TRUE(ready(t, "ab"));
    makeRecords(t);
    t.send(DOWN + RIGHT + PASTEBLOCK);
    ASSERT_TRUE(t.waitText("Pasting method [123]:"));
    t.send("3");
    ASSERT_TRUE(t.waitText("Confirm paste-over [y/n]? [N]:"));
    t.send("n");
    ASSERT_TRUE(statusStarts(t, "File 1: a.txt"));
    t.send(PASTEBLOCK + "3");
    ASSERT_TRUE(t.waitText("Confirm paste-over [y/n]? [N]:"));
    t.send("y");
    EXPECT_TRUE(showsText(t, {"ab", "cd", "x", "yyy", "1x345", "6yyy0"}));
}

// Three kill runs: c1 c2 is the kill list, b1 and a1 are saved. Recover
// offers b1 (kept with Y), then a1 (taken out with N); Q stops at once.
TEST(NotePad, RecoverLinesYesNoQuit)
{
    Term t(withfile("a1\nb1\nc1\nc2\nX\n"));
    ASSERT_TRUE(ready(t, "a1"));
    t.send(DELLINE + RIGHT + LEFT + DELLINE + RIGHT + LEFT + DELLINE + DELLINE);
    ASSERT_TRUE(showsText(t, {"X"}));
    t.send(RECOVER);
    ASSERT_TRUE(t.waitText("Region: 1 lines. SPACE toggles view. Recover? [YNQ]:"));
    ASSERT_TRUE(showsText(t, {"b1", "X"}));
    EXPECT_TRUE(t.reverse(1, 0));
    t.send("y");
    ASSERT_TRUE(showsText(t, {"a1", "b1", "X"}));
    t.send("n");
    ASSERT_TRUE(showsText(t, {"b1", "X"}));
    ASSERT_TRUE(statusStarts(t, "File 1: a.txt"));
    t.send(RECOVER);
    ASSERT_TRUE(showsText(t, {"b1", "b1", "X"}));
    t.send("q");
    ASSERT_TRUE(showsText(t, {"b1", "X"}));
    EXPECT_TRUE(statusStarts(t, "File 1: a.txt"));
}

// The 401st line killed in a row finds the list full: everything goes to
// the NotePad, and that line stays.
TEST(NotePad, The401stConsecutiveKillPurges)
{
    std::string text;
    for (int i = 1; i <= 402; i++) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "k%03d\n", i);
        text += buf;
    }
    Term t(withfile(text));
    ASSERT_TRUE(ready(t, "k001"));
    t.send(times(DELLINE, 400));
    ASSERT_TRUE(t.waitRow(1, "k401"));
    t.send(DELLINE);
    ASSERT_TRUE(t.waitText("Purging strings to NotePad - Press return:"));
    t.send(e2e::KEY_ENTER);
    ASSERT_TRUE(statusStarts(t, "File 1: a.txt"));
    EXPECT_TRUE(showsText(t, {"k401", "k402"}));
    t.send(NEXTFILE);
    ASSERT_TRUE(statusStarts(t, "File 0: NotePad"));
    ASSERT_TRUE(t.waitFor([&] { return t.row(0).find("Line 402 ") != std::string::npos; }, "line 402"));
    EXPECT_TRUE(t.waitRow(1, "k391"));
    EXPECT_TRUE(t.waitRow(10, "k400"));
    EXPECT_TRUE(t.waitRow(11, "A"));
    EXPECT_TRUE(t.reverse(11, 0));
}

}  // namespace
