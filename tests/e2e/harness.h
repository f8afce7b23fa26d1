// harness.h: end-to-end test harness. A Term runs a program (the built wej
// by default) in a pseudo-terminal with its own temporary HOME and working
// directory, sends it key bytes and reads its screen through libvterm.
//
//   e2e::Term t;                              // wej at 80x24, TERM=vt100
//   ASSERT_TRUE(t.waitText("File 1"));        // on timeout: message + screen dump
//   t.send("abc" + e2e::KEY_UP + e2e::ctrl('x'));
//   ASSERT_TRUE(t.waitRow(1, "abc"));         // row 0 is the status line
//   EXPECT_EQ(t.readFile("a.txt"), "abc\n");  // paths relative to t.dir
//   ASSERT_TRUE(t.waitExit());                // reaped; t.exitStatus()
//
// Options choose the size, program, arguments, TERM, extra environment, a
// setup file (HOME/.wejrc) and files made before the start. Rows are read
// as bytes: a cell holding code point c < 256 gives byte c, an empty cell a
// blank, trailing blanks dropped. Nothing here sleeps for a fixed time:
// every wait polls the terminal against a generous deadline.
#pragma once
#include <gtest/gtest.h>
#include <termios.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace e2e {

// Bytes a vt100/xterm keyboard sends.
extern const std::string KEY_UP, KEY_DOWN, KEY_RIGHT, KEY_LEFT;          // "\x1b[A" ...
extern const std::string KEY_UP_APP, KEY_DOWN_APP, KEY_RIGHT_APP, KEY_LEFT_APP;  // "\x1bOA" ...
extern const std::string KEY_HOME, KEY_END, KEY_INSERT, KEY_DELETE;      // "\x1b[1~" ...
extern const std::string KEY_PGUP, KEY_PGDN;                             // "\x1b[5~", "\x1b[6~"
extern const std::string KEY_F1, KEY_F2, KEY_F3, KEY_F4, KEY_F5, KEY_F6; // "\x1bOP" ...
extern const std::string KEY_F7, KEY_F8, KEY_F9, KEY_F10, KEY_F11, KEY_F12;
extern const std::string KEY_ESC, KEY_ENTER, KEY_TAB, KEY_BACKSPACE;     // "\x1b", "\r", "\t", "\x7f"
std::string ctrl(char c);        // ctrl('u') == "\x15", ctrl('@') == std::string(1, '\0')
std::string mouseClick(int row, int col);  // X10 left press at 0-based screen row, column
// SGR report at 0-based screen row, column: button 0 left, 64 wheel up, 65
// wheel down; a press ends in 'M', a release in 'm'.
std::string mouseSgr(int row, int col, int button = 0, bool release = false);

constexpr int DEADLINE_MS = 60000;  // default wait before a wait fails

struct Options {
    int rows = 24, cols = 80;
    std::string program;             // empty: the built wej (WEJ_BINARY)
    std::vector<std::string> args;   // arguments after the program name
    std::string term = "vt100";      // TERM
    std::vector<std::pair<std::string, std::string>> env;  // more or replaced variables (TERMCAP...)
    std::string setup;               // when not empty, written to HOME/.wejrc (after "sel=0", the
                                     // built-in keys alone, unless it holds a "sel=" line)
    std::vector<std::pair<std::string, std::string>> files;  // (path in dir, contents) made first
    std::string stdoutFile;          // when not empty, the program's stdout goes to this file in dir
    bool utf8 = false;               // output is UTF-8 (off: each byte is one cell of that code point)
};

struct Cursor {
    int row, col;
    bool operator==(const Cursor &o) const { return row == o.row && col == o.col; }
};

class Term {
public:
    explicit Term(Options o = Options());
    ~Term();
    Term(const Term &) = delete;
    Term &operator=(const Term &) = delete;

private:
    const std::string tmproot;       // removed with everything in it when the Term ends

public:
    const std::string dir;           // the program's working directory (tmproot/work)
    const std::string home;          // its HOME (tmproot/home), a sibling of dir

    // Input and signals.
    void send(const std::string &bytes);   // write all bytes to the terminal
    void resize(int rows, int cols);       // new size; the program gets SIGWINCH
    void hangup();                         // close the terminal's master side
    void signal(int sig);                  // send sig to the program

    // Waiting (each returns failure with the screen dump after ms).
    ::testing::AssertionResult waitFor(const std::function<bool()> &cond, const std::string &what,
                                       int ms = DEADLINE_MS);
    ::testing::AssertionResult waitText(const std::string &text, int ms = DEADLINE_MS);  // anywhere
    ::testing::AssertionResult waitRow(int r, const std::string &text, int ms = DEADLINE_MS);  // whole row
    ::testing::AssertionResult waitCursor(int r, int c, int ms = DEADLINE_MS);
    ::testing::AssertionResult waitExit(int ms = DEADLINE_MS);     // the program ended, reaped, its output all read
    ::testing::AssertionResult waitStopped(int ms = DEADLINE_MS);  // the program stopped itself
    void settle(int ms = 200);       // read output until ms pass with none

    // The screen.
    std::string row(int r);          // row text, trailing blanks dropped
    std::string u8row(int r);        // row as UTF-8, a wide character's right half adding nothing
    std::vector<std::string> rows(); // every row
    std::string screen();            // numbered dump of every row and the cursor
    Cursor cursor();
    int height() const { return nrows; }
    unsigned cell(int r, int c);     // code point of the cell, 0 when empty
    bool reverse(int r, int c);      // the cell is in reverse video
    bool bold(int r, int c);

    // The terminal and the program.
    long bytesWritten() const { return bytes; }  // bytes the program has written so far
    void resetByteCount() { bytes = 0; }
    const std::string &output() const { return written; }  // every byte the program wrote
    struct termios modes();          // current terminal modes (from the master side)
    const struct termios &startModes() const { return initial; }  // modes before the start
    bool exited() const { return done; }
    int exitStatus() const;          // exit status; -1 when killed by a signal or still running
    pid_t pid() const { return child; }

    // Files, relative to dir unless absolute.
    std::string path(const std::string &p) const;
    void writeFile(const std::string &p, const std::string &contents) const;
    std::string readFile(const std::string &p) const;
    bool fileExists(const std::string &p) const;

private:
    bool pump(int ms);               // feed output to libvterm; false on end of output
    bool drainNow();                 // read what is already written; true when there was some
    void drainAll(int ms);           // read to the end of output after the program ended
    void feed(const char *buf, size_t n);
    bool reap(int options);          // waitpid; true when the state changed
    int master = -1;
    pid_t child = -1;
    bool done = false;
    bool stopped = false;
    int status = 0;
    long bytes = 0;
    std::string written;
    int nrows, ncols;
    bool latin1 = true;
    struct termios initial;
    VTerm *vt = nullptr;
    VTermScreen *vs = nullptr;
};

// The UTF-8 sequence of code point cp.
std::string utf8(unsigned cp);

// Render expected rows the way Term::rows() does: trailing blanks dropped.
std::string rtrim(const std::string &s);

// Checks many tests share.
std::string times(const std::string &keys, int n);  // keys repeated n times
// wej with no file named (an untitled file at start), setup added to its .wejrc.
Options untitled(const std::string &setup = "");
// wej on args, with files made first and setup as its .wejrc.
Options withFiles(const std::vector<std::pair<std::string, std::string>> &files,
                  const std::vector<std::string> &args, const std::string &setup = "bac=1\n");
::testing::AssertionResult statusStarts(Term &t, const std::string &text);  // row 0 starts with text
// The status line names slot n's file, whose name (cut at the front when
// long) ends with tail.
::testing::AssertionResult statusFile(Term &t, int n, const std::string &tail);
// Screen rows 1 on are rows, every row below them empty.
::testing::AssertionResult showsText(Term &t, const std::vector<std::string> &rows);
// Screen rows 1 on are rows; the rows below are not looked at.
::testing::AssertionResult showsRows(Term &t, const std::vector<std::string> &rows);

}  // namespace e2e
