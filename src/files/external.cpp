// external.cpp: outside programs through the shell. The terminal is given
// back to its normal settings while a program runs and taken again after;
// the command pipe feeds a command's output to the command loop as keys.
#include "files/external.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cerrno>
#include <unistd.h>

#include "core/buffers.h"
#include "core/commands.h"
#include "core/sizes.h"
#include "dialogs/lineinput.h"
#include "dialogs/window.h"
#include "files/filetable.h"
#include "files/saver.h"
#include "support/memory.h"
#include "support/supportfiles.h"
#include "terminal/draw.h"
#include "terminal/screen.h"
#include "terminal/tty.h"
#include "text/status.h"

namespace wej {

static char defaultbrowser[] = "xdg-open";

int PIPEopen = 0;
FILE *PIPEinput = nullptr;
const char *SHELL = "sh";
char *BROWSER = defaultbrowser;

static volatile std::sig_atomic_t pipeint = 0;  // SIGINT arrived while the pipe was open
static struct sigaction oldint;                  // SIGINT's action before the pipe
static Scratch cmdbuf;                           // the command line being built
static Scratch pathbuf;                          // a path before it is quoted
static Scratch msgbuf;                           // a message naming a command or file

static const char CARDPROGRAM[] = "wejhelpbu.exe";
static const char MANUALFILE[] = "wejhelp.htm";
static const char XTERMRUN[] = "xterm -geometry 80x25 -e ";

// ---------------------------------------------------------------- builders

// Append text to buf (holding *len bytes); 0 when it does not fit.
static int
append(char *buf, size_t size, size_t *len, const char *text)
{
    size_t n = std::strlen(text);
    if (*len + n + 1 > size)
        return 0;
    std::memcpy(buf + *len, text, n + 1);
    *len += n;
    return 1;
}

int
shellquote(char *buf, size_t size, const char *text)
{
    size_t len = 0;
    char one[2] = {0, 0};
    if (!append(buf, size, &len, "'"))
        return 0;
    for (const char *p = text; *p; p++) {
        one[0] = *p;
        if (!append(buf, size, &len, *p == '\'' ? "'\\''" : one))
            return 0;
    }
    return append(buf, size, &len, "'");
}

// Append the quoted path dir + "/" (when missing) + name.
static int
appendpath(char *buf, size_t size, size_t *len, const char *dir, const char *name)
{
    size_t dl = std::strlen(dir);
    size_t need = dl + std::strlen(name) + 2;
    char *path = scratch(pathbuf, need);
    std::snprintf(path, need, "%s%s%s", dir, dl && dir[dl - 1] == '/' ? "" : "/", name);
    int ok = shellquote(buf + *len, size - *len, path);
    if (ok)
        *len += std::strlen(buf + *len);
    return ok;
}

int
htmlcommand(char *buf, size_t size, const char *browser, const char *srcdir)
{
    size_t len = 0;
    const char *amp = std::strchr(browser, '&');
    size_t n = amp ? static_cast<size_t>(amp - browser) : std::strlen(browser);
    if (n + 1 > size)
        return 0;
    std::memcpy(buf, browser, n);
    buf[n] = 0;
    len = n;
    if (amp && !append(buf, size, &len, amp + 1))
        return 0;
    while (len > 0 && buf[len - 1] == ' ')
        buf[--len] = 0;
    if (!append(buf, size, &len, " ") || !appendpath(buf, size, &len, srcdir, MANUALFILE))
        return 0;
    return amp ? append(buf, size, &len, " &") : 1;
}

int
cardcommand(char *buf, size_t size, const char *srcdir, int xwin)
{
    size_t len = 0;
    if (size == 0)
        return 0;
    buf[0] = 0;
    if (xwin && !append(buf, size, &len, XTERMRUN))
        return 0;
    if (!appendpath(buf, size, &len, srcdir, CARDPROGRAM))
        return 0;
    return xwin ? append(buf, size, &len, "&") : 1;
}

int
printcommand(char *buf, size_t size, const char *filter, const char *file)
{
    size_t len = 0;
    if (!shellquote(buf, size, filter))
        return 0;
    len = std::strlen(buf);
    if (!append(buf, size, &len, " "))
        return 0;
    return shellquote(buf + len, size - len, file);
}

int
isXwindows()
{
    const char *d = std::getenv("DISPLAY");
    return d != nullptr && *d != 0;
}

void
getSHELL()
{
    const char *s = std::getenv("SHELL");
    if (s != nullptr && *s)
        SHELL = s;
}

// ---------------------------------------------------------------- running

void
runprogram(const char *cmd, int pause)
{
    if (cmd != nullptr && *cmd) {
        exitterminal();
        termDoExit();
        int r = std::system(cmd);
        (void)r;
        setup();
        if (pause) {
            // Input from before the question goes first, so a key typed
            // once it shows is the one that ends the wait.
            clrcon();
            etype("\r\n");
            ePrintAttr(cmd, static_cast<int>(std::strlen(cmd)), nullptr);
            etype(" finished. Press any key:");
            bufget();
        }
    }
    initterminal();
    clrcon();
}

// The command text the user typed: the argument, or a prompt's answer in
// a copy of its own (sysv is reused by every prompt). Null when none.
static const char *
commandtext(const char *cmd)
{
    if (cmd == nullptr) {
        getquery("Enter system command: ");
        cmd = sysv;
    }
    if (*cmd == 0)
        return nullptr;
    char *copy = scratch(cmdbuf, std::strlen(cmd) + 1);
    std::memcpy(copy, cmd, std::strlen(cmd) + 1);
    return copy;
}

void
shellcommand(const char *cmd)
{
    if (cmd != nullptr) {
        if (const char *c = commandtext(cmd))
            runprogram(c, 0);
        return;
    }
    getquery("Resume WEJ with shell command 'exit'. Understood (y/n)? ");
    if (sysv[0] == 'y' || sysv[0] == 'Y')
        runprogram(SHELL, 0);
}

void
runcommand(const char *cmd, int pause)
{
    if (const char *c = commandtext(cmd))
        runprogram(c, pause);
}

// ---------------------------------------------------------------- the pipe

static void
pipeinterrupt(int sig)
{
    pipeint = 1;
}

int
readpipe(const char *cmd)
{
    std::fflush(nullptr);
    PIPEinput = popen(cmd, "r");
    if (PIPEinput == nullptr) {
        bell();
        size_t need = std::strlen(cmd) + 16;
        char *msg = scratch(msgbuf, need);
        std::snprintf(msg, need, "Can't pipe %s", cmd);
        pressany(msg);
        return 1;
    }
    pipeint = 0;
    PIPEopen = 1;
    termcanon();
    // No SA_RESTART: a read waiting on the command returns at the interrupt.
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = pipeinterrupt;
    sigaction(SIGINT, &sa, &oldint);
    return 0;
}

// The pipe's end, at the end of the output or after an interrupt.
static void
closepipe()
{
    sigaction(SIGINT, &oldint, nullptr);
    PIPEopen = 0;
    pipeint = 0;
    termraw();
    if (PIPEinput != nullptr)
        pclose(PIPEinput);
    PIPEinput = nullptr;
    // The terminal echoed in normal mode (an interrupt key shows as ^C)
    // and the command may have written to it: redraw everything.
    statblank = 1;
    drawall();
}

int
getpipe()
{
    for (;;) {
        if (pipeint || PIPEinput == nullptr) {
            closepipe();
            return -1;
        }
        errno = 0;
        int c = std::getc(PIPEinput);
        if (c == EOF) {
            if (std::ferror(PIPEinput) && errno == EINTR && !pipeint) {
                std::clearerr(PIPEinput);
                continue;
            }
            closepipe();
            return -1;
        }
        if (c == '\r')
            return LINESTART;
        if (c == '\n')
            return LINEFEED;
        // A NUL byte would reach line editing as the delete code.
        if (c != 0)
            return c;
    }
}

void
pipecommand(const char *cmd)
{
    if (const char *c = commandtext(cmd))
        readpipe(c);
}

// ---------------------------------------------------------------- printing

// The print filter: $HOME/.printfilter (./.printfilter without HOME) when
// it is a readable file that is not a terminal, else SRCDIR "printfilter".
static void
printfilter(char *buf, size_t size)
{
    const char *home = std::getenv("HOME");
    if (home != nullptr)
        std::snprintf(buf, size, "%s/.printfilter", home);
    else
        std::snprintf(buf, size, ".printfilter");
    if (classify(buf) != 1)
        std::snprintf(buf, size, "%sprintfilter", SRCDIR);
}

// The file to print: /tmp/ and the current file's base name, numbered.
static void
printname(char *path)
{
    const char *name = *sysfile ? sysfile : UNTITLED;
    const char *base = std::strrchr(name, '/');
    base = base ? base + 1 : name;
    if (*base == 0)
        base = UNTITLED;
    std::snprintf(path, 247, "/tmp/%s", base);
    maketempfilename(path);
}

void
printfile()
{
    if (!getyesno("Send to default printer via printfilter"))
        return;
    char path[PATHSIZE];
    printname(path);
    // A fresh file that never replaces one already there.
    if (writenew(path, curfile, outtexttype) != 1) {
        size_t need = std::strlen(path) + 16;
        char *msg = scratch(msgbuf, need);
        std::snprintf(msg, need, "Can't write %s", path);
        bellpressany(msg);
        return;
    }
    char filter[PATHSIZE];
    printfilter(filter, sizeof filter);
    size_t need = 4 * (std::strlen(filter) + std::strlen(path)) + 8;
    char *cmd = scratch(cmdbuf, need);
    if (printcommand(cmd, need, filter, path)) {
        int r = std::system(cmd);
        (void)r;
    }
    ::unlink(path);
    curses();
}

void
printernote()
{
    pressany("All print setup should be in shell script printfilter");
}

// ---------------------------------------------------------------- manuals

void
htmlmanual()
{
    size_t need = std::strlen(BROWSER) + 4 * std::strlen(SRCDIR) + 64;
    char *cmd = scratch(cmdbuf, need);
    if (htmlcommand(cmd, need, BROWSER, SRCDIR))
        runprogram(cmd, 0);
}

void
briefmanual()
{
    size_t need = 4 * std::strlen(SRCDIR) + 64;
    char *cmd = scratch(cmdbuf, need);
    if (cardcommand(cmd, need, SRCDIR, isXwindows()))
        runprogram(cmd, 0);
}

int
putBROWSER(const char *text)
{
    char *copy;
    if (!safecore(&copy, text))
        return 0;
    if (BROWSER != defaultbrowser)
        freeup(BROWSER);
    BROWSER = copy;
    return 1;
}

void
setbrowser()
{
    static const char *const sheet[] = {"Set the browser default in", "in .wejrc, e.g.,",
                                        " browser=lynx", " browser=firefox &", nullptr};
    WarningMessage(sheet);
    bell();
    strncpy(sysv, BROWSER, static_cast<size_t>(MAXLN - 2));
    int k = ggetstr("Program name:", sysv);
    closehelpsheet();
    // An empty answer keeps the browser: a blank command could not show anything.
    if ((k == RETURNKEY || k == LINEFEED) && *sysv && std::strcmp(sysv, BROWSER) != 0)
        putBROWSER(sysv);
}

}  // namespace wej
