// notepad.cpp: the NotePad's records. Adding a record switches to slot 0
// for the moment, appends the lines at its end and switches back; pasting
// reads the record straight from slot 0's blocks while the current file's
// stacks take the lines. Nothing here reads a block past its length.
#include "search/notepad.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "dialogs/lineinput.h"
#include "dialogs/window.h"
#include "search/region.h"
#include "support/buffers.h"
#include "support/commands.h"
#include "support/memory.h"
#include "support/sizes.h"
#include "support/strutil.h"
#include "terminal/draw.h"
#include "terminal/keydecode.h"
#include "terminal/screen.h"
#include "terminal/tty.h"
#include "text/blocks.h"
#include "text/cursor.h"
#include "text/editing.h"
#include "text/filetable.h"
#include "text/linestore.h"

namespace wej {

const char RECMARK[] = "\001";

// Line buffers of this module (the store's own scratch lines are busy
// while lines move). Grown when the line size grows.
static char *
scratchline(int i)
{
    static char *buf[3];
    static int size[3];
    if (size[i] < LNSIZE) {
        std::free(buf[i]);
        buf[i] = static_cast<char *>(core(static_cast<size_t>(LNSIZE)));
        size[i] = LNSIZE;
    }
    return buf[i];
}

static int
isrecmark(const char *s)
{
    return s[0] == RECMARK[0] && s[1] == 0;
}

// Push a separator line onto the low stack: 1 done, 0 no room.
static int
pushmark()
{
    char s[2] = {RECMARK[0], 0};
    return loPush(s) != nullptr;
}

static void
copyline(char *dst, const char *src)
{
    size_t n = strnlen(src, static_cast<size_t>(MAXLN));
    std::memcpy(dst, src, n);
    dst[n] = 0;
}

// ---------------------------------------------------------------- reading blocks

// A reading place in a slot's blocks: block position and byte offset.
struct BlockPos {
    int slot, pos, off;
};

// The next line at bp into dst (cut to MAXLN bytes); 1, or 0 at the end of
// the slot's text. The record index is looked up afresh for every line,
// since blocks spilled by the current file move other slots' records.
static int
blockline(BlockPos *bp, char *dst)
{
    for (;;) {
        int idx = getmeminfoindex(bp->slot, bp->pos);
        if (idx < 0)
            return 0;
        int len = meminfo[idx].length;
        if (bp->off >= len) {
            bp->pos++;
            bp->off = 0;
            continue;
        }
        const char *s = getmemblock(meminfo[idx].block) + bp->off;
        int room = len - bp->off;
        const char *z = static_cast<const char *>(std::memchr(s, 0, static_cast<size_t>(room)));
        int n = z ? static_cast<int>(z - s) : room;
        bp->off += n + 1;
        if (n > MAXLN)
            n = MAXLN;
        std::memcpy(dst, s, static_cast<size_t>(n));
        dst[n] = 0;
        return 1;
    }
}

// The next line of the record being read; 0 at its separator or the end.
static int
recordline(BlockPos *bp, char *dst)
{
    return blockline(bp, dst) && !isrecmark(dst);
}

long
notepadlines()
{
    long n = 0;
    for (int p = 0; p < finfo[0].nblocks; p++) {
        int idx = getmeminfoindex(0, p);
        if (idx >= 0)
            n += meminfo[idx].lines;
    }
    return n;
}

// Separators are counted from the end: a ^A byte that starts a line and is
// followed by a line end. The NotePad's very last line end does not count,
// so its closing separator belongs to the last record.
int
findrecord(int n, int *pos, int *off)
{
    if (n < 1)
        return 0;
    int count = 0, last = 1;
    for (int p = finfo[0].nblocks - 1; p >= 0; p--) {
        int idx = getmeminfoindex(0, p);
        if (idx < 0 || meminfo[idx].length <= 0)
            continue;
        const char *m = getmemblock(meminfo[idx].block);
        int end = meminfo[idx].length;
        if (last && m[end - 1] == 0)
            end--;
        last = 0;
        for (int i = end - 2; i >= 0; i--) {
            if (m[i] != RECMARK[0] || m[i + 1] != 0 || (i > 0 && m[i - 1] != 0))
                continue;
            if (++count == n) {
                *pos = p;
                *off = i + 2;
                return 1;
            }
        }
    }
    if (count != n - 1)
        return 0;
    *pos = *off = 0;
    return 1;
}

// ---------------------------------------------------------------- adding a record

// Before the first line of a record, on the NotePad's low stack: its last
// line is pulled; a separator is dropped when a single line is to join the
// last record, any other last line goes back, and a record of its own gets
// a separator before it. Returns 1 when a separator was taken off (to be
// put back even if no line follows), 0 otherwise, -1 no room.
static int
openrecord(int joins)
{
    char *b = scratchline(2);
    if (!loPull(b))
        return 0;
    int mark = isrecmark(b);
    if (mark && joins)
        return 1;
    if (!loPush(b))
        return -1;
    if (!mark && !joins && !pushmark())
        return -1;
    return 0;
}

// The strip of width characters from column of line s, tabs expanded as
// the file shows them; short lines are padded with blanks.
static void
takestrip(const char *s, int column, int width, char *dst)
{
    if (DETABBER && dotabs(s)) {
        char *t = scratchline(2);
        detab(s, t);
        s = t;
    }
    int len = static_cast<int>(std::strlen(s)), i = 0;
    for (; i < width && column + i < len; i++)
        dst[i] = s[column + i];
    fillchr(dst + i, ' ', width - i);
    dst[width] = 0;
}

// The state of one addition. The lines come from a list, or from slot
// src's blocks starting with its cursor line (newedit stored the file from
// the cursor row, so its high blocks begin there).
struct Adding {
    int joins;    // a single whole line: joins the last record
    int opened;   // openrecord ran
    int removed;  // it took a separator off
    int full;     // a push from the file failed
};

static int
startline(Adding *a)
{
    if (a->opened)
        return 1;
    a->opened = 1;
    int r = openrecord(a->joins);
    a->removed = r == 1;
    return r >= 0;
}

static int
addlist(Adding *a, char **list, int n)
{
    char *b = scratchline(0);
    int added = 0;
    for (int i = 0; i < n && list[i]; i++) {
        copyline(b, list[i]);
        if (!startline(a) || !loPush(b))
            break;
        added++;
    }
    return added;
}

static int
addfile(Adding *a, int src, int column, int width, int n)
{
    char *raw = scratchline(1), *b = scratchline(0);
    BlockPos bp = {src, finfo[src].lowblocks, 0};
    int added = 0;
    if (width > MAXLN)
        width = MAXLN;
    while (added < n && blockline(&bp, raw)) {
        if (width > 0)
            takestrip(raw, MYmax(column, 0), width, b);
        else
            std::memcpy(b, raw, std::strlen(raw) + 1);
        if (!startline(a) || !loPush(b)) {
            a->full = 1;
            break;
        }
        added++;
    }
    return added;
}

// The NotePad's stored cursor: on the empty line after its end, shown at
// most half a window down. Switching to it shows its end.
static void
notepadcursor(long lines)
{
    FileInfo &np = finfo[0];
    long n = lines > INT_MAX / 2 ? INT_MAX / 2 : lines;
    np.lncount = static_cast<int>(n) + 1;
    np.row = static_cast<int>(MYmin(static_cast<int>(n), ROWMAX / 2));
    np.col = 0;
    np.curoff = 0;
}

// The NotePad could not be stored in blocks: it stays the current file,
// shown at its end, and the file that was current keeps its stored state.
static void
stayinnotepad()
{
    long n = notepadlines();
    for (const char *s = bufbase; s <= lbuf; s++)
        n += *s == 0;
    notepadcursor(n);
    finfo[0].status = 1;
    setfile(0);
    UnPackScreenBuffer(row);
    getfinfo(&changeflag);
    POPnodisp();
    drawall();
    bellpressany("No more blocks");
}

// Store the NotePad away and go back to file prev. 0 done; -1 the NotePad
// stayed current.
static int
leavenotepad(int prev, int added)
{
    if (added)
        finfo[0].dirty = 1;
    if (stowaway() != 0) {
        stayinnotepad();
        return -1;
    }
    notepadcursor(notepadlines());
    setfile(prev);
    UnPackScreenBuffer(row);
    return 0;
}

int
pushlines(int column, int width, char **list, int count)
{
    int fromlist = list && list[0];
    int n = count == 0 ? 1 : count == INT_MIN ? INT_MAX : MYabs(count);
    int prev = curfile;
    // Emptying the NotePad to copy its own lines into it would only lose them.
    if (prev == 0 && !fromlist && count < 0)
        return 0;
    savefinfo(changeflag);
    if (newedit(0) != 0) {
        noroom();
        return 0;
    }
    PUSHnodisp();
    nodisp = 1;
    if (count < 0)
        scrapfile(0);
    Adding a = {n == 1 && width == 0, 0, 0, 0};
    int added = 0, moved = HiToLowBlockMove(0) == 1;
    if (moved)
        added = fromlist ? addlist(&a, list, n) : addfile(&a, prev, column, width, n);
    if ((added > 0 || a.removed) && !a.full)
        pushmark();
    if (leavenotepad(prev, added) != 0)
        return added;
    POPnodisp();
    if (!moved || a.full)
        noroom();
    if (prev == 0) {
        if (added)
            changed();
        drawall();
    }
    return added;
}

// ---------------------------------------------------------------- pasting a record

// Where the lines of a paste come from: the NotePad's blocks, or a copy of
// the record when the NotePad itself is being edited.
struct Source {
    BlockPos at;
    char **list;  // heap copies, null when reading blocks
    int count, next;
};

static int
nextline(Source *s, char *dst)
{
    if (!s->list)
        return recordline(&s->at, dst);
    if (s->next >= s->count)
        return 0;
    copyline(dst, s->list[s->next++]);
    return 1;
}

static void
freesource(Source *s)
{
    for (int i = 0; i < s->count; i++)
        freeup(s->list[i]);
    std::free(s->list);
    s->list = nullptr;
    s->count = 0;
}

// Copy the record at bp into heap strings. 1 done; 0 no memory (reported).
static int
listrecord(BlockPos bp, Source *src)
{
    char *b = scratchline(1);
    BlockPos scan = bp;
    int n = 0;
    while (recordline(&scan, b))
        n++;
    if (n == 0)
        return 0;
    src->list = static_cast<char **>(std::calloc(static_cast<size_t>(n), sizeof(char *)));
    if (!src->list)
        return noroom();
    while (src->count < n && recordline(&bp, b)) {
        if (*b == 0)
            src->list[src->count] = emptystr;
        else if (!safecore(&src->list[src->count], b)) {
            freesource(src);
            return noroom();
        }
        src->count++;
    }
    return 1;
}

// The NotePad is the current file: store it in blocks for the moment to
// find the record, copy the record, and bring the window back.
static int
copyrecord(int n, Source *src)
{
    int r0 = row, ok = 0;
    if (PackScreenBuffer(r0) != 0)
        return noroom();
    if (stowaway() != 0) {
        bellpressany("No more blocks");
    } else {
        BlockPos bp = {0, 0, 0};
        ok = findrecord(n, &bp.pos, &bp.off) && listrecord(bp, src);
    }
    finfo[0].status = 2;
    UnPackScreenBuffer(r0);
    return ok;
}

// One record line into the next text line at column c (a matrix paste).
// 1 done; 0 stop (the text line is back in place): a length different
// from the first line's in an insert (*mismatch -1), or no room in the line.
static int
matrixline(char *rec, int c, int insert, int k, int w, int *mismatch)
{
    char *text = scratchline(1);
    hiPull(text);
    size_t tl = std::strlen(text);
    int fits = 0;
    if (insert && k > 0 && static_cast<int>(std::strlen(rec)) != w)
        *mismatch = -1;
    else
        fits = addstring(rec, text, 0, insert) >= 0;
    if (!fits) {
        text[tl] = 0;  // only blanks were added
        hiPush(text);
        return 0;
    }
    loPush(text);
    return 1;
}

// Bytes the record's lines take in the store.
static long
sourcebytes(Source src)
{
    long n = 0;
    char *b = scratchline(1);
    while (nextline(&src, b))
        n += static_cast<long>(std::strlen(b)) + 1;
    return n;
}

// A paste goes in whole or not at all: the blocks its lines may fill
// (blocks are cut at line ends, so at least half full) must be there first.
static int
roomforpaste(const Source *src)
{
    long bytes = sourcebytes(*src) + static_cast<long>(ROWMAX + 1) * (MAXLN + 1);
    if (bytes < hbuf - lbuf - HEADROOM)
        return 1;  // the gap takes it all
    long need = bytes / (SIZEBLOCK / 2) + 3;
    return need <= MAXBLOCK && poolreserve(static_cast<int>(need));
}

// Paste with the window packed at the cursor row: the record's lines go
// onto the low stack; afterwards they move back to the high side so that
// the cursor row shows the first of them. The pasted block is marked.
static int
pasterecord(Source *src, int matrix, int insert, int *width, int *mismatch)
{
    int c = curpos(), r0 = row, l0 = lncount;
    if (!roomforpaste(src)) {
        noroom();
        keepbanner("Out of room: nothing pasted");
        return 0;
    }
    if (PackScreenBuffer(r0) != 0)
        return noroom();
    int above = textabove();
    char *rec = scratchline(0);
    int k = 0, w = 0;
    while (nextline(src, rec) && stillroom()) {
        int rl = static_cast<int>(std::strlen(rec));
        if (matrix && !matrixline(rec, c, insert, k, w, mismatch))
            break;
        if (!matrix)
            loPush(rec);
        w = MYmax(w, rl);
        k++;
    }
    if (!matrix)
        linesadded(l0, k, above);
    char *t = scratchline(1);
    int m = 0;
    while (m < k && stillroom() && loPull(t) && hiPush(t))
        m++;
    UnPackScreenBuffer(r0);
    lncount = l0 + k - m;
    *width = w;
    if (k > 0) {
        markset = 1;
        markline = l0 + k - 1;
        markcol = w ? c + w - 1 : c;
        curfix((matrix ? c : 0) + 1, 0);
        drawall();
    }
    return k;
}

int
poplines(int matrix, int insert, int n, int *width, int *mismatch)
{
    *width = 0;
    *mismatch = 0;
    Source src = {{0, 0, 0}, nullptr, 0, 0};
    if (curfile == 0) {
        if (!copyrecord(n, &src))
            return 0;
    } else if (!findrecord(n, &src.at.pos, &src.at.off)) {
        return 0;
    }
    int k = pasterecord(&src, matrix, insert, width, mismatch);
    freesource(&src);
    return k;
}

// ---------------------------------------------------------------- commands

static int
linelen()
{
    return static_cast<int>(std::strlen(line[row]));
}

// A line-sized buffer of the commands' own, for texts handed to the
// NotePad (the shared scratch lines may be in use by the callee).
static char *
noteline()
{
    static char *buf = nullptr;
    if (!buf)
        buf = static_cast<char *>(core(static_cast<size_t>(LNSIZE)));
    return buf;
}

int
deletelinecmd(int code)
{
    if (code != DELLINE) {
        if (massdelete(1, code > ARGFORM ? sysarg : 1))
            edited();
        return 0;
    }
    if (addtolist(line[row], secondkill(), 1)) {
        delln(nullptr);
        edited();
    }
    return 0;
}

int
copylinecmd(int)
{
    addtolist(line[row], secondpush(), 1);
    eddn();
    return 0;
}

// 1091, 6091, 6023 and 1102: the cursor line (or the phrase) as one
// record, or n lines from the cursor; the Dup commands then move down.
int
noterecordcmd(int code)
{
    int n = code > ARGFORM ? sysarg : 1;
    if (n == 1) {
        char *text = noteline();
        strncpy(text, code == COPYPHRASE ? optbuf : line[row], static_cast<size_t>(MAXLN));
        char *list[2] = {text, nullptr};
        pushlines(0, 0, list, 1);
    } else {
        char *list[1] = {nullptr};
        pushlines(0, 0, list, n);
    }
    if (code % ARGFORM == DUPLINE)
        eddn();
    return 0;
}

static const char *const pastesheet[] = {
    "1=Paste lines.", "  Inserts new rows above the", "  cursor line.", "2=Paste matrix.",
    "  Inserts new columns left of the", "  cursor column. Text moves right.",
    "3=Paint the last NotePad record", "  over text right of the cursor.", "",
    "The record separator is ctrl-A.", "Methods 1,2 cycle through records.", nullptr,
};

// Paste records from the newest back, asking after each whether to keep it.
static void
pastecycle(int matrix)
{
    for (int n = 1;; n++) {
        int width = 0, mismatch = 0;
        int k = poplines(matrix, 1, n, &width, &mismatch);
        if (k <= 0)
            return;
        int answer = 'P';
        if (mismatch != -1) {
            regdef = matrix;
            answer = regionbanner("P=Previous. Save it [N]", "YNP");
        }
        if (answer == 'Y') {
            edited();
            return;
        }
        if (matrix)
            dozap(k, width);
        else
            massdelete(0, k);
        if (answer != 'P')
            return;
    }
}

int
pasteblockcmd(int code)
{
    int width, mismatch;
    if (code != PASTEBLOCK) {
        if (poplines(0, 1, 1, &width, &mismatch) > 0)
            edited();
        return 0;
    }
    WarningMessage(pastesheet);
    banner("Pasting method [123]: ");
    int k = getkey();
    closehelpsheet();
    if (k == '1' || k == '2') {
        pastecycle(k == '2');
    } else if (k == '3') {
        bell();
        if (getyesno("Confirm paste-over") && poplines(1, 0, 1, &width, &mismatch) > 0)
            edited();
    }
    return 0;
}

int
notepadcmd(int code)
{
    switch (code) {
    case KILLTOEND:
        killline();
        break;
    case PASTELINE:
        poplist(0);
        break;
    case RECOVERLINES:
        if (yanklist() > 0)
            edited();
        return 0;
    case MEMORYPURGE:
        purgelist2notepad(0);
        return 0;
    default:  // the whole-line kill: only with the cursor on a character
        if (curpos() >= linelen())
            return 0;
        homeit();
        killline();
        break;
    }
    edited();
    return 0;
}

int
eraselinescmd(int)
{
    getquery("Delete lines. How many? ");
    if (massdelete(0, atoiLL(sysv)))
        edited();
    return 0;
}

}  // namespace wej
