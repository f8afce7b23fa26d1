// cursor.cpp: cursor movement and scrolling. The window scrolls by moving
// one line between a row buffer and a stack and rotating the row
// pointers; far jumps pack the window into the stacks, move lines between
// the stacks without output, unpack and redraw once.
#include "text/cursor.h"

#include <cstdint>
#include <cstring>

#include "support/buffers.h"
#include "support/commands.h"
#include "support/scan.h"
#include "support/sizes.h"
#include "support/strutil.h"
#include "terminal/draw.h"
#include "terminal/input.h"
#include "terminal/mouse.h"
#include "terminal/screen.h"
#include "terminal/termcap.h"
#include "terminal/tty.h"
#include "terminal/utf8.h"
#include "text/blocks.h"
#include "text/filetable.h"
#include "text/linestore.h"
#include "text/status.h"

namespace wej {

int bookline = 0;
int bookcol = 0;

// A replaying macro draws as it goes (its bytes are not typed-ahead keys).
int
deferdisplay()
{
    if (nodisp)
        return halfdone;
    if (macrun)
        return 0;
    if (!testkey())
        return 0;
    halfdone = 1;
    nodisp = 1;
    return 1;
}

// Show row r of the window from the view's offset on.
static void
drawrow(int r)
{
    xPrint(toprint(line[r]), r, 0);
}

// The view moves sideways: keep the file's copy of the offset and redraw.
static void
shiftview(int off)
{
    curoff = off;
    setoffset(curoff);
    drawall();
}

// ---------------------------------------------------------------- scrolling

// One line forward: row 0 goes onto the low stack, the next line of the
// text comes in at the bottom. 1 moved; 0 no room (already reported).
static int
scrolldown()
{
    deferdisplay();
    if (!loPush(line[0]))
        return 0;
    fwdindex();
    char *freed = line[0];
    for (int i = 0; i < ROWMAX; i++)
        line[i] = line[i + 1];
    line[ROWMAX] = freed;
    hiPull(freed);
    drawrow(ROWMAX);
    lncount++;
    return 1;
}

// One line back: the bottom row goes onto the high stack, the line above
// the window comes in at row 0. 1 moved; 0 at the top of the text or no
// room on the high side (reported, waiting for Return).
static int
scrollup()
{
    if (lbuf < bufbase)
        getLOWblock();
    if (lbuf < bufbase)
        return 0;
    deferdisplay();
    char *freed = line[ROWMAX];
    if (!hiPush(freed)) {
        clrcon();  // the message must be seen: drop the type-ahead, catch up the screen
        testdraw();
        bellpressany("NO ROOM - Last line lost");
        return 0;
    }
    // Pull before touching the screen, so a failed pull can be undone.
    if (!loPull(freed)) {
        hiPull(freed);
        return 0;
    }
    revindex();
    for (int i = ROWMAX - 1; i >= 0; i--)
        line[i + 1] = line[i];
    line[0] = freed;
    if (lncount > 0)
        lncount--;
    drawrow(0);
    return 1;
}

void
linedn()
{
    scrolldown();
}

void
lineup()
{
    scrollup();
}

void
eddn()
{
    if (row < ROWMAX)
        incrROW();
    else
        linedn();
}

void
edup()
{
    if (row > 0)
        decrROW();
    else
        lineup();
}

// ---------------------------------------------------------------- cells

// The cursor row's bytes are one cell each: columns and bytes agree, and
// the moves below keep the plain arithmetic of byte columns.
static int
plainrow()
{
    return plainline(line[row]);
}

int
curpos()
{
    return byteof(line[row], curoff + col, nullptr);
}

// The first column of a character of s at or after column off: a view
// shifted sideways starts there, never inside a character.
static int
viewstart(const char *s, int off)
{
    int st = 0;
    int b = byteof(s, off, &st);
    return st < off ? colof(s, nextchar(s, b)) : st;
}

// Cells of the character at byte q of s (1 past the end).
static int
cellsat(const char *s, int q)
{
    return MYmax(1, cellat(s, q, colof(s, q)).cells);
}

int
cursnap()
{
    const char *s = line[row];
    int st = 0;
    int b = byteof(s, curoff + col, &st);
    if (st == curoff + col)
        return 0;
    if (st >= curoff)
        col = st - curoff;
    else
        curfix(b + 1, 0);
    return 1;
}

int
lastcol()
{
    int most = MAXLN - 1 - curoff;
    return most < COLMAX ? (most < 0 ? 0 : most) : COLMAX;
}

// edright on a row of mapped cells: the next character whole in view.
static void
cellright()
{
    const char *s = line[row];
    int p = curpos();
    if (p >= MAXLN - 1)
        return;
    int q = nextchar(s, p);
    int c = colof(s, q), w = cellsat(s, q);
    if (c + w - 1 <= curoff + COLMAX) {
        col = c - curoff;
        return;
    }
    int off = viewstart(s, MYmax(curoff + 5, c + w - 1 - COLMAX));
    col = c - off;
    shiftview(off);
}

// edleft on a row of mapped cells.
static void
cellleft()
{
    const char *s = line[row];
    int p = curpos();
    if (p == 0)
        return;
    int c = colof(s, prevchar(s, p));
    if (c >= curoff) {
        col = c - curoff;
        return;
    }
    int st = 0;
    byteof(s, MYmin(MYmax(curoff - 5, 0), c), &st);
    col = c - st;
    shiftview(st);
}

// curfix on a row of mapped cells: the same rule in display columns, the
// view starting on a character of the cursor row.
static void
cellfix(int n, int m)
{
    const char *s = line[row];
    int q = MYmin(n - 1, MAXLN - 1);
    int c = colof(s, q), w = cellsat(s, q);
    int off = curoff;
    if (c + w - 1 > off + COLMAX)
        off = viewstart(s, MYmin(c + w - 1 - COLMAX + m, c));
    else if (c < off)
        off = c + m < COLMAX ? 0 : c;
    if (c - off + m > COLMAX)
        off = viewstart(s, MYmin(c + m - COLMAX, c));
    col = c - off;
    if (off != curoff)
        shiftview(off);
}

// ---------------------------------------------------------------- sideways

// At the right edge the view shifts five columns (not past the last
// position a line can use); the cursor goes on to the next character. On
// character MAXLN - 2 or beyond nothing happens.
void
edright()
{
    if (!plainrow()) {
        cellright();
        return;
    }
    if (col < lastcol()) {
        col++;
        return;
    }
    if (col < COLMAX)
        return;  // a window wider than the line capacity: nothing beyond
    // The view shifts while the next character is still inside the line's
    // capacity (p + 1 <= MAXLN - 1), so typing can always reach position
    // MAXLN - 1, where insert mode continues on a new line.
    int p = curoff + col;
    if (p >= MAXLN - 1)
        return;
    int off = MYmin(curoff + 5, MAXLN - 1 - COLMAX);
    col = p + 1 - off;
    shiftview(off);
}

void
edleft()
{
    if (!plainrow()) {
        cellleft();
        return;
    }
    if (col > 0) {
        col--;
        return;
    }
    if (curoff <= 0)
        return;
    int p = curoff + col;
    int off = MYmax(curoff - 5, 0);
    col = p - 1 - off;
    shiftview(off);
}

void
homeit()
{
    col = 0;
    if (curoff != 0)
        shiftview(0);
}

void
endit()
{
    int e = static_cast<int>(std::strlen(line[row]));
    if (!plainrow()) {
        cellfix(e + 1, 0);
        return;
    }
    if (curoff <= e && e <= curoff + COLMAX)
        col = e - curoff;
    else
        curfix(e + 1, 0);
}

// The position is kept within the row buffer (at most MAXLN - 1) and the
// margin within the window, so col stays in 0..COLMAX.
int
curfix(int n, int m)
{
    if (n < 1)
        return 0;
    if (!plainrow()) {
        cellfix(n, MYmax(0, MYmin(m, COLMAX)));
        return 1;
    }
    int q = MYmin(n - 1, MAXLN - 1);
    m = MYmax(0, MYmin(m, COLMAX));
    int off = curoff;
    if (q > off + COLMAX) {
        off += (q - off - COLMAX) + m;
        if (off + COLMAX >= MAXLN)
            off = MYmax(0, MAXLN - 1 - COLMAX);
        if (off > q)
            off = q;
    } else if (q < off) {
        off = q + m < COLMAX ? 0 : q;
    }
    col = q - off;
    if (col + m > COLMAX) {
        off += col + m - COLMAX;
        col = COLMAX - m;
    }
    if (off != curoff)
        shiftview(off);
    return 1;
}

// ---------------------------------------------------------------- jumps

// Jumps of at least this many lines repack the window instead of
// scrolling (never fewer than a window's height, which the repack needs).
static int
farscroll()
{
    return MYmax(FARSCROLL, ROWMAX + 1);
}

// Scroll n lines forward (back); returns the lines really scrolled.
static int
scrollforward(int n)
{
    int k = 0;
    while (k < n && scrolldown())
        k++;
    return k;
}

// Terminals that can neither insert lines nor scroll back would redraw the
// whole window for every line, so the scrolling is silent and one redraw
// follows.
static int
scrollback(int n)
{
    int slow = !HASINSERTLINE && !HASSCROLL;
    if (slow) {
        PUSHnodisp();
        nodisp = 1;
    }
    int k = 0;
    while (k < n && scrollup())
        k++;
    if (slow) {
        POPnodisp();
        drawall();
    }
    return k;
}

// Both stacks spilled into blocks, so that whole blocks can change sides;
// 0 when no block could be had for them.
static int
emptystacks()
{
    while (putHIblock() == 0) {
    }
    while (putLOWblock() == 0) {
    }
    return hbuf >= ebuf && lbuf < bufbase;
}

// A far jump passes whole blocks by moving the boundary between the low
// and the high blocks, without converting or copying them: the stacks go
// into blocks first, then every block whose lines all lie within the n
// lines to pass changes sides. Worth it only when at least one block is
// passed. Returns the lines passed.
static int
skiphigh(int n)
{
    FileInfo &f = finfo[curfile];
    int first = blocklines(curfile, f.lowblocks);
    if (first < 0 || scannuls(hbuf, ebuf - hbuf) + first > n || !emptystacks())
        return 0;
    int k = 0;
    for (int c; f.lowblocks < f.nblocks && (c = blocklines(curfile, f.lowblocks)) >= 0 && k + c <= n;) {
        f.lowblocks++;
        k += c;
    }
    return k;
}

// The same backward. The high side must hold text: empty lines past the
// end of the text (window rows scrolled beyond it) would otherwise be
// spilled into a block and become part of the text.
static int
skiplow(int n)
{
    FileInfo &f = finfo[curfile];
    int last = blocklines(curfile, f.lowblocks - 1);
    if (last < 0 || (hbuf >= ebuf && f.nblocks <= f.lowblocks))
        return 0;
    long instack = lbuf >= bufbase ? scannuls(bufbase, lbuf - bufbase + 1) : 0;
    if (instack + last > n || !emptystacks())
        return 0;
    int k = 0;
    for (int c; f.lowblocks > 0 && (c = blocklines(curfile, f.lowblocks - 1)) >= 0 && k + c <= n;) {
        f.lowblocks--;
        k += c;
    }
    return k;
}

// Move n lines from the top of the low stack onto the high stack (the
// window packed away); returns the lines moved.
static int
lowtohigh(int n)
{
    int k = skiplow(n);
    for (; k < n; k++) {
        if (!stillroom() || !loPull(sysx))
            break;
        if (!hiPush(sysx)) {
            loPut(sysx);
            break;
        }
    }
    return k;
}

// The other way: n lines from the high stack onto the low stack. Past the
// end of the text the high side gives empty lines, which are moved too.
// A far jump stops at the end of the text instead of stacking up empty
// lines past it (which would fill the block pool and lengthen the file);
// hitend tells refreshh that it did.
static int hitend = 0;
static void landatend();

static int
hightolow(int n)
{
    int k = skiphigh(n);
    hitend = 0;
    for (; k < n; k++) {
        if (hbuf >= ebuf && finfo[curfile].nblocks <= finfo[curfile].lowblocks) {
            hitend = 1;
            break;
        }
        if (!stillroom())
            break;
        hiPull(sysx);
        if (!loPush(sysx)) {
            hiPush(sysx);
            break;
        }
    }
    return k;
}

// The target line, kept at least 1 and far from overflowing.
static int
targetline(int d)
{
    long long t = static_cast<long long>(lncount) + d;
    if (t < 1)
        return 1;
    return t > INT32_MAX / 2 ? INT32_MAX / 2 : static_cast<int>(t);
}

int
refreshh(int d)
{
    int t = targetline(d);
    int top = lncount - row;
    int bottom = top + ROWMAX;
    int win = ROWMAX + 1;
    deFRAG();
    if (t >= top && t <= bottom) {
        t = top + scrollforward(t - top);
    } else if (t < top && top - t < farscroll()) {
        t = top - scrollback(top - t);
    } else if (t < top) {
        if (PackScreenBuffer(0) != 0)
            return 0;
        int want = top - t - win;
        t += want - lowtohigh(want);
        UnPackScreenBuffer(win);
        drawall();
    } else if (t - top < farscroll()) {
        t = top + scrollforward(t - top);
    } else {
        if (PackScreenBuffer(win) != 0)
            return 0;
        int want = t - top - win;
        t -= want - hightolow(want);
        if (hitend) {
            landatend();
            return 2;
        }
        UnPackScreenBuffer(0);
        drawall();
    }
    lncount = t;
    return 1;
}

int
Crefreshh(int d)
{
    long long want = static_cast<long long>(lncount) - 1 + d;
    int r = want < ROWMAX / 2 ? static_cast<int>(want) : ROWMAX / 2;
    if (r < 0)
        r = 0;
    int moved = refreshh(d - r);
    if (moved == 0)
        return 0;
    if (moved == 2)
        return 1;
    row = r;
    lncount += r;
    return 1;
}

void
Prefreshh(int k)
{
    long long d = static_cast<long long>(k) * atoiLL(sysv) * (ROWMAX + 1);
    if (d > INT32_MAX / 2)
        d = INT32_MAX / 2;
    if (d < -(INT32_MAX / 2))
        d = -(INT32_MAX / 2);
    int saved = row;
    lncount -= row;
    row = 0;
    if (refreshh(static_cast<int>(d)) == 2)
        return;
    row = saved;
    lncount += row;
}

void
CenterRefresh()
{
    if (row == ROWMAX)
        Crefreshh(0);
}

// ---------------------------------------------------------------- ends

void
startup()
{
    UnPackScreenBuffer(0);
    row = col = 0;
    curoff = 0;
    setoffset(0);
    lncount = 1;
    statblank = 1;
    dirsplit(sysfile, cd);
    drawall();
}

void
topfile()
{
    if (PackScreenBuffer(0) != 0) {
        noroom();
        return;
    }
    LowToHighBlockMove(1);
    startup();
}

// Lines above the window: the current file's low blocks (their counts,
// known for raw blocks too) and the low stack.
static long
linesabove()
{
    long n = 0;
    for (int p = 0; p < finfo[curfile].lowblocks; p++)
        n += MYmax(blocklines(curfile, p), 0);
    if (lbuf >= bufbase)
        n += scannuls(bufbase, lbuf - bufbase + 1);
    return n;
}

void
eofile()
{
    if (PackScreenBuffer(ROWMAX + 1) != 0) {
        noroom();
        return;
    }
    landatend();
}

// With the window packed, the text moves to the low side and the cursor
// lands on its last line, centred.
static void
landatend()
{
    HiToLowBlockMove(1);
    long n = linesabove();
    lncount = n < 1 ? 1 : n > INT32_MAX / 2 ? INT32_MAX / 2 : static_cast<int>(n);
    col = 0;
    row = MYmin(ROWMAX / 2, lncount - 1);
    UnPackScreenBuffer(row + 1);
    drawall();
}

// ---------------------------------------------------------------- mouse

constexpr int WHEELLINES = 3;  // lines one notch of the wheel scrolls

// The wheel scrolls the window; the cursor stays on its text line while
// that line is in the window, else on the edge row.
static void
wheel(int down)
{
    if (down) {
        int m = MYmin(scrollforward(WHEELLINES), row);
        row -= m;
        lncount -= m;
    } else {
        int m = MYmin(scrollback(WHEELLINES), ROWMAX - row);
        row += m;
        lncount += m;
    }
}

// The press the key decoder read: a left click in the text window moves
// the cursor there, the wheel scrolls. Screen line 1 is text row 0.
void
pressmouse()
{
    const MouseReport &m = mousereport;
    int c = m.col, r = m.line - 1;
    if (m.button == MOUSELEFT) {
        if (r < 0 || r > ROWMAX || c < 0 || c > COLMAX)
            return;
        for (int n = 0; row > r && n <= ROWMAX; n++)
            decrROW();
        for (int n = 0; row < r && n <= ROWMAX; n++)
            incrROW();
        row = r;
        col = MYmin(c, lastcol());
    } else if (m.button == MOUSEWHEELUP || m.button == MOUSEWHEELDOWN) {
        wheel(m.button == MOUSEWHEELDOWN);
    }
}

void
releasemouse()
{
}

// ---------------------------------------------------------------- commands

int
windowtopcmd(int)
{
    lncount -= row;
    row = 0;
    col = 0;
    return 0;
}

int
windowbottomcmd(int)
{
    lncount += ROWMAX - row;
    row = ROWMAX;
    col = 0;
    return 0;
}

void
gototarget(int t)
{
    if (t > 0 && t != lncount)
        Crefreshh(t - lncount);
}

int
setbookmarkcmd(int)
{
    bookline = lncount;
    bookcol = col;
    banner("Bookmark set");
    return 0;
}

int
gotobookmarkcmd(int)
{
    col = MYmin(bookcol, lastcol());
    gototarget(bookline);
    return 0;
}

int
scrollaheadcmd(int)
{
    linedn();
    if (row > 0)
        decrROW();
    return 0;
}

int
scrollbackcmd(int)
{
    lineup();
    if (row < ROWMAX)
        incrROW();
    return 0;
}

int
textendcmd(int)
{
    eofile();
    endit();
    return 0;
}

// 1016, 1020 pagecmd by one window; 6016, 6020 by the typed number, and an
// empty text goes to the end or the top.
int
pagecmd(int code)
{
    int down = code % ARGFORM == PAGEDOWN;
    if (code > ARGFORM && sysv[0] == 0) {
        if (down)
            textendcmd(code);
        else
            topfile();
        return 0;
    }
    if (code < ARGFORM)
        strcpy(sysv, "1");
    Prefreshh(down ? 1 : -1);
    return 0;
}

}  // namespace wej
