// input.cpp: the type-ahead buffer filled from the terminal, the abort
// gesture, the byte source getbyte with macro replay and recording, and
// switching mouse reports.
#include "terminal/input.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "support/commands.h"
#include "support/sizes.h"
#include "support/strutil.h"
#include "terminal/keydecode.h"
#include "terminal/screen.h"
#include "terminal/tty.h"

namespace wej {

int macrolevel = 0;

unsigned char savbuf[SAVBUFSIZE];
int savcount = 0;
int curchr = 0;
int abortkeycount = 0;
int abortkey = 21;
int mouseswitch = 0;
int mouseon = 0;

int macrun = 0;
int record = 0;
int macmax = 0;
char *macbuf = nullptr;
int macind = 0;
int macrep = 1;

View views[VIEWMAX];
int viewcount = 0;
void (*resizehook)() = nullptr;
int (*idlehook)() = nullptr;

constexpr int TYPEAHEADMAX = SAVBUFSIZE - 1;  // bytes the buffer holds at most
// A size change that arrives just before the read starts to wait is
// noticed this late at most.
constexpr int SIZELOOKMS = 250;

// ---------------------------------------------------------------- views

void
viewPush(void (*redraw)(), int windows)
{
    if (viewcount < VIEWMAX)
        views[viewcount] = View{redraw, windows};
    viewcount++;
}

void
viewPop()
{
    if (viewcount > 0)
        viewcount--;
}

// ---------------------------------------------------------------- type-ahead

// Bytes the terminal driver holds for descriptor 0; 0 when it cannot say.
static int
pending()
{
    int n = 0;
    if (ioctl(0, FIONREAD, &n) < 0)
        return 0;
    return n;
}

static int
waiting()
{
    termflush();  // whoever looks for keys shows what was drawn first
    return pending();
}

// Wait until a byte can be read. With a resize hook the wait looks at the
// size flag between polls (a signal does not always cut a wait short).
// The redraw at a new size looks for type-ahead, which moves keys that
// arrived meanwhile into the buffer: 1 then, and the caller takes them
// from there (the terminal may have nothing more to read).
static int
awaitbyte()
{
    if (resizehook == nullptr)
        return 0;
    int idle = idlehook != nullptr;
    for (;;) {
        if (updateWinsize) {
            resizehook();
            termflush();
        }
        if (savcount > 0)
            return 1;
        struct pollfd p = {0, POLLIN, 0};
        int k = poll(&p, 1, idle ? 0 : SIZELOOKMS);
        if (k > 0 || (k < 0 && errno != EINTR) || hangupseen || termseen)
            return 0;
        if (idle && !(idle = idlehook()))
            termflush();  // what the finished work drew
    }
}

// Read 1..n bytes, waiting as long as it takes; 0 when the wait found
// bytes already moved into the type-ahead buffer. End of file, a hang-up
// or any failure but an interruption means the terminal is gone.
static int
readsome(unsigned char *buf, int n)
{
    for (;;) {
        termflush();
        if (hangupseen)
            terminalGone();
        if (termseen) {
            if (endhook)
                endhook();
            terminalGone();
        }
        if (awaitbyte())
            return 0;
        if (hangupseen || termseen)
            continue;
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
    termflush();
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
    // No flush here: what is drawn next (a question) must not show before
    // the keys typed ahead of it are gone, or a key typed for it is lost.
    while ((n = pending()) > 0) {
        if (::read(0, b, static_cast<size_t>(n > SAVBUFSIZE ? SAVBUFSIZE : n)) <= 0)
            return;
    }
}

int
ccBIOS(int fn)
{
    if (fn == 0) {
        unsigned char b;
        if (savcount > 0 || readsome(&b, 1) == 0)
            return bufget();  // keys a redraw took in go first
        return b;
    }
    if (fn == 2)
        return waiting();
    if (fn == 3)
        return bufget();
    return 0;
}

// ---------------------------------------------------------------- byte source

// The next byte of a replaying macro; at the end of a pass the macro
// starts again while passes are left and no key waits, else it stops
// (-1). A key typed during a repeated macro is seen here, whether it is
// still in the terminal or already in the type-ahead buffer.
static int
replaybyte()
{
    for (;;) {
        if (macbuf && macind < macmax)
            return static_cast<unsigned char>(macbuf[macind++]);
        if (macind == 0)
            statblank = 1;
        macind = 0;
        if (testkey() || macrep <= 1) {
            macabort();
            return -1;
        }
        macrep--;
    }
}

int
getbyte()
{
    msgseen();
    if (macrun)
        return replaybyte();
    int c = ccBIOS(3);
    if (c == 0)
        c = NULBYTE;
    if (record && macbuf) {
        if (macmax < MAXMB) {
            macbuf[macmax++] = static_cast<char>(c);
            macbuf[macmax] = 0;
        } else {
            bell();
            record = 0;
        }
    }
    return c;
}

void
macabort()
{
    macrun = 0;
    macind = 0;
    record = 0;
    macrep = 1;
}

int
getupper()
{
    int c = getbyte();
    return c < 0 ? c : MYtoupper(c);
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
    etype(on ? MOUSEREPORTON : MOUSEREPORTOFF);
    mouseon = on;
    banner(on ? "ON" : "OFF");
}

void
mouseoff()
{
    if (!mouseon)
        return;
    etype(MOUSEREPORTOFF);
    mouseon = 0;
}

}  // namespace wej
