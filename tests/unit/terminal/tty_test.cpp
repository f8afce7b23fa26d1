// Tests of the terminal input and output module: the type-ahead buffer and
// the abort key, the window size, colours, the write path and mouse clicks.
#include <string>

#include "terminal/input.h"
#include "terminal/keydecode.h"
#include "terminal/mouse.h"
#include "terminal/screen.h"
#include "terminal/tty.h"
#include "text/cursor.h"
#include "ttycapture.h"

using namespace wej;

namespace {

// The tests use the fixture's type(), pending(), take() and size() to feed the terminal, look at
// what waits in its driver and collect what was written.
class Tty : public ttytest::TermFixture {};

TEST_F(Tty, TypeAheadKeepsWhatDoesNotFitInTheDriver)
{
    std::string typed;
    // There are 1500 bytes, more than the 1023 testkey takes. The remaining 477 stay pending, and
    // bufget pulls them in later, in order.
    for (int i = 0; i < 1500; i++)
        typed += static_cast<char>('a' + i % 26);
    type(typed);
    EXPECT_EQ(testkey(), 1023);
    EXPECT_EQ(pending(), 1500 - 1023) << "the rest stays in the terminal driver";
    std::string got;
    for (size_t i = 0; i < typed.size(); i++)
        got += static_cast<char>(bufget());
    EXPECT_EQ(got, typed);
    EXPECT_EQ(savcount, 0);
    EXPECT_EQ(curchr, 0);
}

TEST_F(Tty, BufputDropsBytesPastTheLimit)
{
    // Once 1023 bytes are stored the rest are dropped at the end, so the first byte stored is
    // still 'a'.
    for (int i = 0; i < 1100; i++)
        bufput('a' + i % 26);
    EXPECT_EQ(savcount, 1023);
    EXPECT_EQ(bufget(), 'a');
}

// Only the third abort byte in a row fires; firing stops macros, empties
// the buffer and the driver, and leaves one abort byte to hand out.
TEST_F(Tty, AbortKey)
{
    struct Case {
        const char *name;
        std::string stored;
        bool fires;
    };
    const Case cases[] = {
        {"two and another key", "\x15\x15x", false},
        {"interrupted run", "\x15x\x15\x15", false},
        {"three in a row", "ab\x15\x15\x15", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Counters are reset so each case starts fresh. The text typed into the driver and the
        // running macro let the test see whether the abort fired.
        savcount = curchr = abortkeycount = 0;
        type("waiting");
        macrun = 1;
        for (char b : c.stored)
            bufput(static_cast<unsigned char>(b));
        if (c.fires) {
            EXPECT_EQ(savcount, 1);
            EXPECT_EQ(savbuf[0], 21);
            EXPECT_EQ(macrun, 0) << "a running macro is stopped";
            EXPECT_EQ(pending(), 0) << "input waiting in the terminal is discarded";
            EXPECT_EQ(bufget(), 21);
            EXPECT_EQ(savcount, 0);
        } else {
            EXPECT_EQ(savcount, static_cast<int>(c.stored.size()));
            EXPECT_EQ(macrun, 1);
            // Clears what the case left behind before the next one starts.
            clrcon();
        }
    }
}

TEST_F(Tty, ClrconEmptiesBufferAndDriver)
{
    type("xyz");
    bufput('a');
    bufput(21);
    clrcon();
    EXPECT_EQ(savcount, 0);
    EXPECT_EQ(abortkeycount, 0);
    EXPECT_EQ(pending(), 0);
}

TEST_F(Tty, WindowSizeFromTheTerminal)
{
    struct Case {
        const char *name;
        int lines, cols;
        int inrows, incols;
        bool imageExists;
        int rows, colsOut;
    };
    const Case cases[] = {
        {"80x24", 24, 80, 22, 79, false, 22, 78},
        {"161 columns at start-up: the lines grow", 30, 161, 22, 78, false, 28, 159},
        {"161 columns once the buffers exist: every column", 30, 161, 22, 78, true, 28, 159},
        {"160 columns", 30, 160, 22, 78, false, 28, 158},
        {"taller than the row buffers once they exist", 60, 80, 22, 78, true, 58, 78},
        {"larger than any window: the limits", 5000, 10000, 22, 78, true, ROWLIMIT, COLLIMIT},
        {"taller at start-up, before the row buffers", 60, 80, 22, 78, false, 58, 78},
        {"no size: the values passed in stay", 0, 0, 10, 20, false, 10, 20},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Rows come out two fewer than the terminal's lines and columns two fewer than its width,
        // so 24x80 gives 22 and 78. MAXLN is forced to 160 for the test and restored afterwards.
        size(c.lines, c.cols);
        int maxln = MAXLN;
        MAXLN = 160;
        updateWinsize = 1;
        int r = c.inrows, cl = c.incols;
        resetWinSize(&r, &cl, c.imageExists ? 1 : 0);
        // Before the buffers exist, a width over 160 raises MAXLN to the width plus 10, so 161
        // gives 171.
        if (!c.imageExists && c.cols > 160)
            EXPECT_EQ(MAXLN, c.cols + 10);
        else
            EXPECT_EQ(MAXLN, 160) << "the line capacity stays once the buffers exist";
        MAXLN = maxln;
        EXPECT_EQ(r, c.rows);
        EXPECT_EQ(cl, c.colsOut);
        EXPECT_EQ(updateWinsize, 0);
    }
}

TEST_F(Tty, Colours)
{
    // Mode 3 writes the menu colours and records syscolor, mode 4 writes nothing, and mode 1
    // writes the reset. With ansimode off, both colour strings are empty and nothing is written.
    setansicolors();
    EXPECT_STREQ(UNIXtextfgbg, "\x1b[0;30;106m");
    EXPECT_STREQ(UNIXmenufgbg, "\x1b[0;37;44m");
    setcolorsUNIX(3);
    EXPECT_EQ(take(), "\x1b[0;37;44m");
    EXPECT_EQ(syscolor, 3);
    setcolorsUNIX(4);
    EXPECT_EQ(take(), "") << "the exit colours are only prepared";
    setcolorsUNIX(1);
    EXPECT_EQ(take(), "\x1b[0;0m");
    ansimode = 0;
    setansicolors();
    EXPECT_STREQ(UNIXtextfgbg, "");
    EXPECT_STREQ(UNIXmenufgbg, "");
    setcolorsUNIX(1);
    EXPECT_EQ(take(), "");
}

TEST_F(Tty, WritePathCountsAndCanBeSilenced)
{
    // termbytes counts each byte written. Text written while nodisp is set, or while ttygone is
    // set, reaches neither the terminal nor the count. POPnodisp restores the earlier state, so
    // "d" shows.
    long before = termbytes;
    etype("abc");
    EXPECT_EQ(take(), "abc");
    EXPECT_EQ(termbytes - before, 3);
    PUSHnodisp();
    nodisp = 1;
    etype("hidden");
    POPnodisp();
    etype("d");
    ttygone = 1;
    etype("to a dead terminal");
    ttygone = 0;
    EXPECT_EQ(take(), "d");
}

// The start strings: keypad application mode after "\E[?1h", mouse
// reporting only when wanted and a key is bound to the mouse press.
TEST_F(Tty, TerminalStart)
{
    struct Case {
        const char *name;
        int mouse;
        bool bound;
        bool mouseOn;
    };
    const Case cases[] = {
        {"mouse wanted and bound", 1, true, true},
        {"mouse not wanted", 0, true, false},
        {"mouse wanted, nothing bound", 1, false, false},
    };
    // The entry's ks is "\E[?1h", and the start output must end with it followed by "\E=", seven
    // bytes in all.
    ttytest::loadEntry("k|keypad:cm=\\E[%i%d;%dH:ce=\\E[K:ks=\\E[?1h:ke=\\E[?1l:", "k");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        loadbuiltinkeys();
        // The mouse press is key code 1148. Clearing its entries leaves nothing bound to it, and
        // the table is sorted again after each change.
        if (!c.bound)
            for (KeyEntry &k : ourkeys)
                if (k.keycode == 1148)
                    k = KeyEntry{-1, ""};
        sorttable();
        mouseswitch = c.mouse;
        take();
        initterminal();
        std::string out = take();
        EXPECT_EQ(out.find("\x1b[?9h\x1b[?1000h\x1b[?1006h") != std::string::npos, c.mouseOn);
        EXPECT_EQ(out.substr(out.size() - 7), "\x1b[?1h\x1b=") << "keypad transmit, then application mode";
    }
    // Restores the mouse setting and the built-in key table for later tests.
    mouseswitch = 0;
    loadbuiltinkeys();
    sorttable();
}

TEST_F(Tty, LeftClickMovesTheCursor)
{
    struct Case {
        const char *name;
        int line, column;  // 0-based screen position clicked
        int row, col, lncount;
    };
    const Case cases[] = {
        {"first text line, first column", 1, 0, 0, 0, 6},
        {"lower in the window", 12, 40, 11, 40, 17},
        {"status line: nothing", 0, 5, 6, 3, 12},
        {"right of the window: nothing", 5, 79, 6, 3, 12},
    };
    loadbuiltinkeys();
    sorttable();
    for (const Case &c : cases) {
        for (int form = 0; form < 2; form++) {
            SCOPED_TRACE(std::string(c.name) + (form ? " (SGR)" : " (X10)"));
            row = 6;
            col = 3;
            lncount = 12;
            std::string report = form ? "\x1b[<0;" + std::to_string(c.column + 1) + ";"
                                            + std::to_string(c.line + 1) + "M"
                                      : std::string("\x1b[M ") + static_cast<char>(c.column + 33)
                                            + static_cast<char>(c.line + 33);
            for (char b : report)
                bufput(static_cast<unsigned char>(b));
            ASSERT_EQ(getkey(), 1148);
            pressmouse();
            EXPECT_EQ(row, c.row);
            EXPECT_EQ(col, c.col);
            // lncount moves by as much as row does: 12 + (11 - 6) gives 17.
            EXPECT_EQ(lncount, c.lncount) << "the line number follows the row";
        }
    }
}

// Mouse reports are read whole by the key decoder: a press is delivered
// with its place, releases and motion are swallowed, a malformed report is
// dropped; the key after it always comes out as typed.
TEST_F(Tty, MouseReportsDecoded)
{
    struct Case {
        const char *name, *bytes;
        int key, button, line, col;
    };
    const Case cases[] = {
        {"SGR press", "\x1b[<0;5;6M", 1148, MOUSELEFT, 5, 4},
        {"SGR with shift and control", "\x1b[<20;12;3M", 1148, MOUSELEFT, 2, 11},
        {"SGR wheel down", "\x1b[<65;1;1M", 1148, MOUSEWHEELDOWN, 0, 0},
        {"SGR beyond the X10 range", "\x1b[<0;300;120M", 1148, MOUSELEFT, 119, 299},
        {"SGR release", "\x1b[<0;5;6m", 'a', 0, 0, 0},
        {"SGR motion", "\x1b[<32;5;6M", 'a', 0, 0, 0},
        {"SGR with two numbers", "\x1b[<0;5M", 1085, 0, 0, 0},
        {"SGR with a stray byte", "\x1b[<0;5x", 1085, 0, 0, 0},
        {"X10 press", "\x1b[M!*%", 1148, 1, 4, 9},
        {"X10 wheel up", "\x1b[M`!!", 1148, MOUSEWHEELUP, 0, 0},
        {"X10 release", "\x1b[M#*%", 'a', 0, 0, 0},
    };
    loadbuiltinkeys();
    sorttable();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clrcon();
        // mousereport is reset so values left by an earlier case cannot pass.
        mousereport = {-1, -1, -1};
        for (const char *p = c.bytes; *p; p++)
            bufput(static_cast<unsigned char>(*p));
        // The 'a' after each report must come out on its own. This shows the decoder stops at the
        // end of the report and does not swallow the next key.
        bufput('a');
        ASSERT_EQ(getkey(), c.key);
        if (c.key == 1148) {
            EXPECT_EQ(mousereport.button, c.button);
            EXPECT_EQ(mousereport.line, c.line);
            EXPECT_EQ(mousereport.col, c.col);
        }
        if (c.key != 'a')
            EXPECT_EQ(getkey(), 'a') << "nothing of the report is left as text";
    }
}

}  // namespace
