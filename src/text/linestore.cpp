// linestore.cpp: the edit buffer's two stacks, the row buffers and the
// operations that move one line between them.
#include "text/linestore.h"

#include <cstring>

#include "support/memory.h"
#include "support/sizes.h"
#include "support/strutil.h"
#include "terminal/screen.h"
#include "terminal/utf8.h"
#include "text/blocks.h"
#include "text/filetable.h"

namespace wej {

char *bufbase = nullptr;
char *lbuf = nullptr;
char *hbuf = nullptr;
long hiserial = 0;
long hipadding = 0;
char *ebuf = nullptr;
char *scrbuf = nullptr;

int lncount = 1;

int BLANKSTRIP = 0;
int DETABBER = 1;
int BITSTRIP = 0;

// Tabs stay in the text when expansion is off; they are then shown as
// blanks to the next stop.
static int
showntabs()
{
    return DETABBER ? 0 : STOPS;
}

void
getlinestorecore()
{
    tabcellshook = showntabs;
    line = static_cast<char **>(core(static_cast<size_t>(LINESIZE)));
    scrbuf = static_cast<char *>(core(static_cast<size_t>(SCRSIZE)));
    for (int i = 0; i < MAXROWS; i++)
        line[i] = scrbuf + i * LNSIZE;
    size_t n = 3 * static_cast<size_t>(HEADROOM);
    char *a = static_cast<char *>(core(n));
    bufbase = a + 1;
    ebuf = a + n - 1;
    emptystore();
}

// The row pointer array once it outgrew the start-up one; the buffers
// added for the new rows are never given back, as those from start-up.
static Scratch rowptrs = {nullptr, 0};

int
growrows(int n)
{
    if (n <= MAXROWS)
        return 1;
    // The pointer array first: a larger one with the same entries is
    // harmless when the buffers cannot be had.
    size_t ptrs = static_cast<size_t>(n) * sizeof(char *);
    if (line != reinterpret_cast<char **>(rowptrs.p)) {
        Scratch fresh = {nullptr, 0};
        if (!growscratch(fresh, ptrs))
            return 0;
        std::memcpy(fresh.p, line, static_cast<size_t>(MAXROWS) * sizeof(char *));
        rowptrs = fresh;
    } else if (!growscratch(rowptrs, ptrs)) {
        return 0;
    }
    line = reinterpret_cast<char **>(rowptrs.p);
    size_t more = static_cast<size_t>(n - MAXROWS) * static_cast<size_t>(LNSIZE);
    Scratch rows = {nullptr, 0};
    if (!growscratch(rows, more))
        return 0;
    std::memset(rows.p, 0, more);
    for (int i = MAXROWS; i < n; i++)
        line[i] = rows.p + static_cast<size_t>(i - MAXROWS) * static_cast<size_t>(LNSIZE);
    MAXROWS = n;
    LINESIZE = n * static_cast<int>(sizeof(char *));
    return 1;
}

void
emptystore()
{
    hiserial++;
    lbuf = bufbase - 1;
    *lbuf = 0;
    *bufbase = 0;
    hbuf = ebuf;
    *ebuf = 0;
}

int
stillroom()
{
    if (hbuf - lbuf > HEADROOM)
        return 1;
    if (lbuf >= bufbase + SIZEBLOCK)
        putLOWblock();
    else if (ebuf - hbuf >= SIZEBLOCK)
        putHIblock();
    if (hbuf - lbuf > HEADROOM)
        return 1;
    return noroom();
}

// The stored-text flags are for files; the NotePad keeps its bytes as given.
static int
shaping()
{
    return curfile != 0;
}

static void
pushstrip(char *s)
{
    if (shaping() && BLANKSTRIP)
        strip(s);
}

char *
loPut(char *s)
{
    pushstrip(s);
    size_t n = std::strlen(s) + 1;
    if (hbuf - lbuf <= static_cast<long>(n))
        return nullptr;
    std::memcpy(lbuf + 1, s, n);
    lbuf += n;
    return s;
}

char *
loPush(char *s)
{
    if (!stillroom())
        return nullptr;
    return loPut(s);
}

char *
hiPush(char *s)
{
    if (!stillroom())
        return nullptr;
    pushstrip(s);
    hiserial++;
    const FileInfo &f = finfo[curfile];
    if (*s == 0 && hbuf >= ebuf && f.nblocks <= f.lowblocks) {
        hipadding++;
        return s;
    }
    size_t n = std::strlen(s) + 1;
    hbuf -= n;
    std::memcpy(hbuf, s, n);
    return s;
}

// Expand the tabs of the line piece at src into dst, at most MAXLN - 2
// columns; returns where the next piece starts (past the NUL when the
// piece reached the end of its line). Always consumes at least one byte: a
// tab wider than the whole limit (tiny MAXLN, wide STOPS) is delivered as
// the tab byte itself rather than as an empty piece that never advances.
static const char *
detabpiece(const char *src, char *dst)
{
    const char *next = detab(src, dst);
    if (next != src)
        return next;
    dst[0] = *src;
    dst[1] = 0;
    return src[1] ? src + 1 : src + 2;
}

static void
pullshape(char *dst)
{
    if (shaping() && BITSTRIP)
        unsetbits(dst);
}

// The top line of the low stack is start..lbuf. When its tabs expand past
// the column limit it is cut into the same pieces a pull from above makes,
// head first; the last piece is delivered and the pieces before it stay on
// the low stack, unexpanded, as one line above it. Pulling that line again
// cuts it into the same pieces, so the text keeps its order.
static void
lopulldetab(char *start, char *dst)
{
    const char *piece = start;
    for (;;) {
        const char *next = detabpiece(piece, dst);
        if (next > lbuf)
            break;
        piece = next;
    }
    if (piece == start) {
        lbuf = start - 1;
    } else {
        lbuf = const_cast<char *>(piece);
        *lbuf = 0;
    }
}

int
loPull(char *dst)
{
    if (lbuf < bufbase) {
        if (getLOWblock() != 0)
            return 0;
        if (hbuf - lbuf <= HEADROOM)
            putHIblock();
    }
    if (lbuf < bufbase)
        return 0;
    *lbuf = 0;
    char *start = strstart(lbuf) + 1;
    size_t n = static_cast<size_t>(lbuf - start);
    if (shaping() && DETABBER && std::memchr(start, '\t', n) != nullptr) {
        lopulldetab(start, dst);
    } else {
        std::memcpy(dst, start, n + 1);
        lbuf = start - 1;
    }
    pullshape(dst);
    return 1;
}

int
hiPull(char *dst)
{
    hiserial++;
    if (hbuf >= ebuf && getHIblock() == 0 && hbuf - lbuf <= HEADROOM)
        putLOWblock();
    if (hbuf >= ebuf) {
        *dst = 0;
        hipadding--;
        return 1;
    }
    if (shaping() && DETABBER && dotabs(hbuf)) {
        hbuf = const_cast<char *>(detabpiece(hbuf, dst));
    } else {
        size_t n = std::strlen(hbuf) + 1;
        std::memcpy(dst, hbuf, n);
        hbuf += n;
    }
    if (hbuf > ebuf)
        hbuf = ebuf;
    pullshape(dst);
    return 1;
}

void
hiloPACK()
{
    hiserial++;
    long n = ebuf - hbuf;
    if (n > 0)
        std::memmove(lbuf + 1, hbuf, static_cast<size_t>(n));
    hbuf = ebuf;
    *ebuf = 0;
    lbuf += n;
    *lbuf = 0;
}

void
lohiPACK()
{
    hiserial++;
    long n = lbuf - bufbase + 1;
    if (n > 0) {
        hbuf -= n;
        std::memmove(hbuf, bufbase, static_cast<size_t>(n));
    }
    lbuf = bufbase - 1;
    *lbuf = 0;
    *ebuf = 0;
}

void
incrROW()
{
    row++;
    lncount++;
}

void
decrROW()
{
    row--;
    lncount--;
}

}  // namespace wej
