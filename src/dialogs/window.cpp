// window.cpp: boxes, titles and footers, restoring covered text from the
// screen image, and the help sheet.
#include "dialogs/window.h"

#include <cstring>

#include "support/memory.h"
#include "support/setupvalues.h"
#include "support/sizes.h"
#include "support/strutil.h"
#include "terminal/draw.h"
#include "terminal/input.h"
#include "terminal/keydecode.h"
#include "terminal/screen.h"
#include "terminal/termcap.h"
#include "terminal/tty.h"
#include "terminal/utf8.h"
#include "text/linestore.h"
#include "text/status.h"

namespace wej {

const unsigned char boxchars[NBOXSETS][6] = {
    {'=', ' ', ' ', ' ', ' ', ' '},
    {196, 179, 218, 191, 192, 217},
    {205, 186, 201, 187, 200, 188},
    {232, 224, 229, 238, 226, 235},
    {220, 242, 251, 163, 244, 214},
};
enum { BOXH, BOXV, BOXTL, BOXTR, BOXBL, BOXBR };

// The same sets as Unicode box-drawing characters, for UTF-8 terminals
// (where the single bytes above would combine into stray letters): 1
// single lines, 2 double lines; 3 and 4, whose bytes show box pieces only
// in old fonts, become rounded single and heavy lines. Set 0 stays text.
static const int boxcodes[NBOXSETS][6] = {
    {'=', ' ', ' ', ' ', ' ', ' '},
    {0x2500, 0x2502, 0x250C, 0x2510, 0x2514, 0x2518},
    {0x2550, 0x2551, 0x2554, 0x2557, 0x255A, 0x255D},
    {0x2500, 0x2502, 0x256D, 0x256E, 0x2570, 0x256F},
    {0x2501, 0x2503, 0x250F, 0x2513, 0x2517, 0x251B},
};

int winsopen = 0;

Window mainwind = {" Wej Editor ", 2, 1, 4, 71, 0, 0, 0, 0, ""};
Window tmpwin = {"", 5, 0, 6, 1, 0, 0, 0, 0, ""};
Window DirList = {"", 2, 3, 19, 19, 0, 0, 0, 0, ""};
Window HelpList = {"", 2, 3, 19, 25, 0, 0, 0, 0, "Press SPACE to quit"};
Window helpsheet = {"", 2, 1, 6, 6, 0, 0, 0, 0, ""};

int topcol = 1, toprow = 1, botcol = 80, botrow = 24;
int ishelpsheetopen = 0;

// Attributes by number: the string sent, then the colour set selected
// (0 for none).
struct Attribute {
    int value;
    char **str;
    int colours;
};
static const Attribute attributes[] = {
    {0, &NORMVIDEO, 1},
    {7, &NORMVIDEO, 3},
    {112, &REVVIDEO, 0},
    {128, &BOLDF, 0},
};

static int
slen(const char *s)
{
    return static_cast<int>(std::strlen(s));
}

void
setwindow(int tc, int tr, int bc, int br)
{
    topcol = tc;
    toprow = tr;
    botcol = bc;
    botrow = br;
}

void
mygotoxy(int x, int y)
{
    putcursor(toprow + y - 1 - 2, topcol + x - 1 - 1);
}

void
mycputs(int x, int y, const char *text)
{
    if (macrun || nodisp)
        return;
    mygotoxy(x, y);
    ePrint(text);
}

void
aputc(int c, int n)
{
    ePrintRep(c, n);
}

void
setattribute(int a)
{
    for (const Attribute &at : attributes) {
        if (at.value != a)
            continue;
        etype(*at.str);
        if (at.colours)
            setcolorsUNIX(at.colours);
        return;
    }
}

static const unsigned char *
boxset()
{
    return boxchars[boxcharset >= 0 && boxcharset < NBOXSETS ? boxcharset : 0];
}

static int
boxindex()
{
    return boxcharset >= 0 && boxcharset < NBOXSETS ? boxcharset : 0;
}

// n copies of box piece k at the cursor: the set's byte, or in UTF-8 mode
// its box-drawing character (one write).
static void
boxpiece(int k, int n)
{
    if (!UTF8MODE || boxindex() == 0) {
        ePrintRep(boxset()[k], n);
        return;
    }
    static Scratch buf;
    n = MYmax(0, MYmin(n, COLMAX + 1));
    char *p = scratch(buf, static_cast<size_t>(4 * n + 1));
    char one[4];
    int len = u8encode(boxcodes[boxindex()][k], one);
    for (int i = 0; i < n; i++)
        std::memcpy(p + i * len, one, static_cast<size_t>(len));
    p[n * len] = 0;
    ePrint(p);
}

static void
boxchar(int x, int y, int k)
{
    mygotoxy(x, y);
    boxpiece(k, 1);
}

void
draw_box(const Window *w)
{
    if (macrun || nodisp)
        return;
    int width = w->botcol - w->topcol + 1;
    int height = w->botrow - w->toprow + 1;
    setattribute(windattr);
    setattribute(bordattr);
    boxchar(1, 1, BOXTL);
    boxchar(width, 1, BOXTR);
    boxchar(1, height, BOXBL);
    boxchar(width, height, BOXBR);
    for (int y = 2; y < height; y++) {
        boxchar(width, y, BOXV);
        boxchar(1, y, BOXV);
    }
    mygotoxy(2, 1);
    boxpiece(BOXH, width - 2);
    mygotoxy(2, height);
    boxpiece(BOXH, width - 2);
    setattribute(0);
}

// Windows reaching left of column 1 or above line 1 are refused as well:
// nothing could be drawn there.
int
winopen(Window *w)
{
    if (w->botrow > ROWMAX + 1 || w->botcol > COLMAX + 1 || w->botrow - w->toprow <= 1
        || w->toprow < 1 || w->topcol < 1)
        return 0;
    screenready();
    w->oldtopcol = topcol;
    w->oldtoprow = toprow;
    w->oldbotcol = botcol;
    w->oldbotrow = botrow;
    winsopen++;
    windraw(w);
    return 1;
}

void
windraw(const Window *w)
{
    setwindow(w->topcol, w->toprow, w->botcol, w->botrow + 1);
    draw_box(w);
    setattribute(windattr);
    setattribute(titlattr);
    int width = w->botcol - w->topcol + 1;
    int tl = slen(w->title), fl = slen(w->footer);
    if (tl > 0 && width - tl - 2 > 2)
        mycputs((width - tl - 2) / 2 + 2, 1, w->title);
    if (fl > 0 && width - fl - 1 > 2)
        mycputs((width - fl - 1) / 2 + 2, w->botrow - w->toprow + 1, w->footer);
    setattribute(0);
    setwindow(w->topcol + 1, w->toprow + 1, w->botcol - 1, w->botrow - 1);
}

void
winclose(Window *w)
{
    if (winsopen > 0)
        winsopen--;
    wintextreplace(w);
    winrestorewindow(w);
}

void
wintextreplace(const Window *w)
{
    setattribute(0);
    textreplace(w->topcol, w->toprow, w->botcol, w->botrow);
}

void
winrestorewindow(const Window *w)
{
    setwindow(w->oldtopcol, w->oldtoprow, w->oldbotcol, w->oldbotrow);
}

// The status line has no screen image: a window over it leaves it to the
// next status update.
void
textreplace(int tc, int tr, int bc, int br)
{
    for (int l = tr; l <= br; l++) {
        int r = l - 2;
        if (r < 0) {
            statblank = 1;
            continue;
        }
        if (r > ROWMAX)
            break;
        if (!plainline(line[r])) {  // drawn by its cells from the column asked for
            xPrintPad(line[r], bc - tc + 2, r, tc - 1);
            continue;
        }
        const char *t = toprint(line[r]);
        int skip = tc - 1;
        t = static_cast<int>(strnlen(t, static_cast<size_t>(skip))) < skip ? "" : t + skip;
        xPrintPad(t, bc - tc + 2, r, tc - 1);
    }
}

int
loadInfoText(Window *w, const char *const *lines)
{
    int n = 0, width = slen(w->title);
    if (slen(w->footer) > width)
        width = slen(w->footer);
    width += 2;
    for (; lines[n] != nullptr; n++)
        if (slen(lines[n]) > width)
            width = slen(lines[n]);
    w->botcol = COLMAX;
    w->topcol = COLMAX - width > 0 ? COLMAX - width - 1 : 0;
    w->toprow = ROWMAX - n;
    w->botrow = ROWMAX + 1;
    return width + 1 < COLMAX && n + 2 < ROWMAX;
}

void
WarningMessage(const char *const *lines)
{
    if (ishelpsheetopen) {
        bell();
        clrcon();
        banner("More messages. Press a key:");
        getkey();
        closehelpsheet();
    }
    if (!loadInfoText(&helpsheet, lines) || !winopen(&helpsheet))
        return;
    setattribute(windattr);
    int inner = helpsheet.botcol - helpsheet.topcol - 1;
    for (int y = 1; y <= helpsheet.botrow - helpsheet.toprow - 1 && !macrun; y++) {
        mygotoxy(1, y);
        padPrint(lines[y - 1], inner);
    }
    setattribute(0);  // typing goes on in the text colours, not the sheet's
    winrestorewindow(&helpsheet);
    ishelpsheetopen = 1;
    curses();
}

void
closehelpsheet()
{
    if (!ishelpsheetopen)
        return;
    ishelpsheetopen = 0;
    wintextreplace(&helpsheet);
    curses();
}

}  // namespace wej
