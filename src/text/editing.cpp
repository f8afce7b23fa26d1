// editing.cpp: line editing at the cursor. A line stays shorter than
// MAXLN - 1 characters when typed into or given a string (a join may make
// it up to MAXLN); whole lines enter and leave the window only through the
// line store, so inserting a line pushes the bottom row onto the high
// stack and deleting one pulls the next line in at the bottom.
#include "text/editing.h"

#include <cstdlib>
#include <cstring>

#include "support/buffers.h"
#include "support/commands.h"
#include "support/memory.h"
#include "support/setupvalues.h"
#include "support/sizes.h"
#include "support/strutil.h"
#include "terminal/draw.h"
#include "terminal/input.h"
#include "terminal/screen.h"
#include "terminal/termcap.h"
#include "terminal/tty.h"
#include "terminal/utf8.h"
#include "text/blocks.h"
#include "text/cursor.h"
#include "text/filetable.h"
#include "text/linestore.h"
#include "text/status.h"

namespace wej {

int (*killhook)(int column, int width, char **list, int count) = nullptr;

int
testindent()
{
    return HangingIndent && INDENAUTO && insmode;
}

int
wordwrapon()
{
    return margin > 0 && WRDWRP;
}

static int
slen(const char *s)
{
    return static_cast<int>(std::strlen(s));
}

// Leading blanks of s.
static int
leading(const char *s)
{
    int n = 0;
    while (s[n] == ' ')
        n++;
    return n;
}

// Pad s with blanks up to position p (kept within the row buffer).
static void
padto(char *s, int p)
{
    if (p > MAXLN - 1)
        p = MAXLN - 1;
    int n = slen(s);
    if (n < p) {
        fillchr(s + n, ' ', p - n);
        s[p] = 0;
    }
}

char *
curchar()
{
    int p = MYmin(curpos(), MAXLN - 1);
    padto(line[row], p);
    return line[row] + p;
}

// ---------------------------------------------------------------- lines

int
addln(const char *s, int d)
{
    if (!hiPush(line[ROWMAX])) {
        noroom();
        return 0;
    }
    linesadded(lncount, 1, textabove());
    if (d)
        lineinsert();
    char *freed = line[ROWMAX];
    for (int i = ROWMAX - 1; i >= row; i--)
        line[i + 1] = line[i];
    line[row] = freed;
    size_t n = strnlen(s, static_cast<size_t>(MAXLN));
    std::memmove(freed, s, n);
    freed[n] = 0;
    if (d)
        xPrint(toprint(freed), row, 0);
    return 1;
}

int
delln(char *dst)
{
    linedelete();
    linesremoved(lncount, 1);
    char *freed = line[row];
    if (dst && dst != freed)
        std::memmove(dst, freed, std::strlen(freed) + 1);
    for (int i = row; i < ROWMAX; i++)
        line[i] = line[i + 1];
    line[ROWMAX] = freed;
    hiPull(freed);
    xPrint(toprint(freed), ROWMAX, 0);
    curses();
    return 1;
}

// ---------------------------------------------------------------- strings

int
addstring(const char *t, char *s, int d, int f)
{
    int p = MYmin(curpos(), MAXLN - 1);
    padto(s, p);
    int len = slen(s);
    int tl = slen(t);
    int nl = f ? len + tl : MYmax(len, p + tl);
    if (nl >= MAXLN - 1) {
        bell();
        return -1;
    }
    if (f)
        std::memmove(s + p + tl, s + p, static_cast<size_t>(len - p));
    std::memmove(s + p, t, static_cast<size_t>(tl));
    s[nl] = 0;
    if (d)
        xPrint(s + p, row, col);
    return tl;
}

// ---------------------------------------------------------------- characters

// The cursor row drawn again from the view's offset, the rest erased.
static void
redrawcursorrow()
{
    putcursor(row, 0);
    eraseol();
    xPrint(toprint(line[row]), row, 0);
}

// Remove the character under the cursor (all its bytes) after padding up
// to it; at or beyond the end of the line nothing is removed (no forward
// join).
static int
delchar()
{
    char *c = curchar();
    if (*c == 0)
        return 0;
    int p = static_cast<int>(c - line[row]);
    int n = nextchar(line[row], p) - p;
    std::memmove(c, c + n, std::strlen(c + n) + 1);
    putcursor(row, col);
    eraseol();
    xPrint(c, row, col);
    return 1;
}

// Overwrite-mode backspace on a row of mapped cells: the character to the
// left becomes one blank.
static int
cellrubout()
{
    edleft();
    char *s = line[row];
    int p = curpos(), len = slen(s);
    if (p >= len)
        return 0;
    int n = nextchar(s, p) - p;
    std::memmove(s + p + 1, s + p + n, static_cast<size_t>(len - p - n) + 1);
    s[p] = ' ';
    redrawcursorrow();
    return 1;
}

static int
backspace()
{
    if (curpos() == 0) {
        if (insmode)
            return join();
        bell();
        return 0;
    }
    if (insmode || curoff > 0) {
        edleft();
        return delchar();
    }
    if (!plainline(line[row]))
        return cellrubout();
    col--;
    char *s = line[row];
    if (col >= slen(s))
        return 0;
    s[col] = ' ';
    putcursor(row, col + 1);
    erachar();
    return 1;
}

// Move down one line and insert s there, drawn. 1 done; 0 when either
// step failed for lack of room (reported), the cursor back on its line.
static int
newlinebelow(const char *s)
{
    int before = lncount;
    eddn();
    if (lncount == before)
        return 0;
    if (addln(s, 1))
        return 1;
    edup();
    return 0;
}

// Word wrap of the cursor line after a character went in: the text after
// the last blank at or before the margin moves to a new line below.
static void
wordwrap()
{
    char *s = line[row];
    int len = slen(s);
    int c0 = col, p0 = curpos();
    int j = MYmin(MYmax(p0 - 1, margin), len - 2);
    for (; j >= 0; j--)
        if (j <= margin && s[j] == ' ' && s[j + 1] != ' ')
            break;
    int k = testindent() ? leading(s) : 0;
    // A break inside the leading blanks with hanging indent would make the
    // same line again below, once for every character typed.
    if (j < 0 || (k > 0 && k >= j + 1))
        return;
    fillchr(sysx, ' ', k);
    std::memcpy(sysx + k, s + j + 1, static_cast<size_t>(len - j));
    s[j + 1] = 0;
    int cut = colof(s, j + 1);
    if (cut <= curoff + COLMAX) {
        putcursor(row, MYmax(0, cut - curoff));
        eraseol();
    }
    if (!newlinebelow(sysx)) {
        std::memcpy(s + j + 1, sysx + k, static_cast<size_t>(len - j));
        xPrint(toprint(s), row, 0);
        return;
    }
    if (p0 < j + 1) {
        edup();
        col = c0;
    } else {
        curfix(k + 1 + p0 - (j + 1), 0);
    }
}

// Is there a non-blank at or after index margin?
static int
pastmargin(const char *s)
{
    int len = slen(s);
    for (int i = margin; i < len; i++)
        if (s[i] != ' ')
            return 1;
    return 0;
}

// Word wrap once a character went in.
static void
afterput(char *s)
{
    if (wordwrapon() && slen(s) > margin && pastmargin(s)) {
        wordwrap();
        CenterRefresh();
    }
}

// One byte onto a row whose bytes stay one cell each.
static int
putbyte(char b)
{
    if (insmode) {
        if (!wordwrapon() && curoff + col >= MAXLN - 1) {
            bell();
            homeit();
            if (!newlinebelow(""))
                return 0;
        }
        if (slen(line[row]) >= MAXLN - 1) {
            bell();
            return 0;
        }
    }
    if (col >= COLMAX) {
        int off = curoff;
        edright();
        if (curoff != off)
            edleft();
    }
    int q = MYmin(curoff + col, MAXLN - 1);
    char *s = line[row];
    padto(s, q);
    if (s[q] == 0)
        s[q + 1] = 0;
    else if (insmode)
        std::memmove(s + q + 1, s + q, std::strlen(s + q) + 1);
    s[q] = b;
    char one[2] = {b, 0};
    xPrint(one, row, q - curoff);
    if (col < lastcol()) {
        col++;
        if (insmode && s[curoff + col])
            xPrint(s + curoff + col, row, col);
    } else {
        bell();
    }
    afterput(s);
    return 1;
}

// A character of k bytes at the cursor of a row of mapped cells (tabs
// shown, UTF-8): inserted, or in place of the whole character under the
// cursor; the line's byte count stays below MAXLN - 1.
static int
putcell(const char *t, int k)
{
    char *s = line[row];
    int q = MYmin(curpos(), MAXLN - 1);
    padto(s, q);
    int len = slen(s);
    int gone = insmode || s[q] == 0 ? 0 : nextchar(s, q) - q;
    if (len - gone + k >= MAXLN - 1) {
        bell();
        return 0;
    }
    std::memmove(s + q + k, s + q + gone, static_cast<size_t>(len - q - gone) + 1);
    std::memcpy(s + q, t, static_cast<size_t>(k));
    curfix(q + k + 1, 0);
    redrawcursorrow();
    afterput(s);
    return 1;
}

// UTF-8 mode: the bytes of a typed character arrive one code at a time
// and go in together once the sequence is whole.
static char pending[4];
static int pendlen = 0, pendneed = 0;

static int
seqlen(unsigned char b)
{
    return b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 1;
}

static int
putchars(const char *t, int k)
{
    unsigned char b = static_cast<unsigned char>(t[0]);
    int mapped = k > 1 || (UTF8MODE && b >= 0x80) || (b == '\t' && !plainline("\t"));
    if (mapped || !plainline(line[row]))
        return putcell(t, k);
    return putbyte(t[0]);
}

static int
putchr(int code)
{
    char b = static_cast<char>(code & 0xFF);
    if (b == 0)
        b = static_cast<char>(0x80);
    unsigned char u = static_cast<unsigned char>(b);
    int done = 0;
    if (pendlen > 0 && (u & 0xC0) == 0x80) {
        pending[pendlen++] = b;
        if (pendlen < pendneed)
            return 1;
        char seq[4];
        std::memcpy(seq, pending, 4);
        int n = pendlen;
        pendlen = 0;
        return putchars(seq, n);
    }
    if (pendlen > 0) {  // a cut sequence: its bytes go in as they are
        char seq[4];
        std::memcpy(seq, pending, 4);
        int n = pendlen;
        pendlen = 0;
        for (int i = 0; i < n; i++)
            done |= putchars(seq + i, 1);
    }
    if (UTF8MODE && seqlen(u) > 1) {
        pending[0] = b;
        pendlen = 1;
        pendneed = seqlen(u);
        return 1;
    }
    return putchars(&b, 1) | done;
}

int
editln(int code)
{
    deferdisplay();
    if (code == 0)
        return delchar();
    if (code == 127 || code == 8)
        return backspace();
    return putchr(code);
}

// ---------------------------------------------------------------- join, split

int
join()
{
    if (row == 0) {
        bell();
        return 0;
    }
    char *prev = line[row - 1];
    int n = slen(prev), m = slen(line[row]);
    if (n + m > MAXLN) {
        bell();
        return 0;
    }
    std::memcpy(prev + n, line[row], static_cast<size_t>(m) + 1);
    line[row][0] = 0;
    delln(sysx);
    decrROW();
    curfix(n + 1, 0);
    xPrint(prev + n, row, col);
    lcount();
    return 1;
}

// The new line's indentation is cut when it would make the line too long.
int
divide()
{
    int p = curpos();
    if (p == 0) {
        addln("", 1);
        return 0;
    }
    char *s = curchar();
    int rest = slen(s);
    int i = INDENAUTO && insmode ? leading(line[row]) : 0;
    i = MYmin(i, MYmax(0, MAXLN - 2 - rest));
    fillchr(sysx, ' ', i);
    std::memcpy(sysx + i, s, static_cast<size_t>(rest) + 1);
    *s = 0;
    putcursor(row, col);
    eraseol();
    if (!newlinebelow(sysx)) {
        std::memcpy(s, sysx + i, static_cast<size_t>(rest) + 1);
        xPrint(s, row, col);
        return 0;
    }
    edup();
    return i;
}

// ---------------------------------------------------------------- many lines

// Store the lines about to go as a NotePad record; returns how many it
// stored. One line is passed as a ready record.
static int
savelines(int n)
{
    if (MYabs(n) == 1) {
        char *list[2] = {line[row], nullptr};
        return killhook ? killhook(0, 0, list, n) : 0;
    }
    char *list[1] = {nullptr};
    return killhook ? killhook(0, 0, list, n) : 0;
}

// On terminals that can neither delete lines nor scroll, each deletion
// would redraw every row below it; there the deletions are silent and one
// redraw of the window follows.
int
massdelete(int v, int n)
{
    int count = MYabs(n);
    if (count == 0 || (v && curfile == 0))
        return 0;
    if (v) {
        count = savelines(n);
        if (count <= 0)
            return 0;
    }
    int w = ROWMAX - row + 1;
    if (count > w)
        linesremoved(lncount + w, count - w);
    for (int k = count - w; k > 0; k--)
        hiPull(sysx);
    if (count < w)
        w = count;
    int slow = !HASDELETELINE && !HASSCROLL && w > 1;
    if (slow) {
        PUSHnodisp();
        nodisp = 1;
    }
    for (int k = 0; k < w; k++)
        delln(sysx);
    if (slow) {
        POPnodisp();
        drawall();
    }
    return 1;
}

// ---------------------------------------------------------------- case

int
makeupper(char *c)
{
    if (!MYislower(static_cast<unsigned char>(*c)))
        return 0;
    *c = static_cast<char>(MYtoupper(static_cast<unsigned char>(*c)));
    return 1;
}

int
makelower(char *c)
{
    if (!MYisupper(static_cast<unsigned char>(*c)))
        return 0;
    *c = static_cast<char>(MYtolower(static_cast<unsigned char>(*c)));
    return 1;
}

// A word is a run of ASCII letters and digits.
static int
wordchar(char c)
{
    return MYisupper(static_cast<unsigned char>(c)) || MYislower(static_cast<unsigned char>(c)) ||
           (c >= '0' && c <= '9');
}

static void
nextlinestart()
{
    homeit();
    eddn();
}

// Convert the word from s[p] on with f; returns the end, *changed set
// when a character changed.
static int
wordcase(char *s, int p, int (*f)(char *), int *changed)
{
    for (; wordchar(s[p]); p++)
        *changed |= f(s + p);
    return p;
}

int
casechange(int c)
{
    if (c != LOWERCHAR && c != UPPERCHAR && c != LOWERWORD && c != UPPERWORD && c != CAPITALWORD)
        return 0;
    char *s = line[row];
    int p0 = curpos();
    int len = slen(s);
    if (p0 >= len) {
        nextlinestart();
        return 0;
    }
    int changed = 0, p = p0;
    if (c == LOWERCHAR || c == UPPERCHAR) {
        changed = c == LOWERCHAR ? makelower(s + p) : makeupper(s + p);
        p++;
    } else {
        while (s[p] && !wordchar(s[p]))
            p++;
        if (s[p] == 0) {
            nextlinestart();
            return 0;
        }
        if (c == CAPITALWORD) {
            changed = makeupper(s + p);
            p++;
            p = wordcase(s, p, makelower, &changed);
        } else {
            p = wordcase(s, p, c == LOWERWORD ? makelower : makeupper, &changed);
        }
    }
    if (changed && !plainline(s)) {
        xPrint(s, row, 0);  // the whole mapped row
    } else if (changed) {
        char keep = s[p];
        s[p] = 0;
        xPrint(s + p0, row, col);
        s[p] = keep;
    }
    int q = p;
    while (s[q] && !wordchar(s[q]))
        q++;
    if (s[q])
        curfix(p + 1, 0);
    else
        nextlinestart();
    return changed;
}

}  // namespace wej

// ---------------------------------------------------------------- text as lines

namespace wej {

// The end of the line that starts at p (before q): its LF, CR or CR LF,
// or q. *next is where the following line starts (q when none ends it).
static const char *
lineend(const char *p, const char *q, const char **next)
{
    const char *e = p;
    while (e < q && *e != '\n' && *e != '\r')
        e++;
    *next = e;
    if (e < q)
        *next = e + 1 + (*e == '\r' && e + 1 < q && e[1] == '\n');
    return e;
}

// 1 when every line the run makes stays within the line limit: the first
// joins the text before the cursor, the last the text after it.
static int
linesfit(const char *p, const char *q, int before, int after)
{
    int first = 1;
    for (;;) {
        const char *next;
        const char *e = lineend(p, q, &next);
        int n = static_cast<int>(e - p) + (first ? before : 0) + (e == q ? after : 0);
        if (n >= MAXLN - 1 || std::memchr(p, 0, static_cast<size_t>(e - p)) != nullptr)
            return 0;
        if (e == q)
            return 1;
        first = 0;
        p = next;
    }
}

static Scratch tailbuf = {nullptr, 0};

// Cursor to the next line, a new empty one, for the next line of a run.
// 0 when the store has no room (reported).
static int
openbelow()
{
    int before = lncount;
    eddn();
    if (lncount == before || !addln("", 0))
        return 0;
    line[row][0] = 0;
    return 1;
}

// Room for n bytes of lines before any goes in, so an insert is whole or
// not at all: the gap between the stacks, else the blocks they may fill
// (blocks are cut at line ends, so each is at least half full) reserved.
static int
roomforlines(long n)
{
    long bytes = n + 1 + static_cast<long>(ROWMAX + 1) * (MAXLN + 1);
    if (bytes < hbuf - lbuf - HEADROOM)
        return 1;
    long need = bytes / (SIZEBLOCK / 2) + 3;
    return need <= MAXBLOCK && poolreserve(static_cast<int>(need));
}

int
insertTextLines(const char *p, long n)
{
    if (n <= 0)
        return 0;
    const char *q = p + n;
    curchar();
    int at = MYmin(curpos(), slen(line[row]));
    if (!linesfit(p, q, at, slen(line[row] + at)))
        return -2;
    if (!roomforlines(n))
        return -4;
    char *tail = scratch(tailbuf, static_cast<size_t>(MAXLN) + 1);
    std::strcpy(tail, line[row] + at);
    line[row][at] = 0;
    PUSHnodisp();
    nodisp = 1;
    int r = 1;
    for (;;) {
        const char *next;
        const char *e = lineend(p, q, &next);
        char *s = line[row];
        size_t len = std::strlen(s);
        std::memcpy(s + len, p, static_cast<size_t>(e - p));
        s[len + static_cast<size_t>(e - p)] = 0;
        if (e == q)
            break;
        p = next;
        if (!openbelow()) {
            r = -3;
            break;
        }
    }
    int endcol = slen(line[row]);
    std::strcat(line[row], tail);
    POPnodisp();
    curfix(endcol + 1, 0);
    drawall();
    return r;
}

// ---------------------------------------------------------------- commands

// A line-sized buffer of the tab command's own for the blanks it inserts
// (the shared scratch lines may be in use by addstring).
static char *
tabblanks()
{
    static char *buf = nullptr;
    if (!buf)
        buf = static_cast<char *>(core(static_cast<size_t>(LNSIZE)));
    return buf;
}

int
tabcmd(int)
{
    int stops = TSTOPS > 0 ? TSTOPS : 1;
    int n = stops - (curoff + col) % stops;
    if (!TABINSERT) {
        col = MYmin(col + n, lastcol());
        return 0;
    }
    if (!DETABBER) {
        if (editln(LITERALBASE + '\t'))
            changed();
        return 0;
    }
    if (slen(line[row]) + n >= MAXLN - 1) {
        bell();
        return 0;
    }
    char *blanks = tabblanks();
    fillchr(blanks, ' ', n);
    blanks[n] = 0;
    if (addstring(blanks, line[row], 1, 1) < 0)
        return 0;
    col = MYmin(col + n, lastcol());
    changed();
    return 0;
}

int
backtabcmd(int)
{
    int stops = TSTOPS > 0 ? TSTOPS : 1;
    int n = (curoff + col) % stops;
    if (n == 0)
        n = stops;
    while (TABINSERT && n > 0) {
        int p = curpos();
        if (p == 0 || p > slen(line[row]) || line[row][p - 1] != ' ')
            break;
        editln(127);
        changed();
        n--;
    }
    col = MYmax(0, col - n);
    return 0;
}

int
linefeedcmd(int)
{
    int indent = divide();
    homeit();
    eddn();
    if (indent > COLMAX)
        curfix(indent + 1, 0);
    else
        col = indent;
    edited();
    return 0;
}

// RETURN goes to column 0 of the next line; with hanging indent the cursor
// lines up under the blanks of the line above when the new line is empty.
int
returncmd(int)
{
    if (insmode && EMACSMODE)
        return linefeedcmd(LINEFEED);
    homeit();
    eddn();
    if (HangingIndent && INDENAUTO && row > 0 && line[row][0] == 0) {
        const char *above = line[row - 1];
        int n = static_cast<int>(std::strlen(above));
        while (col < COLMAX && col < n && above[col] == ' ')
            col++;
    }
    return 0;
}

int
literalcmd(int)
{
    int b = getbyte();
    if (b >= 0 && editln(LITERALBASE + (b & 0xFF)))
        changed();
    return 0;
}

int
insertlinecmd(int)
{
    if (addln("", 1))
        edited();
    return 0;
}

int
editcmd(int code)
{
    int c = code == DELCHAR ? 0 : code == BACKSPACE ? 127 : LITERALBASE + (zero & 0xFF);
    if (editln(c))
        changed();
    return 0;
}

int
casecmd(int code)
{
    if (casechange(code))
        changed();
    return 0;
}

int
splitcmd(int)
{
    divide();
    return 0;
}

}  // namespace wej
