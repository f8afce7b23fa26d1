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

#include "dialogs/lineinput.h"
#include "dialogs/window.h"
#include "files/browser.h"
#include "files/dirlist.h"
#include "support/buffers.h"
#include "support/memory.h"
#include "support/setupvalues.h"
#include "support/sizes.h"
#include "support/strutil.h"
#include "files/loader.h"
#include "support/scan.h"
#include "terminal/draw.h"
#include "terminal/input.h"
#include "terminal/screen.h"
#include "text/blocks.h"
#include "text/filetable.h"
#include "text/linestore.h"
#include "text/status.h"

namespace wej {

long savedlines = 0;

const char WEJBACKUPS[] = "WEJbackups";
const char OUTGOING[] = ".mm-outgoing";

// ---------------------------------------------------------------- the writer

// Lines are gathered here and written in large pieces; a line longer than
// the buffer is written straight through.
static char outbuf[1 << 18];

// While a large file is written, the disk is asked to start on each
// WRITEBACK bytes as soon as they are written, so the fsync at the end
// waits for the last stretch only instead of for the whole file.
constexpr long long WRITEBACK = 2LL << 20;

// The writer holds back each line's end and every empty line until a
// non-empty line follows, so the text's own trailing empty lines (which
// the store drops) are written from the slot's count instead, and a file
// whose last line had no end gets none.
static struct {
    int fd;
    size_t fill;
    int ok;         // 1 until a write fails
    long long written, kicked;  // bytes written; bytes whose writeback was started
    char end[2];    // the line end of the output kind
    int endlen;
    int started;    // a non-empty line was written, its end held back
    long empties;   // empty lines held back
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

// Start the writeback of what was written since the last start, once it
// is large enough to be worth a request (a hint: errors show at fsync).
static void
kickwriteback()
{
    if (wr.written - wr.kicked < WRITEBACK)
        return;
    ::sync_file_range(wr.fd, wr.kicked, wr.written - wr.kicked, SYNC_FILE_RANGE_WRITE);
    wr.kicked = wr.written;
}

static void
writeout(const char *p, size_t n)
{
    wr.ok = writeall(wr.fd, p, n);
    wr.written += static_cast<long long>(n);
    if (wr.ok)
        kickwriteback();
}

static void
flushout()
{
    if (wr.ok && wr.fill > 0)
        writeout(outbuf, wr.fill);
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
        writeout(p, n);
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
    wr.written = wr.kicked = 0;
    wr.endlen = 0;
    wr.started = 0;
    wr.empties = 0;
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
        if (z == p) {
            wr.empties++;
        } else {
            if (wr.started)
                putbytes(wr.end, static_cast<size_t>(wr.endlen));
            savedlines += wr.empties + 1;
            for (; wr.empties > 0; wr.empties--)
                putbytes(wr.end, static_cast<size_t>(wr.endlen));
            putbytes(p, static_cast<size_t>(z - p));
            wr.started = 1;
        }
        p = z + 1;
    }
}

// The held-back end of the last line holding text, then the file's own
// empty lines: those up to its last line (savedlines is the last line
// holding text by now; text typed past the file's last line leaves none).
// A file whose last line had no line end gets none after its last line.
static void
writetail(const FileInfo &f)
{
    long empty = f.lastline > savedlines ? f.lastline - savedlines : 0;
    long ends = (wr.started ? 1 : 0) + empty;
    if (f.noeol && ends > 0)
        ends--;
    for (long i = 0; i < ends && wr.ok; i++)
        putbytes(wr.end, static_cast<size_t>(wr.endlen));
    savedlines += empty;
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

// A raw block whose lines all end in the form being written, with no line
// to cut, is written as it was read: converting it and writing its lines
// back would give the same bytes. Other blocks are converted first.
static int
writeraw(int slot, int p, int kind)
{
    int i = peekmeminfoindex(slot, p);
    if (i < 0 || !meminfo[i].raw || meminfo[i].lines < 0)
        return 0;
    const char *b = getmemblock(meminfo[i].block);
    int n = meminfo[i].length;
    if (scanends(b, n) != kind)
        return 0;
    // A block that ends with an empty line, or the last block of a file
    // that had no last line end, goes line by line: the writer decides
    // what ends the file.
    int e = wr.endlen;
    if (n <= e || b[n - e - 1] == '\r' || b[n - e - 1] == '\n' || b[n - e - 1] == 0)
        return 0;
    if (finfo[slot].noeol && p == finfo[slot].nblocks - 1)
        return 0;
    if (wr.started)
        putbytes(wr.end, static_cast<size_t>(wr.endlen));
    savedlines += wr.empties;
    for (; wr.empties > 0; wr.empties--)
        putbytes(wr.end, static_cast<size_t>(wr.endlen));
    wr.started = 0;  // the block's last line end is written with it
    putbytes(b, static_cast<size_t>(n));
    savedlines += meminfo[i].lines;
    return 1;
}

static void
writeblocks(int slot, int from, int to, int kind)
{
    for (int p = from; p < to && wr.ok; p++) {
        if (writeraw(slot, p, kind))
            continue;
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
        writeblocks(slot, 0, finfo[slot].lowblocks, kind);
        if (wr.ok)
            writebuffer();
        writeblocks(slot, finfo[slot].lowblocks, finfo[slot].nblocks, kind);
    } else {
        writeblocks(slot, 0, finfo[slot].nblocks, kind);
    }
    writetail(finfo[slot]);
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
    int asked;         // the questions about the target were answered yes
    int existed;       // the target existed: its status is in st
    int inplace;       // written into the existing file (hard links, a directory
                       // that takes no new file)
    struct stat st;
    char target[PATHSIZE];  // the file written: the name with its links followed
    char tmp[PATHSIZE];     // the new text
    char holder[PATHSIZE];  // the old version kept for the backup, or "" for none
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
    if (::stat(name, &st) != 0)
        return 1;
    return S_ISREG(st.st_mode) || S_ISDIR(st.st_mode);
}

// Copy everything readable from in to out. 1 done, 0 failed.
static int
copyfd(int in, int out)
{
    ssize_t n;
    while ((n = ::read(in, outbuf, sizeof outbuf)) != 0) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || !writeall(out, outbuf, static_cast<size_t>(n)))
            return 0;
    }
    return 1;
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
    int ok = out >= 0 && copyfd(in, out);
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

// A rename or a new name is only durable once the directory holding it is
// on the disk too.
static void
syncdir(const char *path)
{
    char dir[PATHSIZE];
    besidename(dir, path, ".");
    int fd = ::open(dir, O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// The file a name stands for: a symbolic link is followed to its final
// target (a dangling one too), so a save writes that file and the link
// stays a link.
static void
followlinks(const char *name, char *out)
{
    std::snprintf(out, PATHSIZE, "%s", name);
    for (int depth = 0; depth < 32; depth++) {
        struct stat st;
        char to[PATHSIZE], next[PATHSIZE];
        if (::lstat(out, &st) != 0 || !S_ISLNK(st.st_mode))
            return;
        ssize_t n = ::readlink(out, to, sizeof to - 1);
        if (n <= 0)
            return;
        to[n] = 0;
        if (to[0] == '/')
            std::snprintf(next, sizeof next, "%s", to);
        else
            besidename(next, out, to);
        std::snprintf(out, PATHSIZE, "%s", next);
    }
}

// Nobody may write it: no write bit at all, or the process may not (a
// file system mounted read-only is no question: nothing can be written).
static int
readonlyfile(const char *path, const struct stat &st)
{
    return (st.st_mode & 0222) == 0 || (::access(path, W_OK) != 0 && errno == EACCES);
}

// A new file can be made in the directory of path.
static int
dirtakesfiles(const char *path)
{
    char dir[PATHSIZE];
    besidename(dir, path, ".");
    struct stat st;
    return ::stat(dir, &st) == 0 && (st.st_mode & 0222) != 0 && ::access(dir, W_OK | X_OK) == 0;
}

// The question a and b on the status line with the bell; 1 for Y or y.
static int
askkey(const char *a, const char *b)
{
    bbanner(a, b);
    bell();
    int yes = getupper() == 'Y';
    statblank = 1;
    lcount();
    return yes;
}

// The slot's file on disk is no longer what it loaded or last saved.
static int
changedondisk(const FileInfo &f, const Save &s)
{
    if (!f.stamp.valid || !s.existed)
        return 0;
    DiskStamp now{};
    stampof(&now, s.st);
    return now.size != f.stamp.size || now.mtimesec != f.stamp.mtimesec ||
           now.mtimensec != f.stamp.mtimensec || now.ino != f.stamp.ino || now.dev != f.stamp.dev;
}

// The saved name is the current file's own (a save, not a copy elsewhere).
static int
ownname(const char *name)
{
    const char *f = finfo[curfile].fname;
    return curfile != 0 && f != nullptr && std::strcmp(f, name) == 0;
}

// Before anything is written: a file changed behind the editor's back, a
// read-only file and a text that cannot be written back are asked about
// or refused. 1 go on; 0 declined; -1 refused (shown).
static int
questions(Save &s)
{
    const FileInfo &f = finfo[curfile];
    if (s.asked)
        return 1;
    if (ownname(s.name) && f.nulbytes) {
        bell();
        pressany("NUL bytes in the text: not saved over the file");
        return -1;
    }
    if (ownname(s.name) && changedondisk(f, s) &&
        !askkey("File changed on disk since it was loaded. Overwrite [y/n]?", ""))
        return 0;
    if (s.existed && readonlyfile(s.target, s.st) && !askkey(s.name, " is read-only. Overwrite [y/n]?"))
        return 0;
    s.asked = 1;
    return 1;
}

// The new file takes the old one's owner, group and permission bits; when
// the owner cannot be given, set-user-ID and set-group-ID are dropped.
static void
keepowner(int fd, const struct stat &st)
{
    mode_t mode = st.st_mode & 07777;
    if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
        mode &= ~static_cast<mode_t>(S_ISUID | S_ISGID);
        if (::fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0)
            mode &= ~static_cast<mode_t>(S_ISGID);
    }
    ::fchmod(fd, mode);
}

// The old version into the backup directory under a numbered name, or
// deleted. 0 done; -1 the placeholder could not be moved (shown).
static int
backup(Save &s)
{
    if (!s.holder[0])
        return 0;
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

// Keep the old version for the backup under a second name beside it (a
// hard link, else a copy), so the target's name is never missing. 0 done
// (or nothing to keep); -1 failed (nothing left behind).
static int
keepold(Save &s, int beside)
{
    s.holder[0] = 0;
    if (!s.existed || (BACKUPS == 0 && !s.inplace))
        return 0;
    int fd = maketemp(s.holder, s.target, !beside);
    if (fd < 0)
        return -1;
    ::close(fd);
    ::unlink(s.holder);
    // In place the old version must be a copy: a link would see the new text.
    if ((beside && !s.inplace && ::link(s.target, s.holder) == 0) ||
        copyfile(s.target, s.holder) == 0)
        return 0;
    return -1;
}

// The written text takes the target's name in one rename, so the name
// always holds either the old or the new text.
static int
install(Save &s)
{
    char a[MSGSIZE], b[MSGSIZE], c[MSGSIZE], d[MSGSIZE];
    std::snprintf(c, sizeof c, "The file was saved as: %s", s.tmp);
    std::snprintf(d, sizeof d, "Disk file %s is unchanged.", s.name);
    if (keepold(s, 1) < 0) {
        std::snprintf(a, sizeof a, "Original file %s", s.name);
        std::snprintf(b, sizeof b, "Could not be renamed to %s", s.holder);
        screenlines(a, b, c, d, 0);
        return -1;
    }
    if (::rename(s.tmp, s.target) != 0) {
        if (s.holder[0])
            ::unlink(s.holder);
        screenlines(c, d, nullptr, nullptr, 0);
        return -1;
    }
    syncdir(s.target);
    return backup(s);
}

// Write the text into fd (a new temporary file, or the target itself when
// in place, emptied first) and report a failed write. 1 written; 0 not.
static int
writetext(Save &s, int fd)
{
    bbanner("Saving: ", s.name);
    if (s.inplace && ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        bellpressany("File not saved");
        return 0;
    }
    int ok = FILEtoDISK(fd);
    if (!ok)
        bellpressany("File not saved");
    return ok;
}

// In place: the old version is copied first (for the backup, or to put
// back if the write fails), then the file is rewritten through fd. 1
// saved; -1 failed (shown).
static int
saveinplace(Save &s, int fd)
{
    if (keepold(s, dirtakesfiles(s.target)) < 0) {
        ::close(fd);
        char a[MSGSIZE];
        std::snprintf(a, sizeof a, "Disk file %s is unchanged.", s.name);
        screenlines("No room for a copy of the old version:", a, nullptr, nullptr, 1);
        return -1;
    }
    if (writetext(s, fd))
        return backup(s) < 0 ? -1 : 1;
    char a[MSGSIZE], b[MSGSIZE];
    int back = -1, in = ::open(s.holder, O_RDONLY);
    int out = ::open(s.target, O_WRONLY | O_TRUNC);
    if (in >= 0 && out >= 0)
        back = copyfd(in, out) && ::fsync(out) == 0 ? 0 : -1;
    if (in >= 0)
        ::close(in);
    if (out >= 0 && ::close(out) != 0)
        back = -1;
    if (back == 0)
        ::unlink(s.holder);
    std::snprintf(a, sizeof a, "Disk file %s is unchanged.", s.name);
    std::snprintf(b, sizeof b, "The old version is kept in %s", s.holder);
    screenlines("The file could not be written.", back == 0 ? a : b, nullptr, nullptr, 1);
    return -1;
}

// The descriptor this attempt writes through: the target itself in place,
// else a new temporary file beside it (or in /tmp) with the old file's
// owner and mode. -1 none (the name tried is in s.tmp).
static int
openout(Save &s)
{
    s.inplace = s.existed && !s.intmp && S_ISREG(s.st.st_mode) &&
                (s.st.st_nlink > 1 || !dirtakesfiles(s.target));
    if (s.inplace) {
        std::snprintf(s.tmp, sizeof s.tmp, "%s", s.target);
        return ::open(s.target, O_WRONLY);
    }
    int fd = maketemp(s.tmp, s.target, s.intmp);
    if (fd >= 0 && s.existed && !s.intmp)
        keepowner(fd, s.st);
    return fd;
}

// After a save of the current file under its own name (or a placeholder's
// first name) the slot remembers the file as it is now.
static void
restamp(const Save &s)
{
    FileInfo &f = finfo[curfile];
    struct stat st;
    if ((ownname(s.name) || placeholdername(f.fname ? f.fname : "")) && ::stat(s.target, &st) == 0)
        stampof(&f.stamp, st);
}

// Steps after the name is known: AGAIN to start over, else the result.
static int
attempt(Save &s)
{
    followlinks(s.name, s.target);
    s.existed = ::stat(s.target, &s.st) == 0;
    killstatus();
    int q = questions(s);
    if (q < 0) {
        drawall();
        return -1;
    }
    if (q == 0)
        return 0;
    int fd = writabletarget(s.target) ? openout(s) : -1;
    if (fd < 0) {
        char msg[MSGSIZE];
        std::snprintf(msg, sizeof msg, "Can't open to write: %s",
                      writabletarget(s.target) ? s.tmp : s.name);
        bellpressany(msg);
        strcpy(s.name, UNTITLED);
        return AGAIN;
    }
    if (s.inplace) {
        if (saveinplace(s, fd) < 0)
            return failend();
    } else {
        int ok = writetext(s, fd);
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
    }
    restamp(s);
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
            s.asked = 0;
        }
        if (!asked && outtexttype == 4 && !binaryok())
            return failend();
        int r = attempt(s);
        if (r != AGAIN)
            return r;
    }
}

}  // namespace wej
