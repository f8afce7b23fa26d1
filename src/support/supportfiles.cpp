// supportfiles.cpp: support directory and setup file discovery.
#include "support/supportfiles.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/buffers.h"
#include "support/consent.h"
#include "support/memory.h"
#include "support/setupvalues.h"
#include "support/sizes.h"

namespace wej {

// Every path global starts at the shared emptystr; forgetsupportfiles sets them back to it.
char *progname = emptystr;
char *SRCDIR = emptystr;
char *USERFILE = emptystr;
char *SYSUSERFILE = emptystr;
char *SETEMACS = emptystr;
char *SETWDSTAR = emptystr;
char *SETWDPERF = emptystr;
char *KEYMAP = emptystr;
char *WEJHLPDOC = emptystr;
char *DUMPKEY = emptystr;
char *WEJMACROS = emptystr;

static const char RCNAME[] = ".wejrc";
static const char FALLBACKDIR[] = "/usr/local/lib/wejo";

// The support files and the global that receives each one's full path.
struct SupportName {
    const char *base;
    char **path;
};
// setfiledefaults joins each base to SRCDIR through this table, so a new support file needs only
// an entry here.
static const SupportName unixnames[] = {
    {"emacs.keys", &SETEMACS}, {"wdstar.keys", &SETWDSTAR},
    {"wdperf.keys", &SETWDPERF}, {"keymap.dat", &KEYMAP},
    {"SYSwej.rc", &SYSUSERFILE}, {"wejhelp.htm", &WEJHLPDOC},
};

// Replace a path global by a heap string of dir, a '/' when dir does not
// end in one, and base.
static void
setjoined(char **var, const char *dir, const char *base)
{
    size_t n = std::strlen(dir);
    // "/opt/w" and "a" give "/opt/w/a"; "/opt/w/" adds no second slash; an empty dir gives "/a".
    const char *slash = (n > 0 && dir[n - 1] == '/') ? "" : "/";
    size_t size = n + std::strlen(slash) + std::strlen(base) + 1;
    char *p = static_cast<char *>(core(size));
    std::snprintf(p, size, "%s%s%s", dir, slash, base);
    // The new string is complete before the old one is freed.
    freeup(*var);
    *var = p;
}

void
setcopy(char **var, const char *text)
{
    char *p;
    // The copy is made before *var is freed, so text may point into the old value.
    newcore(&p, text);
    freeup(*var);
    *var = p;
}

// $HOME, or "." when it is unset or empty.
static const char *
homedir()
{
    const char *h = std::getenv("HOME");
    return (h && *h) ? h : ".";
}

const char *
basenameof(const char *path)
{
    const char *s = std::strrchr(path, '/');
    return s ? s + 1 : path;
}

FILE *
fopenrc(const char *path)
{
    // O_NONBLOCK keeps open from waiting on a FIFO with no writer; O_NOCTTY keeps a terminal from
    // becoming the controlling one.
    int fd = ::open(path, O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    struct stat st;
    // fstat checks the descriptor already opened, so the file tested is the same one that will be
    // read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE *f = ::fdopen(fd, "r");
    if (f == nullptr)
        ::close(fd);
    return f;
}

int
rcproblem(const char *path, char *msg, size_t size)
{
    struct stat st;
    const char *fmt = nullptr;
    // The checks run in this order, so only the first problem found is reported.
    if (::stat(path, &st) != 0)
        fmt = "%s not found";
    else if (!S_ISREG(st.st_mode))
        fmt = "%s is not a regular file";
    else if (::access(path, R_OK) != 0)
        fmt = "Can't read %s";
    if (fmt == nullptr)
        return 0;
    std::snprintf(msg, size, fmt, path);
    return 1;
}

// Start-up messages, kept until the screen can show them.
constexpr int NOTESIZE = 256;
static char notes[STARTNOTES][NOTESIZE];
static int nnotes = 0;

void
startnote(const char *msg)
{
    // Notes past STARTNOTES are dropped, and snprintf cuts each one to 255 bytes.
    if (nnotes < STARTNOTES)
        std::snprintf(notes[nnotes++], NOTESIZE, "%s", msg);
}

const char *
takestartnote()
{
    static int taken = 0;
    // Once every note has been handed out, both counts reset, so later notes are collected and
    // handed out from the start.
    if (taken >= nnotes) {
        taken = nnotes = 0;
        return nullptr;
    }
    return notes[taken++];
}

int
namedfile(const char *path)
{
    char msg[NOTESIZE];
    if (!rcproblem(path, msg, sizeof msg))
        return 1;
    startnote(msg);
    return 0;
}

int
isrcfile(const char *path)
{
    FILE *f = fopenrc(path);
    if (f == nullptr)
        return 0;
    std::fclose(f);
    return 1;
}

const char *
fpick(const char *prefix, const char *text)
{
    while (*text == ' ' || *text == '\t')
        text++;
    // Only the start is compared: fpick("-d", "  -dir:/opt/w") gives "/opt/w", while "-d:" alone
    // gives the empty string.
    if (std::strncmp(text, prefix, std::strlen(prefix)) != 0)
        return emptystr;
    const char *colon = std::strchr(text, ':');
    if (colon == nullptr || colon[1] == 0)
        return emptystr;
    return colon + 1;
}

void
getsetupsDIR(const char *text, int *flag)
{
    const char *v = fpick("-d", text);
    if (*v == 0)
        return;
    setcopy(&SRCDIR, v);
    *flag = 1;
}

// Apply fn to each blank-separated word of ZUDAZEDA, left to right.
void
zudazedawords(void (*fn)(const char *, int *), int *flag)
{
    const char *z = std::getenv("ZUDAZEDA");
    if (z == nullptr || *z == 0)
        return;
    char *words;
    // The words are split in a heap copy, because the string getenv returns must not be changed.
    newcore(&words, z);
    char *p = words;
    while (*p) {
        while (*p == ' ' || *p == '\t')
            p++;
        char *w = p;
        while (*p && *p != ' ' && *p != '\t')
            p++;
        // The separator becomes a NUL and is skipped; at the end p stays on the final NUL, which
        // ends the loop.
        if (*p)
            *p++ = 0;
        if (*w)
            fn(w, flag);
    }
    freeup(words);
}

// Whether the executable candidate dir/name exists; its path goes to buf.
static int
trypathdir(const char *dir, size_t dlen, const char *name, char *buf)
{
    // An empty PATH entry stands for the current directory.
    if (dlen == 0) {
        dir = ".";
        dlen = 1;
    }
    // The 2 counts the '/' and the NUL.
    if (dlen + std::strlen(name) + 2 > PATHBUFSIZE)
        return 0;
    std::snprintf(buf, PATHBUFSIZE, "%.*s/%s", static_cast<int>(dlen), dir, name);
    struct stat st;
    return ::stat(buf, &st) == 0 && S_ISREG(st.st_mode) && ::access(buf, X_OK) == 0;
}

// The path the shell ran: progname itself when it holds a '/', otherwise
// the first executable of that name along PATH. 1 found, into buf.
static int
findprogram(char *buf)
{
    if (*progname == 0)
        return 0;
    // A name that holds a '/' is taken as a path and is not looked up along PATH.
    if (std::strchr(progname, '/')) {
        if (std::strlen(progname) >= PATHBUFSIZE)
            return 0;
        std::snprintf(buf, PATHBUFSIZE, "%s", progname);
        return 1;
    }
    const char *path = std::getenv("PATH");
    if (path == nullptr)
        return 0;
    for (const char *p = path;; p++) {
        const char *end = std::strchr(p, ':');
        size_t n = end ? static_cast<size_t>(end - p) : std::strlen(p);
        if (trypathdir(p, n, progname, buf))
            return 1;
        if (end == nullptr)
            return 0;
        // The loop's p++ then steps past the ':' to the next entry.
        p = end;
    }
}

int
getprogramname(char *buf)
{
    static const char *const installed[] = {"/bin/wej", "/usr/local/bin/wej"};
    char found[PATHBUFSIZE];
    // realpath gives an absolute path without symbolic links; if that fails, the installed copies
    // are tried, and the fallback path is not checked.
    if (findprogram(found) && ::realpath(found, buf))
        return 1;
    for (const char *p : installed)
        if (::realpath(p, buf))
            return 1;
    std::snprintf(buf, PATHBUFSIZE, "%s/wej", FALLBACKDIR);
    return 0;
}

void
setfiledefaults()
{
    setjoined(&DUMPKEY, homedir(), "wej-dump.key");
    setcopy(&WEJMACROS, "./wej-macro.key");
    // sizeof RCNAME counts its NUL, and the 2 makes room for "./".
    char local[sizeof RCNAME + 2];
    std::snprintf(local, sizeof local, "./%s", RCNAME);
    // ./.wejrc is chosen only when fopenrc can open it and consentgiven agrees; $HOME/.wejrc is
    // used without being checked.
    if (isrcfile(local) && consentgiven(local))
        setcopy(&USERFILE, local);
    else
        setjoined(&USERFILE, homedir(), RCNAME);
    if (*SRCDIR == 0) {
        char prog[PATHBUFSIZE];
        getprogramname(prog);
        // The cut keeps the trailing '/', for example "/usr/local/bin/", so setjoined adds no
        // second slash.
        char *slash = std::strrchr(prog, '/');
        if (slash)
            slash[1] = 0;
        setcopy(&SRCDIR, prog);
    }
    // This must follow the SRCDIR choice above, because each name is joined to SRCDIR.
    for (const SupportName &n : unixnames)
        setjoined(n.path, SRCDIR, n.base);
}

// Copy the lines of in to out; 0 done, -1 a write failed.
static int
copylines(FILE *in, FILE *out)
{
    char buf[LNBUFSIZE];
    int n;
    while ((n = fgetLN(buf, in)) >= 0) {
        // n - 1 is the line length, since fgetLN returns the length plus 1.
        if (std::fwrite(buf, 1, static_cast<size_t>(n - 1), out) != static_cast<size_t>(n - 1)
            || std::fputc('\n', out) == EOF)
            return -1;
    }
    return 0;
}

int
CreateFILEcopy(const char *src, const char *dst)
{
    // The names are compared only as text, so two spellings of one path are not caught here.
    if (std::strcmp(src, dst) == 0)
        return 0;
    FILE *in = fopenrc(src);
    if (in == nullptr)
        return 0;
    // O_EXCL makes open fail when dst already exists, so it is never overwritten.
    int fd = ::open(dst, O_WRONLY | O_CREAT | O_EXCL, 0666);
    FILE *out = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
    if (out == nullptr) {
        if (fd >= 0) {
            ::close(fd);
            ::unlink(dst);
        }
        std::fclose(in);
        return -1;
    }
    int r = copylines(in, out);
    std::fclose(in);
    // fclose flushes buffered output, so a write failure may first show up here.
    if (std::fclose(out) != 0)
        r = -1;
    if (r < 0) {
        ::unlink(dst);
        return -2;
    }
    return 1;
}

void
forgetsupportfiles()
{
    // progname is left out, so it keeps argv[0].
    char **all[] = {&SRCDIR, &USERFILE, &SYSUSERFILE, &SETEMACS, &SETWDSTAR,
                    &SETWDPERF, &KEYMAP, &WEJHLPDOC, &DUMPKEY, &WEJMACROS};
    for (char **p : all) {
        freeup(*p);
        *p = emptystr;
    }
}

}  // namespace wej
