// region.cpp: the block mark, the region between the mark and the cursor
// and the question asked over it, and the column and phrase deletions.
#include "search/region.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dialogs/lineinput.h"
#include "search/notepad.h"
#include "support/buffers.h"
#include "support/commands.h"
#include "support/memory.h"
#include "support/sizes.h"
#include "support/strutil.h"
#include "terminal/draw.h"
#include "terminal/input.h"
#include "terminal/keydecode.h"
#include "terminal/screen.h"
#include "terminal/termcap.h"
#include "terminal/tty.h"
#include "text/cursor.h"
#include "text/editing.h"
#include "text/filetable.h"
#include "text/linestore.h"
#include "text/status.h"

namespace wej {

int regdef = 0;

static char *
regionbuf()
{
    static Scratch buf;
    return scratch(buf, static_cast<size_t>(LNSIZE));
}

void
markblock(int column)
{
    markline = lncount;
    markcol = column;
    markset = 1;
}

int
getoffset()
{
    return markline - lncount;
}

// d lines on: directly while the row stays in the window, else by scrolling
// with the target line centred.
static void
movelines(int d)
{
    if (d == 0)
        return;
    if (row + d >= 0 && row + d <= ROWMAX) {
        row += d;
        lncount += d;
    } else {
        Crefreshh(d);
    }
}

void
swapmarker()
{
    int off = getoffset(), mc = markcol;
    markblock(curpos());
    curfix(mc + 1, 0);
    movelines(off);
}

void
setcorner()
{
    int p = curpos();
    if (getoffset() > 0) {
        if (p > markcol) {
            curfix(markcol + 1, 0);
            markcol = p;
        }
        return;
    }
    if (p < markcol) {
        curfix(markcol + 1, 0);
        swapmarker();
        curfix(p + 1, 0);
    } else {
        swapmarker();
    }
}

// ---------------------------------------------------------------- showing

static const char *
plainvideo()
{
    return ansimode && *UNIXtextfgbg ? UNIXtextfgbg : NORMVIDEO;
}

// text at the cursor in reverse video; a control character, which the
// display rule shows in reverse and then ends the attribute, is followed
// by reverse video again.
static void
revprint(const char *text)
{
    etype(REVVIDEO);
    ePrintAttr(text, static_cast<int>(std::strlen(text)), REVVIDEO);
    etype(plainvideo());
}

// Window row r of the region: from the left corner to the right corner
// (padded with blanks) in the column view, the whole visible line in the
// line view; cut at the window's right edge.
static void
showrow(int r, int colview, int left, int right, int highlight)
{
    const char *s = line[r];
    char *buf = regionbuf();
    int start = curoff, n;
    if (colview) {
        start = MYmax(left, curoff);
        int len = static_cast<int>(std::strlen(s));
        n = MYmin(right - start + 1, MAXLN);
        for (int i = 0; i < n; i++)
            buf[i] = start + i < len ? s[start + i] : ' ';
    } else {
        const char *v = toprint(s);
        n = static_cast<int>(strnlen(v, static_cast<size_t>(MAXLN)));
        std::memcpy(buf, v, static_cast<size_t>(n));
    }
    int sc = start - curoff;
    if (n <= 0 || sc > COLMAX)
        return;
    buf[MYmin(n, COLMAX + 1 - sc)] = 0;
    putcursor(r, sc);
    if (highlight)
        revprint(buf);
    else
        ePrint(buf);
}

void
showregion(int colview, int highlight)
{
    int top = MYmin(lncount, markline), bottom = MYmax(lncount, markline);
    int p = curpos();
    int left = MYmin(p, markcol), right = MYmax(p, markcol);
    int first = MYmax(top - (lncount - row), 0);
    int last = MYmin(bottom - (lncount - row), ROWMAX);
    for (int r = first; r <= last; r++)
        showrow(r, colview, left, right, highlight);
    curses();
}

// "Region: 5 by 12. SPACE toggles view. Copy to NotePad [N]? [YN]: "
static void
regiontext(char *out, size_t size, int v, const char *question, const char *keys)
{
    unsigned lines = static_cast<unsigned>(MYabs(markline - lncount)) + 1;
    unsigned width = static_cast<unsigned>(MYabs(markcol - (curpos()))) + 1;
    int n = std::snprintf(out, size, "Region: %u %s ", lines, v ? "by" : "lines.");
    if (v && n >= 0 && static_cast<size_t>(n) < size)
        n += std::snprintf(out + n, size - static_cast<size_t>(n), "%u. ", width);
    if (n < 0 || static_cast<size_t>(n) >= size)
        return;
    if (keys)
        std::snprintf(out + n, size - static_cast<size_t>(n), "SPACE toggles view. %s? [%s]: ",
                      question, keys);
    else
        std::snprintf(out + n, size - static_cast<size_t>(n), "SPACE toggles view. %s: ", question);
}

// A key among keys, or CR, LF, Tab or blank; the bell for any other.
static int
regionkey(const char *keys)
{
    for (;;) {
        int k = getupper();
        if (k < 0)
            return '\r';
        if (k == '\r' || k == '\n' || k == '\t' || k == ' ')
            return k;
        if (keys && k && MYstrchr(keys, k))
            return k;
        bell();
    }
}

int
regionbanner(const char *question, const char *keys)
{
    char text[512];
    int v = regdef ? 1 : 0;
    promptredraw();
    for (;;) {
        showregion(v, 1);
        regiontext(text, sizeof text, v, question, keys);
        banner(text);
        int k = regionkey(keys);
        showregion(v, 0);
        if (k != ' ') {
            regdef = v;
            return k;
        }
        v = !v;
    }
}

void
badregion()
{
    banner("Block not marked. On menu use: ");
    strinvvideo("Begin block set mark");
}

// ---------------------------------------------------------------- deleting

int
zap(const char *text)
{
    char *s = line[row];
    int p = curpos(), len = static_cast<int>(std::strlen(s));
    size_t n = std::strlen(text);
    if (n == 0 || p >= len || std::strncmp(s + p, text, n) != 0)
        return 0;
    std::memmove(s + p, s + p + n, std::strlen(s + p + n) + 1);
    putcursor(row, col);
    eraseol();
    xPrint(s + p, row, col);
    curses();
    return 1;
}

// width characters out of s at p; a line ending inside them is cut at p.
static void
cutcolumns(char *s, int p, int width)
{
    int len = static_cast<int>(std::strlen(s));
    if (len <= p)
        return;
    if (len <= p + width)
        s[p] = 0;
    else
        std::memmove(s + p, s + p + width, static_cast<size_t>(len - p - width) + 1);
}

// The lines go through the stacks with the window packed, so a region
// longer than the window needs no scrolling; the text past the end of the
// file is not touched.
void
dozap(int count, int width)
{
    if (count < 1 || width < 1)
        return;
    int p = curpos(), r0 = row;
    if (PackScreenBuffer(r0) != 0) {
        noroom();
        return;
    }
    char *buf = regionbuf();
    const FileInfo &f = finfo[curfile];
    int done = 0;
    while (done < count && (hbuf < ebuf || f.nblocks > f.lowblocks) && stillroom()) {
        hiPull(buf);
        cutcolumns(buf, p, width);
        loPush(buf);
        done++;
    }
    while (done > 0 && stillroom() && loPull(buf) && hiPush(buf))
        done--;
    UnPackScreenBuffer(r0);
    lncount += done;  // lines that could not go back (no room) now stand above the row
    drawall();
}

// ---------------------------------------------------------------- commands

int
blocknotecmd(int code)
{
    if (!markset) {
        badregion();
        curses();
        return 0;
    }
    setcorner();
    int move = code == MOVEBLOCK;
    if (regionbanner(move ? "Move to NotePad [N]" : "Copy to NotePad [N]", "YN") == 'Y') {
        int n = getoffset() + 1;
        char *list[1] = {nullptr};
        int p = curpos();
        int width = MYmin(markcol - p + 1, MAXLN - p);
        if (regdef == 0 && move)
            massdelete(1, n);
        else if (regdef == 0)
            pushlines(0, 0, list, n);
        else if (width > 0 && pushlines(p, width, list, n) && move)
            dozap(n, width);
        if (move)
            edited();
    }
    lcount();
    return 0;
}

int
phrasecmd(int code)
{
    if (code == FILLPHRASE) {
        getquery("Fill phrase: ");
        strncpy(optbuf, sysv, static_cast<size_t>(MAXLN));
    } else if (code == PASTEPHRASE) {
        if (addstring(optbuf, line[row], 1, 1) >= 0)
            changed();
    } else if (zap(optbuf)) {
        changed();
    }
    return 0;
}

int
setmarkcmd(int)
{
    markblock(curpos());
    banner("Block start. ");
    strinvvideo("Move cursor to end of block.");
    curses();
    return 0;
}

int
showblockcmd(int code)
{
    if (!markset) {
        badregion();
        curses();
        return 0;
    }
    if (code == SWAPMARK) {
        swapmarker();
        if (lastkeycode != SWAPMARK) {
            lcount();
            return 0;
        }
        int off = getoffset();
        if (off > 0 || (off == 0 && curpos() < markcol))
            setcorner();
    } else {
        setcorner();
    }
    regionbanner("RETURN to exit", nullptr);
    lcount();
    return 0;
}

}  // namespace wej
