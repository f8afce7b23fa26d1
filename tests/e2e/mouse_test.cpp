// mouse_test.cpp: the mouse end to end: reporting asked for in the SGR form
// with the X10 form as fallback, clicks and the wheel in the text in both
// report forms and under the terminal names of tmux and GNU screen, reports
// cut across reads, and reporting switched off at every way out.
#include <csignal>
#include <string>

#include "harness.h"

namespace {

using e2e::ctrl;
using e2e::Options;
using e2e::Term;

const std::string ON = "\x1b[?9h\x1b[?1000h\x1b[?1006h";
const std::string OFF = "\x1b[?1006l\x1b[?1000l\x1b[?9l";

// X10 report: button byte b at 0-based screen row r, column c.
std::string
x10(int b, int r, int c)
{
    return std::string("\x1b[M") + static_cast<char>(b) + static_cast<char>(c + 33) + static_cast<char>(r + 33);
}

// Sixty numbered lines in a.txt, the mouse on from the setup file.
Options
numbered(const std::string &term)
{
    std::string text;
    for (int i = 1; i <= 60; i++)
        text += "line " + std::to_string(i) + "\n";
    Options o;
    o.term = term;
    o.setup = "xmo=1\nbac=0\n";
    o.files = {{"a.txt", text}};
    o.args = {"a.txt"};
    return o;
}

TEST(Mouse, ClicksAndWheelInTheText)
{
    for (const char *term : {"xterm-256color", "screen", "tmux-256color"}) {
        SCOPED_TRACE(term);
        Term t(numbered(term));
        ASSERT_TRUE(t.waitRow(1, "line 1"));
        EXPECT_NE(t.output().find(ON), std::string::npos) << "SGR reporting with the X10 fallback";
        t.send(e2e::mouseSgr(5, 3) + e2e::mouseSgr(5, 3, 0, true));
        ASSERT_TRUE(t.waitCursor(5, 3));
        t.send("X");
        ASSERT_TRUE(t.waitRow(5, "linXe 5"));
        t.send(e2e::mouseSgr(10, 10, 65));  // wheel down: three lines, the cursor keeps its line
        ASSERT_TRUE(t.waitRow(1, "line 4"));
        EXPECT_TRUE(t.waitCursor(2, 4));
        t.send(x10(96, 10, 10));  // wheel up in the X10 form
        ASSERT_TRUE(t.waitRow(1, "line 1"));
        EXPECT_TRUE(t.waitCursor(5, 4));
        t.send(e2e::mouseSgr(3, 3, 64));  // at the top of the text the wheel up does nothing
        t.send(x10(32, 7, 2) + x10(35, 7, 2));  // X10 click and its release
        ASSERT_TRUE(t.waitCursor(7, 2));
        EXPECT_EQ(t.row(1), "line 1");
        // Reports cut across reads are put together, never typed.
        t.send("\x1b[<0;7");
        t.settle(300);
        t.send(";8M");
        ASSERT_TRUE(t.waitCursor(7, 6));  // column 7, line 8, counted from 1
        t.send("\x1b[M ");
        t.settle(300);
        t.send(std::string(1, static_cast<char>(3 + 33)) + static_cast<char>(9 + 33));
        ASSERT_TRUE(t.waitCursor(9, 3));
        t.send("Y");
        ASSERT_TRUE(t.waitRow(9, "linYe 9"));
        EXPECT_EQ(t.row(8), "line 8");
        EXPECT_EQ(t.row(7), "line 7");
        // Other buttons and clicks on the status line change nothing.
        t.send(e2e::mouseSgr(12, 2, 2) + e2e::mouseSgr(0, 2) + "Z");
        ASSERT_TRUE(t.waitRow(9, "linYZe 9"));
    }
}

// Every way out switches reporting off, and coming back switches it on.
TEST(Mouse, ReportingOffAtEveryWayOut)
{
    enum Way { QUIT, SUSPEND, SHELL, HANGUP };
    struct Case {
        const char *name;
        Way way;
    };
    const Case cases[] = {{"quit", QUIT}, {"suspend", SUSPEND}, {"shell escape", SHELL}, {"hang-up", HANGUP}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Term t(numbered("xterm-256color"));
        ASSERT_TRUE(t.waitRow(1, "line 1"));
        ASSERT_NE(t.output().find(ON), std::string::npos);
        size_t before = t.output().size();
        auto offSince = [&] {
            std::string after = t.output().substr(before);
            size_t off = after.rfind(OFF);
            size_t on = after.rfind(ON);
            return off != std::string::npos && (on == std::string::npos || on < off);
        };
        auto onAgain = [&] {
            std::string after = t.output().substr(before);
            size_t off = after.find(OFF);
            return off != std::string::npos && after.find(ON, off) != std::string::npos;
        };
        if (c.way == QUIT) {
            t.send(ctrl('k') + ctrl('z'));
            ASSERT_TRUE(t.waitExit());
            EXPECT_TRUE(offSince());
        } else if (c.way == SUSPEND) {
            t.send(ctrl('u') + ctrl('u'));
            ASSERT_TRUE(t.waitStopped());
            t.settle();
            EXPECT_TRUE(offSince());
            t.signal(SIGCONT);
            EXPECT_TRUE(t.waitFor(onAgain, "reporting on again after the suspension"));
        } else if (c.way == SHELL) {
            t.send(ctrl('o') + "R");
            ASSERT_TRUE(t.waitText("Enter system command:"));
            t.send("true\r");
            ASSERT_TRUE(t.waitText("finished. Press any key:"));
            EXPECT_TRUE(offSince());
            t.send("x");
            EXPECT_TRUE(t.waitFor(onAgain, "reporting on again after the command"));
        } else {
            t.signal(SIGHUP);
            ASSERT_TRUE(t.waitExit());
            EXPECT_TRUE(offSince());
        }
    }
}

}  // namespace
