// external.cpp: outside programs through the shell. The terminal is given
// back to its normal settings while a program runs and taken again after;
// the command pipe feeds a command's output to the command loop as keys.
#include "files/external.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cerrno>
#include <cstdarg>
#include <sys/wait.h>
#include <unistd.h>

#include "dialogs/lineinput.h"
#include "dialogs/window.h"
#include "files/cardkeys.h"
#include "files/child.h"
#include "files/saver.h"
#include "support/buffers.h"
#include "support/commands.h"
#include "support/memory.h"
#include "support/setupvalues.h"
#include "support/sizes.h"
#include "support/supportfiles.h"
#include "terminal/draw.h"
#include "terminal/input.h"
#include "terminal/screen.h"
#include "terminal/tty.h"
#include "text/editing.h"
#include "text/filetable.h"
#include "text/status.h"

namespace wej {

static char defaultbrowser[] = "xdg-open";

int PIPEopen = 0;
const char *SHELL = "sh";
char *BROWSER = defaultbrowser;

static volatile std::sig_atomic_t pipeint = 0;  // SIGINT arrived while the pipe was open
static Scratch cmdbuf;                           // the command line being built
static Scratch pathbuf;                          // a path before it is quoted
static Scratch msgbuf;                           // a message naming a command or file

static const char CARDPROGRAM[] = "wejhelpbu.exe";
static const char MANUALFILE[] = "wejhelp.htm";
static const char XTERMRUN[] = "xterm -geometry 80x25 -e ";
// A program left running in the background keeps off the editor's screen.
static const char BACKGROUND[] = " </dev/null >/dev/null 2>&1 &";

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
    return amp ? append(buf, size, &len, BACKGROUND) : 1;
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
    return xwin ? append(buf, size, &len, BACKGROUND) : 1;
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

// ---------------------------------------------------------------- messages

char extmsg[EXTMSGSIZE] = "";

static void
tellf(const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(extmsg, sizeof extmsg, fmt, ap);
    va_end(ap);
}

// A failure's message, with the bell.
static void
failf(const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(extmsg, sizeof extmsg, fmt, ap);
    va_end(ap);
    bell();
}

// What a command's exit status means for the user; nothing for 0. last is
// the last line the command wrote, when it was read (null otherwise).
static void
tellstatus(const char *cmd, int status, const char *last)
{
    if (status == 0) {
        *extmsg = 0;
        return;
    }
    bell();
    if (status < 0)
        tellf("Can't run %s", cmd);
    else if (last != nullptr && *last)
        tellf("%s (exit status %d)", last, status);
    else if (status == 127)
        tellf("%s: exit status 127 (command not found)", cmd);
    else
        tellf("%s: exit status %d", cmd, status);
}

// 1 when the first word of a command names a program that can be run:
// a path that is executable, or a name found on PATH.
int
commandfound(const char *cmdline)
{
    char word[PATHSIZE];
    while (*cmdline == ' ' || *cmdline == '\t')
        cmdline++;
    size_t n = std::strcspn(cmdline, " \t&;|<>");
    if (n == 0 || n >= sizeof word)
        return 0;
    std::memcpy(word, cmdline, n);
    word[n] = 0;
    if (std::strchr(word, '/') != nullptr)
        return ::access(word, X_OK) == 0;
    const char *path = std::getenv("PATH");
    if (path == nullptr)
        path = "/usr/local/bin:/usr/bin:/bin";
    char full[PATHSIZE];
    for (const char *p = path;; p++) {
        size_t dl = std::strcspn(p, ":");
        if (std::snprintf(full, sizeof full, "%.*s%s%s", static_cast<int>(dl), p, dl ? "/" : "",
                          word) < static_cast<int>(sizeof full)
            && ::access(full, X_OK) == 0)
            return 1;
        p += dl;
        if (*p == 0)
            return 0;
    }
}

// ---------------------------------------------------------------- running

// The exit status system(3) gives: 0..255, 128 + the signal, -1 not run.
static int
exitstatus(int st)
{
    if (st == -1)
        return -1;
    if (WIFEXITED(st))
        return WEXITSTATUS(st);
    if (WIFSIGNALED(st))
        return 128 + WTERMSIG(st);
    return 0;
}

int
runprogram(const char *cmd, int pause)
{
    int status = 0;
    if (cmd != nullptr && *cmd) {
        exitterminal();
        termDoExit();
        termflush();
        status = exitstatus(std::system(cmd));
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
    return status;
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
            tellstatus(c, runprogram(c, 0), nullptr);
        return;
    }
    getquery("Resume WEJ with shell command 'exit'. Understood (y/n)? ");
    if (sysv[0] != 'y' && sysv[0] != 'Y')
        return;
    // The shell's status is the user's last command there: only a shell
    // that could not start is news.
    int status = runprogram(SHELL, 0);
    if (status == 127 || status < 0)
        tellstatus(SHELL, status, nullptr);
}

void
runcommand(const char *cmd, int pause)
{
    if (const char *c = commandtext(cmd))
        tellstatus(c, runprogram(c, pause), nullptr);
}

// ---------------------------------------------------------------- the pipe

static Scratch pipebuf = {nullptr, 0};  // the command's output so far
static long pipelen = 0;                // bytes in pipebuf

static void
pipeinterrupt(int sig)
{
    pipeint = 1;
}

// Keep the output; a NUL byte cannot stand in a line and is dropped.
static int
pipetake(const char *p, long n)
{
    if (!growscratch(pipebuf, static_cast<size_t>(pipelen + n)))
        return 0;
    for (long i = 0; i < n; i++)
        if (p[i] != 0)
            pipebuf.p[pipelen++] = p[i];
    return 1;
}

// The command's run with the terminal in normal mode, so that the
// interrupt key raises SIGINT, which ends it. 1 its output ended; 0
// interrupted; -1 no memory for its output.
static int
pipeoutput(Child *ch, char *last)
{
    struct sigaction sa, old;
    std::memset(&sa, 0, sizeof sa);
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = pipeinterrupt;  // no SA_RESTART: a wait returns at once
    pipeint = 0;
    pipelen = 0;
    PIPEopen = 1;
    termcanon();
    sigaction(SIGINT, &sa, &old);
    int r = childRead(ch, pipetake, last, &pipeint);
    if (r != 1)
        childStop(ch);
    sigaction(SIGINT, &old, nullptr);
    termraw();
    PIPEopen = 0;
    pipeint = 0;
    return r;
}

int
pipecommand(const char *cmd)
{
    const char *c = commandtext(cmd);
    if (c == nullptr)
        return 0;
    Child ch;
    if (childStart(&ch, c) != 1) {
        bell();
        tellf("Can't pipe %s", c);
        pressany(extmsg);
        *extmsg = 0;
        return -1;
    }
    tellf("Reading the output of %s - the interrupt key ends it", c);
    banner(extmsg);
    *extmsg = 0;
    char last[CHILDLAST + 1];
    int r = pipeoutput(&ch, last);
    int status = childWait(&ch);
    int in = pipelen > 0 && r >= 0 ? insertTextLines(pipebuf.p, pipelen) : 0;
    if (r < 0)
        failf("Out of memory for the output of %s: nothing inserted", c);
    else if (in == -2)
        failf("The output of %s has a line longer than %d characters: nothing inserted", c, MAXLN - 2);
    else if (in == -4)
        failf("Out of room for the output of %s: nothing inserted", c);
    else if (r == 0)
        tellf("Interrupted: %s", c);
    else
        tellstatus(c, status, last);
    return in == 1 ? 1 : r < 0 || in < 0 ? -1 : 0;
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

// Run the filter on the saved copy, its output kept for the message.
static void
runfilter(const char *filter, const char *path)
{
    size_t need = 4 * (std::strlen(filter) + std::strlen(path)) + 8;
    char *cmd = scratch(cmdbuf, need);
    if (!printcommand(cmd, need, filter, path))
        return;
    Child ch;
    char last[CHILDLAST + 1] = "";
    if (childStart(&ch, cmd) != 1) {
        failf("Can't run the print filter %s", filter);
        return;
    }
    childRead(&ch, nullptr, last, nullptr);
    int status = childWait(&ch);
    if (status == 127 && ::access(filter, F_OK) != 0)
        failf("No print filter: %s not found", filter);
    else if (status == 126 || (status == 127 && ::access(filter, X_OK) != 0))
        failf("The print filter %s is not executable (exit status %d)", filter, status);
    else if (status != 0)
        tellstatus(filter, status, last);
    else
        tellf("%s", *last ? last : "Sent to the print filter");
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
    banner("Printing...");
    runfilter(filter, path);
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
    if (!commandfound(BROWSER)) {
        failf("Browser not found: %s - choose one with Set browser (Help menu)", BROWSER);
        return;
    }
    size_t need = std::strlen(BROWSER) + 4 * std::strlen(SRCDIR) + 64;
    char *cmd = scratch(cmdbuf, need);
    if (htmlcommand(cmd, need, BROWSER, SRCDIR))
        tellstatus(BROWSER, runprogram(cmd, 0), nullptr);
}

void
briefmanual()
{
    size_t need = 4 * std::strlen(SRCDIR) + 64;
    char *cmd = scratch(cmdbuf, need);
    // Without xterm the card takes over this terminal, as without a display.
    int xwin = isXwindows() && commandfound(XTERMRUN);
    // The card shows the keys of the table in use, handed over in its
    // environment.
    static char keys[CARDKEYTEXTSIZE];
    cardkeytext(KEYMODE, keys, CARDKEYTEXTSIZE);
    setenv("WEJCARDKEYS", keys, 1);
    if (cardcommand(cmd, need, SRCDIR, xwin))
        tellstatus(CARDPROGRAM, runprogram(cmd, 0), nullptr);
    unsetenv("WEJCARDKEYS");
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
