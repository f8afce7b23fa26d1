// blocks.cpp: the block pool and the moves between blocks and the stacks.
#include "text/blocks.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define WEJ_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define WEJ_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define WEJ_POISON(p, n) ((void)(p), (void)(n))
#define WEJ_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

#include "support/buffers.h"
#include "support/memory.h"
#include "support/sizes.h"
#include "terminal/screen.h"
#include "text/filetable.h"
#include "text/linestore.h"

namespace wej {

int MAXBLOCK = 0;
int POOLSLOTS = 0;
char **memblock = nullptr;
unsigned char *memmark = nullptr;
int USEDBLOCK = 0;

// Every slot below freehint is in use (or busy), so the search for a free
// slot starts there; releasing a lower slot lowers it again.
static int freehint = 0;

void
XMSinit()
{
    MAXBLOCK = MAXXMS > 5 ? MAXXMS : 5;
}

constexpr int FIRSTSLOTS = 64;  // slot tables at start-up (or MAXBLOCK when smaller)

// Block memory is carved from chunks mapped many blocks at a time: one
// malloc and a page fault or four per block made reading a large file cost
// several times the read itself. A chunk is asked for in huge pages where
// the system gives them, so a chunk's text faults in a few large steps.
// Chunks double from CHUNKFIRST to CHUNKMOST and never pass what the cap
// still allows; they are never given back (blocks are kept for reuse).
// Untouched parts of a chunk cost address space only, not memory.
constexpr size_t HUGEPAGE = 2u << 20;
constexpr size_t CHUNKFIRST = 2u << 20;
constexpr size_t CHUNKMOST = 64u << 20;
static char *chunknext = nullptr;  // the next block's memory in the current chunk
static char *chunkend = nullptr;   // the current chunk's end
static size_t chunkbytes = 0;      // bytes of all the chunks mapped so far

// Each chunk begins with this record, linking the chunks for poolfree.
struct Chunk {
    Chunk *prev;
    size_t size;
};
constexpr size_t CHUNKHEAD = 64;  // room for the record, keeping blocks cache-aligned
static Chunk *lastchunk = nullptr;

void
getcorememblock()
{
    POOLSLOTS = MAXBLOCK < FIRSTSLOTS ? MAXBLOCK : FIRSTSLOTS;
    size_t n = static_cast<size_t>(POOLSLOTS);
    memmark = static_cast<unsigned char *>(core(n));
    meminfo = static_cast<BlockInfo *>(core(n * sizeof(BlockInfo)));
    memblock = static_cast<char **>(core(n * sizeof(char *)));
    USEDBLOCK = 0;
    meminfocount = 0;
    freehint = 0;
    chunknext = chunkend = nullptr;
    chunkbytes = 0;
}

// One table to n entries of size bytes, the new part zeroed: 1, or 0 when
// the memory cannot be had (the table is unchanged then).
static int
growtable(void **table, int old, int n, size_t size)
{
    void *p = std::realloc(*table, static_cast<size_t>(n) * size);
    if (p == nullptr)
        return 0;
    std::memset(static_cast<char *>(p) + static_cast<size_t>(old) * size, 0,
                static_cast<size_t>(n - old) * size);
    *table = p;
    return 1;
}

// The tables double (at most to the cap) so that filling a pool of n slots
// moves O(n) table bytes in all; the blocks themselves never move.
int
poolgrow(int need)
{
    if (need <= POOLSLOTS)
        return 1;
    if (need > MAXBLOCK)
        return 0;
    int n = POOLSLOTS > 0 ? POOLSLOTS : FIRSTSLOTS;
    while (n < need)
        n = n > MAXBLOCK / 2 ? MAXBLOCK : n * 2;
    if (n > MAXBLOCK)
        n = MAXBLOCK;
    void *mark = memmark, *info = meminfo, *mem = memblock;
    int ok = growtable(&mark, POOLSLOTS, n, 1);
    memmark = static_cast<unsigned char *>(mark);
    ok = ok && growtable(&info, POOLSLOTS, n, sizeof(BlockInfo));
    meminfo = static_cast<BlockInfo *>(info);
    ok = ok && growtable(&mem, POOLSLOTS, n, sizeof(char *));
    memblock = static_cast<char **>(mem);
    if (!ok)
        return 0;  // the tables that grew keep their new size; POOLSLOTS stays
    POOLSLOTS = n;
    return 1;
}

// The room one block takes in a chunk: its size rounded up to a cache
// line, and with the address sanitizer a poisoned gap after it, so that a
// write past a block's end is still caught as it was with one malloc each.
static size_t
blockstep()
{
    size_t n = (static_cast<size_t>(SIZEBLOCK) + 63) & ~static_cast<size_t>(63);
#if defined(__SANITIZE_ADDRESS__)
    n += 64;
#endif
    return n;
}

// Map a chunk of want bytes (a multiple of the page size) and make it the
// current one: 1, or 0 when the system gives no memory. A chunk of
// huge-page size or more starts on a huge-page boundary (the slack around
// it is unmapped again).
static int
mapat(size_t want)
{
    size_t slack = want >= HUGEPAGE ? HUGEPAGE : 0;
    void *m = ::mmap(nullptr, want + slack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED)
        return 0;
    char *base = static_cast<char *>(m);
    if (slack) {
        char *aligned = reinterpret_cast<char *>((reinterpret_cast<uintptr_t>(base) + HUGEPAGE - 1) &
                                                 ~static_cast<uintptr_t>(HUGEPAGE - 1));
        if (aligned > base)
            ::munmap(base, static_cast<size_t>(aligned - base));
        if (aligned + want < base + want + slack)
            ::munmap(aligned + want, static_cast<size_t>(base + want + slack - (aligned + want)));
        base = aligned;
#ifdef MADV_HUGEPAGE
        ::madvise(base, want, MADV_HUGEPAGE);
#endif
    }
    Chunk *c = reinterpret_cast<Chunk *>(base);
    c->prev = lastchunk;
    c->size = want;
    lastchunk = c;
    chunknext = base + CHUNKHEAD;
    chunkend = base + want;
    chunkbytes += want;
    return 1;
}

// The next chunk, for at most `blocks` more blocks; when the system will
// not give that much, smaller ones down to a single block are tried, so the
// pool runs dry only when not one more block can be had. 1, or 0 none.
static int
mapchunk(size_t blocks)
{
    constexpr size_t PAGE = 4096;
    size_t want = chunkbytes < CHUNKFIRST ? CHUNKFIRST : chunkbytes > CHUNKMOST ? CHUNKMOST : chunkbytes;
    size_t most = blocks * blockstep() + CHUNKHEAD, least = blockstep() + CHUNKHEAD;
    if (want > most)
        want = most;
    for (;;) {
        size_t size = (want + PAGE - 1) & ~(PAGE - 1);
        if (mapat(size))
            return 1;
        if (want <= least)
            return 0;
        want = want / 2 < least ? least : want / 2;
    }
}

// Memory for the never-used slot i: the next block of the current chunk,
// a new chunk when it is used up. Null when no memory can be had.
static char *
newblock(int i)
{
    size_t step = blockstep();
    if (static_cast<size_t>(chunkend - chunknext) < step &&
        !mapchunk(static_cast<size_t>(MAXBLOCK - i)))
        return nullptr;
    char *p = chunknext;
    chunknext += step;
    WEJ_POISON(p + SIZEBLOCK, step - static_cast<size_t>(SIZEBLOCK));
    return p;
}

// Block memory is taken on first use, uninitialised, and is kept for
// reuse; running out is not fatal here, so core is not used.
int
crBLOCK()
{
    for (int i = freehint;; i++) {
        if (i >= POOLSLOTS && !poolgrow(i + 1))
            return -1;
        if (memmark[i] == BLOCKNEW) {
            memblock[i] = newblock(i);
            if (memblock[i] == nullptr)
                return -1;
        } else if (memmark[i] != BLOCKFREE) {
            continue;
        }
        memmark[i] = BLOCKUSED;
        USEDBLOCK++;
        freehint = i + 1;
        return i;
    }
}

void
poolfree()
{
    while (lastchunk != nullptr) {
        Chunk *c = lastchunk;
        lastchunk = c->prev;
        WEJ_UNPOISON(c, c->size);
        ::munmap(c, c->size);
    }
    chunknext = chunkend = nullptr;
    chunkbytes = 0;
    std::free(memblock);
    std::free(memmark);
    std::free(meminfo);
    memblock = nullptr;
    memmark = nullptr;
    meminfo = nullptr;
    POOLSLOTS = USEDBLOCK = meminfocount = freehint = 0;
}

int
poolreserve(int n)
{
    int have = 0;
    for (int i = freehint; have < n; i++) {
        if (i >= POOLSLOTS && !poolgrow(i + 1))
            return 0;
        if (memmark[i] == BLOCKNEW) {
            memblock[i] = newblock(i);
            if (memblock[i] == nullptr)
                return 0;
            memmark[i] = BLOCKFREE;
        }
        have += memmark[i] == BLOCKFREE;
    }
    return 1;
}

int
rlBLOCK(int slot)
{
    if (slot < 0 || slot >= POOLSLOTS || memmark[slot] != BLOCKUSED)
        return -1;
    memmark[slot] = BLOCKFREE;
    USEDBLOCK--;
    if (slot < freehint)
        freehint = slot;
    return 0;
}

char *
getmemblock(int slot)
{
    return memblock[slot];
}

int
CPtoBLOCK(int slot, const char *src, int n)
{
    std::memcpy(memblock[slot], src, static_cast<size_t>(n));
    int lines = 0;
    const char *p = memblock[slot];
    const char *end = p + n;
    while ((p = static_cast<const char *>(std::memchr(p, 0, static_cast<size_t>(end - p)))) != nullptr) {
        lines++;
        p++;
    }
    return lines;
}

void
CPfromBLOCK(int slot, char *dst, int n)
{
    std::memcpy(dst, memblock[slot], static_cast<size_t>(n));
}

// Take a block, copy n bytes of whole lines into it and insert its record
// at the file's block position pos. Returns 0, or -2 when no block can be
// had or the record does not fit (nothing changed then).
static int
storeblock(const char *src, int n, int pos)
{
    if (n <= 0)
        return -2;  // no whole line fits a block
    int b = crBLOCK();
    if (b < 0)
        return -2;
    int lines = CPtoBLOCK(b, src, n);
    if (addinfo(b, lines, n, 0, startindex(curfile) + pos) < 0) {
        rlBLOCK(b);
        return -2;
    }
    return 0;
}

int
putLOWblock()
{
    if (lbuf < bufbase)
        return -1;
    int n = static_cast<int>(lbuf - bufbase) + 1;
    int i = n;
    if (n > SIZEBLOCK) {
        i = SIZEBLOCK;
        while (i > 0 && bufbase[i - 1] != 0)
            i--;
    }
    FileInfo &f = finfo[curfile];
    if (storeblock(bufbase, i, f.lowblocks) < 0)
        return -2;
    f.lowblocks++;
    f.nblocks++;
    std::memmove(bufbase, bufbase + i, static_cast<size_t>(n - i));
    lbuf -= i;
    *lbuf = 0;
    return 0;
}

int
putHIblock()
{
    if (hbuf >= ebuf)
        return -1;
    int n = static_cast<int>(ebuf - hbuf);
    int k = 0;  // bytes kept on the stack
    if (n > SIZEBLOCK) {
        k = n - SIZEBLOCK;
        while (k < n && hbuf[k - 1] != 0)
            k++;
    }
    FileInfo &f = finfo[curfile];
    if (storeblock(hbuf + k, n - k, f.lowblocks) < 0)
        return -2;
    f.nblocks++;
    std::memmove(ebuf - k, hbuf, static_cast<size_t>(k));
    hbuf += n - k;
    *ebuf = 0;
    return 0;
}

// Give back the block of the record at index and drop the record; the
// caller has copied the text and adjusts the counters.
static void
dropblock(int index)
{
    rlBLOCK(meminfo[index].block);
    killinfo(index);
}

int
getLOWblock()
{
    FileInfo &f = finfo[curfile];
    int index = f.lowblocks > 0 ? getmeminfoindex(curfile, f.lowblocks - 1) : -1;
    if (index < 0)
        return -1;
    const BlockInfo &r = meminfo[index];
    if (lbuf >= bufbase || bufbase + r.length >= hbuf)
        return -2;
    CPfromBLOCK(r.block, bufbase, r.length);
    lbuf = bufbase + r.length - 1;
    *lbuf = 0;
    dropblock(index);
    f.lowblocks--;
    f.nblocks--;
    return 0;
}

int
getHIblock()
{
    FileInfo &f = finfo[curfile];
    int index = getmeminfoindex(curfile, f.lowblocks);
    if (index < 0)
        return -1;
    const BlockInfo &r = meminfo[index];
    if (hbuf < ebuf || lbuf + r.length >= ebuf)
        return -2;
    hbuf = ebuf - r.length;
    CPfromBLOCK(r.block, hbuf, r.length);
    hbuf[-1] = 0;
    *ebuf = 0;
    dropblock(index);
    f.nblocks--;
    return 0;
}

// The block continues the low stack only when no text lies between them,
// so the high stack must be empty.
int
HIBLtoLOW()
{
    FileInfo &f = finfo[curfile];
    int index = getmeminfoindex(curfile, f.lowblocks);
    if (index < 0)
        return -1;
    const BlockInfo &r = meminfo[index];
    if (hbuf < ebuf || lbuf + r.length >= hbuf)
        return -2;
    CPfromBLOCK(r.block, lbuf + 1, r.length);
    lbuf += r.length;
    dropblock(index);
    f.nblocks--;
    return 0;
}

// Likewise the block goes straight before the high stack only when the low
// stack is empty.
int
LOBLtoHI()
{
    FileInfo &f = finfo[curfile];
    int index = f.lowblocks > 0 ? getmeminfoindex(curfile, f.lowblocks - 1) : -1;
    if (index < 0)
        return -1;
    const BlockInfo &r = meminfo[index];
    if (lbuf >= bufbase || hbuf - r.length <= lbuf)
        return -2;
    hbuf -= r.length;
    CPfromBLOCK(r.block, hbuf, r.length);
    dropblock(index);
    f.lowblocks--;
    f.nblocks--;
    return 0;
}

// Drop the empty lines that end the text, then give the last line its
// pulled form (tab expansion, bit stripping). Only when nothing follows the
// low stack: with text still in high blocks these lines are not trailing.
// The line goes back without the room test, into the room its pull just
// made; a low gap is reported by the caller.
static void
droptrailing()
{
    const FileInfo &f = finfo[curfile];
    if (hbuf < ebuf || f.nblocks > f.lowblocks)
        return;
    while (loPull(sysx)) {
        if (*sysx) {
            loPut(sysx);
            return;
        }
    }
}

// Carrying blocks one by one across the edit buffer: before each block is
// loaded the receiving stack is spilled down to at most one block's worth,
// so the next block always fits. Spilling only one block per block loaded
// lets the stack creep up (blocks differ in length) until a block no longer
// fits and the move stops short of the end.
static void
keeplow()
{
    while (lbuf - bufbase + 1 > SIZEBLOCK && putLOWblock() == 0) {
    }
}

static void
keephigh()
{
    while (ebuf - hbuf >= SIZEBLOCK && putHIblock() == 0) {
    }
}

// The move is left short only when blocks ran out; then, or when the gap
// stays low, "Out of room" is reported.
int
HiToLowBlockMove(int f)
{
    FileInfo &fi = finfo[curfile];
    hiloPACK();
    int r = -2;
    if (f) {
        while ((r = putLOWblock()) == 0) {
        }
        if (r == -1)
            fi.lowblocks = fi.nblocks;
    }
    if (r == -2) {
        do
            keeplow();
        while (HIBLtoLOW() == 0);
    }
    droptrailing();
    int shortmove = fi.nblocks > fi.lowblocks;
    if (shortmove || (hbuf - lbuf <= HEADROOM && putLOWblock() != 0)) {
        noroom();
        return -2;
    }
    return 1;
}

int
LowToHighBlockMove(int f)
{
    FileInfo &fi = finfo[curfile];
    if (fi.nblocks <= fi.lowblocks) {
        hiloPACK();
        droptrailing();
    }
    lohiPACK();
    if (f) {
        int r;
        while ((r = putHIblock()) == 0) {
        }
        if (r == -1) {
            fi.lowblocks = 0;
            return 1;
        }
    }
    do
        keephigh();
    while (LOBLtoHI() == 0);
    if (fi.lowblocks > 0 || (hbuf - lbuf <= HEADROOM && putHIblock() != 0)) {
        noroom();
        return -2;
    }
    return 1;
}

}  // namespace wej
