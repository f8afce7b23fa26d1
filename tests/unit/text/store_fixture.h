// store_fixture.h: a tiny line store and block pool for unit tests. SetUp
// runs the editor's own start-up routines with small settings (1 KiB
// blocks, short lines, a few rows); TearDown gives everything back and
// restores the settings, so no test sees another's leftovers. Also the
// readers that list the stored text and check the store's invariants.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "support/buffers.h"
#include "support/memory.h"
#include "support/scan.h"
#include "support/sizes.h"
#include "support/strutil.h"
#include "terminal/screen.h"
#include "text/blocks.h"
#include "text/filetable.h"
#include "text/linestore.h"

namespace storetest {

using Lines = std::vector<std::string>;
using Views = std::vector<std::string_view>;  // lines read in place

struct Settings {
    int sizekblock = 1;  // SIZEBLOCK 1024
    int maxln = 40;      // lines of at most 38 characters when expanded
    int rowmax = 4;      // a window of 5 rows
    int colmax = 30;
    int maxxms = 64;     // block slots
    int maxinfo = 4;     // file slots
};

// The globals the store's tests change, put back after each test.
struct Saved {
    int ROWMAX, COLMAX, MAXLN, MAXROWS, MAXFN, SIZEKBLOCK, MAXXMS, maxinfo;
    int insmode, SIZEBLOCK, HEADROOM, LINESIZE, SCRSIZE, FARSCROLL, LNSIZE, TXTSIZE;
    int MAXBLOCK, BLANKSTRIP, DETABBER, BITSTRIP, STOPS, curfile, row, col, curoff, lncount;
};

inline Saved
saveGlobals()
{
    using namespace wej;
    return Saved{ROWMAX, COLMAX, MAXLN, MAXROWS, MAXFN, SIZEKBLOCK, MAXXMS, maxinfo,
                 insmode, SIZEBLOCK, HEADROOM, LINESIZE, SCRSIZE, FARSCROLL, LNSIZE, TXTSIZE,
                 MAXBLOCK, BLANKSTRIP, DETABBER, BITSTRIP, STOPS, curfile, row, col, curoff, lncount};
}

inline void
restoreGlobals(const Saved &s)
{
    using namespace wej;
    ROWMAX = s.ROWMAX; COLMAX = s.COLMAX; MAXLN = s.MAXLN; MAXROWS = s.MAXROWS;
    MAXFN = s.MAXFN; SIZEKBLOCK = s.SIZEKBLOCK; MAXXMS = s.MAXXMS; maxinfo = s.maxinfo;
    insmode = s.insmode; SIZEBLOCK = s.SIZEBLOCK; HEADROOM = s.HEADROOM; LINESIZE = s.LINESIZE;
    SCRSIZE = s.SCRSIZE; FARSCROLL = s.FARSCROLL; LNSIZE = s.LNSIZE; TXTSIZE = s.TXTSIZE;
    MAXBLOCK = s.MAXBLOCK; BLANKSTRIP = s.BLANKSTRIP; DETABBER = s.DETABBER;
    BITSTRIP = s.BITSTRIP; STOPS = s.STOPS; curfile = s.curfile; row = s.row; col = s.col;
    curoff = s.curoff; lncount = s.lncount;
}

template <typename T>
inline void
release(T *&p)
{
    std::free(p);
    p = nullptr;
}

// Give back everything the start-up routines allocated for the store.
inline void
releaseStore()
{
    using namespace wej;
    poolfree();
    if (finfo)
        for (int i = 0; i < maxinfo; i++)
            if (finfo[i].fname != emptystr)
                std::free(finfo[i].fname);
    release(finfo);
    if (bufbase)
        std::free(bufbase - 1);
    bufbase = lbuf = hbuf = ebuf = nullptr;
    release(scrbuf);
    release(line);
    for (char **p : {&sysv, &sysx, &sysvv, &optbuf, &srcharg, &lastarg, &replarg, &sysfile, &cd})
        release(*p);
}

// Start-up with small settings, as the editor does it: sizes, pool, rows
// and edit buffer, shared buffers, file table. Slot 1 is the current file.
inline void
startStore(const Settings &s)
{
    using namespace wej;
    releaseStore();
    ROWMAX = s.rowmax;
    COLMAX = s.colmax;
    MAXLN = s.maxln;
    MAXROWS = s.rowmax + 1;
    MAXFN = 256;
    SIZEKBLOCK = s.sizekblock;
    MAXXMS = s.maxxms;
    maxinfo = s.maxinfo;
    computeSizes();
    XMSinit();
    getcorememblock();
    getlinestorecore();
    allocTextBuffers();
    initfinfo();
    BLANKSTRIP = 0;
    DETABBER = 1;
    BITSTRIP = 0;
    STOPS = 8;
    row = col = curoff = 0;
    lncount = 1;
    finfo[0].status = 1;
    finfo[1].status = 2;
    curfile = 1;
}

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = saveGlobals();
        startStore(Settings{});
    }
    void TearDown() override
    {
        releaseStore();
        restoreGlobals(saved);
    }
    Saved saved{};
};

// Split n bytes of NUL-ended lines.
inline void
splitLines(const char *p, long n, Views &out)
{
    const char *end = p + n;
    while (p < end) {
        size_t len = std::strlen(p);
        out.emplace_back(p, len);
        p += len + 1;
    }
}

// Lines of a file's blocks at positions from..to-1, read without changing anything.
inline void
blockLines(int slot, int from, int to, Views &out)
{
    using namespace wej;
    int first = startindex(slot);
    for (int p = from; p < to; p++) {
        const BlockInfo &r = meminfo[first + p];
        splitLines(getmemblock(r.block), r.length, out);
    }
}

// The text above the window: low blocks, then the low stack.
inline void
lowViews(Views &out)
{
    using namespace wej;
    out.clear();
    blockLines(curfile, 0, finfo[curfile].lowblocks, out);
    splitLines(bufbase, lbuf - bufbase + 1, out);
}

// The text below the window: the high stack, then the high blocks.
inline void
highViews(Views &out)
{
    using namespace wej;
    out.clear();
    splitLines(hbuf, ebuf - hbuf, out);
    blockLines(curfile, finfo[curfile].lowblocks, finfo[curfile].nblocks, out);
}

inline Lines
lowLines()
{
    Views v;
    lowViews(v);
    return Lines(v.begin(), v.end());
}

inline Lines
highLines()
{
    Views v;
    highViews(v);
    return Lines(v.begin(), v.end());
}

inline Lines
windowLines()
{
    Lines out;
    for (int r = 0; r <= wej::ROWMAX; r++)
        out.emplace_back(wej::line[r]);
    return out;
}

// A whole slot's text when it lies entirely in blocks.
inline Lines
slotLines(int slot)
{
    Views v;
    blockLines(slot, 0, wej::finfo[slot].nblocks, v);
    return Lines(v.begin(), v.end());
}

#define STORE_EXPECT(cond)                                                 \
    do {                                                                   \
        if (!(cond))                                                       \
            return ::testing::AssertionFailure() << "broken: " #cond;      \
    } while (0)

// The store's invariants: sentinels, pointer order, block records packed
// and matching the slots' counters, slot states matching USEDBLOCK.
inline ::testing::AssertionResult
storeInvariants()
{
    using namespace wej;
    STORE_EXPECT(bufbase[-1] == 0);
    STORE_EXPECT(*ebuf == 0);
    STORE_EXPECT(bufbase - 1 <= lbuf && lbuf < hbuf && hbuf <= ebuf);
    STORE_EXPECT(*lbuf == 0);
    STORE_EXPECT(hbuf == ebuf || ebuf[-1] == 0);
    int total = 0;
    for (int s = 0; s < maxinfo; s++) {
        STORE_EXPECT(finfo[s].lowblocks >= 0 && finfo[s].lowblocks <= finfo[s].nblocks);
        total += finfo[s].nblocks;
    }
    STORE_EXPECT(total == meminfocount);
    STORE_EXPECT(USEDBLOCK == meminfocount);
    std::set<int> seen;
    for (int i = 0; i < meminfocount; i++) {
        const BlockInfo &r = meminfo[i];
        STORE_EXPECT(r.block >= 0 && r.block < MAXBLOCK && seen.insert(r.block).second);
        STORE_EXPECT(memmark[r.block] == BLOCKUSED);
        STORE_EXPECT(r.length >= 1 && r.length <= SIZEBLOCK);
        const char *b = getmemblock(r.block);
        if (r.raw) {  // file bytes as read, with the count of lines they convert to
            STORE_EXPECT(r.lines == scanlinesplain(b, r.length, MAXLN - 1));
            continue;
        }
        STORE_EXPECT(b[r.length - 1] == 0);
        int nuls = 0;
        for (const char *p = b, *end = b + r.length; p < end; p++, nuls++)
            p = static_cast<const char *>(std::memchr(p, 0, static_cast<size_t>(end - p)));
        STORE_EXPECT(nuls == r.lines);
    }
    int used = 0;
    bool fresh = false;
    for (int i = 0; i < POOLSLOTS; i++) {
        used += memmark[i] == BLOCKUSED;
        if (memmark[i] == BLOCKNEW)
            fresh = true;
        else
            STORE_EXPECT(!fresh);  // never-allocated slots all come last
    }
    STORE_EXPECT(used == USEDBLOCK);
    return ::testing::AssertionSuccess();
}

#undef STORE_EXPECT

// Push lines onto the low stack as the editor would (spilling as needed).
inline void
pushLow(const Lines &lines)
{
    char buf[4096];
    for (const std::string &s : lines) {
        std::memcpy(buf, s.c_str(), s.size() + 1);
        ASSERT_NE(wej::loPush(buf), nullptr) << "no room for line " << s;
    }
}

inline std::string
pullHigh()
{
    char buf[4096];
    EXPECT_EQ(wej::hiPull(buf), 1);
    return buf;
}

inline std::string
pullLow(int *got = nullptr)
{
    char buf[4096];
    buf[0] = 0;
    int r = wej::loPull(buf);
    if (got)
        *got = r;
    return r ? std::string(buf) : std::string("<top>");
}

}  // namespace storetest
