// selwin.cpp: the scrolling selection window. The list is never scrolled
// line by line: one page of `height` entries is shown, and moving past its
// edge draws the neighbouring page. Entries are drawn by the display rule,
// so control characters and other odd bytes in a name are shown, never
// sent to the terminal as they are.
#include "dialogs/selwin.h"

#include <cstdio>
#include <cstring>

#include "dialogs/lineinput.h"
#include "dialogs/menu.h"
#include "dialogs/window.h"
#include "support/buffers.h"
#include "support/commands.h"
#include "support/memory.h"
#include "support/setupvalues.h"
#include "support/strutil.h"
#include "terminal/draw.h"
#include "terminal/input.h"
#include "terminal/keydecode.h"
#include "terminal/mouse.h"
#include "terminal/screen.h"
#include "terminal/tty.h"

namespace wej {

int (*tutorkeyhook)(int key, int keycode) = nullptr;
int (*tutornotehook)(int keycode, char *out, int size) = nullptr;

int verbMode = 0;
int statwidth = 0;
int statflag = 0;
int selclickline = 0;
int selclickcol = 0;

constexpr int CURSORX = 10;    // the terminal cursor waits in this column of the selected line
constexpr int DESCSIZE = 2 * KEYDESCSIZE + 8;  // a status description: long text and keys

// One run of the selection window.
struct Sel {
    char **list;
    const MenuItem *items;
    int count, height, mode;
    int sel;     // selected entry
    int drawn;   // page on the screen, -1 none
    int result;  // 0 while the user goes on
    char *buf;
    int bufsize;
    int gone;    // the window could not be shown at a new size: leave
};

static Sel *running = nullptr;  // the innermost selection window waiting

static const char *
entrytext(const Sel &s, int i)
{
    return s.mode == SELPLAIN ? s.list[i] : s.items[i].label;
}

static int
slen(const char *s)
{
    return static_cast<int>(std::strlen(s));
}

// ---------------------------------------------------------------- drawing

static int
silent()
{
    return macrun || nodisp;
}

// width characters of text by the display rule at (x, line) of the current window.
static void
putpad(int x, int line, const char *text, int width)
{
    xPrintPad(text, width, toprow + line - 3, topcol + x - 2);
}

void
scrollcputs(int line, const char *text)
{
    if (silent())
        return;
    putpad(1, line, text, statwidth);
    char mark[2] = {' ', 0};
    if (statflag && *text)
        mark[0] = *statbyte(const_cast<char *>(text));
    putpad(statwidth + 1, line, mark, 1);
}

// Line `line` of the page in the window colours: the entry, or blanks
// past the end of the list.
static void
plainline(const Sel &s, int i)
{
    setattribute(windattr);
    scrollcputs(i % s.height + 1, i < s.count ? entrytext(s, i) : "");
}

static void
drawpage(Sel &s)
{
    int page = s.sel / s.height;
    for (int i = page * s.height; i < (page + 1) * s.height; i++)
        plainline(s, i);
    s.drawn = page;
}

static void
highlight(const Sel &s)
{
    int line = s.sel % s.height + 1;
    if (!silent()) {
        const char *t = entrytext(s, s.sel);
        int n = slen(t);
        setattribute(112);
        putpad(1, line, t, n < statwidth ? n : statwidth);
        setattribute(windattr);
    }
    mygotoxy(CURSORX, line);
}

// ---------------------------------------------------------------- the status line

// The keys bound to keycode, repeated names removed, or "No key mapping".
static void
describekeys(int keycode, char *out)
{
    if (identifykey(keycode, out) == 0)
        std::snprintf(out, KEYDESCSIZE, "%s", "No key mapping");
    else
        killduplicates(out);
}

static void
describe(Sel &s)
{
    char keys[KEYDESCSIZE], text[DESCSIZE + KEYDESCSIZE];  // room for the tutor's note too
    const MenuItem &it = s.items[s.sel];
    if (s.mode == SELTUTOR && it.keycode == 0) {
        std::snprintf(text, sizeof text, "%s", it.label[0] == '=' ? "SPACEBAR quits" : "");
    } else {
        describekeys(it.keycode, keys);
        char note[KEYDESCSIZE];
        if (s.mode != SELTUTOR || tutornotehook == nullptr || !tutornotehook(it.keycode, note, KEYDESCSIZE))
            note[0] = 0;
        if (s.mode == SELTUTOR)
            std::snprintf(text, sizeof text, "%.*s %s%s", KEYDESCSIZE, verbMode ? endof(it.label) + 1 : "",
                          keys, note);
        else
            std::snprintf(text, sizeof text, "%s", keys);
    }
    std::snprintf(s.buf, static_cast<size_t>(s.bufsize), "%s", text);
    banner(text);
}

// ---------------------------------------------------------------- moving

// Select entry i: the old line is drawn plainly when it stays on the page
// shown; another page is drawn by the loop.
static void
selectentry(Sel &s, int i)
{
    if (i < 0 || i >= s.count || i == s.sel)
        return;
    if (i / s.height == s.drawn)
        plainline(s, s.sel);
    s.sel = i;
}

static void
kup(Sel &s, int)
{
    selectentry(s, s.sel - 1);
}

static void
kdown(Sel &s, int)
{
    selectentry(s, s.sel + 1);
}

static void
kpgup(Sel &s, int)
{
    int page = s.sel / s.height;
    if (page > 0)
        selectentry(s, page * s.height - 1);
}

static void
kpgdn(Sel &s, int)
{
    int next = (s.sel / s.height + 1) * s.height;
    if (next < s.count)
        selectentry(s, next);
}

static void
khome(Sel &s, int)
{
    selectentry(s, s.sel / s.height * s.height);
}

static void
kend(Sel &s, int)
{
    int last = (s.sel / s.height + 1) * s.height - 1;
    selectentry(s, last < s.count ? last : s.count - 1);
}

static void
kchoose(Sel &s, int)
{
    std::snprintf(s.buf, static_cast<size_t>(s.bufsize), "%s", entrytext(s, s.sel));
    s.result = SELCHOSEN;
}

static void
kleave(Sel &s, int)
{
    s.result = SELLEFT;
}

static void
kside(Sel &s, int k)
{
    if (s.mode == SELMENU)
        s.result = k == CURSORLEFT ? SELPREV : SELNEXT;
}

// 1009 and 1010: unmark or mark the entry, show the mark, then move down.
static void
kmark(Sel &s, int k)
{
    if (!statflag || s.mode != SELPLAIN)
        return;
    *statbyte(s.list[s.sel]) = static_cast<char>(k == INSERTLINE ? ' ' : STATUSMARK);
    plainline(s, s.sel);
    kdown(s, k);
}

// A press: the wheel moves the selection, a click on a line of the list
// selects its entry (in a menu it chooses it). In a menu a click outside
// the box leaves it, remembered for the bar, which opens the menu clicked
// or leaves the menus.
static void
kmouse(Sel &s, int)
{
    const MouseReport &m = mousereport;
    if (m.button == MOUSEWHEELUP || m.button == MOUSEWHEELDOWN) {
        selectentry(s, s.sel + (m.button == MOUSEWHEELUP ? -1 : 1));
        return;
    }
    if (m.button != MOUSELEFT)
        return;
    int l = m.line + 1, x = m.col + 1, wl = l - toprow + 1;
    int inbox = x >= topcol - 1 && x <= botcol + 1 && l >= toprow - 1 && l <= botrow + 1;
    if (s.mode == SELMENU && !inbox) {
        selclickline = l;
        selclickcol = x;
        s.result = SELLEFT;
        return;
    }
    int i = s.sel / s.height * s.height + wl - 1;
    if (wl < 1 || wl > s.height || i >= s.count)
        return;
    selectentry(s, i);
    if (s.mode == SELMENU)
        kchoose(s, 0);
}

// ---------------------------------------------------------------- searching

// Entry i holds character c (menu and tutor modes) or starts with it (plain).
static int
hits(const Sel &s, int i, int c)
{
    if (c <= 0 || c > 255)
        return 0;
    const char *t = entrytext(s, i);
    if (s.mode == SELPLAIN)
        return static_cast<unsigned char>(t[0]) == c;
    return std::memchr(t, c, std::strlen(t)) != nullptr;
}

// The next entry after the selection that has the key's character, round
// to the selection itself; without one the selection moves down.
static void
ksearch(Sel &s, int k)
{
    int c = s.mode == SELPLAIN ? k : tounsignedupper(k);
    int start = s.sel + 1 < s.count ? s.sel + 1 : 0;
    for (int n = 0; n < s.count; n++) {
        int i = (start + n) % s.count;
        if (hits(s, i, c)) {
            selectentry(s, i);
            return;
        }
    }
    kdown(s, k);
}

// ---------------------------------------------------------------- key tables

struct SelKey {
    int code;
    void (*act)(Sel &s, int code);
};

static const SelKey listkeys[] = {
    {RETURNKEY, kchoose}, {LINEFEED, kchoose},  {' ', kleave},       {ARGPREFIX, kleave},
    {SUSPENDEDITOR, kleave}, {OPENMENU, kleave}, {CURSORUP, kup},    {CURSORDOWN, kdown},
    {PAGEUP, kpgup},      {PAGEDOWN, kpgdn},    {LINESTART, khome},  {LINEEND, kend},
    {CURSORLEFT, kside},  {CURSORRIGHT, kside}, {INSERTLINE, kmark}, {DELLINE, kmark},
    {MOUSEPRESS, kmouse},
};

// Tutor mode: an unmapped key shows the bytes it sent.
static void
kunmapped(Sel &, int)
{
    char bytes[KEYBUFSIZE * 4];
    bell();
    std::snprintf(bytes, sizeof bytes, "%s", getkeybuf);
    DisplayKeySeq(" Press RETURN. Unmapped: ", bytes, static_cast<int>(sizeof bytes));
}

static void
kverbose(Sel &, int)
{
    verbMode = !verbMode;
}

// 'F': the next entry after the selection, round to the first, whose label
// holds the typed text; the selection stays without one.
static void
kfind(Sel &s, int)
{
    getquery("Find tutor text:");
    if (*sysv == 0)
        return;
    for (int n = 1; n < s.count; n++) {
        int i = (s.sel + n) % s.count;
        if (std::strstr(s.items[i].label, sysv) != nullptr) {
            selectentry(s, i);
            return;
        }
    }
}

static void
kpick(Sel &s, int)
{
    std::snprintf(s.buf, static_cast<size_t>(s.bufsize), "%s", s.items[s.sel].label);
    s.result = SELCHOSEN;
}

// '+', '-', 'M', 'T' and 'S' belong to the tutor: a changed key or title
// builds the list again.
static void
ktutor(Sel &s, int k)
{
    if (tutorkeyhook != nullptr && tutorkeyhook(k, s.items[s.sel].keycode))
        s.result = SELREBUILD;
}

// The tutor's own keys; every other key finds the entry of its command.
static const SelKey tutorkeys[] = {
    {' ', kleave},   {'.', kpick},   {CURSORUP, kup},   {CURSORDOWN, kdown},   {'V', kverbose},
    {'F', kfind},    {'+', ktutor},  {'-', ktutor},     {'M', ktutor},         {'T', ktutor},
    {'S', ktutor},   {MOUSEPRESS, kmouse}, {NOKEY, kunmapped},
};

// Tutor mode, any other key: the first entry of that keycode, else the search.
static void
kcommand(Sel &s, int k)
{
    for (int i = 0; i < s.count; i++) {
        if (s.items[i].keycode == k) {
            selectentry(s, i);
            return;
        }
    }
    ksearch(s, k);
}

static void
act(Sel &s, int k)
{
    const SelKey *keys = s.mode == SELTUTOR ? tutorkeys : listkeys;
    int n = s.mode == SELTUTOR ? static_cast<int>(sizeof tutorkeys / sizeof tutorkeys[0])
                               : static_cast<int>(sizeof listkeys / sizeof listkeys[0]);
    if (s.mode == SELTUTOR && k < 32)
        k = NOKEY;
    for (int i = 0; i < n; i++) {
        if (keys[i].code == k) {
            keys[i].act(s, k);
            return;
        }
    }
    if (s.mode == SELTUTOR)
        kcommand(s, k);
    else
        ksearch(s, k);
}

int
scrollingwindow(char **list, const MenuItem *items, int count, int width, int height, int *index,
                char *buf, int bufsize, int mode, int statflagon)
{
    if (count <= 0 || height <= 0 || bufsize <= 0)
        return SELLEFT;
    Sel s = {list, items, count, height, mode, *index, -1, 0, buf, bufsize, 0};
    if (s.sel < 0 || s.sel >= count)
        s.sel = 0;
    statwidth = width;
    statflag = statflagon;
    Sel *outer = running;
    running = &s;
    while (s.result == 0) {
        if (s.sel / s.height != s.drawn)
            drawpage(s);
        if (mode != SELPLAIN)
            describe(s);
        highlight(s);
        int k = getkey();
        if (s.gone)
            s.result = SELLEFT;
        else
            act(s, k);
    }
    running = outer;
    *index = s.sel;
    return s.result;
}

void
selredraw(int width, int height)
{
    if (running == nullptr)
        return;
    Sel &s = *running;
    if (height <= 0) {
        s.gone = 1;
        return;
    }
    s.height = height;
    statwidth = width;
    drawpage(s);
    if (s.mode != SELPLAIN)
        describe(s);
    highlight(s);
}

void
DisplayKeySeq(const char *prompt, char *bytes, int size)
{
    char shown[(LNBUFSIZE + 64) * 4];  // room for the prompt and the shown bytes
    for (;;) {
        int n = static_cast<int>(std::strlen(bytes));
        int room = static_cast<int>(sizeof shown) - static_cast<int>(std::strlen(prompt)) - 1;
        int fit = n * 4 < room ? n : room / 4;
        char keep = bytes[fit];
        bytes[fit] = 0;
        printseq(prompt, bytes, shown);
        bytes[fit] = keep;
        banner(shown);
        int c = getbyte();
        if (c < 0 || c == '\r')
            break;
        if (c == 127 && n > 0) {
            bytes[n - 1] = 0;
        } else if (c == 8) {
            bytes[0] = 0;
        } else if (n < size - 1) {
            bytes[n] = static_cast<char>(c);
            bytes[n + 1] = 0;
        }
    }
    statblank = 1;
}

char *
statbyte(char *entry)
{
    return entry + std::strlen(entry) + 1;
}

}  // namespace wej
