// external_test.cpp: outside programs end to end: a command runs with the
// terminal in the modes found at the start and the editor takes raw mode
// back and redraws after; the pause line; a command's output is typed into
// the text through the pipe, which an interrupt ends; the print filter in
// the home directory gets the text under a quoted name, and the file is
// removed after; the printer note.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "harness.h"

namespace {

using e2e::ctrl;
using e2e::Options;
using e2e::Term;
using e2e::statusStarts;

const std::string EXECPROGRAM = ctrl('o') + "R";
const std::string EXECSCRIPT = ctrl('o') + ctrl('q');
const std::string PIPE = ctrl('q') + ctrl('p');
const std::string PRINT = ctrl('k') + ctrl('p');
const std::string PRINTER = ctrl('o') + "P";
const std::string SAVE = ctrl('k') + ctrl('s');
const std::string ARGUMENT = e2e::KEY_ESC + e2e::KEY_ESC;

Options
withfile(const std::string &name, const std::string &text)
{
    Options o;
    o.setup = "bac=0\n";
    o.files = {{name, text}};
    o.args = {name};
    return o;
}

bool
israw(const struct termios &m)
{
    return (m.c_lflag & (ICANON | ECHO | ISIG)) == 0;
}

// The four flag words of "stty -g" output, as hexadecimal numbers.
bool
sttyflags(const std::string &g, unsigned long f[4])
{
    return std::sscanf(g.c_str(), "%lx:%lx:%lx:%lx", &f[0], &f[1], &f[2], &f[3]) == 4;
}

// The process exists and has not ended (a zombie that no one reaps here
// has ended).
bool
running(pid_t pid)
{
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(f, stat))
        return false;
    size_t paren = stat.rfind(')');
    return paren != std::string::npos && paren + 2 < stat.size() && stat[paren + 2] != 'Z';
}

TEST(External, CommandRunsWithTheStartModesAndTheEditorTakesTheTerminalBack)
{
    Term t(withfile("a.txt", "first line\n"));
    ASSERT_TRUE(t.waitRow(1, "first line"));
    struct termios raw = t.modes();
    ASSERT_TRUE(israw(raw));
    t.send(EXECPROGRAM);
    ASSERT_TRUE(statusStarts(t, "Enter system command:"));
    t.send("stty -g > modes.txt; echo ran" + e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitText("stty -g > modes.txt; echo ran finished. Press any key:"));
    EXPECT_TRUE(t.waitText("ran"));
    unsigned long f[4];
    ASSERT_TRUE(sttyflags(t.readFile("modes.txt"), f)) << t.readFile("modes.txt");
    const struct termios &start = t.startModes();
    EXPECT_EQ(f[0], static_cast<unsigned long>(start.c_iflag));
    EXPECT_EQ(f[1], static_cast<unsigned long>(start.c_oflag));
    EXPECT_EQ(f[2], static_cast<unsigned long>(start.c_cflag));
    EXPECT_EQ(f[3], static_cast<unsigned long>(start.c_lflag));
    t.send("x");
    ASSERT_TRUE(t.waitFor([&] { return t.row(1) == "first line" && t.row(0).rfind("File 1: ", 0) == 0
                                       && t.row(3).empty(); },
                          "the text redrawn"));
    struct termios after = t.modes();
    EXPECT_EQ(after.c_iflag, raw.c_iflag);
    EXPECT_EQ(after.c_oflag, raw.c_oflag);
    EXPECT_EQ(after.c_lflag, raw.c_lflag);
    // The editor reads keys again.
    t.send("Z");
    EXPECT_TRUE(t.waitRow(1, "Zfirst line"));
}

// A script, and the argument form of "Execute program", run without the
// pause line: the text is redrawn at once.
TEST(External, ScriptAndArgumentFormRunWithoutPause)
{
    struct Case {
        const char *name;
        std::string keys;
    };
    const Case cases[] = {
        {"script", EXECSCRIPT + "echo done > out.txt" + e2e::KEY_ENTER},
        {"argument form", ARGUMENT + "echo done > out.txt" + EXECPROGRAM},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Term t(withfile("a.txt", "text\n"));
        ASSERT_TRUE(t.waitRow(1, "text"));
        t.send(c.keys);
        ASSERT_TRUE(t.waitFor([&] { return t.fileExists("out.txt") && t.readFile("out.txt") == "done\n"; },
                              "the command's file"));
        // The status line held the prompt before: "File 1: " comes back
        // only with the redraw after the command.
        ASSERT_TRUE(t.waitFor([&] { return t.row(0).rfind("File 1: ", 0) == 0 && t.row(1) == "text" && israw(t.modes()); },
                              "the text redrawn"));
        EXPECT_EQ(t.screen().find("finished."), std::string::npos);
        t.send("Z");
        EXPECT_TRUE(t.waitRow(1, "Ztext"));
    }
}

TEST(External, PipeOutputIsTypedIntoTheText)
{
    Term t(withfile("a.txt", "end\n"));
    ASSERT_TRUE(t.waitRow(1, "end"));
    t.send(PIPE);
    ASSERT_TRUE(statusStarts(t, "Enter system command:"));
    t.send("printf 'a\\nb\\n'" + e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitFor([&] { return t.row(1) == "a" && t.row(2) == "b" && t.row(3) == "end"; },
                          "the output above the old line"));
    ASSERT_TRUE(t.waitFor([&] { return israw(t.modes()); }, "raw mode back"));
    ASSERT_TRUE(t.waitCursor(3, 0));
    t.send("Z");
    EXPECT_TRUE(t.waitRow(3, "Zend"));
}

// Output goes in as the lines it is, whatever the modes: CR LF, LF and CR
// end lines; overwrite mode, auto and hanging indent and word wrap at a
// short margin change nothing; the text after the cursor follows it.
TEST(External, PipeOutputGoesInAsLinesInAnyMode)
{
    Options o = withfile("a.txt", "XXXXXXXXXXXXXXXXXXXX\nend\n");
    o.setup = "bac=0\ninsert mode=0\nautoindent=1\nhanging indent=1\nword wrap=1\nright margin=10\n";
    Term t(o);
    ASSERT_TRUE(t.waitRow(1, "XXXXXXXXXXXXXXXXXXXX"));
    t.send(PIPE);
    ASSERT_TRUE(statusStarts(t, "Enter system command:"));
    t.send("printf '  one two three four\\r\\n    five\\r\\nsix\\rseven\\n'" + e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitFor([&] { return t.row(5) == "XXXXXXXXXXXXXXXXXXXX" && israw(t.modes()); },
                          "the output above the old line"));
    EXPECT_EQ(t.row(1), "  one two three four");
    EXPECT_EQ(t.row(2), "    five");
    EXPECT_EQ(t.row(3), "six");
    EXPECT_EQ(t.row(4), "seven");
    EXPECT_EQ(t.row(6), "end");
    ASSERT_TRUE(t.waitCursor(5, 0));
    t.send(SAVE);
    ASSERT_TRUE(t.waitFor([&] {
        return t.readFile("a.txt") == "  one two three four\n    five\nsix\nseven\nXXXXXXXXXXXXXXXXXXXX\nend\n";
    }, "the saved lines"));
}

// Output without a last line end joins the text at the cursor, which stays
// after it.
TEST(External, PipeOutputInTheMiddleOfALine)
{
    Term t(withfile("a.txt", "left right\n"));
    ASSERT_TRUE(t.waitRow(1, "left right"));
    std::string right5;
    for (int i = 0; i < 5; i++)
        right5 += e2e::KEY_RIGHT_APP;
    t.send(right5);
    ASSERT_TRUE(t.waitCursor(1, 5));
    t.send(PIPE + "printf 'one\\ntwo'" + e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitFor([&] { return t.row(1) == "left one" && t.row(2) == "tworight"; }, "the output"));
    EXPECT_TRUE(t.waitCursor(2, 3));
}

// The interrupt key ends a command that ignores SIGINT and SIGTERM too,
// within a bound, and nothing of it is left running; what came so far
// goes in and keys reach the editor again.
TEST(External, InterruptEndsACommandThatIgnoresIt)
{
    Options o = withfile("a.txt", "end\n");
    o.files.push_back({"stubborn", "trap '' INT TERM\necho $$ > pid.txt\necho part\nwhile :; do sleep 1; done\n"});
    Term t(o);
    ASSERT_TRUE(t.waitRow(1, "end"));
    t.send(PIPE);
    ASSERT_TRUE(statusStarts(t, "Enter system command:"));
    t.send("sh stubborn" + e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitFor([&] { return t.fileExists("pid.txt") && !t.readFile("pid.txt").empty(); }, "the command started"));
    ASSERT_TRUE(t.waitFor([&] { return (t.modes().c_lflag & ISIG) != 0; }, "normal mode while piping"));
    auto start = std::chrono::steady_clock::now();
    t.send(std::string(1, static_cast<char>(t.startModes().c_cc[VINTR])));
    ASSERT_TRUE(t.waitFor([&] { return israw(t.modes()); }, "raw mode back"));
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::seconds(10));  // a grace of a moment, not the command's own time
    ASSERT_TRUE(t.waitRow(1, "part"));
    EXPECT_TRUE(t.waitRow(0, "Interrupted: sh stubborn"));
    pid_t pid = std::atoi(t.readFile("pid.txt").c_str());
    ASSERT_GT(pid, 0);
    // Killed: it ends as soon as the system runs it, within the same bound.
    EXPECT_TRUE(t.waitFor([&] { return !running(pid); }, "the command to end", 10000));
    t.send("Z");
    EXPECT_TRUE(t.waitRow(2, "Zend"));
    EXPECT_FALSE(t.exited());
}

// A command that fails says so on the status line until the next key:
// the shell's own message for one that is missing, the exit status else.
TEST(External, AFailingCommandSaysSo)
{
    struct Case {
        const char *name;
        std::string keys, message;
    };
    const Case cases[] = {
        {"pipe of a missing command", PIPE + "nosuchcmd-x1" + e2e::KEY_ENTER,
         "sh: 1: nosuchcmd-x1: not found (exit status 127)"},
        {"pipe of a failing command", PIPE + "echo oops >&2; exit 3" + e2e::KEY_ENTER, "oops (exit status 3)"},
        {"script", EXECSCRIPT + "exit 4" + e2e::KEY_ENTER, "exit 4: exit status 4"},
        {"missing script", EXECSCRIPT + "nosuchcmd-x1" + e2e::KEY_ENTER,
         "nosuchcmd-x1: exit status 127 (command not found)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Term t(withfile("a.txt", "text\n"));
        ASSERT_TRUE(t.waitRow(1, "text"));
        t.send(c.keys);
        ASSERT_TRUE(t.waitFor([&] { return t.row(0) == c.message && israw(t.modes()); }, "the message"));
        t.settle();
        EXPECT_EQ(t.row(0), c.message);
        EXPECT_EQ(t.row(1), "text");
        EXPECT_EQ(t.readFile("a.txt"), "text\n");
        t.send(e2e::KEY_RIGHT_APP);
        EXPECT_TRUE(statusStarts(t, "File 1: "));
    }
}

// The filter gets one argument whatever the file's name holds, and the
// printed copy is gone afterwards.
TEST(External, PrintFilterGetsTheTextUnderAQuotedName)
{
    const std::string name = "it's; $HOME a.txt";
    Term t(withfile(name, "alpha\nbeta\n"));
    t.writeFile(t.home + "/.printfilter",
                "#!/bin/sh\n"
                "printf '%s\\n' \"$#\" \"$1\" > \"$HOME/printargs\"\n"
                "cat \"$1\" > \"$HOME/printed\"\n");
    ASSERT_EQ(::chmod((t.home + "/.printfilter").c_str(), 0755), 0);
    ASSERT_TRUE(t.waitRow(1, "alpha"));
    t.send(PRINT);
    ASSERT_TRUE(statusStarts(t, "Send to default printer via printfilter [y/n]? [N]:"));
    t.send("y");
    ASSERT_TRUE(t.waitFor([&] { return t.fileExists(t.home + "/printed") && t.readFile(t.home + "/printed") == "alpha\nbeta\n"; },
                          "the filter's copy"));
    std::string args = t.readFile(t.home + "/printargs");
    const std::string prefix = "1\n/tmp/" + name + ".";
    ASSERT_EQ(args.rfind(prefix, 0), 0u) << args;
    std::string printed = args.substr(2, args.size() - 3);
    EXPECT_EQ(printed.size(), 5 + name.size() + 5) << printed;
    EXPECT_TRUE(t.waitFor([&] { return !t.fileExists(printed); }, "the printed copy removed"));
    EXPECT_TRUE(t.waitRow(1, "alpha"));
    EXPECT_EQ(t.readFile(name), "alpha\nbeta\n");
}

// The shipped filter sends the file with lp, else lpr, else says that no
// print system was found; what it says reaches the status line and stays
// there until the next key. The print commands here are stand-ins on PATH
// that record their arguments and the text.
TEST(External, TheShippedFilterPrintsWithLpOrLpr)
{
    struct Case {
        const char *name;
        std::vector<std::string> programs;
        std::string message, used;
    };
    const Case cases[] = {
        {"lp", {"lp", "lpr"}, "request id is fake-1 (1 file(s))", "lp"},
        {"lpr only", {"lpr"}, "Sent to the default printer with lpr", "lpr"},
        {"none", {}, "No print system found: neither lp nor lpr is installed (exit status 2)", ""},
    };
    // The copy goes to the shared /tmp: a name of this process's own, so
    // a copy another test run makes at the same time is never taken for it.
    const std::string name = "notes" + std::to_string(::getpid()) + ".txt";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Options o = withfile(name, "alpha\nbeta\n");
        for (const std::string &p : c.programs)
            o.files.push_back({p,
                               "#!/bin/sh\nprintf '%s\\n' " + p + " \"$#\" \"$1\" > used.txt\n/bin/cat \"$1\" > printed.txt\n"
                               + (p == "lp" ? "echo 'request id is fake-1 (1 file(s))'\n" : "")});
        o.env = {{"PATH", "."}};
        Term t(o);
        for (const std::string &p : c.programs)
            ASSERT_EQ(::chmod(t.path(p).c_str(), 0755), 0);
        ASSERT_TRUE(t.waitRow(1, "alpha"));
        t.send(PRINT);
        ASSERT_TRUE(statusStarts(t, "Send to default printer via printfilter [y/n]? [N]:"));
        t.send("y");
        ASSERT_TRUE(t.waitFor([&] { return t.row(0) == c.message && israw(t.modes()); }, "the filter's message"));
        t.settle();
        EXPECT_EQ(t.row(0), c.message);
        if (!c.used.empty()) {
            std::string used = t.readFile("used.txt");
            EXPECT_EQ(used.rfind(c.used + "\n1\n/tmp/" + name + ".", 0), 0u) << used;
            EXPECT_EQ(t.readFile("printed.txt"), "alpha\nbeta\n");
            std::string copy = used.substr(c.used.size() + 3, used.size() - c.used.size() - 4);
            EXPECT_FALSE(t.fileExists(copy)) << copy;
        } else {
            EXPECT_FALSE(t.fileExists("used.txt"));
        }
        t.send(e2e::KEY_RIGHT_APP);
        EXPECT_TRUE(statusStarts(t, "File 1: "));
    }
}

// No filter in the home directory nor in the support directory: the
// message says which filter is missing.
TEST(External, AMissingPrintFilterIsReported)
{
    Options o = withfile("notes.txt", "alpha\n");
    o.args = {"-dir:/nonexistent-wej-support/", "notes.txt"};
    Term t(o);
    ASSERT_TRUE(t.waitRow(1, "alpha"));
    t.send(PRINT);
    ASSERT_TRUE(statusStarts(t, "Send to default printer via printfilter [y/n]? [N]:"));
    t.send("y");
    const std::string message = "No print filter: /nonexistent-wej-support/printfilter not found";
    ASSERT_TRUE(t.waitFor([&] { return t.row(0) == message && israw(t.modes()); }, "the message"));
    t.settle();
    EXPECT_EQ(t.row(0), message);
    EXPECT_EQ(t.readFile("notes.txt"), "alpha\n");
}

TEST(External, PrintDeclinedAndPrinterNote)
{
    Term t(withfile("a.txt", "alpha\n"));
    t.writeFile(t.home + "/.printfilter", "#!/bin/sh\ntouch \"$HOME/printed\"\n");
    ASSERT_EQ(::chmod((t.home + "/.printfilter").c_str(), 0755), 0);
    ASSERT_TRUE(t.waitRow(1, "alpha"));
    t.send(PRINT);
    ASSERT_TRUE(statusStarts(t, "Send to default printer via printfilter [y/n]? [N]:"));
    t.send("n");
    ASSERT_TRUE(statusStarts(t, "File 1: "));
    t.send(PRINTER);
    ASSERT_TRUE(t.waitRow(0, "All print setup should be in shell script printfilter - Press return:"));
    t.send(e2e::KEY_ENTER);
    ASSERT_TRUE(statusStarts(t, "File 1: "));
    EXPECT_FALSE(t.fileExists(t.home + "/printed"));
}

// The interactive shell is $SHELL, run only after a yes.
TEST(External, CommandShellAfterConfirmation)
{
    Options o = withfile("a.txt", "text\n");
    o.env = {{"SHELL", "./fakeshell"}};
    o.files.push_back({"fakeshell", "#!/bin/sh\necho ran >> shell.log\n"});
    Term t(o);
    ASSERT_EQ(::chmod(t.path("fakeshell").c_str(), 0755), 0);
    ASSERT_TRUE(t.waitRow(1, "text"));
    const std::string SHELLKEY = ctrl('o') + ctrl('r');
    t.send(SHELLKEY);
    ASSERT_TRUE(statusStarts(t, "Resume WEJ with shell command 'exit'. Understood (y/n)?"));
    t.send("n" + e2e::KEY_ENTER);
    ASSERT_TRUE(statusStarts(t, "File 1: "));
    EXPECT_FALSE(t.fileExists("shell.log"));
    t.send(SHELLKEY);
    ASSERT_TRUE(statusStarts(t, "Resume WEJ with shell command 'exit'. Understood (y/n)?"));
    t.send("y" + e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitFor([&] { return t.fileExists("shell.log") && t.readFile("shell.log") == "ran\n"; },
                          "the shell ran once"));
    ASSERT_TRUE(t.waitFor([&] { return t.row(1) == "text" && israw(t.modes()); }, "the text redrawn"));
}

// "Set browser" replaces the command for this run; "HTML manual" runs it
// (in the background for a trailing "&") on the manual's quoted path.
TEST(External, BrowserShowsTheManual)
{
    const std::string MENU = ctrl('_');
    const std::string DOWN = e2e::KEY_DOWN_APP, UP = e2e::KEY_UP_APP, LEFT = e2e::KEY_LEFT_APP;
    Options o = withfile("a.txt", "text\n");
    // It writes to its output after the editor has taken the screen back.
    o.files.push_back({"browser.sh", "#!/bin/sh\nsleep 1\necho NOISE; echo NOISE >&2\n"
                                     "printf '%s\\n' \"$#\" \"$1\" > browsed.tmp\nmv browsed.tmp browsed\n"});
    Term t(o);
    ASSERT_EQ(::chmod(t.path("browser.sh").c_str(), 0755), 0);
    ASSERT_TRUE(t.waitRow(1, "text"));
    t.send(MENU + LEFT + DOWN + DOWN + DOWN + e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitText("Set the browser default in"));
    ASSERT_TRUE(t.waitRow(0, "Program name:xdg-open"));
    t.send(std::string(8, '\x7f') + "./browser.sh &" + e2e::KEY_ENTER);
    ASSERT_TRUE(statusStarts(t, "File 1: "));
    t.send(MENU + UP + e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitFor([&] { return t.fileExists("browsed"); }, "the browser started"));
    std::string got = t.readFile("browsed");
    const std::string tail = "/wejhelp.htm\n";
    EXPECT_EQ(got.rfind("1\n" + std::string(WEJ_BUILD_DIR), 0), 0u) << got;
    EXPECT_EQ(got.compare(got.size() - tail.size(), tail.size(), tail), 0) << got;
    EXPECT_TRUE(t.waitFor([&] { return t.row(1) == "text" && israw(t.modes()); }, "the text redrawn"));
    t.settle(500);
    EXPECT_EQ(t.screen().find("NOISE"), std::string::npos) << t.screen();
}

// Without a browser the HTML manual says so until the next key.
TEST(External, AMissingBrowserIsReported)
{
    const std::string MENU = ctrl('_');
    Options o = withfile("a.txt", "text\n");
    o.env = {{"PATH", "/nonexistent"}};
    Term t(o);
    ASSERT_TRUE(t.waitRow(1, "text"));
    t.send(MENU + e2e::KEY_LEFT_APP + e2e::KEY_DOWN_APP + e2e::KEY_DOWN_APP + e2e::KEY_ENTER);
    const std::string message = "Browser not found: xdg-open - choose one with Set browser (Help menu)";
    ASSERT_TRUE(t.waitRow(0, message));
    t.settle();
    EXPECT_EQ(t.row(0), message);
    EXPECT_EQ(t.row(1), "text");
    t.send(e2e::KEY_RIGHT_APP);
    EXPECT_TRUE(statusStarts(t, "File 1: "));
}

// Without a graphical display "Brief manual" runs the key card in the
// editor's own terminal; quitting the card gives the editor back.
TEST(External, BriefManualShowsTheKeyCardHere)
{
    const std::string MENU = ctrl('_');
    const std::string DOWN = e2e::KEY_DOWN_APP, LEFT = e2e::KEY_LEFT_APP;
    Term t(withfile("a.txt", "text\n"));
    ASSERT_TRUE(t.waitRow(1, "text"));
    t.send(MENU + LEFT + DOWN + e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitText("Press [RETURN] to continue, [Q] to quit:"));
    t.send("q\r");
    ASSERT_TRUE(statusStarts(t, "File 1: a.txt"));
    EXPECT_TRUE(t.waitFor([&] { return t.row(1) == "text" && israw(t.modes()); }, "the text redrawn"));
}

// On a terminal of 24 lines every screen of the card keeps its first line,
// the headings, in sight above the prompt, and no line of a page is lost:
// a page one line too long drops its closing drawing or an empty line.
TEST(External, KeyCardScreensFitTwentyFourLines)
{
    Options o;
    o.program = std::string(WEJ_BUILD_DIR) + "/wejhelpbu.exe";
    Term t(o);
    const std::string prompt = "Press [RETURN] to continue, [Q] to quit:";
    struct Screen {
        const char *head, *last;
    };
    const Screen screens[] = {
        {"  *==[Function Keys]==*==[Basic Cursor Moves]==*==========[Other Keys]=======*",
         "  | Shell         ^O^R| Find window        ^K^A| Menus             ^_ or KP5 |"},
        {"    [KEYPAD Definitions]             [ESCAPE KEYPAD MOVES]",
         " KP5, or ESC ESC twice with nothing typed, opens the pull-down menus."},
        {"                      [101 KEYBOARD FUNCTION KEYS]",
         "            [WORDSTAR LAYOUT FOR STANDARD QWERTY KEYBOARDS]"},
    };
    for (const Screen &s : screens) {
        SCOPED_TRACE(s.head);
        ASSERT_TRUE(t.waitFor([&] { return t.row(23) == prompt && t.row(0) == s.head; }, "the screen"));
        EXPECT_EQ(t.row(22), s.last);
        t.send("\r");
    }
    ASSERT_TRUE(t.waitFor([&] { return t.row(0) != screens[2].head && t.screen().find(prompt) != std::string::npos; },
                          "the last screen"));
    t.send("\r");
    EXPECT_TRUE(t.waitExit());
}

}  // namespace
