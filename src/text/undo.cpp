// undo.cpp: recording steps around commands, keeping them per file slot
// within the memory bound, and putting them back through the line editing
// primitives.
#include "text/undo.h"

#include <cstdlib>
#include <cstring>

#include "support/sizes.h"
#include "text/filetable.h"
#include "terminal/draw.h"
#include "terminal/screen.h"
#include "terminal/tty.h"
#include "text/blocks.h"
#include "text/cursor.h"
#include "text/editing.h"
#include "text/linestore.h"

namespace wej {

int UNDOMB = 64;

// ---------------------------------------------------------------- byte areas

// A growing byte area of the module's own heap memory. Allocation failures
// set bad instead of ending the program: the history is then dropped.
struct Bytes {
    char *p;
    long n, cap;
    int bad;
};

static int
reserve(Bytes &b, long more)
{
    if (b.bad)
        return 0;
    if (b.n + more <= b.cap)
        return 1;
    long cap = b.cap ? b.cap : 4096;
    while (cap < b.n + more)
        cap *= 2;
    char *p = static_cast<char *>(std::realloc(b.p, static_cast<size_t>(cap)));
    if (!p) {
        b.bad = 1;
        return 0;
    }
    b.p = p;
    b.cap = cap;
    return 1;
}

static void
put(Bytes &b, const void *s, long n)
{
    if (n > 0 && reserve(b, n)) {
        std::memcpy(b.p + b.n, s, static_cast<size_t>(n));
        b.n += n;
    }
}

static void
putline(Bytes &b, const char *s)
{
    put(b, s, static_cast<long>(std::strlen(s)) + 1);
}

static void
release(Bytes &b)
{
    std::free(b.p);
    b = Bytes{nullptr, 0, 0, 0};
}

// ---------------------------------------------------------------- steps

// A hunk: from line at (numbered as when the hunks before it have been
// redone), nold lines were replaced by nnew lines. The old lines' bytes
// (each with its NUL) follow the header, then the new lines' bytes.
struct Hunk {
    long at, nold, nnew, oldbytes, newbytes;
};

// Where the cursor was: line number, window row and character position.
struct Place {
    long line;
    int row, pos;
};

// One step, one heap allocation: this header, then nhunks hunks. The
// file's last line before and after (FileInfo lastline) goes back with the
// step: where among equal empty lines a hunk lies is the diff's choice, so
// the lines put back cannot tell it.
struct Step {
    long size;
    int nhunks;
    int run;
    Place before, after;
    long lastbefore, lastafter;
};

static Hunk
hunkat(const char *p)
{
    Hunk h;
    std::memcpy(&h, p, sizeof h);
    return h;
}

static const char *
firsthunk(const Step *s)
{
    return reinterpret_cast<const char *>(s) + sizeof(Step);
}

static const char *
nexthunk(const char *p)
{
    Hunk h = hunkat(p);
    return p + sizeof(Hunk) + h.oldbytes + h.newbytes;
}

// ---------------------------------------------------------------- histories

struct Hist {
    Step **steps;
    int count, cap;  // steps kept; room in steps
    int done;        // steps applied; those from done on can be redone
    long bytes;      // memory the steps take
    long base;       // absolute number of steps[0] (older ones were dropped)
    long savedat;    // absolute position of the saved text; -1 unreachable
    int open;        // the last step may take in the next typing step
};

static Hist *hists = nullptr;
static int nhists = 0;

static Hist *
histof(int slot)
{
    if (slot < 0)
        return nullptr;
    if (slot >= nhists) {
        int n = slot + 1 > maxinfo ? slot + 1 : maxinfo;
        Hist *h = static_cast<Hist *>(std::realloc(hists, sizeof(Hist) * static_cast<size_t>(n)));
        if (!h)
            return nullptr;
        for (int i = nhists; i < n; i++)
            h[i] = Hist{nullptr, 0, 0, 0, 0, 0, 0, 0};
        hists = h;
        nhists = n;
    }
    return &hists[slot];
}

static void
dropsteps(Hist &h, int from, int to)
{
    for (int i = from; i < to; i++) {
        h.bytes -= h.steps[i]->size;
        std::free(h.steps[i]);
    }
}

void
undoForget(int slot)
{
    Hist *h = slot >= 0 && slot < nhists ? &hists[slot] : nullptr;
    if (!h)
        return;
    dropsteps(*h, 0, h->count);
    std::free(h->steps);
    long pos = h->base + h->done;
    *h = Hist{nullptr, 0, 0, 0, 0, pos, h->savedat == pos ? pos : -1, 0};
}

long
undoBytes(int slot)
{
    return slot >= 0 && slot < nhists ? hists[slot].bytes : 0;
}

int
undoCount(int slot, int redo)
{
    if (slot < 0 || slot >= nhists)
        return 0;
    return redo ? hists[slot].count - hists[slot].done : hists[slot].done;
}

void
undoSaved()
{
    Hist *h = histof(curfile);
    if (h)
        h->savedat = h->base + h->done;
}

int
undoAtSaved()
{
    Hist *h = histof(curfile);
    return h && h->savedat == h->base + h->done;
}

static int
growsteps(Hist &h)
{
    int cap = h.cap ? h.cap * 2 : 64;
    Step **p = static_cast<Step **>(std::realloc(h.steps, sizeof(Step *) * static_cast<size_t>(cap)));
    if (!p)
        return 0;
    h.steps = p;
    h.cap = cap;
    return 1;
}

// Keep s as the newest step: the steps that could be redone go, then the
// oldest ones while the history is over its bound. A step bigger than the
// bound empties the history. 1 kept; 0 dropped.
static int
keep(Hist &h, Step *s)
{
    dropsteps(h, h.done, h.count);
    if (h.savedat > h.base + h.done)
        h.savedat = -1;
    h.count = h.done;
    long limit = static_cast<long>(UNDOMB) << 20;
    if (s->size > limit || (h.count == h.cap && !growsteps(h))) {
        std::free(s);
        undoForget(static_cast<int>(&h - hists));
        return 0;
    }
    h.steps[h.count++] = s;
    h.done = h.count;
    h.bytes += s->size;
    int old = 0;
    while (h.bytes > limit && old < h.count - 1)
        dropsteps(h, old, old + 1), old++;
    if (old > 0) {
        std::memmove(h.steps, h.steps + old, sizeof(Step *) * static_cast<size_t>(h.count - old));
        h.count -= old;
        h.done -= old;
        h.base += old;
    }
    return 1;
}

// ---------------------------------------------------------------- reading lines by number

// A reader of the current file's lines in text order from any line on,
// through its five places: low blocks, low stack, window rows, high stack,
// high blocks. Past the last line it delivers empty lines, as the window
// shows them.
enum { WLOWBLOCKS, WLOWSTACK, WROWS, WHIGHSTACK, WHIGHBLOCKS, WEND };

struct Walk {
    int seg;               // one of the places above
    int pos;               // block position or window row
    const char *p, *end;   // the lines left in the current block or stack
    int whole;             // the block's line count while at its start, else 0
};

static void walkenter(Walk &w, int seg, int pos);

// Enter the block at position pos, or the next place when there is none.
static void
walkblock(Walk &w, int seg, int pos)
{
    const FileInfo &f = finfo[curfile];
    int last = seg == WLOWBLOCKS ? f.lowblocks : f.nblocks;
    int i = pos < last ? getmeminfoindex(curfile, pos) : -1;
    if (i < 0) {
        walkenter(w, seg == WLOWBLOCKS ? WLOWSTACK : WEND, 0);
        return;
    }
    w.seg = seg;
    w.pos = pos;
    w.p = getmemblock(meminfo[i].block);
    w.end = w.p + meminfo[i].length;
    w.whole = meminfo[i].lines;
}

static void
walkenter(Walk &w, int seg, int pos)
{
    w = Walk{seg, pos, nullptr, nullptr, 0};
    if (seg == WLOWBLOCKS || seg == WHIGHBLOCKS) {
        walkblock(w, seg, pos);
    } else if (seg == WLOWSTACK) {
        w.p = bufbase;
        w.end = lbuf + 1;
    } else if (seg == WHIGHSTACK) {
        w.p = hbuf;
        w.end = ebuf;
    }
}

// The next line, or null past the last one.
static const char *
walkline(Walk &w)
{
    for (;;) {
        if (w.seg == WEND)
            return nullptr;
        if (w.seg == WROWS) {
            if (w.pos <= ROWMAX)
                return line[w.pos++];
            walkenter(w, WHIGHSTACK, 0);
            continue;
        }
        if (w.p < w.end) {
            const char *s = w.p;
            w.whole = 0;
            w.p += std::strlen(s) + 1;
            return s;
        }
        if (w.seg == WLOWBLOCKS || w.seg == WHIGHBLOCKS)
            walkblock(w, w.seg, w.pos + 1);
        else if (w.seg == WLOWSTACK)
            walkenter(w, WROWS, 0);
        else
            walkenter(w, WHIGHBLOCKS, finfo[curfile].lowblocks);
    }
}

static const char *
walknext(Walk &w)
{
    const char *s = walkline(w);
    return s ? s : "";
}

// Skip k lines forward, whole blocks by their line counts.
static void
walkskip(Walk &w, long k)
{
    while (k > 0 && w.seg != WEND) {
        if (w.whole > 0 && k >= w.whole) {
            k -= w.whole;
            walkblock(w, w.seg, w.pos + 1);
            continue;
        }
        walknext(w);
        k--;
    }
}

// Position the reader at line n (1-based) of the current file.
static void
walkat(Walk &w, long n)
{
    long top = lncount - row;
    if (n < 1)
        n = 1;
    if (n >= top && n <= top + ROWMAX) {
        walkenter(w, WROWS, static_cast<int>(n - top));
        return;
    }
    if (n > top) {
        walkenter(w, WHIGHSTACK, 0);
        walkskip(w, n - top - ROWMAX - 1);
        return;
    }
    // Above the window: back through the low stack, then the low blocks.
    long k = top - n;
    char *s = lbuf;
    while (k > 0 && s >= bufbase) {
        char *t = s - 1;
        while (t >= bufbase && *t)
            t--;
        s = t;
        k--;
    }
    if (k == 0) {
        walkenter(w, WLOWSTACK, 0);
        w.p = s + 1;
        return;
    }
    for (int pos = finfo[curfile].lowblocks - 1; pos >= 0; pos--) {
        int lines = meminfo[getmeminfoindex(curfile, pos)].lines;
        if (k <= lines) {
            walkblock(w, WLOWBLOCKS, pos);
            walkskip(w, lines - k);
            return;
        }
        k -= lines;
    }
    walkenter(w, WLOWBLOCKS, 0);
}

// ---------------------------------------------------------------- counting lines

// Lines below the window (high stack and high blocks; a block still in
// raw file bytes counts as none) and how many high blocks are raw. Kept
// while hiserial shows the high side unchanged.
struct HighCount {
    int slot;
    long serial;
    long lines;
    int raw;
};
static HighCount hicache = {-1, -1, 0, 0};

static HighCount
highcount()
{
    if (hicache.slot == curfile && hicache.serial == hiserial)
        return hicache;
    long lines = 0;
    for (const char *p = hbuf; p < ebuf; p++)
        lines += *p == 0;
    int raw = 0;
    const FileInfo &f = finfo[curfile];
    int first = startindex(curfile);
    for (int pos = f.lowblocks; first >= 0 && pos < f.nblocks; pos++) {
        lines += meminfo[first + pos].lines;
        raw += meminfo[first + pos].raw != 0;
    }
    hicache = HighCount{curfile, hiserial, lines, raw};
    return hicache;
}

// The first high blocks are converted from raw bytes before a command, so
// that a command reaching into them cannot change the count by converting.
static void
convertnear()
{
    const FileInfo &f = finfo[curfile];
    for (int pos = f.lowblocks; pos < f.nblocks && pos < f.lowblocks + 2; pos++)
        getmeminfoindex(curfile, pos);
}

// All lines of the current file as the store holds them, the window's rows
// counted in full, and the empty lines that went past the end counted as
// if they had been kept: lines after a change then stay as many.
static long
totallines(int *raw)
{
    HighCount h = highcount();
    *raw = h.raw;
    return lncount - row + ROWMAX + h.lines + hipadding;
}

// ---------------------------------------------------------------- building steps

static void
readlines(Bytes &b, long first, long count)
{
    Walk w;
    walkat(w, first);
    for (long i = 0; i < count; i++)
        putline(b, walknext(w));
}

static long
readall(Bytes &b)
{
    Walk w;
    walkat(w, 1);
    long n = 0;
    for (const char *s; (s = walkline(w)) != nullptr; n++)
        putline(b, s);
    return n;
}

static long
linebytes(const char *s)
{
    return static_cast<long>(std::strlen(s)) + 1;
}

// The start of the line whose NUL is at end - 1 (base starts the area).
static const char *
linebefore(const char *base, const char *end)
{
    const char *t = end - 2;
    while (t >= base && *t)
        t--;
    return t + 1;
}

static void
puthunk(Bytes &b, long at, const char *o, long no, const char *oe, const char *n, long nn,
        const char *ne)
{
    Hunk h{at, no, nn, oe - o, ne - n};
    put(b, &h, sizeof h);
    put(b, o, h.oldbytes);
    put(b, n, h.newbytes);
}

static void
startstep(Bytes &b)
{
    Step s{};
    put(b, &s, sizeof s);
}

// The step in b with its hunk count, or null when there is no hunk (the
// area is then released) or memory ran short.
static Step *
endstep(Bytes &b, int nhunks)
{
    if (b.bad || nhunks == 0) {
        release(b);
        return nullptr;
    }
    Step *s = reinterpret_cast<Step *>(b.p);
    s->size = b.n;
    s->nhunks = nhunks;
    b = Bytes{nullptr, 0, 0, 0};
    return s;
}

// One hunk for the lines that differ between a (na lines) and b (nb
// lines), both starting at line first: the common head and tail are left out.
static Step *
diffrange(long first, const Bytes &a, long na, const Bytes &b, long nb)
{
    const char *pa = a.p, *pb = b.p, *ea = a.p + a.n, *eb = b.p + b.n;
    long head = 0;
    while (head < na && head < nb && std::strcmp(pa, pb) == 0) {
        pa += linebytes(pa);
        pb += linebytes(pb);
        head++;
    }
    long tail = 0;
    while (tail < na - head && tail < nb - head) {
        const char *la = linebefore(pa, ea), *lb = linebefore(pb, eb);
        if (std::strcmp(la, lb) != 0)
            break;
        ea = la;
        eb = lb;
        tail++;
    }
    if (head == na && head == nb)
        return nullptr;
    Bytes s{nullptr, 0, 0, 0};
    startstep(s);
    puthunk(s, first + head, pa, na - head - tail, ea, pb, nb - head - tail, eb);
    return endstep(s, 1);
}

// Texts of the same length: one hunk for every run of differing lines, so
// a change spread over the text keeps only the lines it changed.
static Step *
diffpairs(const Bytes &a, const Bytes &b, long n)
{
    Bytes s{nullptr, 0, 0, 0};
    startstep(s);
    int hunks = 0;
    const char *pa = a.p, *pb = b.p;
    for (long i = 0; i < n;) {
        if (std::strcmp(pa, pb) == 0) {
            pa += linebytes(pa);
            pb += linebytes(pb);
            i++;
            continue;
        }
        const char *oa = pa, *ob = pb;
        long at = i;
        while (i < n && std::strcmp(pa, pb) != 0) {
            pa += linebytes(pa);
            pb += linebytes(pb);
            i++;
        }
        puthunk(s, at + 1, oa, i - at, pa, ob, i - at, pb);
        hunks++;
    }
    return endstep(s, hunks);
}

// A step that changes no line (one empty hunk at line at), for a command
// that moved only the file's last line (an empty line taken out of, or put into, the empty lines that
// end the file, which the store holds as the text's end).
static Step *
laststep(long at)
{
    Bytes s{nullptr, 0, 0, 0};
    startstep(s);
    puthunk(s, at, nullptr, 0, nullptr, nullptr, 0, nullptr);
    return endstep(s, 1);
}

// ---------------------------------------------------------------- recording

// What undoPre noted for the command under way.
static struct {
    int active;     // lines noted, undoPost pending
    int depth;      // open groups
    int owned;      // the outermost group did the noting
    int slot;
    int scope;
    long first;     // first line noted
    long count;     // lines noted
    long total;     // all lines then
    int raw;        // raw high blocks then
    Place place;    // the cursor then
    long lastline;  // the file's last line then
    Bytes pre;      // the lines noted
    // Typing's quick test: the store as it stood.
    long top, serial;
    const char *lo, *hi;
    int lowblocks, nblocks, rowmax;
    char **rows;
    int rowcap;     // entries rows has room for (the row buffers grow)
} rec;

static Place
here()
{
    return Place{lncount, row, curoff + col};
}

// The store's shape around the window; unchanged after a typing command,
// it shows that only the cursor row's buffer can have changed.
static int
noteshape()
{
    if (rec.rowcap < MAXROWS) {
        std::free(rec.rows);
        rec.rowcap = 0;
        rec.rows = static_cast<char **>(std::malloc(sizeof(char *) * static_cast<size_t>(MAXROWS)));
        if (!rec.rows)
            return 0;
        rec.rowcap = MAXROWS;
    }
    rec.top = lncount - row;
    rec.serial = hiserial;
    rec.lo = lbuf;
    rec.hi = hbuf;
    rec.lowblocks = finfo[curfile].lowblocks;
    rec.nblocks = finfo[curfile].nblocks;
    rec.rowmax = ROWMAX;
    std::memcpy(rec.rows, line, sizeof(char *) * static_cast<size_t>(ROWMAX + 1));
    return 1;
}

static int
sameshape()
{
    return rec.top == lncount - row && rec.serial == hiserial && rec.lo == lbuf &&
           rec.hi == hbuf && rec.lowblocks == finfo[curfile].lowblocks &&
           rec.nblocks == finfo[curfile].nblocks && rec.rowmax == ROWMAX &&
           std::memcmp(rec.rows, line, sizeof(char *) * static_cast<size_t>(ROWMAX + 1)) == 0;
}

int
undoPre(int scope, int span)
{
    if (rec.depth > 0 || scope == UNONE || rec.active)
        return 0;
    rec.active = 1;
    rec.slot = curfile;
    rec.scope = scope;
    rec.place = here();
    rec.lastline = finfo[curfile].lastline;
    rec.pre.n = 0;
    if (scope == UGLOBAL) {
        rec.first = 1;
        rec.count = readall(rec.pre);
    } else {
        convertnear();
        rec.first = lncount > 1 ? lncount - 1 : 1;
        rec.count = lncount - rec.first + 1 + (scope == ULOCAL && span > 0 ? span : 0);
        readlines(rec.pre, rec.first, rec.count);
        rec.total = totallines(&rec.raw);
        if (scope == UTYPE && !noteshape())
            rec.pre.bad = 1;
    }
    if (rec.pre.bad) {
        release(rec.pre);
        rec.active = 0;
        undoForget(curfile);
        return 0;
    }
    return 1;
}

// The step of the command just ended, or null when it changed nothing;
// *lost is set when what it did cannot be known (the history must go).
static Step *
recordedstep(int *lost)
{
    Bytes post{nullptr, 0, 0, 0};
    Step *s = nullptr;
    if (rec.scope == UTYPE && sameshape()) {
        const char *old = linebefore(rec.pre.p, rec.pre.p + rec.pre.n);
        const char *now = line[rec.place.row];
        if (std::strcmp(old, now) == 0)
            return nullptr;
        putline(post, now);
        Bytes one{const_cast<char *>(old), rec.pre.p + rec.pre.n - old, 0, 0};
        s = diffrange(rec.place.line, one, 1, post, 1);
    } else if (rec.scope == UGLOBAL) {
        long n = readall(post);
        s = n == rec.count ? diffpairs(rec.pre, post, n) : diffrange(1, rec.pre, rec.count, post, n);
    } else {
        int raw;
        long total = totallines(&raw);
        long count = rec.count + total - rec.total;
        if (raw != rec.raw || count < 0) {
            *lost = 1;
            return nullptr;
        }
        readlines(post, rec.first, count);
        s = diffrange(rec.first, rec.pre, rec.count, post, count);
    }
    if (post.bad)
        *lost = 1;
    release(post);
    return s;
}

// Fold s into the newest step when both belong to one typing run and s
// changed only lines that step put in. 1 folded (s is freed).
static int
merge(Hist &h, Step *s)
{
    if (!h.open || s->run == RUNNONE || h.done != h.count || h.done == 0 || s->nhunks != 1)
        return 0;
    Step *p = h.steps[h.done - 1];
    if (p->run != s->run || p->nhunks != 1 || h.savedat == h.base + h.done)
        return 0;
    const char *ph = firsthunk(p), *sh = firsthunk(s);
    Hunk a = hunkat(ph), b = hunkat(sh);
    if (b.at < a.at || b.at + b.nold > a.at + a.nnew)
        return 0;
    const char *aold = ph + sizeof(Hunk), *anew = aold + a.oldbytes;
    const char *bnew = sh + sizeof(Hunk) + b.oldbytes;
    // a's new lines: the ones before b, b's new lines, the ones after b.
    const char *cut = anew;
    for (long i = a.at; i < b.at; i++)
        cut += linebytes(cut);
    const char *rest = cut;
    for (long i = 0; i < b.nold; i++)
        rest += linebytes(rest);
    Bytes m{nullptr, 0, 0, 0};
    startstep(m);
    Hunk c{a.at, a.nold, a.nnew - b.nold + b.nnew, a.oldbytes, 0};
    c.newbytes = (cut - anew) + b.newbytes + (anew + a.newbytes - rest);
    put(m, &c, sizeof c);
    put(m, aold, a.oldbytes);
    put(m, anew, cut - anew);
    put(m, bnew, b.newbytes);
    put(m, rest, anew + a.newbytes - rest);
    Step *n = endstep(m, 1);
    if (!n)
        return 0;
    n->run = p->run;
    n->before = p->before;
    n->after = s->after;
    n->lastbefore = p->lastbefore;
    n->lastafter = s->lastafter;
    h.bytes += n->size - p->size;
    std::free(p);
    std::free(s);
    h.steps[h.done - 1] = n;
    return 1;
}

// Typing's quick way: when the cursor line is one the open run's step put
// in, its new text replaces that line in the step itself. 1 done.
static int
retype(Hist &h, int run, const char *now)
{
    if (!h.open || run == RUNNONE || h.done != h.count || h.done == 0 ||
        h.savedat == h.base + h.done)
        return 0;
    Step *p = h.steps[h.done - 1];
    char *hp = reinterpret_cast<char *>(p) + sizeof(Step);
    Hunk a = hunkat(hp);
    long c = rec.place.line;
    if (p->run != run || p->nhunks != 1 || c < a.at || c >= a.at + a.nnew)
        return 0;
    long off = sizeof(Step) + sizeof(Hunk) + a.oldbytes;
    char *base = reinterpret_cast<char *>(p);
    for (long i = a.at; i < c; i++)
        off += linebytes(base + off);
    long was = linebytes(base + off), is = linebytes(now);
    long size = p->size - was + is;
    if (is > was) {
        Step *q = static_cast<Step *>(std::realloc(p, static_cast<size_t>(size)));
        if (!q)
            return 0;
        p = q;
        base = reinterpret_cast<char *>(p);
    }
    std::memmove(base + off + is, base + off + was, static_cast<size_t>(p->size - off - was));
    std::memcpy(base + off, now, static_cast<size_t>(is));
    a.newbytes += is - was;
    std::memcpy(base + sizeof(Step), &a, sizeof a);
    h.bytes += size - p->size;
    p->size = size;
    p->after = here();
    h.steps[h.done - 1] = p;
    return 1;
}

void
undoPost(int run)
{
    if (!rec.active || rec.depth > 0)
        return;
    rec.active = 0;
    if (curfile != rec.slot)
        return;
    Hist *h = histof(curfile);
    if (h && rec.scope == UTYPE && sameshape()) {
        const char *now = line[rec.place.row];
        const char *old = linebefore(rec.pre.p, rec.pre.p + rec.pre.n);
        if (std::strcmp(old, now) == 0 || retype(*h, run, now))
            return;
    }
    int lost = 0;
    Step *s = h ? recordedstep(&lost) : nullptr;
    if (lost || !h) {
        std::free(s);
        undoForget(curfile);
        return;
    }
    if (!s && finfo[curfile].lastline != rec.lastline)
        s = laststep(rec.place.line);
    if (!s)
        return;
    s->run = run;
    s->before = rec.place;
    s->after = here();
    s->lastbefore = rec.lastline;
    s->lastafter = finfo[curfile].lastline;
    if (!merge(*h, s))
        keep(*h, s);
    h->open = run != RUNNONE;
}

void
undoBreak()
{
    if (curfile >= 0 && curfile < nhists)
        hists[curfile].open = 0;
}

int
undoBegin()
{
    if (rec.depth == 0 && !rec.active) {
        undoBreak();
        undoPre(UGLOBAL, 0);
        rec.owned = rec.active;
    }
    return ++rec.depth;
}

int
undoEnd()
{
    if (rec.depth == 0)
        return 0;
    if (--rec.depth == 0 && rec.owned) {
        rec.owned = 0;
        undoPost(RUNNONE);
    }
    return rec.depth;
}

// ---------------------------------------------------------------- putting steps back

// The cursor onto line n (the window moved only when n is outside it). 1;
// 0 the window could not be moved.
static int
gotoline(long n)
{
    long top = lncount - row;
    if (n >= top && n <= top + ROWMAX) {
        row = static_cast<int>(n - top);
        lncount = static_cast<int>(n);
        return 1;
    }
    lncount = static_cast<int>(top);
    row = 0;
    if (refreshh(static_cast<int>(n - top)) == 0)
        return 0;
    while (lncount < n) {
        int before = lncount;
        eddn();
        if (lncount == before)
            return 0;
    }
    return lncount == n;
}

// Lines from the current text against the expected ones, hunk by hunk in
// text order with one reader. 1 all of them are there.
static int
verify(const Step *s, int forward)
{
    Walk w;
    walkat(w, 1);
    long at = 1, shift = 0;
    const char *p = firsthunk(s);
    for (int i = 0; i < s->nhunks; i++, p = nexthunk(p)) {
        Hunk h = hunkat(p);
        long start = forward ? h.at - shift : h.at;
        long n = forward ? h.nold : h.nnew;
        const char *want = p + sizeof(Hunk) + (forward ? 0 : h.oldbytes);
        if (start < at)
            return 0;
        walkskip(w, start - at);
        for (long k = 0; k < n; k++, want += linebytes(want))
            if (std::strcmp(walknext(w), want) != 0)
                return 0;
        at = start + n;
        shift += h.nnew - h.nold;
    }
    return 1;
}

// Replace the nfrom lines from line at by the nto lines at lines.
static int
replacelines(long at, long nfrom, const char *lines, long nto)
{
    long k = nfrom < nto ? nfrom : nto;
    for (long j = 0; j < k; j++, lines += linebytes(lines)) {
        if (!gotoline(at + j))
            return 0;
        size_t n = strnlen(lines, static_cast<size_t>(MAXLN));
        std::memcpy(line[row], lines, n);
        line[row][n] = 0;
    }
    if (!gotoline(at + k))
        return 0;
    if (nfrom > nto)
        return massdelete(0, static_cast<int>(nfrom - nto));
    for (long j = k; j < nto; j++, lines += linebytes(lines))
        if (!gotoline(at + j) || !addln(lines, 0))
            return 0;
    return 1;
}

static int
applyhunks(const Step *s, int forward)
{
    const char *hunks[1];
    if (forward) {
        const char *p = firsthunk(s);
        for (int i = 0; i < s->nhunks; i++, p = nexthunk(p)) {
            Hunk h = hunkat(p);
            if (!replacelines(h.at, h.nold, p + sizeof(Hunk) + h.oldbytes, h.nnew))
                return 0;
        }
        return 1;
    }
    // Backward: the hunks from the last to the first, found by a walk
    // that remembers them in a list of the module's own.
    const char **list = s->nhunks > 1 ? static_cast<const char **>(std::malloc(
                                            sizeof(char *) * static_cast<size_t>(s->nhunks)))
                                      : hunks;
    if (!list)
        return 0;
    const char *p = firsthunk(s);
    for (int i = 0; i < s->nhunks; i++, p = nexthunk(p))
        list[i] = p;
    int ok = 1;
    for (int i = s->nhunks - 1; i >= 0 && ok; i--) {
        Hunk h = hunkat(list[i]);
        ok = replacelines(h.at, h.nnew, list[i] + sizeof(Hunk), h.nold);
    }
    if (list != hunks)
        std::free(const_cast<char **>(list));
    return ok;
}

// The cursor to place p, centred when the line is outside the window.
static void
placecursor(const Place &p)
{
    long top = lncount - row;
    if (p.line >= top && p.line <= top + ROWMAX) {
        row = static_cast<int>(p.line - top);
        lncount = static_cast<int>(p.line);
    } else {
        Crefreshh(static_cast<int>(p.line - lncount));
    }
    homeit();
    curfix(p.pos + 1, 0);
}

static int
applystep(int forward)
{
    Hist *h = histof(curfile);
    if (!h)
        return 0;
    h->open = 0;
    if (forward ? h->done >= h->count : h->done <= 0)
        return 0;
    const Step *s = h->steps[forward ? h->done : h->done - 1];
    if (!verify(s, forward)) {
        undoForget(curfile);
        return -1;
    }
    int quiet = nodisp;
    nodisp = 1;
    int ok = applyhunks(s, forward);
    if (ok) {
        placecursor(forward ? s->after : s->before);
        finfo[curfile].lastline = forward ? s->lastafter : s->lastbefore;
    }
    nodisp = quiet;
    drawall();
    if (!ok) {
        undoForget(curfile);
        return -2;
    }
    h->done += forward ? 1 : -1;
    return 1;
}

int
undo()
{
    return applystep(0);
}

int
redo()
{
    return applystep(1);
}

}  // namespace wej
