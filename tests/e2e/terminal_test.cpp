// terminal_test.cpp: the terminal modules end to end, through the test
// driver (tests/e2e/drivers/screendriver.cpp) in a pseudo-terminal: screen
// primitives on three terminal descriptions, the terminal modes on every
// way out, input bursts and the abort key, the window size, windows and the
// help sheet, and a terminal that goes away.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "harness.h"

namespace {

using e2e::Options;
using e2e::Term;

// Options that start the screen driver in place of the default program; the first argument picks
// the driver's scenario, for example "ops", "suspend" or "window".
Options
driver(std::vector<std::string> args)
{
    Options o;
    o.program = WEJ_SCREENDRIVER;
    o.args = std::move(args);
    return o;
}

std::string
fixture(const char *name)
{
    // Fixture files, such as the termcap file given through TERMCAP, are looked up under the
    // WEJ_FIXTURES directory.
    return std::string(WEJ_FIXTURES) + "/" + name;
}

::testing::AssertionResult
sameModes(const struct termios &a, const struct termios &b)
{
    // Compares all four flag words and every control character, but the failure message prints
    // only the input, output and local flags in hex, so a difference in c_cflag or c_cc shows up
    // without detail.
    if (a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag
        && a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hex << "iflag " << a.c_iflag << "/" << b.c_iflag
                                         << " oflag " << a.c_oflag << "/" << b.c_oflag << " lflag "
                                         << a.c_lflag << "/" << b.c_lflag;
}

bool
isRaw(const struct termios &t)
{
    // Raw here means no line editing, echo, signal keys or extended input processing, no CR to NL
    // mapping or flow control on input, no NL to CR LF on output, and each read returning after
    // one byte with no timer.
    return !(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN)) && !(t.c_iflag & (ICRNL | IXON))
           && !(t.c_oflag & ONLCR) && t.c_cc[VMIN] == 1 && t.c_cc[VTIME] == 0;
}

// ------------------------------------------------------------ screen primitives

// The driver's row script applied to a plain model of the window: the
// window after each step, the drawn image first.
std::vector<std::vector<std::string>>
expectedSteps(int rowmax)
{
    std::vector<std::string> m;
    char buf[64];
    for (int r = 0; r <= rowmax; r++) {
        std::snprintf(buf, sizeof buf, "line %02d of the text window %d%d", r, r, r);
        m.push_back(buf);
    }
    struct Step {
        const char *op;
        int at;
        const char *text;
    };
    // An "at" of -1 stands for the last row and -2 for the row above it; the texts are what the
    // driver draws into the row that opens up.
    const Step steps[] = {
        {"delete", 5, "new A"}, {"insert", 3, "new B"}, {"fwd", 0, "new C"},
        {"rev", 0, "new D"},    {"delete", 0, "new E"}, {"insert", 0, "new F"},
        {"delete", -1, "new G"}, {"insert", -1, "new H"}, {"delete", -2, "new I"},
        {"insert", 1, "new J"},
    };
    // The first entry is the image before any step, so ten steps give eleven expected windows.
    std::vector<std::vector<std::string>> all = {m};
    for (const Step &s : steps) {
        // With rowmax 22, -1 gives row 22 and -2 gives row 21.
        int at = s.at == -1 ? rowmax : s.at == -2 ? rowmax - 1 : s.at;
        std::string op = s.op;
        // Delete and forward scroll both remove the row at "at" and bring the new text in at the
        // bottom; insert and reverse scroll drop the bottom row and put the new text at "at", so
        // the line count never changes.
        if (op == "delete" || op == "fwd") {
            m.erase(m.begin() + at);
            m.push_back(s.text);
        } else {
            m.pop_back();
            m.insert(m.begin() + at, s.text);
        }
        all.push_back(m);
    }
    return all;
}

// One terminal description to run the same row script on.
struct TermCase {
    const char *name;
    const char *term;     // TERM
    const char *termcap;  // TERMCAP file in the fixtures, or null for the built-in entry
};
// The three entries differ in which line operations the terminal offers; the last two take their
// capabilities from the same fixture file, picked by the TERM name.
const TermCase terminals[] = {
    {"built-in, insert and delete line", "vt100internal", nullptr},
    {"scroll region only", "scrollreg", "termcap/screenops"},
    {"no line operations, no cd", "bare", "termcap/screenops"},
};

TEST(ScreenPrimitives, SameScreenOnEveryTerminal)
{
    // A 24-row terminal leaves rows 1 to 23 for the text window, indices 0 to 22; row 0 carries
    // the driver's "step N" banner.
    std::vector<std::vector<std::string>> want = expectedSteps(22);
    for (const TermCase &tc : terminals) {
        SCOPED_TRACE(tc.name);
        Options o = driver({"ops"});
        o.term = tc.term;
        if (tc.termcap)
            o.env.push_back({"TERMCAP", fixture(tc.termcap)});
        Term t(o);
        // Each pass waits for the banner of the step, lets drawing settle, checks every window
        // row, then sends a key so the driver moves on; after the last step the key lets the
        // driver end.
        for (size_t step = 0; step < want.size(); step++) {
            SCOPED_TRACE("after step " + std::to_string(step));
            ASSERT_TRUE(t.waitRow(0, "step " + std::to_string(step)));
            t.settle(50);
            for (int r = 0; r <= 22; r++)
                EXPECT_EQ(t.row(r + 1), want[step][r]) << "screen row " << r + 1 << "\n" << t.screen();
            t.send("x");
        }
        ASSERT_TRUE(t.waitExit());
        EXPECT_EQ(t.exitStatus(), 0);
        // On the way out the modes must be back to those found at the start and the screen must be
        // cleared.
        EXPECT_TRUE(sameModes(t.modes(), t.startModes()));
        EXPECT_EQ(t.row(0), "") << "the screen is cleared on the way out\n" << t.screen();
    }
}

// ------------------------------------------------------------ modes restored

TEST(TerminalModes, RestoredAfterSuspendAndContinue)
{
    // The "z" key makes the driver stop itself; while it is stopped the terminal must hold the
    // starting modes, and after SIGCONT it must be raw again.
    Term t(driver({"suspend"}));
    ASSERT_TRUE(t.waitRow(0, "ready"));
    EXPECT_TRUE(isRaw(t.modes()));
    t.send("z");
    ASSERT_TRUE(t.waitStopped());
    EXPECT_TRUE(sameModes(t.modes(), t.startModes())) << "modes while stopped";
    t.signal(SIGCONT);
    ASSERT_TRUE(t.waitRow(0, "back"));
    EXPECT_TRUE(isRaw(t.modes())) << "raw again after continuing";
    t.send("q");
    ASSERT_TRUE(t.waitExit());
    EXPECT_EQ(t.exitStatus(), 0);
    EXPECT_TRUE(sameModes(t.modes(), t.startModes()));
}

TEST(TerminalModes, RestoredAfterOutOfMemory)
{
    // Even the out-of-memory path ends with status 0 and the starting modes, and no row may show a
    // line containing "allocated".
    Term t(driver({"nomem"}));
    ASSERT_TRUE(t.waitText("Out of memory"));
    ASSERT_TRUE(t.waitExit());
    EXPECT_EQ(t.exitStatus(), 0);
    EXPECT_TRUE(sameModes(t.modes(), t.startModes()));
    for (const std::string &r : t.rows())
        EXPECT_EQ(r.find("allocated"), std::string::npos) << t.screen();
}

TEST(TerminalOutput, GoesToTheTerminalWhenStdoutIsRedirected)
{
    // With standard output sent to a file, the driver's screen still appears on the terminal and
    // the file is created but stays empty.
    Options o = driver({"stdout"});
    o.stdoutFile = "out.txt";
    Term t(o);
    ASSERT_TRUE(t.waitRow(0, "screen"));
    t.send("x");
    ASSERT_TRUE(t.waitExit());
    EXPECT_TRUE(t.fileExists("out.txt"));
    EXPECT_EQ(t.readFile("out.txt"), "");
}

// ------------------------------------------------------------ input

TEST(TerminalInput, LongBurstArrivesIntact)
{
    // Every byte but ^D (the driver's end mark) and ^U (the abort key),
    // well past the 1023 bytes the type-ahead buffer holds at once.
    std::mt19937 rng(20240607);
    // A fixed seed makes the burst the same on every run.
    std::string data;
    while (data.size() < 5000) {
        char c = static_cast<char>(rng() & 0xff);
        // Bytes 4 (^D) and 21 (^U) are skipped so that only the final ^D ends the burst and no
        // abort is triggered.
        if (c != 4 && c != 21)
            data += c;
    }
    Term t(driver({"keys"}));
    ASSERT_TRUE(t.waitRow(0, "ready"));
    // The driver counts the bytes up to ^D and writes them to keys.out, which must match the sent
    // data exactly.
    t.send(data + e2e::ctrl('d'));
    ASSERT_TRUE(t.waitRow(0, "got 5000 bytes"));
    EXPECT_TRUE(t.readFile("keys.out") == data) << "bytes lost, changed or reordered";
    t.send("x");
    ASSERT_TRUE(t.waitExit());
}

TEST(TerminalInput, ThirdAbortKeyInARowDiscardsInput)
{
    // The echo scenario shows each byte it receives in hex on row 1, so "ab" becomes "61 62".
    Term t(driver({"echo"}));
    ASSERT_TRUE(t.waitRow(0, "echo"));
    t.send("ab");
    // Three ^U in a row discard "cd" from the same burst and deliver a single 15, the hex of ^U.
    ASSERT_TRUE(t.waitRow(1, "61 62"));
    // Three in a row: everything pending goes, one abort byte is handed out.
    t.send(e2e::ctrl('u') + e2e::ctrl('u') + e2e::ctrl('u') + "cd");
    ASSERT_TRUE(t.waitRow(1, "61 62 15"));
    t.send("e");
    ASSERT_TRUE(t.waitRow(1, "61 62 15 65"));
    // Two and another key: nothing is discarded.
    t.send(e2e::ctrl('u') + e2e::ctrl('u') + "f");
    // Two ^U followed by "f" are all delivered: 15 15 66.
    ASSERT_TRUE(t.waitRow(1, "61 62 15 65 15 15 66"));
    t.send("q");
    ASSERT_TRUE(t.waitExit());
}

TEST(TerminalInput, EndsCleanlyWhenTheTerminalGoesAway)
{
    // Either the master side of the pseudo-terminal is closed, or only SIGHUP is sent while the
    // terminal stays open.
    struct Case {
        const char *name;
        bool closeMaster;
    };
    const Case cases[] = {{"master closed", true}, {"SIGHUP alone", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Term t(driver({"echo"}));
        ASSERT_TRUE(t.waitRow(0, "echo"));
        if (c.closeMaster)
            t.hangup();
        else
            t.signal(SIGHUP);
        ASSERT_TRUE(t.waitExit()) << "the program must end, not wait or spin";
        EXPECT_EQ(t.exitStatus(), 1) << "a lost terminal is not a normal end";
        // Only with the terminal still open can the screen be read, and row 0 must still show the
        // banner drawn before the signal.
        if (!c.closeMaster) {
            EXPECT_EQ(t.row(0), "echo") << "nothing is drawn after the hang-up\n" << t.screen();
        }
    }
}

TEST(TerminalInput, EditorEndsWhenItsTerminalGoesAway)
{
    // The same two ways of losing the terminal, applied to the editor with a file open; it too
    // must end with status 1.
    for (bool closeMaster : {true, false}) {
        SCOPED_TRACE(closeMaster ? "master closed" : "SIGHUP alone");
        Options o;
        o.files = {{"a.txt", "hello from a file\n"}};
        o.args = {"a.txt"};
        Term t(o);
        ASSERT_TRUE(t.waitText("hello from a file"));
        if (closeMaster)
            t.hangup();
        else
            t.signal(SIGHUP);
        ASSERT_TRUE(t.waitExit()) << "the editor must end, not wait or spin";
        EXPECT_EQ(t.exitStatus(), 1) << "a lost terminal is not a normal end";
    }
}

// ------------------------------------------------------------ window size

TEST(WindowSize, FromTheTerminal)
{
    struct Case {
        int rows, cols;
        const char *shown;
    };
    // The shown numbers are the terminal size less two in each direction: 24x80 gives 22 78, and
    // 161 columns give 159.
    const Case cases[] = {
        {24, 80, "size 22 78"},
        {30, 161, "size 28 159"},  // past MAXLN: the lines grow to the terminal's width
        {30, 160, "size 28 158"},
        {60, 200, "size 58 198"},  // every row and column of a big terminal
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        Options o = driver({"size"});
        o.rows = c.rows;
        o.cols = c.cols;
        Term t(o);
        ASSERT_TRUE(t.waitRow(0, c.shown));
        t.send("q");
        ASSERT_TRUE(t.waitExit());
    }
}

TEST(WindowSize, ResizeTakesEffectAfterTheNextKey)
{
    // A resize to 30x100 is only acted on at the next key, which is then reported as "resized 28
    // 98".
    Term t(driver({"size"}));
    ASSERT_TRUE(t.waitRow(0, "size 22 78"));
    t.resize(30, 100);
    t.settle();
    EXPECT_EQ(t.row(0), "size 22 78") << "nothing happens while waiting for a key";
    t.send("x");
    ASSERT_TRUE(t.waitRow(0, "resized 28 98"));
    t.send("q");
    ASSERT_TRUE(t.waitExit());
}

TEST(WindowSize, UnknownSizeAssumes24x80)
{
    // When the size cannot be read, the driver warns and then works with 24x80, showing 22 78.
    Term t(driver({"nosize"}));
    ASSERT_TRUE(t.waitRow(0, "Must know the screen size, assuming 24x80"));
    ASSERT_TRUE(t.waitRow(0, "size 22 78"));
    t.send("x");
    ASSERT_TRUE(t.waitExit());
}

// ------------------------------------------------------------ drawing

TEST(Drawing, ControlCharactersClippingAndOffset)
{
    // Each control byte shows as the letter 64 above it in reverse video: tab (9) as I, 0x01 as A,
    // ESC (0x1b) as [.
    Term t(driver({"draw"}));
    ASSERT_TRUE(t.waitRow(0, "draw inverse"));
    // "a\tb\x01c\x1bd": control characters as reverse letters.
    EXPECT_EQ(t.row(1), "aIbAc[d");
    // Only the three letters standing for control bytes, at columns 1, 3 and 5, are in reverse
    // video.
    for (int c = 0; c < 7; c++)
        EXPECT_EQ(t.reverse(1, c), c == 1 || c == 3 || c == 5) << "column " << c;
    // An 80-character line shows COLMAX + 1 = 79 characters.
    std::string digits = "0123456789012345678901234567890123456789012345678901234567890123456789";
    // Seventy digits plus nine more make the 79 visible columns.
    EXPECT_EQ(t.row(2), digits + "012345678");
    // xPrint at column 70 shows 79 - 70 characters.
    EXPECT_EQ(t.row(4), "0333" + std::string(66, ' ') + "012345678");
    // "inverse" in the banner "draw inverse" covers columns 5 to 11, and only those are reverse.
    for (int c = 5; c < 12; c++)
        EXPECT_TRUE(t.reverse(0, c)) << "inverse, column " << c;
    EXPECT_FALSE(t.reverse(0, 0));
    t.send("x");
    ASSERT_TRUE(t.waitRow(0, "offset"));
    // With the view shifted by five columns, "a\tb\x01c\x1bd" starts at its sixth character, the
    // ESC, which stays in reverse video.
    EXPECT_EQ(t.row(1), "[d");
    EXPECT_TRUE(t.reverse(1, 0));
    EXPECT_EQ(t.row(2), (digits + "0123456789ABCDEFGHIJ").substr(5, 79));
    EXPECT_EQ(t.row(3), "") << "a line shorter than the offset shows empty";
    t.send("x");
    ASSERT_TRUE(t.waitExit());
}

// ------------------------------------------------------------ windows

struct Snapshot {
    // Text and reverse-video flags for screen rows 1 to 23, 80 columns each; the banner row 0 is
    // left out.
    std::vector<std::string> text;
    std::vector<std::vector<bool>> rev;
};

Snapshot
snapshot(Term &t)
{
    Snapshot s;
    for (int r = 1; r < 24; r++) {
        s.text.push_back(t.row(r));
        std::vector<bool> v;
        for (int c = 0; c < 80; c++)
            v.push_back(t.reverse(r, c));
        s.rev.push_back(v);
    }
    return s;
}

void
expectRestored(Term &t, const Snapshot &before)
{
    // Entry i of a snapshot is screen row i + 1, which the failure messages print.
    Snapshot after = snapshot(t);
    for (size_t i = 0; i < before.text.size(); i++) {
        EXPECT_EQ(after.text[i], before.text[i]) << "screen row " << i + 1 << "\n" << t.screen();
        EXPECT_TRUE(after.rev[i] == before.rev[i]) << "attributes of screen row " << i + 1;
    }
}

TEST(Windows, BoxTitleFooterAndRestore)
{
    // Each case gives the box set number passed to the driver, the expected horizontal, vertical
    // and corner characters, the title and footer, and whether the title is expected to be
    // visible.
    struct Case {
        const char *set;
        unsigned h, v, tl, tr, bl, br;
        const char *title, *footer;
        bool titleShown;
    };
    const Case cases[] = {
        {"0", '=', ' ', ' ', ' ', ' ', ' ', " Files ", "Esc quits", true},
        {"1", 196, 179, 218, 191, 192, 217, " Files ", "", true},
        {"2", 205, 186, 201, 187, 200, 188, "", "footer", true},
        {"3", 232, 224, 229, 238, 226, 235, "x", "y", true},
        {"4", 220, 242, 251, 163, 244, 214, "a title of 27 characters...", "", false},
        {"9", '=', ' ', ' ', ' ', ' ', ' ', "abcdefghijklmnopqrstuvwxyz", "", true},
    };
    // The window: lines 4..10, columns 10..40 (1-based), so screen rows
    // 3..9 and columns 9..39; width 31.
    const int top = 3, bottom = 9, left = 9, right = 39, width = 31;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("box set ") + c.set + ", title \"" + c.title + "\"");
        // The driver draws its image, then opens a window with the given box set, title and
        // footer, then closes it, each step after one key.
        Term t(driver({"window", c.set, c.title, c.footer}));
        ASSERT_TRUE(t.waitRow(0, "image"));
        t.settle();
        Snapshot before = snapshot(t);
        t.send("x");
        ASSERT_TRUE(t.waitRow(0, "open"));
        // The driver writes inside the window after its "open" banner.
        ASSERT_TRUE(t.waitFor([&] { return t.row(5).substr(11, 6) == "inside"; },
                              "\"inside\" drawn relative to the inner area"));
        // Corners, then both side borders on every row between top and bottom.
        EXPECT_EQ(t.cell(top, left), c.tl);
        EXPECT_EQ(t.cell(top, right), c.tr);
        EXPECT_EQ(t.cell(bottom, left), c.bl);
        EXPECT_EQ(t.cell(bottom, right), c.br);
        for (int r = top + 1; r < bottom; r++) {
            EXPECT_EQ(t.cell(r, left), c.v) << "row " << r;
            EXPECT_EQ(t.cell(r, right), c.v) << "row " << r;
        }
        int tlen = static_cast<int>(std::strlen(c.title));
        // The title is centred in the top border: " Files " (7 characters) gives 9 + (31 - 7 - 2)
        // / 2 + 1 = 21, so columns 21 to 27; an empty or hidden title gives -1 and the whole
        // border is checked.
        int tcol = c.titleShown && tlen ? left + (width - tlen - 2) / 2 + 1 : -1;
        // Every top border cell outside the title must hold the horizontal character in reverse
        // video.
        for (int x = left + 1; x < right; x++) {
            if (x >= tcol && x < tcol + tlen)
                continue;
            EXPECT_EQ(t.cell(top, x), c.h) << "top border, column " << x;
            EXPECT_TRUE(t.reverse(top, x)) << "border in reverse video, column " << x;
        }
        if (tcol >= 0) {
            EXPECT_EQ(t.row(top).substr(static_cast<size_t>(tcol), static_cast<size_t>(tlen)),
                      c.title);
            EXPECT_TRUE(t.bold(top, tcol));
        }
        int flen = static_cast<int>(std::strlen(c.footer));
        if (flen) {
            // The footer is centred the same way but with one less taken off: "Esc quits" (9
            // characters) gives 9 + (31 - 9 - 1) / 2 + 1 = 20.
            int fcol = left + (width - flen - 1) / 2 + 1;
            EXPECT_EQ(t.row(bottom).substr(static_cast<size_t>(fcol), static_cast<size_t>(flen)),
                      c.footer);
        }
        t.send("x");
        // Closing must bring back both the text and the attributes of every row the window
        // covered.
        ASSERT_TRUE(t.waitRow(0, "closed"));
        expectRestored(t, before);
        t.send("x");
        ASSERT_TRUE(t.waitExit());
    }
}

TEST(Windows, HelpSheetInTheLowerRightAndReplaced)
{
    // The help scenario draws an image, shows one help sheet, then a second that has to wait for a
    // key, then closes.
    Term t(driver({"help"}));
    ASSERT_TRUE(t.waitRow(0, "image"));
    t.settle();
    Snapshot before = snapshot(t);
    t.send("x");
    ASSERT_TRUE(t.waitRow(0, "one"));
    // Three lines of at most 11 characters: lines 19..23 (1-based), the
    // right border in column COLMAX = 78, the text from column 67.
    EXPECT_EQ(t.row(19).substr(66), "first sheet");
    EXPECT_EQ(t.row(20).substr(66), "line two");
    EXPECT_EQ(t.row(21).substr(66), "line three");
    // Screen rows 18 and 22 are the sheet's top and bottom borders.
    EXPECT_EQ(t.cell(18, 70), static_cast<unsigned>('='));
    EXPECT_EQ(t.cell(22, 70), static_cast<unsigned>('='));
    // Snapshot entry 16 is screen row 17, just above the sheet; entry 22 is row 23, the last row.
    EXPECT_EQ(t.row(17), before.text[16]) << "nothing above the sheet";
    EXPECT_EQ(t.row(23), before.text[22]) << "the last row stays";
    t.send("x");
    // Asking for the second sheet first prompts for a key while the first sheet stays on screen.
    ASSERT_TRUE(t.waitRow(0, "More messages. Press a key:"));
    EXPECT_EQ(t.row(19).substr(66), "first sheet") << "the first sheet waits for the key";
    t.send("x");
    ASSERT_TRUE(t.waitRow(0, "two"));
    // The 12-character line starts one column further left than the 11-character lines did, so the
    // right border keeps its column.
    EXPECT_EQ(t.row(21).substr(65), "second sheet");
    // Rows the second sheet does not cover show the image again.
    EXPECT_EQ(t.row(19), before.text[18]) << "the first sheet is gone\n" << t.screen();
    t.send("x");
    ASSERT_TRUE(t.waitRow(0, "closed"));
    expectRestored(t, before);
    t.send("x");
    ASSERT_TRUE(t.waitExit());
}

}  // namespace
