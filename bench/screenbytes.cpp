// screenbytes.cpp: bytes written to the terminal for a full redraw of an
// 80x24 window and for scrolling it by one line, on three terminal
// descriptions (the built-in one with insert and delete line, one with a
// scroll region only, one with neither). Output goes to /dev/null through
// the editor's one write path, which counts the bytes.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "keys/settings.h"
#include "support/memory.h"
#include "support/setupvalues.h"
#include "support/sizes.h"
#include "terminal/draw.h"
#include "terminal/screen.h"
#include "terminal/termcap.h"
#include "terminal/tty.h"
#include "text/linestore.h"

using namespace wej;

struct Desc {
    const char *name;
    const char *termcap;  // inline entry for TERMCAP, or null for the built-in one
};
static const Desc descs[] = {
    {"vt100internal", nullptr},
    {"scrollreg", "scrollreg|region only:co#80:li#24:cm=\\E[%i%d;%dH:ce=\\E[K:cd=\\E[J:"
                  "cs=\\E[%i%d;%dr:sf=^J:sr=\\EM:so=\\E[7m:se=\\E[m:me=\\E[m:md=\\E[1m:"},
    {"bare", "bare|no line operations:co#80:li#24:cm=\\E[%i%d;%dH:ce=\\E[K:so=\\E[7m:se=\\E[m:"},
};

// A window of ordinary prose: lines of 40 to 75 characters, a few empty.
static void
filltext()
{
    static const char words[] =
        "the editor keeps its text in two stacks around the window and draws "
        "every row from the screen image with one write for the whole window ";
    for (int r = 0; r <= ROWMAX; r++) {
        int len = r % 7 == 3 ? 0 : 40 + (r * 13) % 36;
        std::snprintf(line[r], static_cast<size_t>(LNSIZE), "%.*s", len, words + r % 17);
    }
}

static void
fillcontrol()
{
    for (int r = 0; r <= ROWMAX; r++) {
        std::memset(line[r], 1, static_cast<size_t>(COLMAX + 1));
        line[r][COLMAX + 1] = 0;
    }
}

static long
measure(void (*op)())
{
    long before = termbytes;
    op();
    return termbytes - before;
}

static void
scrollup()
{
    row = ROWMAX;
    col = 0;
    fwdindex();
    xPrint(line[ROWMAX], ROWMAX, 0);
}

static void
scrolldown()
{
    row = 0;
    col = 0;
    revindex();
    xPrint(line[0], 0, 0);
}

static void
deletemiddle()
{
    row = 10;
    col = 0;
    linedelete();
    xPrint(line[ROWMAX], ROWMAX, 0);
}

static void
start(const Desc &d)
{
    if (d.termcap)
        setenv("TERMCAP", d.termcap, 1);
    else
        unsetenv("TERMCAP");
    char arg[64];
    std::snprintf(arg, sizeof arg, "-term:%s", d.name);
    char *argv[] = {const_cast<char *>("bench"), arg, nullptr};
    loadtcap(2, argv);
    ROWMAX = 22;  // an 80x24 terminal, whatever this one is
    COLMAX = 78;
    setdrawbuff();
    setcolorsUNIX(1);  // text colours already selected, as between commands
}

int
main()
{
    termout = std::fopen("/dev/null", "wb");
    DOSTATUS = 0;  // the window alone: no status line updates
    computeSizes();
    line = static_cast<char **>(core(static_cast<size_t>(LINESIZE)));
    scrbuf = static_cast<char *>(core(static_cast<size_t>(SCRSIZE)));
    for (int i = 0; i < MAXROWS; i++)
        line[i] = scrbuf + i * LNSIZE;
    setansicolors();
    std::printf("bytes written to the terminal, 80x24 window (23 text rows of 79 columns),\n"
                "text colours on; status line updates not included\n\n");
    std::printf("%-14s %8s %10s %10s %10s %12s %10s\n", "terminal", "redraw", "scroll up",
                "scroll dn", "del row 10", "ctrl redraw", "drawbuff");
    for (const Desc &d : descs) {
        start(d);
        filltext();
        row = col = 0;
        long redraw = measure(drawall);
        long up = measure(scrollup);
        long down = measure(scrolldown);
        long del = measure(deletemiddle);
        fillcontrol();
        row = col = 0;
        long worst = measure(drawall);
        std::printf("%-14s %8ld %10ld %10ld %10ld %12ld %10d\n", termtype, redraw, up, down, del,
                    worst, drawbuffsize);
    }
    std::printf("\nredraw: drawall of prose rows; scroll: fwdindex or revindex and the new row;\n"
                "ctrl redraw: every cell a control character in reverse video with the colour\n"
                "string after it, the worst case drawbuff must hold.\n");
    return 0;
}
