// tty.cpp: terminal modes, the write path, the type-ahead buffer, the
// window size, colours, the mouse and the ways out of the editor.
#include "terminal/tty.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "core/sizes.h"
#include "dialogs/lineinput.h"
#include "files/recovery.h"
#include "keys/keydecode.h"
#include "support/memory.h"
#include "terminal/paste.h"
#include "terminal/screen.h"
#include "terminal/termcap.h"
#include "text/cursor.h"
#include "text/linestore.h"
#include "text/status.h"

namespace wej {

FILE *termout = nullptr;
int nodisp = 0;
long termbytes = 0;

unsigned char savbuf[SAVBUFSIZE];
int savcount = 0;
int curchr = 0;
int abortkeycount = 0;

volatile std::sig_atomic_t updateWinsize = 0;
volatile std::sig_atomic_t hangupseen = 0;
volatile std::sig_atomic_t termseen = 0;
int ttygone = 0;
int ttylines = 0;

int abortkey = 21;
int mouseswitch = 0;
int ansimode = 1;
int textfgcolor = 30;
int textbgcolor = 106;
int menufgcolor = 37;
int menubgcolor = 44;

char *UNIXtextfgbg = emptystr;
char *UNIXmenufgbg = emptystr;
int syscolor = 0;

static struct termios tmp1;       // working copy, raw while the editor runs
static struct termios tmp2;       // the settings found at setup
static int ttysaved = 0;          // tmp2 holds real settings of descriptor 0
static int pushednodisp = 0;      // the single PUSHnodisp slot

constexpr int TYPEAHEADMAX = SAVBUFSIZE - 1;  // bytes the buffer holds at most
constexpr int MOUSEPRESS = 1148;              // keycode of the mouse-press report
// Mouse reporting: X10 presses.
static const char MOUSEON[] = "\x1b[?9h";
static const char MOUSEOFF[] = "\x1b[?9l";

// ---------------------------------------------------------------- modes

static void
hangup(int sig)
{
    hangupseen = 1;
}

static void
termrequest(int sig)
{
    termseen = 1;
}

void
win_change(int sig)
{
    updateWinsize = 1;
}

// SIGWINCH restarts an interrupted read (the size is looked at between
// keys); SIGHUP and SIGTERM interrupt it, so a waiting read notices them.
static void
installHandlers()
{
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = win_change;
    sa.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &sa, nullptr);
    sa.sa_handler = hangup;
    sa.sa_flags = 0;
    sigaction(SIGHUP, &sa, nullptr);
    sa.sa_handler = termrequest;
    sigaction(SIGTERM, &sa, nullptr);
}

// Keys come from the terminal even when standard input is a pipe or a
// file (`... | xargs wej FILE`, `wej FILE < /dev/null`): descriptor 0 is
// then reopened on "/dev/tty", so the modes, the key reads and the
// programs the editor starts all use the terminal.
static void
keysfromtty()
{
    if (isatty(0))
        return;
    int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY);
    if (fd < 0)
        return;
    if (fd != 0) {
        ::dup2(fd, 0);
        ::close(fd);
    }
}

// Taking the terminal back after a suspension or an outside program finds
// it gone when the window was closed meanwhile: that is a hang-up, and the
// changed buffers go to their recovery files.
void
setup()
{
    static int taken = 0;
    termout = std::fopen("/dev/tty", "wb");
    if (termout == nullptr && taken)
        terminalGone();
    if (termout == nullptr) {
        std::fputs("wej: cannot open /dev/tty\n", stderr);
        std::exit(1);
    }
    taken = 1;
    std::setvbuf(termout, nullptr, _IONBF, 0);
    keysfromtty();
    ttysaved = tcgetattr(0, &tmp1) == 0;
    tmp2 = tmp1;
    termraw();
    installHandlers();
}

void
termSetup()
{
    setup();
}

// Raw mode. VMIN 1 and VTIME 0 are set rather than trusted: a read that
// returned at once with nothing would look like a terminal that went away.
void
termraw()
{
    if (!ttysaved)
        return;
    tmp1.c_iflag &= ~(ICRNL | IXON | IGNBRK | BRKINT);
    tmp1.c_lflag &= ~(ISIG | ICANON | ECHO | IEXTEN);
    tmp1.c_oflag |= OPOST;
    tmp1.c_oflag &= ~(ONLCR | NLDLY | CRDLY | TABDLY | BSDLY | VTDLY | FFDLY);
    tmp1.c_cc[VMIN] = 1;
    tmp1.c_cc[VTIME] = 0;
    tcsetattr(0, TCSAFLUSH, &tmp1);
}

void
termcanon()
{
    if (!ttysaved)
        return;
    tmp1 = tmp2;
    tcsetattr(0, TCSAFLUSH, &tmp2);
}

void
termDoExit()
{
    if (termout != nullptr && !ttygone)
        pastemode(0);  // also on the fatal way out, which skips exitterminal
    if (termout != nullptr)
        std::fclose(termout);
    termout = nullptr;
    termcanon();
    signal(SIGWINCH, SIG_DFL);
}

void
initterminal()
{
    etype(ti_termcap);
    etype(rs_termcap);
    if (mouseexists() && mousekeys())
        setmouse(1);
    setansicolors();
    setcolorsUNIX(1);
    clearscreen();
    pastemode(1);
    etype(ks_termcap);
    if (std::strcmp(ks_termcap, "\x1b[?1h") == 0)
        etype("\x1b=");
}

void
exitterminal()
{
    if (mouseexists())
        setmouse(0);
    pastemode(0);
    statblank = 1;
    setcolorsUNIX(4);
    clearlines(-1);
    etype(rs_termcap);
    etype(ke_termcap);
    etype(te_termcap);
}

// After a hang-up the terminal may still be there (a SIGHUP alone): the
// strings that restore it (mouse off, plain attributes, keypad local, the
// normal screen) are tried without waiting and without drawing; on a
// terminal that is really gone the writes just fail.
static void
hanguprestore()
{
    if (termout == nullptr)
        return;
    int fd = fileno(termout);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    const char *const strings[] = {mouseswitch ? MOUSEOFF : "", "\x1b[0m", ke_termcap, te_termcap};
    for (const char *s : strings)
        if (*s && ::write(fd, s, std::strlen(s)) < 0)
            break;
}

void
quit(int how)
{
    if (how == 100) {
        termDoExit();
        std::exit(0);
    }
    if (!ttygone)
        exitterminal();
    else
        hanguprestore();
    termDoExit();
    if (how == 2 && !ttygone) {
        kill(0, SIGSTOP);
        setup();
        initterminal();
        return;
    }
    std::exit(ttygone ? 1 : 0);
}

void
terminalGone()
{
    ttygone = 1;
    recoverall();
    quit(1);
    std::exit(0);
}

// ---------------------------------------------------------------- output

void
etypen(const char *s, int n)
{
    if (nodisp || ttygone || termout == nullptr)
        return;
    int fd = fileno(termout);
    while (n > 0) {
        ssize_t w = ::write(fd, s, static_cast<size_t>(n));
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return;
        termbytes += w;
        s += w;
        n -= static_cast<int>(w);
    }
}

void
etype(const char *s)
{
    etypen(s, static_cast<int>(std::strlen(s)));
}

void
PUSHnodisp()
{
    pushednodisp = nodisp;
}

void
POPnodisp()
{
    nodisp = pushednodisp;
}

// ---------------------------------------------------------------- input

// Bytes the terminal driver holds for descriptor 0; 0 when it cannot say.
static int
waiting()
{
    int n = 0;
    if (ioctl(0, FIONREAD, &n) < 0)
        return 0;
    return n;
}

// Read 1..n bytes, waiting as long as it takes. End of file, a hang-up or
// any failure but an interruption means the terminal is gone.
static int
readsome(unsigned char *buf, int n)
{
    for (;;) {
        if (hangupseen)
            terminalGone();
        if (termseen)
            terminalEnd();
        ssize_t r = ::read(0, buf, static_cast<size_t>(n));
        if (r > 0)
            return static_cast<int>(r);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0 && errno == EAGAIN) {
            struct pollfd p = {0, POLLIN, 0};
            poll(&p, 1, -1);
            continue;
        }
        terminalGone();
    }
}

// Store one byte; 1 when it completed the abort gesture, which emptied
// the buffer but for one abort-key byte.
static int
store(int b)
{
    if (savcount < TYPEAHEADMAX)
        savbuf[savcount++] = static_cast<unsigned char>(b);
    if (b != abortkey) {
        abortkeycount = 0;
        return 0;
    }
    if (++abortkeycount < 3)
        return 0;
    macabort();
    sleep(1);
    clrcon();
    savbuf[0] = static_cast<unsigned char>(abortkey);
    savcount = 1;
    curchr = 0;
    return 1;
}

void
bufput(int b)
{
    store(b);
}

// Take in bytes already read; the rest of a chunk after an abort is dropped.
static void
storeall(const unsigned char *b, int n)
{
    for (int i = 0; i < n; i++)
        if (store(b[i]))
            return;
}

// Move waiting bytes into the buffer while it has room. Bytes beyond the
// room stay in the terminal driver until the buffer drains, so a long
// paste arrives whole.
static void
drain()
{
    unsigned char b[SAVBUFSIZE];
    int n;
    while (savcount < TYPEAHEADMAX && (n = waiting()) > 0) {
        if (n > TYPEAHEADMAX - savcount)
            n = TYPEAHEADMAX - savcount;
        ssize_t r = ::read(0, b, static_cast<size_t>(n));
        if (r <= 0)
            return;
        storeall(b, static_cast<int>(r));
    }
}

int
bufget()
{
    if (savcount == 0) {
        unsigned char b[SAVBUFSIZE];
        storeall(b, readsome(b, TYPEAHEADMAX));
    }
    drain();
    int c = savbuf[curchr++];
    if (curchr >= savcount)
        curchr = savcount = 0;
    return c;
}

int
testkey()
{
    drain();
    return savcount;
}

void
clrcon()
{
    savcount = curchr = 0;
    abortkeycount = 0;
    unsigned char b[SAVBUFSIZE];
    int n;
    while ((n = waiting()) > 0) {
        if (::read(0, b, static_cast<size_t>(n > SAVBUFSIZE ? SAVBUFSIZE : n)) <= 0)
            return;
    }
}

int
ccBIOS(int fn)
{
    if (fn == 0) {
        unsigned char b;
        readsome(&b, 1);
        return b;
    }
    if (fn == 2)
        return waiting();
    if (fn == 3)
        return bufget();
    return 0;
}

// ---------------------------------------------------------------- size

int
doWinUpdate()
{
    return updateWinsize;
}

// Before the buffers are made (at start-up) the longest line grows to fit
// a wide terminal, so every column is used. Once the screen image exists
// its row count and line length are fixed, so a terminal that grows later
// is used only as far as the row buffers reach.
void
resetWinSize(int *rows, int *cols)
{
    struct winsize ws;
    int r = *rows, c = *cols;
    if (ioctl(0, TIOCGWINSZ, &ws) == 0 && ws.ws_row >= 2 && ws.ws_col >= 2) {
        ttylines = ws.ws_row;
        r = ws.ws_row - 2;
        if (line == nullptr && ws.ws_col - 1 >= MAXLN && ws.ws_col <= TCMAXDIM)
            MAXLN = ws.ws_col + 10;  // before the buffers exist: lines as wide as the terminal
        c = ws.ws_col - 1 >= MAXLN ? MAXLN - 11 : ws.ws_col - 2;
        if (line != nullptr && r > MAXROWS - 1)
            r = MAXROWS - 1;
    } else if (r <= 0 && c <= 0) {
        banner("Must know the screen size, assuming 24x80");
        bell();
        sleep(1);
        r = 22;
        c = 78;
    }
    updateWinsize = 0;
    *rows = r;
    *cols = c;
}

// ---------------------------------------------------------------- colours

static void
colorstring(char **var, int fg, int bg)
{
    char buf[48];
    std::snprintf(buf, sizeof buf, "\x1b[0;%d;%dm", fg, bg);
    newcore(var, buf);
}

void
setansicolors()
{
    freeup(UNIXtextfgbg);
    freeup(UNIXmenufgbg);
    UNIXtextfgbg = UNIXmenufgbg = emptystr;
    if (!ansimode)
        return;
    colorstring(&UNIXtextfgbg, textfgcolor, textbgcolor);
    colorstring(&UNIXmenufgbg, menufgcolor, menubgcolor);
}

void
setcolorsUNIX(int n)
{
    syscolor = n;
    if (n == 1) {
        etype(UNIXtextfgbg);
    } else if (n == 3) {
        etype(UNIXmenufgbg);
    } else if (n == 4) {
        freeup(UNIXtextfgbg);
        newcore(&UNIXtextfgbg, "\x1b[0;0m");
    }
}

// ---------------------------------------------------------------- mouse

int
mouseexists()
{
    return mouseswitch;
}

int
mousekeys()
{
    char desc[KEYDESCSIZE];
    return identifykey(MOUSEPRESS, desc) > 0;
}

void
setmouse(int on)
{
    etype(on ? MOUSEON : MOUSEOFF);
    banner(on ? "ON" : "OFF");
}

// The report's three bytes: button, column and line, each offset by 32
// and counted from 1. Screen line 1 is text row 0.
void
pressmouse()
{
    int b = getbyte();
    int x = getbyte();
    int y = getbyte();
    if (b < 0 || x < 0 || y < 0)
        return;
    int c = x - 33, r = y - 34;
    if (b == 32) {
        if (r < 0 || r > ROWMAX || c < 0 || c > COLMAX)
            return;
        for (int n = 0; row > r && n <= ROWMAX; n++)
            decrROW();
        for (int n = 0; row < r && n <= ROWMAX; n++)
            incrROW();
        row = r;
        col = c;
    } else if (b == 96) {
        lineup();
        if (row != ROWMAX)
            row++;
    } else if (b == 97) {
        linedn();
        if (row != 0)
            row--;
    }
}

void
releasemouse()
{
}

}  // namespace wej
