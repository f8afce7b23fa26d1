// saver.cpp: the save sequence, the line writer, backups and the overwrite
// question.
#include "files/saver.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/buffers.h"
#include "core/options.h"
#include "core/sizes.h"
#include "core/startup.h"
#include "dialogs/lineinput.h"
#include "dialogs/window.h"
#include "files/browser.h"
#include "files/dirlist.h"
#include "files/filetable.h"
#include "keys/settings.h"
#include "support/memory.h"
#include "terminal/draw.h"
#include "terminal/screen.h"
#include "text/blocks.h"
#include "text/linestore.h"
#include "text/status.h"

namespace wej {

long savedlines = 0;

const char WEJBACKUPS[] = "WEJbackups";
const char OUTGOING[] = ".mm-outgoing";

// ---------------------------------------------------------------- the writer

// Lines are gathered here and written in large pieces; a line longer than
// the buffer is written straight through.
static char outbuf[1 << 16];

static struct {
    int fd;
    size_t fill;
    int ok;         // 1 until a write fails
    char end[2];    // the line end of the output kind
    int endlen;
} wr;

static int
writeall(int fd, const char *p, size_t n)
{
    while (n > 0) {
        ssize_t r = ::write(fd, p, n);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return 0;
        p += r;
        n -= static_cast<size_t>(r);
    }
    return 1;
}

static void
flushout()
{
    if (wr.ok && wr.fill > 0)
        wr.ok = writeall(wr.fd, outbuf, wr.fill);
    wr.fill = 0;
}

static void
putbytes(const char *p, size_t n)
{
    if (!wr.ok)
        return;
    if (wr.fill + n > sizeof outbuf)
        flushout();
    if (n > sizeof outbuf) {
        wr.ok = wr.ok && writeall(wr.fd, p, n);
        return;
    }
    std::memcpy(outbuf + wr.fill, p, n);
    wr.fill += n;
}

// A file bigger than the process may write must fail the write, not end
// the editor, so the signal for it is ignored from the first save on.
static void
writerstart(int fd, int kind)
{
    std::signal(SIGXFSZ, SIG_IGN);
    wr.fd = fd;
    savedlines = 0;
    wr.fill = 0;
    wr.ok = 1;
    wr.endlen = 0;
    if (kind == 1)
        wr.end[wr.endlen++] = '\r';
    wr.end[wr.endlen++] = kind == 2 ? '\r' : kind == 4 ? 0 : '\n';
}

// The n bytes at p are NUL-ended lines; each is written with the line end.
static void
writelines(const char *p, long n)
{
    const char *end = p + n;
    while (p < end && wr.ok) {
        const char *z = static_cast<const char *>(std::memchr(p, 0, static_cast<size_t>(end - p)));
        if (z == nullptr)
            z = end;
        putbytes(p, static_cast<size_t>(z - p));
        putbytes(wr.end, static_cast<size_t>(wr.endlen));
        savedlines++;
        p = z + 1;
    }
}

static int
writerend()
{
    flushout();
    if (wr.ok && ::fsync(wr.fd) != 0 && errno != EINVAL)
        wr.ok = 0;
    if (::close(wr.fd) != 0)
        wr.ok = 0;
    return wr.ok;
}

static void
writeblocks(int slot, int from, int to)
{
    for (int p = from; p < to && wr.ok; p++) {
        int i = getmeminfoindex(slot, p);
        if (i >= 0)
            writelines(getmemblock(meminfo[i].block), meminfo[i].length);
    }
}

// The current file's edit buffer: low stack, the window rows when they are
// not in the store (without the empty rows past the end), high stack.
static void
writebuffer()
{
    if (lbuf >= bufbase)
        writelines(bufbase, lbuf - bufbase + 1);
    if (!packed) {
        const FileInfo &f = finfo[curfile];
        int last = ROWMAX;
        if (hbuf >= ebuf && f.nblocks <= f.lowblocks)
            while (last >= 0 && line[last][0] == 0)
                last--;
        for (int r = 0; r <= last; r++)
            writelines(line[r], static_cast<long>(std::strlen(line[r])) + 1);
    }
    if (hbuf < ebuf)
        writelines(hbuf, ebuf - hbuf);
}

int
writeslot(int fd, int slot, int kind)
{
    writerstart(fd, kind);
    if (slot == curfile) {
        writeblocks(slot, 0, finfo[slot].lowblocks);
        if (wr.ok)
            writebuffer();
        writeblocks(slot, finfo[slot].lowblocks, finfo[slot].nblocks);
    } else {
        writeblocks(slot, 0, finfo[slot].nblocks);
    }
    return writerend();
}

int
FILEtoDISK(int fd)
{
    return writeslot(fd, curfile, outtexttype);
}

// ---------------------------------------------------------------- names

// The directory part of path (up to and including its last "/", empty for
// none) followed by leaf, into out (PATHSIZE bytes).
static void
besidename(char *out, const char *path, const char *leaf)
{
    const char *slash = std::strrchr(path, '/');
    int n = slash ? static_cast<int>(slash - path) + 1 : 0;
    std::snprintf(out, PATHSIZE, "%.*s%s", n, path, leaf);
}

// A new empty file from the template "wejXXXXXX" beside path (or in /tmp),
// its name in out: the descriptor, or -1.
static int
maketemp(char *out, const char *path, int intmp)
{
    if (intmp)
        std::snprintf(out, PATHSIZE, "/tmp/wejXXXXXX");
    else
        besidename(out, path, "wejXXXXXX");
    return ::mkstemp(out);
}

static int
present(const char *path)
{
    struct stat st;
    return ::lstat(path, &st) == 0;
}

void
maketempfilename(char *path)
{
    char *base = const_cast<char *>(ffname(path));
    if (*base == '.')
        *base = '#';
    size_t n = std::strlen(path);
    if (n > 246)
        n = 246;
    path[n++] = '.';
    for (unsigned k = 0; k <= 0xFFFE; k++) {
        std::snprintf(path + n, 5, "%04X", k);
        if (!present(path))
            return;
    }
}

int
classify(const char *path)
{
    int fd = ::open(path, O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return 0;
    int tty = ::isatty(fd);
    ::close(fd);
    return tty ? 2 : 1;
}

int
exists(char *path)
{
    if (classify(path) != 1)
        return 0;
    bbanner(path, " exists, Overwrite? ");
    bell();
    if (getupper() == 'Y')
        return 0;
    statblank = 1;
    lcount();
    path[0] = 0;
    return 1;
}

void
getbackupfname(char *buf)
{
    const char *home = std::getenv("HOME");
    if (BACKUPS == 0)
        buf[0] = 0;
    else if (BACKUPS == 2)
        std::snprintf(buf, static_cast<size_t>(MAXFN), "./%s", WEJBACKUPS);
    else
        std::snprintf(buf, static_cast<size_t>(MAXFN), "%s/%s", home ? home : ".", WEJBACKUPS);
}

// ---------------------------------------------------------------- new files

int
writenew(const char *target, int slot, int kind)
{
    char tmp[PATHSIZE];
    if (present(target))
        return -3;
    int fd = maketemp(tmp, target, 0);
    if (fd < 0)
        return -1;
    if (!writeslot(fd, slot, kind)) {
        ::unlink(tmp);
        return -2;
    }
    // link fails rather than replace a file that appeared meanwhile; a file
    // system without links gets a rename after a last look.
    int r = ::link(tmp, target);
    if (r != 0 && errno != EEXIST && !present(target))
        r = ::rename(tmp, target);
    else
        ::unlink(tmp);
    if (r != 0) {
        ::unlink(tmp);
        return present(target) ? -3 : -2;
    }
    return 1;
}

// ---------------------------------------------------------------- the save sequence

constexpr int AGAIN = 9;  // an attempt asks for the sequence to start over (no result of closef)
constexpr int MSGSIZE = PATHSIZE + 64;

// One save: the target name and what the attempts found out.
struct Save {
    char *name;        // the caller's buffer
    int intmp;         // this attempt writes to /tmp
    int hadmode;       // the target existed: its permission bits are in mode
    mode_t mode;
    int existed;       // the target was moved aside to the placeholder
    char tmp[PATHSIZE];     // the new text
    char holder[PATHSIZE];  // the old version's placeholder
};

static int
placeholdername(const char *name)
{
    return name[0] == 0 || std::strcmp(name, NOTEPAD) == 0 || std::strcmp(name, UNTITLED) == 0;
}

// Show "Press return: ", wait for it, redraw everything: the end of every
// failed save.
static int
failend()
{
    pressany("");
    drawall();
    return -1;
}

// A cleared screen with up to four lines (null ends them early); the bell
// after the first when ring is set.
static void
screenlines(const char *a, const char *b, const char *c, const char *d, int ring)
{
    const char *lines[] = {a, b, c, d};
    clearscreen();
    for (int i = 0; i < 4 && lines[i]; i++) {
        xPrint(lines[i], i, 0);
        if (i == 0 && ring)
            bell();
    }
}

// Ask for the name to save under; 1 stored in name, 0 none given or
// overwriting declined.
static int
askname(char *name)
{
    if (!getfname("Enter output file name: ", sysvv) || exists(sysvv) ||
        std::strlen(sysvv) >= static_cast<size_t>(MAXFN)) {
        statblank = 1;
        lcount();
        return 0;
    }
    strcpy(name, sysvv);
    return 1;
}

static int
binaryok()
{
    static const char *const warning[] = {"      **WARNING**", "Binary output file type",
                                          "writes null (0) instead", "of record delimiters cr",
                                          "(0x0D) and lf (0x0A).", nullptr};
    WarningMessage(warning);
    return getyesno("Proceed");
}

// Devices, pipes and sockets are never replaced by a regular file.
static int
writabletarget(const char *name)
{
    struct stat st;
    if (::lstat(name, &st) != 0)
        return 1;
    return S_ISREG(st.st_mode) || S_ISLNK(st.st_mode) || S_ISDIR(st.st_mode);
}

// Copy the old version when it cannot be renamed across file systems; the
// copy never replaces a file. 0 done, -1 failed (nothing left behind).
static int
copyfile(const char *from, const char *to)
{
    int in = ::open(from, O_RDONLY);
    if (in < 0)
        return -1;
    int out = ::open(to, O_WRONLY | O_CREAT | O_EXCL, 0600);
    int ok = out >= 0;
    ssize_t n;
    while (ok && (n = ::read(in, outbuf, sizeof outbuf)) != 0)
        ok = n > 0 ? writeall(out, outbuf, static_cast<size_t>(n)) : errno == EINTR;
    ::close(in);
    if (out >= 0 && ::close(out) != 0)
        ok = 0;
    if (!ok && out >= 0)
        ::unlink(to);
    return ok ? 0 : -1;
}

static int
movefile(const char *from, const char *to)
{
    if (::rename(from, to) == 0)
        return 0;
    if (errno != EXDEV || copyfile(from, to) != 0)
        return -1;
    ::unlink(from);
    return 0;
}

// The old version into the backup directory under a numbered name, or
// deleted. 0 done; -1 the placeholder could not be moved (shown).
static int
backup(Save &s)
{
    if (BACKUPS == 0) {
        ::unlink(s.holder);
        return 0;
    }
    char dirpath[PATHSIZE], path[2 * PATHSIZE];
    if (BACKUPS == 2) {
        std::snprintf(dirpath, PATHSIZE - 16, "%s", cwd());
        std::strcat(addslash(dirpath), WEJBACKUPS);
        mymkdir(dirpath);
    } else {
        const char *home = std::getenv("HOME");
        std::snprintf(dirpath, PATHSIZE, "%s/%s", home ? home : ".", WEJBACKUPS);
    }
    if (!s.existed) {
        ::unlink(s.holder);
        return 0;
    }
    std::snprintf(path, sizeof path, "%s/%s", dirpath, ffname(s.name));
    maketempfilename(path);
    if (movefile(s.holder, path) == 0)
        return 0;
    std::snprintf(dirpath, sizeof dirpath, "%.*s", static_cast<int>(ffname(path) - path), path);
    mymkdir(dirpath);
    if (movefile(s.holder, path) == 0)
        return 0;
    char a[MSGSIZE], b[sizeof path + 16];
    std::snprintf(a, sizeof a, "Original file is now %s", s.holder);
    std::snprintf(b, sizeof b, "Not renamed to %s", path);
    screenlines(a, b, nullptr, nullptr, 0);
    return -1;
}

// The written text takes the target's name: the old version moves aside to
// a placeholder first, and comes back if the new text cannot follow it.
static int
install(Save &s)
{
    char a[MSGSIZE], b[MSGSIZE], c[MSGSIZE], d[MSGSIZE];
    std::snprintf(c, sizeof c, "The file was saved as: %s", s.tmp);
    std::snprintf(d, sizeof d, "Disk file %s is unchanged.", s.name);
    int fd = maketemp(s.holder, s.name, 0);
    if (fd >= 0)
        ::close(fd);
    s.existed = present(s.name);
    if (fd < 0 || (s.existed && ::rename(s.name, s.holder) != 0)) {
        if (fd >= 0)
            ::unlink(s.holder);
        std::snprintf(a, sizeof a, "Original file %s", s.name);
        std::snprintf(b, sizeof b, "Could not be renamed to %s", s.holder);
        screenlines(a, b, c, d, 0);
        return -1;
    }
    if (::rename(s.tmp, s.name) != 0) {
        int back = 1;
        if (s.existed)
            back = ::rename(s.holder, s.name) == 0;
        else
            ::unlink(s.holder);
        std::snprintf(a, sizeof a, "Original file is now %s", s.holder);
        screenlines(c, back ? d : a, nullptr, nullptr, 0);
        return -1;
    }
    if (s.hadmode)
        ::chmod(s.name, s.mode & 07777);
    return backup(s);
}

// Write the text to a new temporary file and report a failed write.
// 1 written; 0 not; -1 the window could not be packed (shown, nothing left).
static int
writetemp(Save &s, int fd)
{
    if (PackScreenBuffer(row) != 0) {
        ::close(fd);
        ::unlink(s.tmp);
        bellpressany("File not saved");
        return -1;
    }
    bbanner("Saving: ", s.name);
    int ok = FILEtoDISK(fd);
    UnPackScreenBuffer(row);
    if (!ok)
        bellpressany("File not saved");
    return ok;
}

// Steps after the name is known: AGAIN to start over, else the result.
static int
attempt(Save &s)
{
    struct stat st;
    s.hadmode = ::stat(s.name, &st) == 0;
    s.mode = st.st_mode;
    killstatus();
    int fd = writabletarget(s.name) ? maketemp(s.tmp, s.name, s.intmp) : -1;
    if (fd < 0) {
        char msg[MSGSIZE];
        std::snprintf(msg, sizeof msg, "Can't open to write: %s",
                      writabletarget(s.name) ? s.tmp : s.name);
        bellpressany(msg);
        strcpy(s.name, UNTITLED);
        return AGAIN;
    }
    int ok = writetemp(s, fd);
    if (ok < 0)
        return failend();
    if (!ok && !s.intmp) {
        ::unlink(s.tmp);
        s.intmp = 1;
        return AGAIN;
    }
    if (s.intmp) {
        char b[MSGSIZE], c[MSGSIZE];
        std::snprintf(b, sizeof b, "The editor image has been partially saved in %s", s.tmp);
        std::snprintf(c, sizeof c, "Disk file %s is unchanged.", s.name);
        screenlines("Out of disk space:", b, c, nullptr, 1);
        return failend();
    }
    if (install(s) < 0)
        return failend();
    statblank = 1;
    lcount();
    return std::strstr(s.name, OUTGOING) ? 2 : 1;
}

int
closef(char *name)
{
    Save s{};
    s.name = name;
    killstatus();
    for (;;) {
        int asked = 0;
        if (placeholdername(name)) {
            bell();
            if (!askname(name))
                return 0;
            asked = 1;
            s.intmp = 0;
        }
        if (!asked && outtexttype == 4 && !binaryok())
            return failend();
        int r = attempt(s);
        if (r != AGAIN)
            return r;
    }
}

}  // namespace wej
