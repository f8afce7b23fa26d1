// draw.cpp: the display rule, the single-line writers and the full redraw.
// The output areas are sized from the strings really in use: a shown
// control character costs the reverse-video string, its letter and the
// longer of the normal-video and text-colour strings. They are re-sized
// whenever the window or those strings outgrow them.
#include "terminal/draw.h"

#include <cstdlib>
#include <cstring>

#include "support/memory.h"
#include "support/sizes.h"
#include "support/strutil.h"
#include "terminal/input.h"
#include "terminal/screen.h"
#include "terminal/termcap.h"
#include "terminal/tty.h"
#include "terminal/utf8.h"

namespace wej {

char *drawbuff = nullptr;
int drawbuffsize = 0;
char *linebuff = nullptr;
int linebuffsize = 0;
int halfdone = 0;

static int
slen(const char *s)
{
    return static_cast<int>(std::strlen(s));
}

// The string that ends a reverse-video letter: the text colours when
// colours are in use, else normal video.
static const char *
aftercontrol()
{
    return ansimode && *UNIXtextfgbg ? UNIXtextfgbg : NORMVIDEO;
}

int
drawcellmax()
{
    int norm = slen(NORMVIDEO), colour = slen(UNIXtextfgbg);
    return slen(REVVIDEO) + 1 + (norm > colour ? norm : colour);
}

// A row of UTF-8 text may add the bytes of a whole line of marks that sit
// on its cells, and a blank before each mark with nothing to sit on.
int
drawrowmax()
{
    return 2 + (COLMAX + 1) * drawcellmax() + 2 * (MAXLN + 1) + slen(ce_termcap);
}

// drawbuff: cursor home, a colour string and every row; linebuff: cursor
// motion and one row.
static int
drawneed()
{
    return TGOTOSIZE + slen(UNIXtextfgbg) + (ROWMAX + 1) * drawrowmax() + 1;
}

static int
lineneed()
{
    return TGOTOSIZE + drawrowmax() + 1;
}

void
setdrawbuff()
{
    std::free(drawbuff);  // zero-filled buffers: freeup would take them for empty strings
    std::free(linebuff);
    drawbuffsize = drawneed();
    linebuffsize = lineneed();
    drawbuff = static_cast<char *>(core(static_cast<size_t>(drawbuffsize)));
    linebuff = static_cast<char *>(core(static_cast<size_t>(linebuffsize)));
}

static void
drawroom()
{
    if (drawbuff == nullptr || drawbuffsize < drawneed() || linebuffsize < lineneed())
        setdrawbuff();
}

static char *
append(char *p, const char *s)
{
    while (*s)
        *p++ = *s++;
    return p;
}

int
showsplain(int c)
{
    return c >= 32 && c != 127 && !(c >= 128 && c < 160);
}

int
controlletter(int c)
{
    return c == 127 ? '?' : (c & 31) + 64;
}

// One character by the display rule.
static char *
rulechar(char *p, unsigned char c)
{
    if (showsplain(c))
        *p++ = static_cast<char>(c);
    else {
        p = append(p, REVVIDEO);
        *p++ = static_cast<char>(controlletter(c));
        p = append(p, aftercontrol());
    }
    return p;
}

// A byte that is not UTF-8 text: its hex pair in reverse video.
static char *
hexcell(char *p, unsigned char c)
{
    static const char digits[] = "0123456789ABCDEF";
    p = append(p, REVVIDEO);
    *p++ = digits[c >> 4];
    *p++ = digits[c & 15];
    return append(p, aftercontrol());
}

// One character of a text (at s, ci as cellat gave it) that fits the room
// whole.
static char *
cellchar(char *p, const char *s, CellInfo ci)
{
    switch (ci.kind) {
    case CELLTAB:
        for (int k = 0; k < ci.cells; k++)
            *p++ = ' ';
        return p;
    case CELLHEX:
        return hexcell(p, static_cast<unsigned char>(*s));
    case CELLLONE:
        *p++ = ' ';
        [[fallthrough]];
    case CELLUTF8:
        for (int k = 0; k < ci.len; k++)
            *p++ = s[k];
        return p;
    default:
        return rulechar(p, static_cast<unsigned char>(*s));
    }
}

// The cells of text from display column skip on, width cells at most;
// a character cut by either edge shows as blanks for its cells inside.
static char *
cells(char *p, const char *text, int skip, int width)
{
    int c = 0, end = skip + width;
    for (int i = 0; text[i] && c < end;) {
        CellInfo ci = cellat(text, i, c);
        int next = c + ci.cells;
        if (next > skip) {
            if (c < skip || next > end) {
                for (int k = MYmax(c, skip); k < MYmin(next, end); k++)
                    *p++ = ' ';
            } else {
                p = cellchar(p, text + i, ci);
            }
        }
        i += ci.len;
        c = next;
    }
    return p;
}

// At most n characters of text by the display rule; returns the end. In
// UTF-8 mode the room is counted in cells.
static char *
rule(char *p, const char *text, int n)
{
    if (UTF8MODE) {
        int (*tabs)() = tabcellshook;
        tabcellshook = nullptr;  // a tab in a message is a control letter
        p = cells(p, text, 0, n);
        tabcellshook = tabs;
        return p;
    }
    for (int i = 0; i < n && text[i]; i++)
        p = rulechar(p, static_cast<unsigned char>(text[i]));
    return p;
}

// The window row whose buffer holds text, when its bytes are not one cell
// each (tabs shown, UTF-8); -1 otherwise. Text handed to the writers from
// inside such a row is drawn as that row's cells, so a change drawn from
// the cursor always equals what a full redraw shows.
static int
mappedrow(const char *text)
{
    if (line == nullptr)
        return -1;
    for (int r = 0; r <= ROWMAX; r++)
        if (line[r] && text >= line[r] && text <= line[r] + MAXLN)
            return plainline(line[r]) ? -1 : r;
    return -1;
}

static char *
moveto(char *p, int r, int c)
{
    return append(p, tgoto(cm_termcap, c, r + 1));
}

// A mapped row is written whole from the view's offset: callers put the
// cursor at the row's start.
void
ePrint(const char *text)
{
    if (nodisp)
        return;
    drawroom();
    int r = mappedrow(text);
    char *p = r >= 0 ? cells(linebuff, line[r], curoff, COLMAX + 1) : rule(linebuff, text, COLMAX + 1);
    etypen(linebuff, static_cast<int>(p - linebuff));
}

void
xPrintPad(const char *text, int width, int r, int c)
{
    if (nodisp)
        return;
    drawroom();
    c = c < 0 ? 0 : c > COLMAX + 1 ? COLMAX + 1 : c;
    int room = COLMAX + 1 - c;
    if (width > room)
        width = room;
    char *p = moveto(linebuff, r, c);
    int mr = mappedrow(text);
    if (mr >= 0) {
        char *q = cells(p, line[mr], curoff + c, width);
        int all = colof(line[mr], slen(line[mr]));
        int n = MYmax(0, MYmin(all - curoff - c, width));
        for (p = q; n < width; n++)
            *p++ = ' ';
        etypen(linebuff, static_cast<int>(p - linebuff));
        return;
    }
    int n = 0;
    for (; n < width && text[n]; n++)
        p = rulechar(p, static_cast<unsigned char>(text[n]));
    for (; n < width; n++)
        *p++ = ' ';
    etypen(linebuff, static_cast<int>(p - linebuff));
}

void
xPrint(const char *text, int r, int c)
{
    if (nodisp)
        return;
    drawroom();
    c = c < 0 ? 0 : c > COLMAX + 1 ? COLMAX + 1 : c;
    int mr = mappedrow(text);
    if (mr >= 0) {
        char *p = moveto(linebuff, mr, 0);
        p = append(cells(p, line[mr], curoff, COLMAX + 1), ce_termcap);
        etypen(linebuff, static_cast<int>(p - linebuff));
        return;
    }
    char *p = moveto(linebuff, r, c);
    p = rule(p, text, COLMAX + 1 - c);
    etypen(linebuff, static_cast<int>(p - linebuff));
}

void
padPrint(const char *text, int width)
{
    if (nodisp)
        return;
    drawroom();
    if (width > COLMAX + 1)
        width = COLMAX + 1;
    char *p = linebuff;
    int n = 0;
    for (; n < width && text[n]; n++)
        p = rulechar(p, static_cast<unsigned char>(text[n]));
    for (; n < width; n++)
        *p++ = ' ';
    etypen(linebuff, static_cast<int>(p - linebuff));
}

// Pieces are gathered in a small area and sent whenever it is full, so
// any strings and any length fit.
struct AttrOut {
    char buf[1024];
    int fill;
};

static void
attrput(AttrOut &o, const char *piece, int len)
{
    for (int i = 0; i < len; i++) {
        if (o.fill == static_cast<int>(sizeof o.buf)) {
            etypen(o.buf, o.fill);
            o.fill = 0;
        }
        o.buf[o.fill++] = piece[i];
    }
}

// The bytes of a printable UTF-8 character of several bytes at text, when
// UTF-8 mode is on and all of it lies within the n bytes; else 0. Such a
// character is sent as it is: its continuation bytes are no controls.
static int
utf8piece(const char *text, int n)
{
    int cp = 0, k = UTF8MODE ? u8decode(text, &cp) : 0;
    return k > 1 && k <= n && cp >= 0xA0 ? k : 0;
}

void
ePrintAttr(const char *text, int n, const char *resume)
{
    if (nodisp)
        return;
    if (resume == nullptr)
        resume = emptystr;
    AttrOut o;
    o.fill = 0;
    const char *tail = aftercontrol();
    for (int i = 0; i < n && text[i]; i++) {
        if (int k = utf8piece(text + i, n - i)) {
            attrput(o, text + i, k);
            i += k - 1;
            continue;
        }
        unsigned char c = static_cast<unsigned char>(text[i]);
        char one = static_cast<char>(showsplain(c) ? c : controlletter(c));
        if (showsplain(c)) {
            attrput(o, &one, 1);
            continue;
        }
        attrput(o, REVVIDEO, REVVIDEO ? slen(REVVIDEO) : 0);
        attrput(o, &one, 1);
        attrput(o, tail, tail ? slen(tail) : 0);
        attrput(o, resume, slen(resume));
    }
    etypen(o.buf, o.fill);
}

void
ePrintRep(int ch, int n)
{
    if (nodisp)
        return;
    drawroom();
    if (n > COLMAX + 1)
        n = COLMAX + 1;
    char *p = linebuff;
    for (int i = 0; i < n; i++)
        p = rulechar(p, static_cast<unsigned char>(ch));
    etypen(linebuff, static_cast<int>(p - linebuff));
}

int
eePrint(const char *text, char *out)
{
    char *p = append(out, "\r\n");
    int r = mappedrow(text);
    p = r >= 0 ? cells(p, line[r], curoff, COLMAX + 1) : rule(p, text, COLMAX + 1);
    p = append(p, ce_termcap);
    *p = 0;
    return static_cast<int>(p - out);
}

// A control character inside is shown by the display rule, after which
// reverse video starts again.
void
strinvvideo(const char *text)
{
    if (nodisp)
        return;
    drawroom();
    const char *tail = aftercontrol();
    int plain = 1;
    for (const char *q = text; *q && plain; q++)
        plain = showsplain(static_cast<unsigned char>(*q));
    if (!plain || slen(REVVIDEO) + slen(text) + slen(tail) >= linebuffsize) {
        etype(REVVIDEO);
        ePrintAttr(text, slen(text), REVVIDEO);
        etype(tail);
        return;
    }
    char *p = append(append(append(linebuff, REVVIDEO), text), tail);
    etypen(linebuff, static_cast<int>(p - linebuff));
}

const char *
toprint(const char *ln)
{
    if (!plainline(ln))
        return ln;
    if (static_cast<int>(strnlen(ln, static_cast<size_t>(curoff))) < curoff)
        return emptystr;
    return ln + curoff;
}

// The whole window in one write: home, the text colours when another set
// is selected, then each row as "\r\n", its text and an erase to the end.
static void
drawnow()
{
    drawroom();
    char *p = moveto(drawbuff, -1, 0);
    if (syscolor != 1) {
        p = append(p, UNIXtextfgbg);
        syscolor = 1;
    }
    for (int r = 0; r <= ROWMAX; r++)
        p += eePrint(toprint(line[r]), p);
    etypen(drawbuff, static_cast<int>(p - drawbuff));
    halfdone = 0;
    showstatus();
    curses();
}

void
drawall()
{
    if (testkey()) {
        halfdone = 1;
        nodisp = 1;
        return;
    }
    if (nodisp)
        return;
    drawnow();
}

int
screenready()
{
    if (!(halfdone || nodisp) || macrun)
        return 0;
    nodisp = 0;
    drawnow();
    return 1;
}

void
testdraw()
{
    if ((halfdone || nodisp) && !macrun) {
        nodisp = 0;
        drawall();
    }
}

}  // namespace wej
