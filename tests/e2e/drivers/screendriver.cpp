// screendriver.cpp: a test-only program that takes the terminal over as the
// editor does and runs one scripted use of the terminal modules, chosen by
// its first argument, so the end-to-end tests can watch them before the
// command loop exists. Every mode ends through quit.
//
//   screendriver ops        shift rows with every primitive, "step N" and a key after each
//   screendriver keys       store input bytes up to ^D in keys.out, key, quit
//   screendriver echo       show each input byte in hex on row 1; 'q' quits
//   screendriver size       show ROWMAX and COLMAX; again after a resize and a key
//   screendriver nosize     a terminal that reports 0x0: the size fallback
//   screendriver nomem      an allocation that cannot succeed
//   screendriver suspend    'z' suspends, "back" after continuing, 'q' quits
//   screendriver window B T F   box set B, title T, footer F: open, key, close, key
//   screendriver help       a help sheet, a second one over it, close
//   screendriver draw       control characters, clipping and offsets
//   screendriver stdout     "screen" on the terminal, nothing on standard output
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <sys/ioctl.h>
#include <unistd.h>

#include "dialogs/window.h"
#include "keys/settings.h"
#include "support/memory.h"
#include "support/setupvalues.h"
#include "support/sizes.h"
#include "terminal/draw.h"
#include "terminal/input.h"
#include "terminal/keydecode.h"
#include "terminal/screen.h"
#include "terminal/termcap.h"
#include "terminal/tty.h"
#include "text/linestore.h"
#include "text/status.h"

using namespace wej;

// An impossible allocation must come back empty, not abort the sanitizer.
extern "C" const char *
__asan_default_options()
{
    return "allocator_may_return_null=1";
}

static int gargc;
static char **gargv;

// The terminal and the screen image, as the editor's start-up makes them.
static void
start()
{
    DOSTATUS = 0;  // no file table here: status updates only put the cursor back
    statushook = lcount;
    setup();
    loadtcap(gargc, gargv);
    computeSizes();
    line = static_cast<char **>(core(static_cast<size_t>(LINESIZE)));
    scrbuf = static_cast<char *>(core(static_cast<size_t>(SCRSIZE)));
    for (int i = 0; i < MAXROWS; i++)
        line[i] = scrbuf + i * LNSIZE;
    loadbuiltinkeys();
    sorttable();
    setdrawbuff();
    initterminal();
    clrcon();
}

static void
setrow(int r, const char *text)
{
    std::snprintf(line[r], static_cast<size_t>(LNSIZE), "%s", text);
}

static void
fillimage(const char *fmt)
{
    char buf[256];
    for (int r = 0; r <= ROWMAX; r++) {
        std::snprintf(buf, sizeof buf, fmt, r, r, r);
        setrow(r, buf);
    }
}

// Rotate the image as the editor's scrolling does: rows a..b move up one
// (the first comes round to b) or down one.
static void
rotateup(int a, int b)
{
    char *first = line[a];
    for (int i = a; i < b; i++)
        line[i] = line[i + 1];
    line[b] = first;
}

static void
rotatedown(int a, int b)
{
    char *last = line[b];
    for (int i = b; i > a; i--)
        line[i] = line[i - 1];
    line[a] = last;
}

static void
showrow(int r, const char *text)
{
    setrow(r, text);
    xPrint(line[r], r, 0);
}

// One step of the row script: where, what, and the text the new row gets.
struct Step {
    const char *op;
    int at;  // row; -1 stands for ROWMAX, -2 for ROWMAX - 1
    const char *text;
};
static const Step steps[] = {
    {"delete", 5, "new A"}, {"insert", 3, "new B"}, {"fwd", 0, "new C"},
    {"rev", 0, "new D"},    {"delete", 0, "new E"}, {"insert", 0, "new F"},
    {"delete", -1, "new G"}, {"insert", -1, "new H"}, {"delete", -2, "new I"},
    {"insert", 1, "new J"},
};

static void
runstep(const Step &s)
{
    row = s.at == -1 ? ROWMAX : s.at == -2 ? ROWMAX - 1 : s.at;
    col = 0;
    curses();
    if (std::strcmp(s.op, "delete") == 0) {
        linedelete();
        rotateup(row, ROWMAX);
        showrow(ROWMAX, s.text);
    } else if (std::strcmp(s.op, "insert") == 0) {
        lineinsert();
        rotatedown(row, ROWMAX);
        showrow(row, s.text);
    } else if (std::strcmp(s.op, "fwd") == 0) {
        fwdindex();
        rotateup(0, ROWMAX);
        showrow(ROWMAX, s.text);
    } else {
        revindex();
        rotatedown(0, ROWMAX);
        showrow(0, s.text);
    }
}

static void
waitkey()
{
    bufget();
}

static void
modeops()
{
    fillimage("line %02d of the text window %d%d");
    drawall();
    banner("step 0");
    waitkey();
    char msg[32];
    int n = 0;
    for (const Step &s : steps) {
        runstep(s);
        std::snprintf(msg, sizeof msg, "step %d", ++n);
        banner(msg);
        waitkey();
    }
}

static void
modekeys()
{
    banner("ready");
    FILE *f = std::fopen("keys.out", "wb");
    int n = 0, c;
    while ((c = bufget()) != 4) {
        std::fputc(c, f);
        n++;
    }
    std::fclose(f);
    char msg[64];
    std::snprintf(msg, sizeof msg, "got %d bytes", n);
    banner(msg);
    waitkey();
}

static void
modeecho()
{
    char shown[256] = "";
    banner("echo");
    for (int c; (c = bufget()) != 'q';) {
        size_t len = std::strlen(shown);
        if (len + 4 < sizeof shown)
            std::snprintf(shown + len, sizeof shown - len, "%02x ", c);
        xPrint(shown, 0, 0);
    }
}

static void
showsize(const char *what, int r, int c)
{
    char msg[64];
    std::snprintf(msg, sizeof msg, "%s %d %d", what, r, c);
    banner(msg);
}

static void
modesize()
{
    showsize("size", ROWMAX, COLMAX);
    for (int c; (c = bufget()) != 'q';) {
        if (doWinUpdate()) {
            int r = ROWMAX, cl = COLMAX;
            resetWinSize(&r, &cl, 1);
            showsize("resized", r, cl);
        }
    }
}

static void
modenosize()
{
    struct winsize ws = {};
    ioctl(0, TIOCSWINSZ, &ws);
    int r = 0, c = 0;
    resetWinSize(&r, &c, 1);
    showsize("size", r, c);
    waitkey();
}

static void
modenomem()
{
    banner("allocating");
    core(SIZE_MAX / 2);
    banner("allocated");
    waitkey();
}

static void
modesuspend()
{
    banner("ready");
    for (int c; (c = bufget()) != 'q';) {
        if (c == 'z') {
            quit(2);
            banner("back");
        }
    }
}

static void
modewindow()
{
    boxcharset = gargc > 2 ? std::atoi(gargv[2]) : 0;
    fillimage("text row %02d: the quick brown fox jumps over the lazy dog %d %d");
    setrow(5, "tab\there and ctrl-A \x01 then a long tail that runs past the right edge of the window");
    setrow(6, "short");
    setrow(7, "");
    drawall();
    banner("image");
    waitkey();
    Window w = {gargc > 3 ? gargv[3] : "", 4, 10, 10, 40, 0, 0, 0, 0, gargc > 4 ? gargv[4] : ""};
    banner(winopen(&w) ? "open" : "refused");
    mycputs(2, 2, "inside");
    waitkey();
    winclose(&w);
    banner("closed");
    waitkey();
}

static void
modehelp()
{
    fillimage("help row %02d under the sheet %d %d");
    drawall();
    banner("image");
    waitkey();
    static const char *const first[] = {"first sheet", "line two", "line three", nullptr};
    static const char *const second[] = {"second sheet", nullptr};
    WarningMessage(first);
    banner("one");
    waitkey();
    WarningMessage(second);
    banner("two");
    waitkey();
    closehelpsheet();
    banner("closed");
    waitkey();
}

static void
modedraw()
{
    fillimage("%02d%d%d");
    setrow(0, "a\tb\x01" "c\x1b" "d");
    setrow(1, "0123456789012345678901234567890123456789012345678901234567890123456789"
              "0123456789ABCDEFGHIJ");
    setrow(2, "abc");
    drawall();
    xPrint(line[1], 3, 70);
    banner("draw ");
    strinvvideo("inverse");
    waitkey();
    curoff = 5;
    drawall();
    banner("offset");
    waitkey();
}

static void
modestdout()
{
    banner("screen");
    waitkey();
}

struct Mode {
    const char *name;
    void (*run)();
};
static const Mode modes[] = {
    {"ops", modeops},         {"keys", modekeys},       {"echo", modeecho},
    {"size", modesize},       {"nosize", modenosize},   {"nomem", modenomem},
    {"suspend", modesuspend}, {"window", modewindow},   {"help", modehelp},
    {"draw", modedraw},       {"stdout", modestdout},
};

int
main(int argc, char **argv)
{
    gargc = argc;
    gargv = argv;
    for (const Mode &m : modes) {
        if (argc > 1 && std::strcmp(argv[1], m.name) == 0) {
            start();
            m.run();
            quit(1);
        }
    }
    std::fprintf(stderr, "screendriver: unknown mode\n");
    return 2;
}
