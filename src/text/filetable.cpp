// filetable.cpp: the open-file table and the block list.
#include "text/filetable.h"

#include <cstdio>
#include <cstring>

#include "support/buffers.h"
#include "support/memory.h"
#include "support/sizes.h"
#include "terminal/draw.h"
#include "terminal/input.h"
#include "terminal/screen.h"
#include "terminal/tty.h"
#include "text/blocks.h"
#include "text/cursor.h"
#include "text/linestore.h"
#include "text/status.h"
#include "text/undo.h"

namespace wej {

void (*converthook)(int index, int position) = nullptr;

int changeflag = 0;
int changecount = 0;

int markset = 0;
int markcol = 0;
int markline = 0;

FileInfo *finfo = nullptr;
int curfile = 0;
BlockInfo *meminfo = nullptr;
int meminfocount = 0;
int intexttype = 3;
int outtexttype = 3;
const char NOTEPAD[] = "NotePad";
int packed = 0;

void
initfinfo()
{
    finfo = static_cast<FileInfo *>(core(static_cast<size_t>(maxinfo) * sizeof(FileInfo)));
    curfile = 0;
}

int
startindex(int slot)
{
    if (slot < 0 || slot >= maxinfo)
        return -1;
    int index = 0;
    for (int i = 0; i < slot; i++)
        index += finfo[i].nblocks;
    return index;
}

// Every reader and writer of a file's lines comes through here, so this is
// where a block still holding the file's raw bytes is converted to lines.
// Only line counts and the search's byte scan look at raw bytes in place.
int
getmeminfoindex(int slot, int position)
{
    int index = peekmeminfoindex(slot, position);
    if (index >= 0 && meminfo[index].raw && converthook)
        converthook(index, position);
    return index;
}

int
peekmeminfoindex(int slot, int position)
{
    int first = startindex(slot);
    if (first < 0 || position < 0 || position >= finfo[slot].nblocks)
        return -1;
    return first + position;
}

int
blocklines(int slot, int position)
{
    int index = peekmeminfoindex(slot, position);
    if (index >= 0 && meminfo[index].raw && meminfo[index].lines < 0)
        index = getmeminfoindex(slot, position);
    return index < 0 ? -1 : meminfo[index].lines;
}

// The move covers only the live records, which are packed at the front.
int
addinfo(int block, int lines, int length, int raw, int index)
{
    if (index < 0 || index > meminfocount || meminfocount >= MAXBLOCK ||
        !poolgrow(meminfocount + 1))
        return -1;
    hiserial++;
    std::memmove(meminfo + index + 1, meminfo + index,
                 static_cast<size_t>(meminfocount - index) * sizeof(BlockInfo));
    meminfo[index] = BlockInfo{block, lines, length, raw};
    meminfocount++;
    return 0;
}

int
killinfo(int index)
{
    if (index < 0 || index >= meminfocount)
        return -1;
    hiserial++;
    std::memmove(meminfo + index, meminfo + index + 1,
                 static_cast<size_t>(meminfocount - index - 1) * sizeof(BlockInfo));
    meminfocount--;
    meminfo[meminfocount] = BlockInfo{0, 0, 0, 0};
    return 0;
}

// ---------------------------------------------------------------- slots

void
setfinfo(FileInfo *f)
{
    f->row = f->col = f->lncount = 0;
    f->lowblocks = f->nblocks = 0;
    f->dirty = f->curoff = 0;
    f->markset = f->markcol = f->markline = 0;
    f->lastline = 0;
    f->noeol = f->nulbytes = 0;
    f->stamp = DiskStamp{};
    f->intexttype = finfo[0].intexttype;
    f->outtexttype = finfo[0].outtexttype;
}

void
killfinfo(FileInfo *f)
{
    setfinfo(f);
    freeup(f->fname);
    f->fname = nullptr;
    f->status = 0;
}

int
getslot()
{
    for (int i = 0; i < maxinfo; i++) {
        if (finfo[i].status == 0) {
            setfinfo(&finfo[i]);
            freeup(finfo[i].fname);
            finfo[i].fname = nullptr;
            return i;
        }
    }
    return -1;
}

int
corefinfo(int slot, const char *name)
{
    char *p;
    if (!safecore(&p, name)) {
        finfo[slot].status = 0;
        return 0;
    }
    freeup(finfo[slot].fname);
    finfo[slot].fname = p;
    return 1;
}

// The records go last first, so each removal moves nothing but the records
// of the files after this one.
void
scrapfile(int slot)
{
    int first = startindex(slot);
    if (first < 0)
        return;
    FileInfo &f = finfo[slot];
    undoForget(slot);
    for (int p = f.nblocks - 1; p >= 0; p--) {
        rlBLOCK(meminfo[first + p].block);
        killinfo(first + p);
    }
    f.nblocks = f.lowblocks = 0;
    if (slot == 0)
        setfinfo(&f);
    else
        killfinfo(&f);
}

void
savefinfo(int changes)
{
    FileInfo &f = finfo[curfile];
    f.dirty = changes;
    f.markset = markset;
    f.markcol = markcol;
    f.markline = markline;
    f.intexttype = intexttype;
    f.outtexttype = outtexttype;
}

void
getfinfo(int *changes)
{
    const FileInfo &f = finfo[curfile];
    *changes = f.dirty;
    markset = f.markset;
    markcol = f.markcol;
    markline = f.markline;
    intexttype = f.intexttype;
    outtexttype = f.outtexttype;
}

void
setfile(int slot)
{
    FileInfo &f = finfo[slot];
    f.status = 2;
    row = f.row < ROWMAX ? f.row : ROWMAX;
    lncount = f.lncount ? f.lncount : 1;
    strncpy(sysfile, f.fname ? f.fname : "", static_cast<size_t>(MAXFN - 1));
    curoff = f.curoff;
    col = f.col < lastcol() ? f.col : lastcol();
    curfile = slot;
}

int
isinfo(const char *name)
{
    for (int i = 0; i < maxinfo; i++)
        if (finfo[i].status && finfo[i].fname && std::strcmp(finfo[i].fname, name) == 0)
            return i + 1;
    return 0;
}

int
usedfiles()
{
    int n = 0;
    for (int i = 0; i < maxinfo; i++)
        n += finfo[i].status != 0;
    return n;
}

int
nextslot(int start, int dir)
{
    int s = start % maxinfo;
    if (s < 0)
        s += maxinfo;
    int i = s;
    do {
        if (finfo[i].status != 0)
            return i;
        i = (i + dir + maxinfo) % maxinfo;
    } while (i != s);
    return 0;
}

int
nextfile(int n)
{
    long long a = n < 0 ? -static_cast<long long>(n) : n;
    return nextslot(a >= maxinfo ? 0 : static_cast<int>(a), n < 0 ? -1 : 1);
}

int
isdirty()
{
    for (int i = 0; i < maxinfo; i++)
        if (finfo[i].status && finfo[i].dirty)
            return 1;
    return 0;
}

void
setoffset(int off)
{
    finfo[curfile].curoff = off;
}

int
textabove()
{
    if (!packed && row > 0)
        return line[row - 1][0] != 0;
    return lbuf >= bufbase && lbuf[-1] != 0;
}

void
linesadded(long at, long n, int above)
{
    FileInfo &f = finfo[curfile];
    if (n <= 0)
        return;
    if (above && f.lastline < at - 1)
        f.lastline = at - 1;
    if (at <= f.lastline + 1)
        f.lastline += n;
}

void
linesremoved(long at, long n)
{
    FileInfo &f = finfo[curfile];
    if (n > 0 && at >= 1 && at <= f.lastline)
        f.lastline -= n < f.lastline - at + 1 ? n : f.lastline - at + 1;
}

// ---------------------------------------------------------------- the window and the store

// Pulling the top line of each stack and pushing it back loads the block
// next to an empty stack, so the window's neighbours are in the buffer.
void
deFRAG()
{
    if (loPull(sysx) && !loPut(sysx))
        loPush(sysx);
    if (stillroom()) {
        hiPull(sysx);
        hiPush(sysx);
    }
}

// Take back the lines a failed pack stored: pulled unshaped (no tab
// expansion, which could split a line, and no bit stripping) and dropped,
// since the row buffers still hold them.
static void
unpush(int lo, int hi)
{
    int detabber = DETABBER, bitstrip = BITSTRIP;
    DETABBER = BITSTRIP = 0;
    for (; hi > 0; hi--)
        hiPull(sysx);
    for (; lo > 0; lo--)
        loPull(sysx);
    DETABBER = detabber;
    BITSTRIP = bitstrip;
}

// An empty row pushed onto an empty high side with no high block is not
// stored (it lies past the end), so a push counts only when the high stack
// holds something afterwards.
int
PackScreenBuffer(int r)
{
    deFRAG();
    int lo = 0, hi = 0;
    for (int i = 0; i < r; i++, lo++) {
        if (!loPush(line[i])) {
            unpush(lo, hi);
            return -1;
        }
    }
    for (int i = ROWMAX; i >= r; i--) {
        if (!hiPush(line[i])) {
            unpush(lo, hi);
            return -1;
        }
        hi += hbuf < ebuf;
    }
    packed = 1;
    return 0;
}

int
UnPackScreenBuffer(int r)
{
    for (int i = r - 1; i >= 0; i--)
        if (!loPull(line[i]))
            line[i][0] = 0;
    for (int i = r; i <= ROWMAX; i++)
        hiPull(line[i]);
    packed = 0;
    return 0;
}

int
stowaway()
{
    int r;
    while ((r = putHIblock()) == 0) {
    }
    if (r == -2)
        return -1;
    while ((r = putLOWblock()) == 0) {
    }
    if (r == -2)
        return -1;
    FileInfo &f = finfo[curfile];
    f.row = row;
    f.col = col;
    f.curoff = curoff;
    f.lncount = lncount;
    f.status = 1;
    return 0;
}

int
newedit(int slot)
{
    if (slot < 0 || slot >= maxinfo)
        return -1;
    if (PackScreenBuffer(row) != 0)
        return -1;
    if (stowaway() != 0) {
        UnPackScreenBuffer(row);
        drawall();
        bellpressany("No more blocks");
        return -1;
    }
    setfile(slot);
    emptystore();
    return 0;
}

// ---------------------------------------------------------------- lists and messages

int
getbufferlist(char **list, int max, int *cur)
{
    char entry[512];
    int n = 0;
    *cur = 0;
    for (int i = 0; i < maxinfo && n < max; i++) {
        if (finfo[i].status == 0)
            continue;
        if (i == curfile)
            *cur = n;
        // One byte more than the text: it becomes the NUL, and the copy's
        // own NUL the status byte.
        std::snprintf(entry, sizeof entry, "%s%u. %s ", i < 10 ? "0" : "", static_cast<unsigned>(i),
                      finfo[i].fname ? finfo[i].fname : "");
        char *p;
        if (!safecore(&p, entry))
            break;
        size_t len = std::strlen(p);
        p[len - 1] = 0;
        p[len] = ' ';
        list[n++] = p;
    }
    return n;
}

void
pressany(const char *msg)
{
    // Input typed before the question is dropped first, so a Return typed
    // once the question shows is never thrown away with it.
    clrcon();
    screenready();
    if (msg && *msg)
        bbanner(msg, " - ");
    else
        killstatus();
    ePrint("Press return: ");
    for (;;) {
        int c = bufget();
        if (c == '\r' || c == '\n')
            break;
    }
}

void
bellpressany(const char *msg)
{
    bell();
    pressany(msg);
}

void
changed()
{
    changeflag = 1;
    changecount++;
}

void
edited()
{
    changeflag = 1;
    changecount++;
    markset = 0;
}

void
dirsplit(const char *name, char *dir)
{
    if (!name || !*name || std::strcmp(name, NOTEPAD) == 0 || std::strcmp(name, UNTITLED) == 0)
        return;
    const char *slash = std::strrchr(name, '/');
    size_t n = slash ? static_cast<size_t>(slash - name) + 1 : 0;
    if (n > static_cast<size_t>(CDSIZE - 1))
        return;
    std::memcpy(dir, name, n);
    dir[n] = 0;
}

}  // namespace wej
