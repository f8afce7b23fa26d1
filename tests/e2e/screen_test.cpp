// screen_test.cpp: what the editor shows is what the text and the editor's
// state hold: messages that stay until the next key, joins and pull-ups
// drawn right, prompts and menus drawn even when their keys came in one
// burst, and names and text whose bytes could drive the terminal.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <termios.h>

#include "harness.h"

namespace {

using e2e::ctrl;
using e2e::Options;
using e2e::Term;
using e2e::statusStarts;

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

// ---------------------------------------------------------------- start and end

// Keys come from the terminal when standard input is at its end.
TEST(StartAndEnd, KeysReadWithStandardInputAtEndOfFile)
{
    Options o;
    o.setup = "bac=0\n";
    o.files = {{"a.txt", "one\n"}};
    o.program = "/bin/sh";
    o.args = {"-c", std::string("exec '") + WEJ_BINARY + "' a.txt < /dev/null"};
    Term t(o);
    ASSERT_TRUE(t.waitRow(1, "one"));
    t.send("new " + SAVE);
    ASSERT_TRUE(statusStarts(t, "Saved a.txt, 1 line"));
    EXPECT_EQ(t.readFile("a.txt"), "new one\n");
}

// A description with ti and te: the alternate screen is entered before
// anything is drawn and left after everything; the keypad strings and
// plain colours come before it is left.
TEST(StartAndEnd, AlternateScreenEnteredAndLeft)
{
    Options o = editing("a.txt", "one\n");
    o.term = "xterm-256color";
    Term t(o);
    ASSERT_TRUE(t.waitRow(1, "one"));
    const std::string &out = t.output();
    EXPECT_EQ(out.rfind("\x1b[?1049h", 0), 0u) << "the alternate screen first";
    t.send(e2e::ctrl('k') + e2e::ctrl('z'));  // quit
    ASSERT_TRUE(t.waitExit());
    std::string tail = t.output().substr(t.output().size() - 40);
    size_t te = tail.rfind("\x1b[?1049l");
    ASSERT_NE(te, std::string::npos) << "the normal screen back at the end";
    EXPECT_NE(tail.rfind("\x1b[?1l\x1b>"), std::string::npos) << "keypad local";
    EXPECT_LT(tail.rfind("\x1b[?1l\x1b>"), te);
}

// A hang-up while the terminal is still there: the modes are restored and
// keypad, attributes and the normal screen are put back, with no drawing.
TEST(StartAndEnd, HangupRestoresTheTerminal)
{
    Options o = editing("a.txt", "one\n");
    o.term = "xterm-256color";
    Term t(o);
    ASSERT_TRUE(t.waitRow(1, "one"));
    size_t before = t.output().size();
    t.signal(SIGHUP);
    ASSERT_TRUE(t.waitExit());
    struct termios m = t.modes(), s = t.startModes();
    EXPECT_EQ(m.c_lflag, s.c_lflag);
    EXPECT_EQ(m.c_iflag, s.c_iflag);
    EXPECT_EQ(m.c_oflag, s.c_oflag);
    std::string after = t.output().substr(before);
    EXPECT_NE(after.find("\x1b[0m"), std::string::npos);
    EXPECT_NE(after.find("\x1b[?1l\x1b>"), std::string::npos);
    EXPECT_NE(after.find("\x1b[?1049l"), std::string::npos);
    EXPECT_EQ(after.find("\x1b[2J"), std::string::npos) << "nothing is drawn";
}

// ---------------------------------------------------------------- randomized

// One key of the randomized runs: its bytes and how often it is drawn.
struct RandomKey {
    const char *name;
    std::string bytes;
    int weight;
};

const RandomKey randomKeys[] = {
    {"letter", "", 30},  // a letter or a blank, chosen apart
    {"return", "\r", 4},
    {"split", ctrl('o') + ctrl('n'), 3},
    {"backspace", "\x7f", 4},
    {"delete char", "\x1b[3~", 4},
    {"kill to end", ctrl('q') + ctrl('t'), 4},
    {"kill whole line", ctrl('q') + ctrl('y'), 2},
    {"delete line", ctrl('y'), 2},
    {"insert line", ctrl('n'), 2},
    {"delete word", "\x1b[3;5~", 3},
    {"next word", "\x1b[1;5C", 2},
    {"previous word", "\x1b[1;5D", 2},
    {"up", "\x1bOA", 5},
    {"down", "\x1bOB", 6},
    {"left", "\x1bOD", 4},
    {"right", "\x1bOC", 4},
    {"line end", "\x1bOF", 3},
    {"line start", "\x1bOH", 2},
    {"page down", "\x1b[6~", 1},
    {"page up", "\x1b[5~", 1},
    {"scroll ahead", "\x1b[1;5B", 2},
    {"scroll back", "\x1b[1;5A", 2},
    {"text top", "\x1b[1;5H", 1},
    {"text end", "\x1b[1;5F", 1},
    {"reform", ctrl('p'), 3},
    {"copy line", "\x1b[20~", 1},
    {"paste line", "\x1b[21~", 1},
    {"swap lines", ctrl('o') + "T", 1},
    {"duplicate line", ctrl('o') + ctrl('a'), 1},
    {"goto line", ctrl('o') + ctrl('g'), 1},  // answered with a number
    {"repeat count", "\x1b\x1b", 1},         // ENTER: 3, then a key
};

std::string
randomKey(std::mt19937 &rng, std::string *names)
{
    int total = 0;
    for (const RandomKey &k : randomKeys)
        total += k.weight;
    int pick = static_cast<int>(rng() % static_cast<unsigned>(total));
    const RandomKey *k = randomKeys;
    while (pick >= k->weight)
        pick -= (k++)->weight;
    *names += std::string(k->name) + ", ";
    std::string name = k->name;
    if (name == "letter") {
        const char *pool = "abcdefghij   ";
        return std::string(1, pool[rng() % 13]);
    }
    if (name == "goto line")
        return k->bytes + std::to_string(1 + rng() % 45) + "\r";
    if (name == "repeat count")
        return k->bytes + std::to_string(2 + rng() % 3) + "\r" + (rng() % 2 ? "\x1bOB" : ctrl('y'));
    return k->bytes;
}

// The text rows (screen rows 1..23) as they are now.
std::vector<std::string>
textRows(Term &t)
{
    std::vector<std::string> r;
    for (int i = 1; i < 24; i++)
        r.push_back(t.row(i));
    return r;
}

// The window's top line and horizontal offset from the status line
// ("Line N [r,c]") and the cursor.
bool
windowPlace(Term &t, int *top, int *offset)
{
    std::string s = t.row(0);
    size_t at = s.find("Line ");
    int n, r, c;
    if (at == std::string::npos || std::sscanf(s.c_str() + at, "Line %d [%d,%d]", &n, &r, &c) != 3)
        return false;
    *top = n - r + 1;
    *offset = c - 1 - t.cursor().col;
    return true;
}

// Rows 1..23 as the file's lines from top (1-based), each from offset on
// and cut to the window's 79 columns.
std::vector<std::string>
fileRows(const std::string &text, int top, int offset)
{
    std::vector<std::string> lines;
    size_t p = 0;
    while (p < text.size()) {
        size_t e = text.find('\n', p);
        if (e == std::string::npos)
            e = text.size();
        lines.push_back(text.substr(p, e - p));
        p = e + 1;
    }
    std::vector<std::string> r;
    for (int i = 0; i < 23; i++) {
        size_t n = static_cast<size_t>(top - 1 + i);
        std::string l = n < lines.size() ? lines[n] : "";
        l = l.size() > static_cast<size_t>(offset) ? l.substr(static_cast<size_t>(offset), 79) : "";
        r.push_back(e2e::rtrim(l));
    }
    return r;
}

std::string
startText()
{
    std::string s;
    for (int i = 1; i <= 40; i++) {
        s += "line " + std::to_string(i) + " alpha beta gamma";
        s += i % 7 == 0 ? "\n\n" : "\n";
    }
    return s;
}

// Bursts of random keys; each ends with the insert toggle, whose message
// shows that the burst is done. Then the screen must equal a forced full
// redraw (re-reading the window size repacks and redraws everything), and
// after a save the rows must equal the file's lines.
void
randomRun(Term &t, unsigned seed, int keys)
{
    std::mt19937 rng(seed);
    bool insert = true;
    int sent = 0;
    while (sent < keys) {
        std::string burst, names;
        int n = 1 + static_cast<int>(rng() % 10);
        for (int i = 0; i < n; i++)
            burst += randomKey(rng, &names);
        sent += n;
        insert = !insert;
        SCOPED_TRACE("burst after " + std::to_string(sent) + " keys: " + names);
        t.send(burst + "\x1b[2~");
        ASSERT_TRUE(t.waitRow(0, insert ? "Insert ON" : "Insert OFF"));
        t.settle(100);
        std::vector<std::string> drawn = textRows(t);
        long before = t.bytesWritten();
        t.send(ctrl('o') + "W");
        ASSERT_TRUE(t.waitFor([&] { return t.bytesWritten() > before && t.row(0).rfind("File 1: r.txt", 0) == 0
                                             && t.row(0).find(" Line ") != std::string::npos; },
                              "the full redraw"));
        t.settle(100);  // the rest of the status line
        std::vector<std::string> full = textRows(t);
        for (size_t i = 0; i < full.size(); i++)
            ASSERT_EQ(drawn[i], full[i]) << "screen row " << i + 1 << " differs from a full redraw\n" << t.screen();
        int top, offset;
        ASSERT_TRUE(windowPlace(t, &top, &offset)) << t.screen();
        t.send(ctrl('k') + ctrl('s'));
        ASSERT_TRUE(t.waitFor([&] { return t.row(0).rfind("Saved r.txt, ", 0) == 0; }, "the save"));
        std::vector<std::string> want = fileRows(t.readFile("r.txt"), top, offset);
        for (size_t i = 0; i < want.size(); i++)
            ASSERT_EQ(full[i], want[i]) << "screen row " << i + 1 << " is not the text\n" << t.screen();
    }
}

TEST(Randomized, ScreenEqualsFullRedrawAndText)
{
    unsigned seed = 20261215;
    if (const char *s = std::getenv("WEJ_SCREEN_SEED"))
        seed = static_cast<unsigned>(std::strtoul(s, nullptr, 10));
    struct Class {
        const char *name, *term, *termcap;
    };
    const Class classes[] = {
        {"insert and delete line", "vt100", nullptr},
        {"scroll region only", "scrollreg", "termcap/screenops"},
        {"neither", "bare", "termcap/screenops"},
    };
    for (const Class &c : classes) {
        SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed)
                     + " (WEJ_SCREEN_SEED repeats a run)");
        Options o = editing("r.txt", startText());
        o.term = c.term;
        if (c.termcap)
            o.env.push_back({"TERMCAP", std::string(WEJ_FIXTURES) + "/" + c.termcap});
        Term t(o);
        ASSERT_TRUE(statusStarts(t, "File 1: r.txt"));
        randomRun(t, seed, 300);
        if (HasFatalFailure())
            return;
    }
}

}  // namespace
