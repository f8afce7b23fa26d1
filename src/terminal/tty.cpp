// tty.cpp: terminal modes and signals, the write path, the window size,
// colours and the ways out of the editor.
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

#include "support/memory.h"
#include "support/sizes.h"
#include "terminal/input.h"
#include "terminal/paste.h"
#include "terminal/screen.h"
#include "terminal/termcap.h"

namespace wej {

FILE *termout = nullptr;
int nodisp = 0;
long termbytes = 0;

volatile std::sig_atomic_t updateWinsize = 0;
volatile std::sig_atomic_t hangupseen = 0;
volatile std::sig_atomic_t termseen = 0;
int ttygone = 0;
int ttylines = 0;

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

int (*recoverhook)() = nullptr;
void (*endhook)() = nullptr;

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
    quithook = quit;  // a failed allocation leaves with the terminal restored
    flushhook = termflush;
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
    termflush();
    tcsetattr(0, TCSAFLUSH, &tmp1);
}

void
termcanon()
{
    if (!ttysaved)
        return;
    tmp1 = tmp2;
    termflush();
    tcsetattr(0, TCSAFLUSH, &tmp2);
}

void
termDoExit()
{
    if (termout != nullptr && !ttygone) {
        mouseoff();  // also on the fatal way out, which skips exitterminal
        pastemode(0);
    }
    termflush();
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
    if (mouseexists() || mouseon)
        setmouse(0);
    pastemode(0);
    statblank = 1;
    setcolorsUNIX(4);
    clearlines(-1);
    etype(rs_termcap);
    etype(ke_termcap);
    etype(te_termcap);
}

static char outbuf[32768];  // output not yet written
static int outlen = 0;

// After a hang-up the terminal may still be there (a SIGHUP alone): the
// strings that restore it (mouse off, plain attributes, keypad local, the
// normal screen) are tried without waiting and without drawing; on a
// terminal that is really gone the writes just fail.
static void
hanguprestore()
{
    outlen = 0;  // what was gathered for a terminal that may be gone is dropped
    if (termout == nullptr)
        return;
    int fd = fileno(termout);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    const char *const strings[] = {mouseswitch || mouseon ? MOUSEREPORTOFF : "", "\x1b[0m", ke_termcap,
                                   te_termcap};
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
    if (recoverhook)
        recoverhook();
    quit(1);
    std::exit(0);
}

// ---------------------------------------------------------------- output

static void
writeall(const char *s, int n)
{
    int fd = fileno(termout);
    while (n > 0) {
        ssize_t w = ::write(fd, s, static_cast<size_t>(n));
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return;
        s += w;
        n -= static_cast<int>(w);
    }
}

void
termflush()
{
    int n = outlen;
    outlen = 0;
    if (n > 0 && !ttygone && termout != nullptr)
        writeall(outbuf, n);
}

void
etypen(const char *s, int n)
{
    if (nodisp || ttygone || termout == nullptr || n <= 0)
        return;
    termbytes += n;
    if (outlen + n > static_cast<int>(sizeof outbuf))
        termflush();
    if (n > static_cast<int>(sizeof outbuf)) {
        writeall(s, n);
        return;
    }
    std::memcpy(outbuf + outlen, s, static_cast<size_t>(n));
    outlen += n;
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

// ---------------------------------------------------------------- size

int
doWinUpdate()
{
    return updateWinsize;
}

// Before the buffers are made (at start-up, maxrows 0) the longest line
// grows to fit a wide terminal, so every column is used. Once the screen
// image exists its row count and line length are fixed, so a terminal that
// grows later is used only as far as the row buffers reach.
void
resetWinSize(int *rows, int *cols, int started)
{
    struct winsize ws;
    int r = *rows, c = *cols;
    if (ioctl(0, TIOCGWINSZ, &ws) == 0 && ws.ws_row >= 2 && ws.ws_col >= 2) {
        ttylines = ws.ws_row;
        r = ws.ws_row - 2 > ROWLIMIT ? ROWLIMIT : ws.ws_row - 2;
        c = ws.ws_col - 2 > COLLIMIT ? COLLIMIT : ws.ws_col - 2;
        if (!started && ws.ws_col - 1 >= MAXLN && ws.ws_col <= TCMAXDIM)
            MAXLN = ws.ws_col + 10;  // before the buffers exist: lines as wide as the terminal
    } else if (r <= 0 && c <= 0) {
        banner("Must know the screen size, assuming 24x80");
        bell();
        termflush();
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

}  // namespace wej
