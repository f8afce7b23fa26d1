// options.cpp: the commands that change settings while editing, applying a
// window size, and the Internal info screen with its memory-usage line.
#include "core/options.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "core/startup.h"
#include "dialogs/lineinput.h"
#include "dialogs/window.h"
#include "files/saver.h"
#include "keys/keyfiles.h"
#include "keys/settings.h"
#include "support/buffers.h"
#include "support/commands.h"
#include "support/memory.h"
#include "support/setupvalues.h"
#include "support/sizes.h"
#include "support/strutil.h"
#include "support/supportfiles.h"
#include "terminal/draw.h"
#include "terminal/input.h"
#include "terminal/screen.h"
#include "terminal/termcap.h"
#include "terminal/tty.h"
#include "text/blocks.h"
#include "text/cursor.h"
#include "text/filetable.h"
#include "text/linestore.h"
#include "text/status.h"

namespace wej {

// Any nonzero value counts as on and becomes 0, and 0 becomes 1, so a flag holding another nonzero
// value comes back as 1 after two flips.
void
settoggle(const char *name, int *var)
{
    *var = !*var;
    bbanner(name, *var ? " ON" : " OFF");
}

// ---------------------------------------------------------------- tabs

void
setdetab()
{
    char prompt[64];
    // The flag flips before the question, so the prompt already shows the new state.
    DETABBER = !DETABBER;
    std::snprintf(prompt, sizeof prompt, "Detab %s. New 2,4,8,16,32", DETABBER ? " ON" : " OFF");
    int v = STOPS;
    getnumquery(prompt, &v, 2, 32);
    // The query allows 2 to 32, but only these five values are taken; an answer such as 6 leaves
    // STOPS as it was.
    if (v == 2 || v == 4 || v == 8 || v == 16 || v == 32)
        STOPS = v;
}

void
settabs()
{
    getnumquery("Tab key indent", &TSTOPS, 1, MAXLN - 2);
    // When sysv begins with '.', the cursor's column is taken instead of the typed number, except
    // at column 0, where the answered value stays.
    if (sysv[0] == '.' && col != 0)
        TSTOPS = col;
    int m = margin;
    getnumquery("Right margin", &m, 0, MAXLN - 2);
    // With the '.' answer the margin becomes curoff + col; for example curoff 40 and col 12 give
    // 52. Otherwise the answered copy m is stored.
    margin = sysv[0] == '.' ? curoff + col : m;
}

void
setbackups()
{
    // The mode steps 0, 1, 2 and then back to 0.
    BACKUPS = (BACKUPS + 1) % 3;
    char *dir = static_cast<char *>(core(static_cast<size_t>(MAXFN) + 1));
    getbackupfname(dir);
    // Mode 0 shows OFF; the other modes show the backup name read into dir.
    bbanner("Backups->", BACKUPS ? dir : "OFF");
    freeup(dir);
}

// ---------------------------------------------------------------- colours

struct ColorQuestion {
    const char *prompt;
    int *var;
    // The upper bound handed to getnumquery; every question's lower bound is 0.
    int hi;
};

void
setupcolors()
{
    const ColorQuestion questions[] = {
        {"Screen attribute (0=std,7=mono,128=bold,112=rev video) ", &SYSATT, 128},
        {"Window title attribute (0,7,128,112) ", &titlattr, 128},
        {"Window border attribute (0,7,128,112) ", &bordattr, 128},
        {"Text foreground color (0,30-37) ", &textfgcolor, 37},
        {"Text background color (0,40-47) ", &textbgcolor, 47},
        {"Menu foreground color (0,30-37) ", &menufgcolor, 37},
        {"Menu background color (0,40-47) ", &menubgcolor, 47},
    };
    for (const ColorQuestion &q : questions)
        getnumquery(q.prompt, q.var, 0, q.hi);
    // The colours are applied once, after all seven answers, and the screen is cleared so it is
    // drawn again in them.
    setansicolors();
    setcolorsUNIX(1);
    clearscreen();
}

// ---------------------------------------------------------------- window size

void
shrinkwindow()
{
    // ROWMAX and COLMAX are last indices, so the questions show counts; a ROWMAX of 23 is offered
    // as 24 rows, and 1 is taken off again before applying.
    int r = ROWMAX + 1, c = COLMAX + 1;
    getnumquery("New ROWS", &r, 1, MAXROWS);
    getnumquery("New COLUMNS", &c, 1, MAXLN - 1);
    setwindowsize(r - 1, c - 1);
}

// A window taller than the row buffers grows them while the rows are
// packed; one wider than a line can be shows blanks past the capacity.
void
setwindowsize(int r, int c)
{
    r = MYmax(0, MYmin(r, ROWLIMIT));
    c = MYmax(0, MYmin(c, COLLIMIT));
    // When the rows cannot be packed, the function returns before anything changes.
    if (PackScreenBuffer(0) != 0)
        return;
    // When the row buffers cannot grow, the window keeps the rows that already exist.
    if (r > MAXROWS - 1 && !growrows(r + 1))
        r = MAXROWS - 1;
    ROWMAX = r;
    FARSCROLL = r + 1;
    COLMAX = c;
    setdrawbuff();
    UnPackScreenBuffer(0);
    if (HASSCROLL)
        setscroll(0);
    // A cursor below the new last row moves up to it, and lncount drops by the same number of
    // rows; row 30 with ROWMAX 20 lowers lncount by 10.
    if (row > ROWMAX) {
        lncount -= row - ROWMAX;
        row = ROWMAX;
    }
    if (col > lastcol())
        col = lastcol();
    clearscreen();
    statblank = 1;
    drawall();
}

// ---------------------------------------------------------------- Internal info

unsigned long
farcoreleft()
{
    return static_cast<unsigned long>(MAXBLOCK) * static_cast<unsigned long>(SIZEBLOCK);
}

// The number after the first blank following the key, blanks skipped.
static unsigned long
fieldvalue(const char *ln, const char *key)
{
    // Both callers first check that the key is in ln, so p is not null here.
    const char *p = std::strstr(ln, key);
    p = std::strpbrk(p, " \t");
    if (p == nullptr)
        return 0;
    unsigned long v = 0;
    // For "VmData:\t  1234 kB", the blanks are skipped and the digits give 1234; reading stops at
    // the first non-digit.
    while (*p == ' ' || *p == '\t')
        p++;
    for (; *p >= '0' && *p <= '9'; p++)
        v = v * 10 + static_cast<unsigned long>(*p - '0');
    return v;
}

int
my_getrusage(const char *path, unsigned long *text, unsigned long *data, unsigned long *stack)
{
    *text = *data = *stack = 0;
    FILE *f = std::fopen(path, "r");
    if (f == nullptr)
        return 0;
    char ln[256];
    while (std::fgets(ln, sizeof ln, f) != nullptr) {
        // Each line counts for at most one key. A file that opens but lacks a key still returns 1,
        // and that value stays 0.
        if (std::strstr(ln, "VmExe"))
            *text = fieldvalue(ln, "VmExe");
        else if (std::strstr(ln, "VmData"))
            *data = fieldvalue(ln, "VmData");
        else if (std::strstr(ln, "VmStk"))
            *stack = fieldvalue(ln, "VmStk");
    }
    std::fclose(f);
    return 1;
}

void
getusageBSD(char *buf, unsigned long size)
{
    if (size == 0)
        return;
    char path[64];
    unsigned long t, d, s;
    std::snprintf(path, sizeof path, "/proc/%d/status", static_cast<int>(getpid()));
    // On failure buf is left empty, so the info screen prints a blank line there.
    if (!my_getrusage(path, &t, &d, &s)) {
        buf[0] = 0;
        return;
    }
    std::snprintf(buf, size, "Shared Text=%lu, Private Data=%lu, Stack=%lu", t, d, s);
}

struct InfoRow {
    const char *label;
    const int *value;  // null: the label alone
};

// Rows 0 to 14 of the screen; usedcount stands in for the open files. The
// version banner goes with the closing question, so nothing erases it
// before it is read.
static void
inforows(int usedcount)
{
    static const char *const credit[] = {"Wej editor, a text editor for character terminals",
                                         "Written for Linux and other Unix systems"};
    const InfoRow rows[] = {
        {"Max files    ", &maxinfo},   {"Active Files ", &usedcount}, {"Max file name", &MAXFN},
        {"Blocks in use", &USEDBLOCK}, {"Blocks total ", &MAXBLOCK},  {"Block size   ", &SIZEBLOCK},
        {"Max columns  ", &MAXLN},     {"Max rows     ", &MAXROWS},   {"Columns 0 to ", &COLMAX},
        {"Rows 0 to    ", &ROWMAX},
    };
    char text[128];
    xPrint(credit[0], 0, 1);
    xPrint(credit[1], 1, 1);
    int r = 3;
    // The ten rows fill screen rows 3 to 12, after the two credit lines on rows 0 and 1.
    for (const InfoRow &i : rows) {
        std::snprintf(text, sizeof text, "%s: %u", i.label, static_cast<unsigned>(*i.value));
        xPrint(text, r++, 1);
    }
}

void
options()
{
    clearscreen();
    inforows(usedfiles());
    size_t size = static_cast<size_t>(MAXLN) + PATHSIZE;
    char *first = static_cast<char *>(core(size));
    char *second = static_cast<char *>(core(size));
    displaymemoryleft(first, second, size);
    // The memory lines take rows 14 and 15, and the four named settings take rows 16 to 19. Buffer
    // first is reused for those settings only after its memory line has been printed.
    int r = 14;
    xPrint(first, r++, 1);
    xPrint(second, r++, 1);
    const char *const named[][2] = {
        {"TERM=", termtype ? termtype : ""}, {"Keymap=", INIFILE}, {"SrcDir=", SRCDIR}, {"SetUp=", USERFILE}};
    for (const auto &n : named) {
        std::snprintf(first, size, "%s%s", n[0], n[1] ? n[1] : "");
        xPrint(first, r++, 1);
    }
    freeup(first);
    freeup(second);
    // The version banner stays on the status line with the question.
    char banner[64];
    std::snprintf(banner, sizeof banner, "WEJ editor %s", VERSIONBANNER);
    pressany(banner);
}

void
displaymemoryleft(char *first, char *second, size_t size)
{
    unsigned long most = static_cast<unsigned long>(MAXBLOCK) * static_cast<unsigned long>(SIZEBLOCK);
    std::snprintf(first, size, "File size max = %lu bytes", most);
    getusageBSD(second, size);
}

// ---------------------------------------------------------------- commands

// A new size under a dialog that a command may be waiting on: rows are
// added or taken at the bottom, the top ones going instead when the cursor
// would fall out, so the cursor line keeps its row buffer and its place in
// it (nothing is packed or pulled through the cursor row).
static void
fitwindow(int r, int c)
{
    r = MYmax(0, MYmin(r, ROWLIMIT));
    if (r > MAXROWS - 1 && !growrows(r + 1))
        r = MAXROWS - 1;
    // Growing pulls one more line into each added bottom row buffer.
    while (ROWMAX < r)
        hiPull(line[++ROWMAX]);
    // Shrinking pushes the bottom line away while the cursor is above it. Once the cursor is on
    // the last row, the top line is pushed instead.
    while (ROWMAX > r) {
        if (row < ROWMAX) {
            if (!hiPush(line[ROWMAX]))
                break;
        } else {
            // The row pointers rotate up by one so the old top buffer moves to the end, and the
            // cursor row keeps its own buffer. For example, ROWMAX 20, r 18 and row 20 push two
            // top lines and leave row at 18.
            if (!loPush(line[0]))
                break;
            char *top = line[0];
            for (int i = 0; i < ROWMAX; i++)
                line[i] = line[i + 1];
            line[ROWMAX] = top;
            row--;
        }
        ROWMAX--;
    }
    FARSCROLL = ROWMAX + 1;
    // The cursor position is taken before the width changes and is given to curfix when col no
    // longer fits.
    int p = curpos();
    COLMAX = MYmax(0, MYmin(c, COLLIMIT));
    setdrawbuff();
    if (HASSCROLL)
        setscroll(0);
    if (col > lastcol())
        curfix(p + 1, 0);
    clearscreen();
    statblank = 1;
    drawall();
}

// The function does nothing. resizewaiting compares redraw against its address to tell that only
// the command loop is waiting.
void
loopview()
{
}

void
resizewaiting()
{
    if (viewcount < 1 || viewcount > VIEWMAX)
        return;
    int claimed = 0;
    for (int i = 0; i < viewcount; i++) {
        // The resize is left to the loop when any view cannot draw itself again.
        if (views[i].redraw == nullptr)
            return;
        claimed += views[i].windows;
    }
    // Two views claiming one window each, with two windows and a help sheet open, give 3 > 2, so
    // nothing is applied now.
    if (winsopen + ishelpsheetopen > claimed)
        return;  // a box or help sheet no view draws again
    // With only the loop waiting, the full packing path of setwindowsize is used.
    if (viewcount == 1 && views[0].redraw == loopview) {
        termsize();
        lcount();
        return;
    }
    // Under dialogs, the size is fitted without packing, and every view is then redrawn in index
    // order.
    int r = ROWMAX, c = COLMAX;
    resetWinSize(&r, &c, 1);
    fitwindow(r, c);
    lcount();
    for (int i = 0; i < viewcount; i++)
        views[i].redraw();
}

void
termsize()
{
    int r = ROWMAX, c = COLMAX;
    resetWinSize(&r, &c, 1);
    setwindowsize(r, c);
}

static const char *const statusnames[4] = {"OFF", "NORMAL", "FILEONLY", "ASCII TABLE"};

int
statuscmd(int code)
{
    if (code == SHOWASCII)
        DOSTATUS = DOSTATUS == 3 ? 0 : 2;
    // SHOWASCII first sets 2 (or 0 from 3), so this step gives 3, the ASCII table, or 1 from the
    // table. The double modulo keeps a negative value in range: -2 becomes 3.
    DOSTATUS = ((DOSTATUS + 1) % 4 + 4) % 4;
    bbanner("Status line ", statusnames[DOSTATUS]);
    return 0;
}

int
boxsetcmd(int)
{
    getnumquery("Menu box character set (0=Text,1=vga1,2=vga2,3=iso1,4=iso2) ", &boxcharset, 0, 4);
    return 0;
}

struct Toggle {
    int code;
    const char *name;
    int *var;
};

int
togglecmd(int code)
{
    static const Toggle toggles[] = {
        {INSERTMODE, "Insert", &insmode},      {AUTOINDENT, "Indent", &INDENAUTO},
        {WORDWRAP, "Word wrap", &WRDWRP},      {HIGHBITSTRIP, "High strip", &BITSTRIP},
        {FOLDCASEKEY, "Fold case", &FOLDCASE}, {HANGINDENT, "Hanging indent", &HangingIndent},
        {TRAILSTRIP, "Stripping", &BLANKSTRIP},
    };
    // A code missing from the table changes nothing.
    for (const Toggle &t : toggles)
        if (t.code == code)
            settoggle(t.name, t.var);
    return 0;
}

int
mouseswitchcmd(int code)
{
    // Any code other than MOUSEON turns mouse reporting off.
    mouseswitch = code == MOUSEON;
    setmouse(mouseswitch);
    return 0;
}

int
termsizecmd(int)
{
    // This uses the packing path of setwindowsize, not fitwindow.
    termsize();
    return 0;
}

}  // namespace wej
