// screen.cpp: screen primitives. Each shifting operation prefers the line
// capability (al, dl), then a scroll region with sf/sr, then scrolling the
// whole terminal or redrawing rows from the screen image.
#include "terminal/screen.h"

#include <cstdio>

#include "support/sizes.h"
#include "terminal/draw.h"
#include "terminal/termcap.h"
#include "terminal/tty.h"

namespace wej {

char **line = nullptr;
int row = 0;
int col = 0;
int curoff = 0;
int statblank = 1;
void (*statushook)() = nullptr;

void
showstatus()
{
    if (statushook)
        statushook();
}

// ---------------------------------------------------------------- cursor

void
putcursor(int r, int c)
{
    etype(tgoto(cm_termcap, c, r + 1));
}

void
home()
{
    putcursor(-1, 0);
}

void
curses()
{
    putcursor(row, col);
}

// ---------------------------------------------------------------- erasing

void
eraseol()
{
    etype(ce_termcap);
}

void
erachar()
{
    etype(ERACHR);
}

void
clearlines(int first)
{
    std::fflush(stderr);
    if (first < 0)
        msgkeep = 0;
    setcolorsUNIX(1);
    if (*cd_termcap) {
        putcursor(first, 0);
        etype(cd_termcap);
        return;
    }
    for (int r = first; r <= ROWMAX; r++) {
        putcursor(r, 0);
        eraseol();
    }
    putcursor(first, 0);
}

void
clearscreen()
{
    clearlines(-1);
}

void
cleardisplay()
{
    clearlines(0);
}

void
killstatus()
{
    statblank = 1;
    msgkeep = 0;
    putcursor(-1, 0);
    if (syscolor != 1)
        setcolorsUNIX(1);
    eraseol();
}

// ---------------------------------------------------------------- messages

int msgkeep = 0;

void
keepbanner(const char *s)
{
    banner(s);
    msgkeep = 1;
}

// statblank stays set, so the first update after the key rewrites the line.
void
keepmessage()
{
    statblank = 1;
    msgkeep = 1;
}

void
msgseen()
{
    msgkeep = 0;
}

void
banner(const char *s)
{
    killstatus();
    ePrint(s);
}

void
bbanner(const char *a, const char *b)
{
    banner(a);
    ePrint(b);
}

int
noroom()
{
    banner("Out of room");
    bell();
    curses();
    return 0;
}

void
bell()
{
    etype(*bl_termcap ? bl_termcap : "\a");
}

void
crlf()
{
    etype("\r\n");
}

// ---------------------------------------------------------------- rows

void
setscroll(int top)
{
    etype(tgoto(cs_termcap, ROWMAX + 1, top));
}

// Scrolling the whole terminal moves the window only when the window's
// last row is the terminal's last line; otherwise the rows are redrawn.
static int
plainscroll()
{
    return ttylines == 0 || ttylines == ROWMAX + 2;
}

// Show the screen image of row `from` on row r, erased first.
static void
redrawrow(int r, int from)
{
    putcursor(r, 0);
    eraseol();
    ePrint(toprint(line[from]));
}

void
linedelete()
{
    if (row != ROWMAX) {
        if (HASDELETELINE) {
            putcursor(row, 0);  // the terminal closes the line the cursor is on
            etype(dl_termcap);
        } else if (row == 0 && !HASSCROLL) {
            fwdindex();
            statblank = 1;
            showstatus();
        } else if (HASSCROLL) {
            setscroll(row + 1);
            putcursor(ROWMAX, 0);
            etype(sf_termcap);
            setscroll(0);
            curses();
        } else {
            for (int i = row; i < ROWMAX; i++)
                redrawrow(i, i + 1);
        }
    }
    putcursor(ROWMAX, 0);
    eraseol();
    putcursor(row, col);
}

void
lineinsert()
{
    putcursor(ROWMAX, 0);
    eraseol();
    putcursor(row, 0);
    if (row == 0) {
        revindex();
    } else if (HASINSERTLINE) {
        etype(al_termcap);
        eraseol();
    } else if (HASSCROLL) {
        setscroll(row + 1);
        putcursor(row, 0);
        etype(sr_termcap);
        setscroll(0);
    } else {
        eraseol();
        for (int i = ROWMAX; i > row; i--)
            redrawrow(i, i - 1);
    }
    putcursor(row, 0);
}

void
fwdindex()
{
    if (HASDELETELINE) {
        putcursor(0, 0);
        etype(dl_termcap);
        putcursor(ROWMAX, 0);
        eraseol();
    } else if (HASSCROLL) {
        setscroll(1);
        putcursor(ROWMAX, 0);
        etype(sf_termcap);
        setscroll(0);
    } else if (plainscroll()) {
        killstatus();
        putcursor(ROWMAX, 0);
        etype("\r\n");
    } else {
        for (int i = 0; i < ROWMAX; i++)
            redrawrow(i, i + 1);
        putcursor(ROWMAX, 0);
        eraseol();
    }
}

void
revindex()
{
    putcursor(ROWMAX, 0);
    eraseol();
    if (HASINSERTLINE) {
        putcursor(0, 0);
        etype(al_termcap);
        eraseol();
    } else if (HASSCROLL) {
        setscroll(1);
        putcursor(0, 0);
        etype(sr_termcap);
        setscroll(0);
    } else {
        clearscreen();
        statblank = 1;
        putcursor(0, 0);
        for (int i = 0; i < ROWMAX; i++) {
            crlf();
            ePrint(toprint(line[i]));
        }
    }
    showstatus();
}

}  // namespace wej
