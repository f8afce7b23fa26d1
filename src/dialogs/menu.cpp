// menu.cpp: the menu bar and its pull-down boxes. The bar stays open while
// the user moves between menus; each box is drawn afresh over the text
// and closed by redrawing what it covered.
#include "dialogs/menu.h"

#include <cstdlib>
#include <cstring>

#include "dialogs/lineinput.h"
#include "dialogs/menus.h"
#include "dialogs/selwin.h"
#include "dialogs/window.h"
#include "support/buffers.h"
#include "support/commands.h"
#include "support/setupvalues.h"
#include "support/sizes.h"
#include "terminal/draw.h"
#include "terminal/input.h"
#include "terminal/keydecode.h"
#include "terminal/mouse.h"
#include "terminal/screen.h"
#include "text/status.h"

namespace wej {

MenuItem *(*toolsopenhook)() = nullptr;
void (*toolsclosehook)() = nullptr;

int last = 0;

constexpr int BOXTOP = 5;       // screen line of a pull-down's top border
constexpr int BARRIGHT = 71;    // the bar's right border column on a wide terminal
constexpr int MENUCOLMAX = 38;  // the least COLMAX (a 40-column terminal) the menus open on
constexpr int BOXROWSKEPT = 5;  // text rows a box leaves: at most ROWMAX - 5 items show
constexpr int BARGAP = 2;       // blanks before and after each name in the bar
constexpr int BARMAX = 128;     // room for the bar's inner line
constexpr int SELBUFSIZE = 2 * KEYDESCSIZE;  // the selection window's text buffer

static int
slen(const char *s)
{
    return static_cast<int>(std::strlen(s));
}

// ---------------------------------------------------------------- the bar

// Screen line and first inner column (1-based) of the bar window.
static int
barline()
{
    return mainwind.toprow + 1;
}

static int
barcol()
{
    return mainwind.topcol + 1;
}

// The bar's right border: column 71, or the last column a narrower
// terminal has. Boxes end at it too.
static int
barright()
{
    return COLMAX + 1 < BARRIGHT ? COLMAX + 1 : BARRIGHT;
}

// Where each name stands in the bar's inner line (1-based, 0 when it is
// not shown). The names stand as in Maininfo when they fit with two blanks
// between them, else one blank apart; on a terminal too narrow even for
// that the bar shows the names from `first` on, with "<" and ">" at its
// ends for the ones left out.
static struct {
    int pos[NMENUS];
    int first, width;
} bar;

static int
barwidth()
{
    return barright() - mainwind.topcol - 1;
}

// Lay the names out for a bar `width` wide with menu index `show` visible.
static void
barlayout(int show)
{
    int w = barwidth(), names = 0;
    for (const MenuBarEntry &e : Maininfo)
        names += slen(e.name);
    bar.width = w;
    if (names + (NMENUS + 1) * BARGAP <= w) {
        for (int i = 0; i < NMENUS; i++)
            bar.pos[i] = Maininfo[i].col;
        bar.first = 0;
        return;
    }
    int compact = names + NMENUS - 1;  // one blank between names
    int scroll = compact > w;
    if (!scroll || show < bar.first)
        bar.first = scroll ? show : 0;
    for (;;) {
        int p = scroll || compact + 2 <= w ? 2 : 1, shown = 0;
        for (int i = 0; i < NMENUS; i++) {
            int fits = i >= bar.first && p + slen(Maininfo[i].name) - 1 <= w - (scroll ? 2 : 0);
            bar.pos[i] = fits && (shown == i - bar.first) ? p : 0;
            if (bar.pos[i]) {
                p += slen(Maininfo[i].name) + 1;
                shown++;
            }
        }
        if (bar.pos[show] || bar.first >= show)
            return;
        bar.first++;
    }
}

// What a new window size must draw again: the highlighted name, the menu
// whose box is open (0 none), and whether the menus no longer fit, so the
// next key leaves them.
static struct {
    int lit, box, gone;
} onscreen;

static int
barshows(int i)
{
    return i >= 0 && i < NMENUS && bar.pos[i] > 0 && bar.width == barwidth();
}

void
opnmain()
{
    if (macrun)
        return;
    if (bar.width != barwidth())
        barlayout(last);
    char line[BARMAX];
    int w = bar.width < BARMAX ? bar.width : BARMAX - 1;
    std::memset(line, ' ', static_cast<size_t>(w));
    line[w] = 0;
    int lastshown = -1;
    for (int i = 0; i < NMENUS; i++) {
        int n = slen(Maininfo[i].name);
        if (bar.pos[i] > 0 && bar.pos[i] + n - 1 <= w) {
            std::memcpy(line + bar.pos[i] - 1, Maininfo[i].name, static_cast<size_t>(n));
            lastshown = i;
        }
    }
    if (bar.first > 0)
        line[0] = '<';
    if (lastshown >= 0 && lastshown < NMENUS - 1 && w > 0)
        line[w - 1] = '>';
    setattribute(windattr);
    xPrintPad(line, w, barline() - 2, barcol() - 1);
}

void
hilite(int index, int on)
{
    if (index < 0 || index >= NMENUS || macrun)
        return;
    if (!barshows(index)) {
        if (!on)
            return;  // a name scrolled out of the bar shows no highlight
        barlayout(index);
        opnmain();
    }
    const MenuBarEntry &e = Maininfo[index];
    setattribute(on ? 112 : windattr);
    xPrintPad(e.name, slen(e.name), barline() - 2, barcol() + bar.pos[index] - 2);
    setattribute(windattr);
}

int
tounsignedupper(int c)
{
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

static int
nameholds(int i, int c)
{
    return c > 0 && c <= 255 && std::memchr(Maininfo[i].name, c, std::strlen(Maininfo[i].name)) != nullptr;
}

int
menusearch(int c, int start, int end)
{
    for (int i = start; i < end; i++)
        if (nameholds(i, c))
            return i + 1;
    for (int i = 0; i < start && i < end; i++)
        if (nameholds(i, c))
            return i + 1;
    return -1;
}

// The menu whose name lies under screen column x of screen line l, or 0;
// "<" and ">" stand for the nearest menus left out on their side.
static int
barclick(int x, int l)
{
    if (l != barline())
        return 0;
    int p = x - barcol() + 1;
    if (p == 1 && bar.first > 0)
        return bar.first;
    for (int i = 0; i < NMENUS; i++)
        if (barshows(i) && p >= bar.pos[i] && p < bar.pos[i] + slen(Maininfo[i].name))
            return i + 1;
    if (p == bar.width)
        for (int i = bar.first; i < NMENUS; i++)
            if (!barshows(i))
                return i + 1;
    return 0;
}

// A click while the bar has the focus: on a name it opens that menu,
// elsewhere on the bar nothing, outside the bar it leaves the menus (-2).
// Other buttons and the wheel are ignored.
static int
barclickat(int x, int l)
{
    if (l != barline())
        return -2;
    return barclick(x, l);
}

static int
barmousereport()
{
    if (mousereport.button != MOUSELEFT)
        return 0;
    return barclickat(mousereport.col + 1, mousereport.line + 1);
}

static int
barprev(int *pos, int n)
{
    *pos = (*pos + n - 1) % n;
    return 0;
}

static int
barnext(int *pos, int n)
{
    *pos = (*pos + 1) % n;
    return 0;
}

static int
baropen(int *pos, int)
{
    return *pos + 1;
}

static int
barleave(int *, int)
{
    return -2;
}

static int
barmouse(int *, int)
{
    return barmousereport();
}

// The keys of the bar; any other key opens a menu by a character of its name.
struct BarKey {
    int code;
    int (*act)(int *pos, int n);
};

static const BarKey barkeys[] = {
    {CURSORLEFT, barprev},  {8, barprev},           {127, barprev},       {BACKSPACE, barprev},
    {CURSORRIGHT, barnext}, {TABKEY, barnext},      {RETURNKEY, baropen}, {LINEFEED, baropen},
    {CURSORUP, baropen},    {CURSORDOWN, baropen},  {' ', barleave},      {ARGPREFIX, barleave},
    {SUSPENDEDITOR, barleave}, {OPENMENU, barleave}, {MOUSEPRESS, barmouse},
};

int
translate(int keycode, int *pos, int n)
{
    for (const BarKey &k : barkeys)
        if (k.code == keycode)
            return k.act(pos, n);
    return menusearch(tounsignedupper(keycode), *pos, n);
}

// ---------------------------------------------------------------- the boxes

void
setupwindow(int m, int *width, int *height)
{
    MenuBarEntry &e = Maininfo[m - 1];
    e.count = menucount(e.items);
    int w = slen(e.title);
    for (int i = 0; i < e.count; i++)
        if (slen(e.items[i].label) > w)
            w = slen(e.items[i].label);
    if (!barshows(m - 1))
        barlayout(m - 1);
    int right = barright() - 1;  // a box reaching past this column is moved left
    tmpwin.title = e.title;
    tmpwin.topcol = bar.pos[m - 1];
    tmpwin.botcol = tmpwin.topcol + 2 + w;
    if (tmpwin.botcol > right) {
        tmpwin.topcol = right - 1 - w;
        tmpwin.botcol = right + 1;
    }
    int n = e.count < ROWMAX - BOXROWSKEPT ? e.count : ROWMAX - BOXROWSKEPT;
    tmpwin.toprow = BOXTOP;
    tmpwin.botrow = n + BOXTOP + 1;
    tmpwin.footer = n < e.count ? " + " : "";
    *width = w;
    *height = n;
}

int
opnselection(int m, int *keycode)
{
    MenuBarEntry &e = Maininfo[m - 1];
    int w, h;
    setupwindow(m, &w, &h);
    int index = e.current - 1;
    char buf[SELBUFSIZE];
    onscreen.box = m;
    int r = scrollingwindow(nullptr, e.items, e.count, w, h, &index, buf, SELBUFSIZE, SELMENU, 0);
    onscreen.box = 0;
    e.current = index + 1;
    if (r == SELCHOSEN)
        *keycode = e.items[index].keycode;
    return r;
}

// Open menu m's box and run it; a box that does not fit (or an empty Tools
// list) rings the bell and counts as leaving it.
static int
pulldown(int m, int *keycode)
{
    MenuBarEntry &e = Maininfo[m - 1];
    if (m == TOOLSMENU)
        e.items = toolsopenhook ? toolsopenhook() : Tools;
    int w, h, r = SELLEFT;
    setupwindow(m, &w, &h);
    if (e.count == 0 || !winopen(&tmpwin)) {
        bell();
    } else {
        r = opnselection(m, keycode);
        winclose(&tmpwin);
    }
    if (m == TOOLSMENU) {
        if (toolsclosehook)
            toolsclosehook();
        e.items = Tools;
    }
    return r;
}

// The bar has the focus: keys move the highlight until one opens a menu
// (its number) or leaves the menus (-2). *pos is the highlighted index.
static int
barfocus(int *pos)
{
    if (selclickline) {
        int m = barclickat(selclickcol, selclickline);
        selclickline = selclickcol = 0;
        if (m != 0)
            return m;
    }
    for (;;) {
        hilite(*pos, 1);
        onscreen.lit = *pos;
        int old = *pos;
        int k = getkey();
        if (onscreen.gone)
            return -2;
        int t = translate(k, pos, NMENUS);
        if (*pos != old)
            hilite(old, 0);
        if (t > 0 || t == -2)
            return t;
    }
}

// The bar and the open box again at a new window size, over the text
// window just drawn; menus that no longer fit are left at the next key.
static void
menuredraw()
{
    setwindow(1, 1, COLMAX + 1, ROWMAX + 2);
    mainwind.botcol = barright();
    if (COLMAX < MENUCOLMAX || mainwind.botrow > ROWMAX + 1) {
        onscreen.gone = 1;
        selredraw(0, 0);
        return;
    }
    windraw(&mainwind);
    barlayout(onscreen.lit);
    opnmain();
    hilite(onscreen.lit, 1);
    if (onscreen.box == 0)
        return;
    int w, h;
    setupwindow(onscreen.box, &w, &h);
    if (tmpwin.botrow > ROWMAX + 1 || tmpwin.topcol < 1 || h < 1) {
        onscreen.gone = 1;
        selredraw(0, 0);
        return;
    }
    windraw(&tmpwin);
    selredraw(w, h);
}

int
menu()
{
    sysv[0] = 0;
    sysarg = 0;
    if (COLMAX < MENUCOLMAX)
        return NOKEY;
    setwindow(1, 1, COLMAX + 1, ROWMAX + 2);
    mainwind.botcol = barright();
    barlayout(last);
    if (!winopen(&mainwind))
        return NOKEY;
    opnmain();
    int m = last + 1, code = NOKEY, lit = -1;
    selclickline = selclickcol = 0;
    onscreen = {0, 0, 0};
    viewPush(menuredraw, 2);
    for (;;) {
        m = m < 1 ? NMENUS : m > NMENUS ? 1 : m;
        if (lit >= 0 && lit != m - 1)
            hilite(lit, 0);
        last = lit = onscreen.lit = m - 1;
        hilite(last, 1);
        int r = pulldown(m, &code);
        if (r == SELCHOSEN || onscreen.gone)
            break;
        if (r == SELPREV || r == SELNEXT) {
            m += r == SELPREV ? -1 : 1;
            continue;
        }
        m = barfocus(&lit);
        if (m < 0)
            break;
    }
    viewPop();
    winclose(&mainwind);
    setattribute(0);
    statblank = 1;
    lcount();
    return code;
}

void
releaseMenu(MenuItem *items, int n)
{
    if (items == nullptr)
        return;
    for (int i = 0; i < n; i++)
        std::free(const_cast<char *>(items[i].label));  // not freeup: it keeps empty strings
    std::free(items);
}

void
strTruncate(char *text, int c)
{
    char *p = std::strrchr(text, c);
    if (p != nullptr && p != text)
        p[-1] = 0;
}

}  // namespace wej
