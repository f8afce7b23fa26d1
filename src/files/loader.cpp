// loader.cpp: reading files as raw blocks, their kinds, the conversion to
// lines on first touch, injecting a file and the Export-import dialog.
#include "files/loader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "dialogs/lineinput.h"
#include "dialogs/window.h"
#include "files/dirlist.h"
#include "support/buffers.h"
#include "files/recovery.h"
#include "support/memory.h"
#include "support/scan.h"
#include "support/setupvalues.h"
#include "support/sizes.h"
#include "terminal/draw.h"
#include "terminal/input.h"
#include "terminal/screen.h"
#include "terminal/tty.h"
#include "text/blocks.h"
#include "text/filetable.h"
#include "text/linestore.h"
#include "text/status.h"

namespace wej {

const char *const KindofFile[4] = {"MSDOS", "MAC", "UNIX", "BINARY"};
int filekind = 0;
int splitlines = 0;
int blockflag = 0;
int loadedslot = 0;
int exactname = 0;
int readlater = 0;

constexpr char CONTINUATION = 2;  // ^B, first character of a cut line's continuation

// Kind bits seen at block boundaries.
constexpr int BITDOS = 1, BITMAC = 2, BITUNIX = 4, BITNUL = 8;

// A cut adds a NUL and a ^B; cuts come at most every MAXLN - 2 characters,
// so this many bytes cover them all and the line end a read may append.
int
loadreserve()
{
    return (SIZEBLOCK / (MAXLN - 2) + 3) * 2;
}

// ---------------------------------------------------------------- kinds

// Only a line end decides: bytes above 0x7F are text (Latin-1 as much as
// UTF-8), and a NUL decides BINARY only when no CR or LF comes at all, so a
// text file is never taken for a NUL-separated one.
int
kindof(const char *bytes, int length)
{
    int nul = 0;
    for (int i = 0; i < length; i++) {
        char c = bytes[i];
        if (c == '\r')
            return i + 1 < length && bytes[i + 1] == '\n' ? 1 : 2;
        if (c == '\n')
            return 3;
        nul |= c == 0;
    }
    return nul ? 4 : 0;
}

void
determineFtype(const char *bytes, int length)
{
    int k = kindof(bytes, length);
    intexttype = outtexttype = k ? k : finfo[0].intexttype;
}

// The slot whose records include index; -1 none.
static int
ownerslot(int index)
{
    int first = 0;
    for (int s = 0; s < maxinfo; s++) {
        if (index < first + finfo[s].nblocks)
            return s;
        first += finfo[s].nblocks;
    }
    return -1;
}

// The first block decides its file's kind: the globals when the file is
// current, and the slot's copy in any case, so a file converted while it
// is not current keeps its kind too.
static void
setkind(int index, const char *bytes, int length)
{
    int slot = ownerslot(index);
    int k = kindof(bytes, length);
    if (k == 0)
        k = finfo[0].intexttype;
    if (slot == curfile)
        intexttype = outtexttype = k;
    if (slot >= 0)
        finfo[slot].intexttype = finfo[slot].outtexttype = k;
}

int
getfilekind()
{
    if (filekind) {
        int k = filekind - 1;
        filekind = 0;
        return k;
    }
    return intexttype >= 1 && intexttype <= 4 ? intexttype - 1 : 3;
}

static int
kindindex(int k)
{
    return k >= 1 && k <= 4 ? k - 1 : 3;
}

void
reportfilekind()
{
    if (filekind == 0 && (intexttype == finfo[0].intexttype || ReportExportImport == 0))
        return;
    char detected[64], deflt[64], set[64];
    std::snprintf(detected, sizeof detected, "Detected file type %s", KindofFile[getfilekind()]);
    std::snprintf(deflt, sizeof deflt, "Default or NotePad type is %s",
                  KindofFile[kindindex(finfo[0].intexttype)]);
    std::snprintf(set, sizeof set, "File type set to %s", KindofFile[getfilekind()]);
    const char *const lines[] = {detected, deflt, set, "Change using Export-Import (File menu).",
                                 nullptr};
    WarningMessage(lines);
}

void
reportsplit()
{
    if (splitlines == 0)
        return;
    char count[64];
    std::snprintf(count, sizeof count, "Inserted ^B [%u times]", static_cast<unsigned>(splitlines));
    const char *const lines[] = {"Long lines split", count, nullptr};
    WarningMessage(lines);
    splitlines = 0;
}

// ---------------------------------------------------------------- conversion

// Bytes that end a line.
static int
endbyte(unsigned char c)
{
    return c == '\r' || c == '\n' || c == 0;
}

// Ordinary bytes are moved in runs (up to the next line end or the next
// cut); the output never passes the input, so a run may move within one
// block.
void
slowkillcrlf(char *out, const char *in, int *lines, int *length, int *splits)
{
    int n = *length, o = 0, count = 0, room = MAXLN - 1;
    for (int i = 0; i < n;) {
        int lim = n - i < room ? n - i : room;
        int k = 0;
        while (k < lim && !endbyte(static_cast<unsigned char>(in[i + k])))
            k++;
        std::memmove(out + o, in + i, static_cast<size_t>(k));
        o += k;
        i += k;
        room -= k;
        if (i >= n)
            break;
        unsigned char c = static_cast<unsigned char>(in[i]);
        if (endbyte(c)) {
            i += c == '\r' && i + 1 < n && (in[i + 1] == '\n' || in[i + 1] == 0) ? 2 : 1;
            out[o++] = 0;
            count++;
            room = MAXLN - 1;
            continue;
        }
        out[o++] = 0;  // room ran out before a line end: cut
        out[o++] = CONTINUATION;
        count++;
        (*splits)++;
        room = MAXLN - 2;
    }
    *length = o;
    *lines = count;
}

// With a spare block the bytes are converted into it; without one they
// move to the end of their own block and are converted towards its start,
// the reserve keeping the output behind the input.
void
cvblk(int index, int position)
{
    if (!meminfo[index].raw)
        return;
    int old = meminfo[index].block;
    char *src = getmemblock(old);
    if (position == 0)
        setkind(index, src, meminfo[index].length);
    memmark[old] = BLOCKBUSY;
    int len = meminfo[index].length, lines = 0;
    int spare = crBLOCK();  // may grow the tables: meminfo is read again below
    BlockInfo &r = meminfo[index];
    if (spare >= 0) {
        slowkillcrlf(getmemblock(spare), src, &lines, &len, &splitlines);
        memmark[old] = BLOCKUSED;
        rlBLOCK(old);
        r.block = spare;
    } else {
        int at = SIZEBLOCK - 1 - len;
        std::memmove(src + at, src, static_cast<size_t>(len));
        slowkillcrlf(src, src + at, &lines, &len, &splitlines);
        memmark[old] = BLOCKUSED;
    }
    r.length = len;
    r.lines = lines;
    r.raw = 0;
    hiserial++;
}

// A raw block whose line count is known holds no line long enough to be
// cut, so converting it now would add nothing to the report: only the
// blocks with cuts to come are converted, the rest when first touched.
void
convertall(int slot)
{
    for (int p = 0;; p++) {
        int index = peekmeminfoindex(slot, p);
        if (index < 0)
            break;
        if (!meminfo[index].raw || meminfo[index].lines >= 0)
            continue;
        getmeminfoindex(slot, p);
        if (splitlines == 0 && testkey())
            break;
    }
    reportsplit();
}

// ---------------------------------------------------------------- reading

// The line end a read inserts, in the form of the current kind.
struct LineEnd {
    char bytes[2];
    int n;
};

static LineEnd
insertedend()
{
    LineEnd e{{0, 0}, 0};
    if (intexttype == 1)
        e.bytes[e.n++] = '\r';
    e.bytes[e.n++] = intexttype == 2 ? '\r' : intexttype == 4 ? 0 : '\n';
    return e;
}

// The carry has grown too long: the data ends with an inserted line end
// and the next block starts with ^B. A CR ending the data goes on with the
// character before it, so a CR LF split by the block stays one line end.
static int
forcecut(char *data, int *len, const LineEnd &e)
{
    int n = *len;
    char held[2];
    int h = 0;
    if (data[n - 1] == '\r') {
        held[0] = data[n - 2];
        held[1] = '\r';
        h = 2;
        n -= 2;
    }
    std::memcpy(data + n, e.bytes, static_cast<size_t>(e.n));
    n += e.n;
    sysx[0] = CONTINUATION;
    std::memcpy(sysx + 1, held, static_cast<size_t>(h));
    splitlines++;
    *len = n;
    return 1 + h;
}

// Find the data's last line end, scanning back from its end, and move the
// bytes after it (the carry) to sysx. A CR that is the last byte may be the
// first half of a CR LF, so it goes on with the carry. A carry of up to
// MAXLN - 1 characters is a line that may still fit, so only a longer one
// is cut here. Returns the carry's length; the kind of the line end found
// goes into *bits.
static int
cutcarry(char *data, int *len, int *bits, const LineEnd &e)
{
    int n = *len, carry = 0;
    int heldcr = n > 0 && data[n - 1] == '\r';
    for (int i = n - 1; i >= 0; i--) {
        char c = data[i];
        if (c == 0) {
            *bits |= BITNUL;
            break;
        }
        if (c == '\n') {
            *bits |= i > 0 && data[i - 1] == '\r' ? BITDOS : BITUNIX;
            break;
        }
        if (c == '\r' && i != n - 1) {
            *bits |= BITMAC;
            break;
        }
        if (++carry - heldcr >= MAXLN)
            return forcecut(data, len, e);
    }
    std::memcpy(sysx, data + n - carry, static_cast<size_t>(carry));
    *len = n - carry;
    return carry;
}

// The lines the n raw bytes at in convert to, the cuts of long lines
// counted as slowkillcrlf makes them.
static int
convertedlines(const char *in, int n)
{
    int count = 0, room = MAXLN - 1;
    for (int i = 0; i < n;) {
        int lim = n - i < room ? n - i : room;
        int k = 0;
        while (k < lim && !endbyte(static_cast<unsigned char>(in[i + k])))
            k++;
        i += k;
        room -= k;
        if (i >= n)
            break;
        unsigned char c = static_cast<unsigned char>(in[i]);
        if (endbyte(c))
            i += c == '\r' && i + 1 < n && (in[i + 1] == '\n' || in[i + 1] == 0) ? 2 : 1;
        count++;
        room = endbyte(c) ? MAXLN - 1 : MAXLN - 2;
    }
    return count;
}

// A signal that ends the editor arrived: a read in progress stops.
static int
endasked()
{
    return hangupseen || termseen;
}

// The state of one read.
struct Reader {
    int fd, slot;
    int start, count;     // blocks to skip (from 1), blocks to keep (0 all)
    int carry, bits;
    int noblocks, partial, stopped;
    int nul;              // a NUL byte was read
    long lines;           // lines stored so far, as they convert
    int noeol;            // the last line had no line end (one was added)
    int bufpos, buflen;   // the bytes of readbuf not yet given to a block
    int eof;              // the file gave its last byte (or an error)
    long long taken;      // bytes of the file read so far
    LineEnd end;
};

// The file is read in large reads into readbuf and copied to the blocks
// from there while it is still in the cache: one system call per READSIZE
// bytes instead of one per block, which was a fifth of a large file's
// load. The buffer lives in the program image and is touched only by
// reads.
constexpr int READSIZE = 256 * 1024;
static char readbuf[READSIZE];

// The next bytes of the file into readbuf: an interrupted read is read
// again unless the interruption asks the editor to end. The bytes now in
// the buffer; 0 at the end of the file or on an error.
static int
refill(Reader &rd)
{
    ssize_t r;
    do {
        r = ::read(rd.fd, readbuf, READSIZE);
    } while (r < 0 && errno == EINTR && !endasked());
    rd.bufpos = 0;
    rd.buflen = r > 0 ? static_cast<int>(r) : 0;
    rd.eof = rd.buflen == 0;
    return rd.buflen;
}

// Fill up to want bytes at buf; fewer only at the end of the file.
static int
fillblock(Reader &rd, char *buf, int want)
{
    int got = 0;
    while (got < want) {
        if (rd.bufpos == rd.buflen && (rd.eof || refill(rd) == 0))
            break;
        int k = want - got < rd.buflen - rd.bufpos ? want - got : rd.buflen - rd.bufpos;
        std::memcpy(buf + got, readbuf + rd.bufpos, static_cast<size_t>(k));
        rd.bufpos += k;
        got += k;
    }
    return got;
}

// Read one block; 1 go on, 0 done.
static int
readblock(Reader &rd)
{
    int b = crBLOCK();
    if (b < 0) {
        rd.noblocks = 1;
        return 0;
    }
    char *data = getmemblock(b);
    std::memcpy(data, sysx, static_cast<size_t>(rd.carry));
    int want = SIZEBLOCK - rd.carry - loadreserve();
    int got = fillblock(rd, data + rd.carry, want);
    rd.taken += got;
    if (endasked()) {
        rlBLOCK(b);
        rd.stopped = 1;
        return 0;
    }
    if (!rd.nul)
        rd.nul = std::memchr(data + rd.carry, 0, static_cast<size_t>(got)) != nullptr;
    int done = got < want;
    int len = rd.carry + got;
    if (done) {
        if (len > 0 && !endbyte(static_cast<unsigned char>(data[len - 1]))) {
            std::memcpy(data + len, rd.end.bytes, static_cast<size_t>(rd.end.n));
            len += rd.end.n;
            rd.noeol = 1;
        }
        rd.carry = 0;
    } else {
        rd.carry = cutcarry(data, &len, &rd.bits, rd.end);
    }
    if (rd.start > 1) {
        rd.start--;
        len = 0;
    }
    FileInfo &f = finfo[rd.slot];
    // Counting the lines now, while the bytes are fresh in the cache, lets
    // the jumps, the end of the text and the search pass the block by
    // without converting it.
    int lines = len > 0 ? scanlines(data, len, MAXLN - 1) : 0;
    if (len < 1 || addinfo(b, lines, len, 1, startindex(rd.slot) + f.nblocks) < 0) {
        rlBLOCK(b);
        return !done;
    }
    rd.lines += lines >= 0 ? lines : convertedlines(data, len);
    f.nblocks++;
    if (rd.count && !done && --rd.count == 0) {
        rd.partial = 1;
        return 0;
    }
    return !done;
}

// The kind the block boundaries showed: lone LF UNIX, NUL or a mixture
// with LF BINARY; CR LF, CR and both of them stay as they are.
static int
bitskind(int bits)
{
    if (bits & (BITDOS | BITMAC | BITUNIX))
        bits &= ~BITNUL;  // NULs inside the lines of a text file
    if (bits == BITUNIX)
        return 3;
    return bits > BITUNIX ? 4 : bits;
}

void
stampof(DiskStamp *d, const struct stat &st)
{
    d->valid = 1;
    d->size = static_cast<long long>(st.st_size);
    d->mtimesec = static_cast<long long>(st.st_mtim.tv_sec);
    d->mtimensec = st.st_mtim.tv_nsec;
    d->ino = static_cast<unsigned long long>(st.st_ino);
    d->dev = static_cast<unsigned long long>(st.st_dev);
}

// Only a regular file is read: a FIFO would wait for a writer, a device or
// socket never ends. The name is looked at first and the file opened
// without waiting, then looked at again in case it changed in between.
// The descriptor; -1 cannot open; -5 not a regular file.
static int
openforread(const char *name, DiskStamp *d)
{
    struct stat st;
    if (::stat(name, &st) != 0 || S_ISDIR(st.st_mode))
        return -1;
    if (!S_ISREG(st.st_mode))
        return -5;
    int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return -1;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -5;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    stampof(d, st);
    return fd;
}

// What the read found about the file's ends and bytes, into its slot. A
// NUL inside the lines of a text file cannot be held by the store (a line
// ends at its NUL), so such a file is never written back under its name.
static void
notefile(const Reader &rd, const DiskStamp &d)
{
    FileInfo &f = finfo[rd.slot];
    f.stamp = d;
    f.noeol = rd.noeol;
    f.lastline = rd.lines;
    if (rd.nul && f.nblocks > 0) {
        const BlockInfo &r = meminfo[startindex(rd.slot)];
        f.nulbytes = kindof(getmemblock(r.block), r.length) != 4;
    }
}

// ---------------------------------------------------------------- reading on later

// A large file opened to be shown shows its first screen as soon as its
// first bytes (and more lines than any window holds) are in. The rest is
// read while the command loop waits for a key (readpiece), and in full
// before any key is carried out or another file is read (readrest), so no
// command ever sees part of a file. The pool holds the whole file's blocks
// before the read is left for later.
ReadLaterSizes readlatersizes = {32LL << 20, 4LL << 20, 2000};
constexpr int PIECEBLOCKS = 256;  // blocks read per call while waiting

static struct {
    int on;                   // a read is left to finish
    int done;                 // it reached its end (or stopped): only readend is left
    Reader rd;
    DiskStamp stamp;
    int kind;                 // the kind the first part showed
    std::vector<char> carry;  // the partial line sysx held
} later;

// Blocks for a file of size bytes can all be had from the pool.
static int
roomforbytes(long long size)
{
    long long per = SIZEBLOCK - loadreserve() - MAXLN;
    long long need = size / per + 3;
    return per > 0 && need <= MAXBLOCK && poolreserve(static_cast<int>(need));
}

// Leave the read open for later; sysx, which carries the partial line from
// block to block, is free for others meanwhile.
static void
park(const Reader &rd, const DiskStamp &d)
{
    later.on = 1;
    later.done = 0;
    later.rd = rd;
    later.stamp = d;
    later.kind = bitskind(rd.bits);
    later.carry.assign(sysx, sysx + rd.carry);
}

// Read on for up to blocks blocks (0 to the end); 1 while more remains.
static int
readon(int blocks)
{
    Reader &rd = later.rd;
    std::memcpy(sysx, later.carry.data(), static_cast<size_t>(rd.carry));
    int more = 1;
    for (int i = 0; more && (blocks == 0 || i < blocks); i++)
        more = readblock(rd);
    later.carry.assign(sysx, sysx + rd.carry);
    if (!more)
        later.done = 1;
    return more;
}

// What getafile and the open do after a read, for the part read later:
// the slot's notes, NUL bytes, a kind the later part changed, its long
// lines, and running out of blocks. -4 when the user gave up the file
// then (the caller closes it).
static int
readend()
{
    Reader &rd = later.rd;
    later.on = 0;
    later.carry.clear();
    ::close(rd.fd);
    if (rd.stopped) {
        if (hangupseen)
            terminalGone();
        terminalEnd();
    }
    int nul = finfo[rd.slot].nulbytes;
    notefile(rd, later.stamp);
    if (finfo[rd.slot].nulbytes && !nul) {
        const char *const lines[] = {"Text holds NUL bytes: opened read-only", finfo[rd.slot].fname, nullptr};
        WarningMessage(lines);
    }
    int k = bitskind(rd.bits);
    if (k != 0 && k != intexttype && k != later.kind) {
        filekind = k;
        reportfilekind();
    }
    convertall(rd.slot);
    if (rd.noblocks) {
        int status = finfo[rd.slot].status;
        if (!corefinfo(rd.slot, UNTITLED))
            finfo[rd.slot].status = status;  // the old name stays; the stamp still guards the file
        finfo[rd.slot].stamp.valid = 0;
        statblank = 1;
        if (!getyesno("No blocks. Proceed"))
            return -4;
    }
    return 0;
}

int
readpending()
{
    return later.on;
}

int
readpiece()
{
    if (!later.on || later.done)
        return 0;
    if (readon(PIECEBLOCKS))
        return 1;
    if (!later.rd.noblocks && !later.rd.stopped)
        readend();
    return 0;
}

int
readrest()
{
    if (!later.on)
        return 0;
    if (!later.done)
        readon(0);
    return readend();
}

int
getafile(char *name)
{
    readrest();  // the open command ends a read left for later first; this is the backstop
    if (!name || !*name)
        return -1;
    splitlines = 0;
    Reader rd{};
    rd.start = 1;
    if (blockflag) {
        getnumquery("Start block", &rd.start, 1, 0);
        getnumquery("Count", &rd.count, 0, -1);
    }
    DiskStamp d{};
    if ((rd.fd = openforread(name, &d)) < 0)
        return rd.fd == -5 ? -5 : -2;
    rd.slot = getslot();
    if (rd.slot < 0 || !corefinfo(rd.slot, name)) {
        ::close(rd.fd);
        return -1;
    }
    rd.end = insertedend();
    sysx[0] = 0;
    bbanner("    Reading ", name);
    const ReadLaterSizes &z = readlatersizes;
    int early = readlater && !blockflag && d.size >= z.from && roomforbytes(d.size);
    int parked = 0;
    while (!parked && readblock(rd))
        parked = early && rd.taken >= z.first && rd.lines >= z.lines;
    if (parked)
        park(rd, d);
    else
        ::close(rd.fd);
    finfo[rd.slot].status = 1;
    if (rd.stopped) {
        scrapfile(rd.slot);
        if (hangupseen)
            terminalGone();
        terminalEnd();
    }
    notefile(rd, d);
    if (rd.partial) {
        bell();
        pressany("Partial Read");
        name[0] = 0;
        finfo[rd.slot].stamp.valid = 0;
    }
    if (rd.noblocks) {
        strcpy(name, UNTITLED);
        finfo[rd.slot].stamp.valid = 0;
        if (!getyesno("No blocks. Proceed")) {
            scrapfile(rd.slot);
            return -4;
        }
    }
    int k = bitskind(rd.bits);
    if (k != 0 && k != intexttype)
        filekind = k;
    return rd.slot;
}

// "dir//file" is "dir/file": repeated slashes collapse in place.
static void
collapseslashes(char *name)
{
    char *out = name;
    for (const char *p = name; *p; p++)
        if (!(*p == '/' && out > name && out[-1] == '/'))
            *out++ = *p;
    *out = 0;
}

int
getfile(char *name)
{
    collapseslashes(name);
    int wild = std::strpbrk(name, "*?") != nullptr;
    if (!exactname || wild) {
        char work[4096];
        strncpy(work, name, sizeof work - 1);
        if (dir(work, -1, 0, nullptr, nullptr) == 1 && std::strlen(work) < static_cast<size_t>(MAXFN))
            strncpy(name, work, static_cast<size_t>(MAXFN - 1));
    }
    int open = isinfo(name);
    if (open) {
        char question[128];
        size_t n = std::strlen(name);
        const char *shown = n > 48 ? name + n - 45 : name;
        std::snprintf(question, sizeof question, "%s%s already loaded. Load anyway",
                      shown == name ? "" : "...", shown);
        bell();
        if (!getyesno(question)) {
            loadedslot = open - 1;
            return -3;
        }
    }
    return getafile(name);
}

// ---------------------------------------------------------------- inject

// Move the records of slot from (all of it in blocks) into the current
// file just after its edit buffer, last record first so they keep their
// order.
static void
moverecords(int from)
{
    FileInfo &src = finfo[from];
    FileInfo &dst = finfo[curfile];
    while (src.nblocks > 0) {
        int i = startindex(from) + src.nblocks - 1;
        BlockInfo r = meminfo[i];
        killinfo(i);
        src.nblocks--;
        addinfo(r.block, r.lines, r.length, r.raw, startindex(curfile) + dst.lowblocks);
        dst.nblocks++;
    }
}

// The file's blocks must all be there before it is read, so an inject
// goes in whole or not at all.
static int
roomforfile(const char *name)
{
    struct stat st;
    if (::stat(name, &st) != 0)
        return 1;  // the read reports it
    long long per = SIZEBLOCK - loadreserve() - MAXLN;
    long long need = st.st_size / per + 3;
    return need <= MAXBLOCK && poolreserve(static_cast<int>(need));
}

int
inject(char *name)
{
    if (!roomforfile(name)) {
        noroom();
        return -1;
    }
    if (PackScreenBuffer(row) != 0)
        return -1;
    int above = textabove();
    int r;
    while ((r = putHIblock()) == 0) {
    }
    int slot = r == -2 ? -1 : getafile(name);
    if (slot >= 0) {
        linesadded(lncount, finfo[slot].lastline, above);
        moverecords(slot);
        killfinfo(&finfo[slot]);
    }
    UnPackScreenBuffer(row);
    drawall();
    return slot >= 0 ? 0 : -1;
}

// ---------------------------------------------------------------- Export-import

void
setinputoutput()
{
    getnumquery("(1=DOS,2=MAC,3=UNIX,4=BINARY) Input", &intexttype, 1, 4);
    getnumquery("(1=DOS,2=MAC,3=UNIX,4=BINARY) Output", &outtexttype, 1, 4);
    getnumquery("(0=OFF,1=ON) Report import type", &ReportExportImport, 0, 1);
    getnumquery("(0=OFF,1=prompts ON) Block read", &blockflag, 0, 1);
    finfo[curfile].intexttype = intexttype;
    finfo[curfile].outtexttype = outtexttype;
}

}  // namespace wej
