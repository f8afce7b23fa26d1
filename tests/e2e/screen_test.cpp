// screen_test.cpp: what the editor shows is what the text and the editor's
// state hold: messages that stay until the next key, joins and pull-ups
// drawn right, prompts and menus drawn even when their keys came in one
// burst, and names and text whose bytes could drive the terminal.
#include <string>
#include <vector>

#include "harness.h"

namespace {

using e2e::ctrl;
using e2e::Options;
using e2e::Term;

const std::string SAVE = ctrl('k') + ctrl('s');
const std::string RECORD = e2e::KEY_F8, STOP = e2e::KEY_F7;
const std::string FORMAT = ctrl('o') + "M";
const std::string INFO = ctrl('o') + ctrl('o');
const std::string RIGHT = e2e::KEY_RIGHT_APP, DOWN = e2e::KEY_DOWN_APP;
const std::string KILLTOEND = ctrl('q') + ctrl('t'), DELWORD = e2e::KEY_DELETE.substr(0, 3) + ";5~";
const std::string REFORM = ctrl('p'), LINEEND = "\x1bOF", LINESTART = "\x1bOH";
const std::string FOURESC = "\x1b\x1b\x1b\x1b";

Options
editing(const std::string &name, const std::string &text)
{
    Options o;
    o.setup = "bac=0\n";
    o.files = {{name, text}};
    o.args = {name};
    return o;
}

::testing::AssertionResult
statusStarts(Term &t, const std::string &text)
{
    return t.waitFor([&] { return t.row(0).rfind(text, 0) == 0; },
                     "the status line to start with \"" + text + "\"");
}

// ---------------------------------------------------------------- messages

// Each message is still there once the editor has gone quiet, and the
// next key brings the status line back.
TEST(KeptMessages, StayUntilTheNextKey)
{
    struct Case {
        const char *name;
        std::string keys;     // what makes the message
        std::string message;  // how the status line starts
    };
    const Case cases[] = {
        {"save", "x" + SAVE, "Saved a.txt, 2 lines"},
        {"recording stopped", RECORD + "y" + STOP, "Stopped Recording"},
        {"calculator format", FORMAT + "%d\r0\r", "Format is not for doubles: %.08g used"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Term t(editing("a.txt", "one\ntwo\n"));
        ASSERT_TRUE(statusStarts(t, "File 1: a.txt"));
        t.send(c.keys);
        ASSERT_TRUE(statusStarts(t, c.message));
        t.settle(300);
        EXPECT_EQ(t.row(0).rfind(c.message, 0), 0u) << t.screen();
        t.send(RIGHT);
        ASSERT_TRUE(statusStarts(t, "File 1: a.txt"));
    }
}

TEST(KeptMessages, SavedCountsEveryLine)
{
    Term t(editing("b.txt", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n16\n17\n18\n19\n20\n"
                            "21\n22\n23\n24\n25\n26\n27\n28\n29\n30\n"));
    ASSERT_TRUE(statusStarts(t, "File 1: b.txt"));
    t.send("x" + SAVE);
    ASSERT_TRUE(t.waitRow(0, "Saved b.txt, 30 lines"));
    EXPECT_EQ(t.readFile("b.txt").substr(0, 4), "x1\n2");
}

TEST(KeptMessages, InternalInfoKeepsItsBanner)
{
    Term t(editing("a.txt", "one\n"));
    ASSERT_TRUE(statusStarts(t, "File 1: a.txt"));
    t.send(INFO);
    ASSERT_TRUE(t.waitRow(0, "WEJ editor version 1.0 - Press return:"));
    t.send("\r");
    ASSERT_TRUE(statusStarts(t, "File 1: a.txt"));
}

TEST(KeptMessages, BadDescriptionIsShownAtStart)
{
    Options o = editing("a.txt", "one\n");
    o.term = "nocm";
    o.env.push_back({"TERMCAP", "nocm|no cursor motion:co#80:li#24:ce=\\E[K:"});
    Term t(o);
    ASSERT_TRUE(t.waitRow(0, "Bad TERMCAP cursor motion CM."));
    ASSERT_TRUE(t.waitRow(1, "one"));
    t.settle(300);
    EXPECT_EQ(t.row(0), "Bad TERMCAP cursor motion CM.");
    t.send(RIGHT);
    ASSERT_TRUE(statusStarts(t, "File 1: a.txt"));
}

// ---------------------------------------------------------------- joins

// Joining at the end of a line: the rows shown are the text's rows.
TEST(Joins, DrawnAsTheTextHoldsThem)
{
    struct Case {
        const char *name;
        std::string keys;
        std::vector<std::string> rows;  // screen rows 1.. afterwards
    };
    const Case cases[] = {
        {"kill to end twice at column 2", RIGHT + KILLTOEND + KILLTOEND, {"adef", "ghi", ""}},
        {"kill to end at the end", LINEEND + KILLTOEND, {"abcdef", "ghi", ""}},
        {"delete word at the end", LINEEND + DELWORD, {"abcdef", "ghi", ""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Term t(editing("j.txt", "abc\ndef\nghi\n"));
        ASSERT_TRUE(t.waitRow(3, "ghi"));
        t.send(c.keys);
        ASSERT_TRUE(t.waitFor([&] {
            for (size_t i = 0; i < c.rows.size(); i++)
                if (t.row(static_cast<int>(i) + 1) != c.rows[i])
                    return false;
            return true;
        }, "the joined rows"));
    }
}

// ---------------------------------------------------------------- bursts

// Keys that come in one burst and end in a prompt or the menu: what waits
// for the next key is on the screen.
TEST(Bursts, PromptAndMenuAreDrawn)
{
    Term t(editing("a.txt", "one\ntwo\nthree\n"));
    ASSERT_TRUE(t.waitRow(3, "three"));
    t.send(DOWN + "\x1b\x1b");
    ASSERT_TRUE(t.waitRow(0, "ENTER:"));
    t.send("\x1b\x1b");
    ASSERT_TRUE(t.waitFor([&] { return t.row(2).find("File  Keys  Tools") != std::string::npos; },
                          "the menu bar"));
    t.send("  ");
    ASSERT_TRUE(statusStarts(t, "File 1: a.txt"));
    t.send(DOWN + FOURESC);
    ASSERT_TRUE(t.waitFor([&] { return t.row(2).find("File  Keys  Tools") != std::string::npos; },
                          "the menu bar after one burst"));
    EXPECT_EQ(t.row(1), " " + std::string(28, '=') + " Wej Editor " + std::string(29, '='));
}

// ---------------------------------------------------------------- control bytes

// An 8-bit terminal takes 0x9B as CSI: a text or a name holding it must
// show it, not clear the screen. DEL and escape likewise.
TEST(ControlBytes, NeverReachTheTerminalRaw)
{
    Term t(editing("a.txt", std::string("ab\x9b") + "2Jcd\x7f\x1b[7m\n" + "second\n"));
    ASSERT_TRUE(t.waitRow(2, "second"));
    EXPECT_EQ(t.row(1), "ab[2Jcd?[[7m");
    for (int c = 0; c < 12; c++)
        EXPECT_EQ(t.reverse(1, c), c == 2 || c == 7 || c == 8) << "column " << c;
}

TEST(ControlBytes, NamesInTheStatusLineAndMessages)
{
    const std::string name = std::string("n\x9b") + "1m.txt";
    Term t(editing(name, "text\n"));
    ASSERT_TRUE(statusStarts(t, "File 1: n[1m.txt"));
    EXPECT_TRUE(t.reverse(0, 9));
    EXPECT_FALSE(t.reverse(0, 11)) << "no attribute leaks from the name";
    t.send("x" + SAVE);
    ASSERT_TRUE(t.waitRow(0, "Saved n[1m.txt, 1 line"));
    EXPECT_TRUE(t.reverse(0, 7));
    EXPECT_EQ(t.readFile(name), "xtext\n");
}

}  // namespace
