// dispatch.cpp: the command table and the loop's own small commands. The
// table pairs each command code the loop acts on with its handler; codes
// not in it do nothing.
#include "core/dispatch.h"

#include <cstring>

#include "core/filecmds.h"
#include "core/loop.h"
#include "core/options.h"
#include "core/undocmds.h"
#include "dialogs/linedraw.h"
#include "dialogs/lineinput.h"
#include "dialogs/window.h"
#include "keys/keyfiles.h"
#include "keys/macros.h"
#include "keys/settings.h"
#include "keys/tutor.h"
#include "search/notepad.h"
#include "search/region.h"
#include "search/search.h"
#include "search/words.h"
#include "support/buffers.h"
#include "support/commands.h"
#include "support/memory.h"
#include "support/setupvalues.h"
#include "support/sizes.h"
#include "support/strutil.h"
#include "terminal/draw.h"
#include "terminal/input.h"
#include "terminal/keydecode.h"
#include "terminal/screen.h"
#include "terminal/tty.h"
#include "text/cursor.h"
#include "text/editing.h"
#include "text/filetable.h"
#include "text/linestore.h"
#include "text/status.h"
#include "tools/calc.h"
#include "tools/reform.h"

namespace wej {

static int
linelen()
{
    return static_cast<int>(std::strlen(line[row]));
}

// A line-sized buffer of the loop's own, for texts handed to the NotePad
// (the shared scratch lines may be in use by the callee).
static char *
noteline()
{
    static char *buf = nullptr;
    if (!buf)
        buf = static_cast<char *>(core(static_cast<size_t>(LNSIZE)));
    return buf;
}

// ---------------------------------------------------------------- tabs and lines

static int
tabkey(int)
{
    int stops = TSTOPS > 0 ? TSTOPS : 1;
    int n = stops - (curoff + col) % stops;
    if (!TABINSERT) {
        col = MYmin(col + n, COLMAX);
        return 0;
    }
    if (!DETABBER) {
        if (editln(LITERALBASE + '\t'))
            changed();
        return 0;
    }
    if (linelen() + n >= MAXLN - 1) {
        bell();
        return 0;
    }
    char *blanks = noteline();
    fillchr(blanks, ' ', n);
    blanks[n] = 0;
    if (addstring(blanks, line[row], 1, 1) < 0)
        return 0;
    col = MYmin(col + n, COLMAX);
    changed();
    return 0;
}

static int
backtab(int)
{
    int stops = TSTOPS > 0 ? TSTOPS : 1;
    int n = (curoff + col) % stops;
    if (n == 0)
        n = stops;
    while (TABINSERT && n > 0) {
        int p = curpos();
        if (p == 0 || p > linelen() || line[row][p - 1] != ' ')
            break;
        editln(127);
        changed();
        n--;
    }
    col = MYmax(0, col - n);
    return 0;
}

static int
linefeed(int)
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
static int
returnkey(int)
{
    if (insmode && EMACSMODE)
        return linefeed(LINEFEED);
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

static int
literalbyte(int)
{
    int b = getbyte();
    if (b >= 0 && editln(LITERALBASE + (b & 0xFF)))
        changed();
    return 0;
}

// 1050 and 1123: the character left of the cursor, overwritten by its
// bit-7 twin or its accent partner. A twin that would be the NUL byte, or
// no partner, leaves it alone.
static int
overleft(int code)
{
    int p = curpos();
    if (col <= 0 || p > linelen())
        return 0;
    int c = static_cast<unsigned char>(line[row][p - 1]);
    int nc = (code == FLIPBIT7 ? c ^ 0x80 : foreign(c)) & 0xFF;
    if (nc == 0)
        return 0;
    int ins = insmode;
    insmode = 0;
    edleft();
    editln(LITERALBASE + nc);
    insmode = ins;
    changed();
    return 0;
}

static int
insertline(int)
{
    if (addln("", 1))
        edited();
    return 0;
}

static int
editcode(int code)
{
    int c = code == DELCHAR ? 0 : code == BACKSPACE ? 127 : LITERALBASE + (zero & 0xFF);
    if (editln(c))
        changed();
    return 0;
}

static int
casecmd(int code)
{
    if (casechange(code))
        changed();
    return 0;
}

// ---------------------------------------------------------------- moves

static int
windowtop(int)
{
    lncount -= row;
    row = 0;
    col = 0;
    return 0;
}

static int
windowbottom(int)
{
    lncount += ROWMAX - row;
    row = ROWMAX;
    col = 0;
    return 0;
}

static void
gototarget(int t)
{
    if (t > 0 && t != lncount)
        Crefreshh(t - lncount);
}

static int
gotocmd(int code)
{
    if (code == GOTOLINE) {
        getquery("GOTO line number: ");
        gototarget(atoiLL(sysv));
    } else {
        gototarget(sysarg);
    }
    return 0;
}

static int
setbookmark(int)
{
    bookline = lncount;
    bookcol = col;
    banner("Bookmark set");
    return 0;
}

static int
gotobookmark(int)
{
    col = MYmin(bookcol, COLMAX);
    gototarget(bookline);
    return 0;
}

static int
scrollahead(int)
{
    linedn();
    if (row > 0)
        decrROW();
    return 0;
}

static int
scrollback(int)
{
    lineup();
    if (row < ROWMAX)
        incrROW();
    return 0;
}

static int
textend(int)
{
    eofile();
    endit();
    return 0;
}

// 1016, 1020 page by one window; 6016, 6020 by the typed number, and an
// empty text goes to the end or the top.
static int
page(int code)
{
    int down = code % ARGFORM == PAGEDOWN;
    if (code > ARGFORM && sysv[0] == 0) {
        if (down)
            textend(code);
        else
            topfile();
        return 0;
    }
    if (code < ARGFORM)
        strcpy(sysv, "1");
    Prefreshh(down ? 1 : -1);
    return 0;
}

static int
centred(int code)
{
    Crefreshh(code == FOCUSCURSOR ? 0 : code == SCROLLAHEAD + ARGFORM ? sysarg : -sysarg);
    return 0;
}

// ---------------------------------------------------------------- status, repeat count

static const char *const statusnames[4] = {"OFF", "NORMAL", "FILEONLY", "ASCII TABLE"};

static int
statusmode(int code)
{
    if (code == SHOWASCII)
        DOSTATUS = DOSTATUS == 3 ? 0 : 2;
    DOSTATUS = ((DOSTATUS + 1) % 4 + 4) % 4;
    bbanner("Status line ", statusnames[DOSTATUS]);
    return 0;
}

static int
boxset(int)
{
    getnumquery("Menu box character set (0=Text,1=vga1,2=vga2,3=iso1,4=iso2) ", &boxcharset, 0, 4);
    return 0;
}

// 1138: a count for the next code. Ended by RETURN the count waits for the
// next code; ended by a command that command is delivered count times.
static int
repeatcount(int)
{
    pendingrepeat = 1;
    repeats = 1;
    int count = 1;
    int k = getnumquery("Repeat count", &count, 1, 0);
    pendingrepeat = 0;
    if (count < 2 || k == ARGPREFIX || k == OPENMENU)
        return 0;
    if (k == RETURNKEY || k == LINEFEED) {
        pendingrepeat = count;
        return 0;
    }
    repeats = count + 1;
    repkey = k;
    return 0;
}

// ---------------------------------------------------------------- search

static const char *const searchsheet[] = {
    "Enter a search string.", "Then press:", "", " RET  Save string", " F5   Search forward",
    " F6   Search backward", "", "Recall search string history", "with UpArrow, DnArrow.", "",
    "Ctrl-@ matches start of", "line or end of line. Two", "of them match a blank line.", nullptr,
};

static int
searchstring(int)
{
    WarningMessage(searchsheet);
    int k = getquery("Search for: ");
    closehelpsheet();
    if ((k == RETURNKEY || k == LINEFEED) && sysv[0]) {
        banner("Search string saved");
        curses();
        return 0;
    }
    if (k == SEARCHFWD || k == SEARCHREV)
        return k;
    lcount();
    return 0;
}

// A match stays highlighted until the next key, which is then handled as
// usual; a failed search stops a running macro.
static int
searchcmd(int code)
{
    int base = code % ARGFORM;
    int kind = base == SEARCHFWD ? 1 : base == SEARCHREV ? 2 : base == LINESEARCHFWD ? 3 : 4;
    if (search(kind)) {
        int next = getkey();
        unshowmatch();
        queuecode(next);
        return 0;
    }
    macabort();
    testdraw();
    return 0;
}

static int
replacecmd(int)
{
    if (queryreplace(insmode))
        changed();
    return 0;
}

// ---------------------------------------------------------------- NotePad and blocks

static int
deleteline(int code)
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

static int
copyline(int)
{
    addtolist(line[row], secondpush(), 1);
    eddn();
    return 0;
}

// 1091, 6091, 6023 and 1102: the cursor line (or the phrase) as one
// record, or n lines from the cursor; the Dup commands then move down.
static int
noterecord(int code)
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

static int
blocktonotepad(int code)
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

static int
pasteblock(int code)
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

static int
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

static int
eraselines(int)
{
    getquery("Delete lines. How many? ");
    if (massdelete(0, atoiLL(sysv)))
        edited();
    return 0;
}

static int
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

static int
setmark(int)
{
    markblock(curpos());
    banner("Block start. ");
    strinvvideo("Move cursor to end of block.");
    curses();
    return 0;
}

static int
showblock(int code)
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

// ---------------------------------------------------------------- other modules

struct Toggle {
    int code;
    const char *name;
    int *var;
};

static int
togglecmd(int code)
{
    static const Toggle toggles[] = {
        {INSERTMODE, "Insert", &insmode},      {AUTOINDENT, "Indent", &INDENAUTO},
        {WORDWRAP, "Word wrap", &WRDWRP},      {HIGHBITSTRIP, "High strip", &BITSTRIP},
        {FOLDCASEKEY, "Fold case", &FOLDCASE}, {HANGINDENT, "Hanging indent", &HangingIndent},
        {TRAILSTRIP, "Stripping", &BLANKSTRIP},
    };
    for (const Toggle &t : toggles)
        if (t.code == code)
            settoggle(t.name, t.var);
    return 0;
}

static int
mouseswitchcmd(int code)
{
    mouseswitch = code == MOUSEON;
    setmouse(mouseswitch);
    return 0;
}

static int
phrasemath(int code)
{
    switch (code) {
    case INTMATH:
        convert2int(optbuf);
        break;
    case FLOATMATH:
        convert2double(optbuf);
        break;
    case FLOATFORMAT:
        setmathformat();
        break;
    case SCICALC:
        calculator(optbuf);
        break;
    case HEXTODEC:
        hexstrToBase10str(optbuf);
        break;
    default:
        octstrToBase10str(optbuf);
        break;
    }
    return 0;
}

static int
wordcmd(int code)
{
    if (code == NEXTWORD)
        nextword(0);
    else if (code == PREVWORD)
        prevword();
    else if (code == DELWORD ? nextword(1) : chartranspose())
        changed();
    return 0;
}

static int
splitline(int)
{
    divide();
    return 0;
}

static int
swaplines(int)
{
    linetranspose();
    changed();
    return 0;
}

static int
boxdrawcmd(int)
{
    stylechange(0);
    return 0;
}

static int
termsizecmd(int)
{
    termsize();
    return 0;
}

static int
keysetcmd(int code)
{
    if (code == READKEYMAP)
        readkeymap();
    else if (code == EMACSKEYS)
        setEmacs();
    else if (code == WORDSTARKEYS)
        setWdstar();
    else
        setWdperf();
    statblank = 1;
    return 0;
}

static int
macroeditor(int)
{
    int code = MACROEDITOR;
    if (HelpKeys(&code) != 0 || code == MACROEDITOR)
        return 0;
    return code;
}

static int
filecmd(int code)
{
    filecommand(code);
    return 0;
}

void
termsize()
{
    int r = ROWMAX, c = COLMAX;
    resetWinSize(&r, &c, MAXROWS);
    if (r > MAXROWS - 1)
        r = MAXROWS - 1;
    setwindowsize(r, c);
}

// ---------------------------------------------------------------- the table

static int
call(void (*f)())
{
    f();
    return 0;
}

#define RUN(f) [](int) { return call(f); }

const Command commandtab[] = {
    {TABKEY, tabkey, GREPEAT, ESTATUS, FQUIET},
    {RETURNKEY, returnkey, GREPEAT, ESTATUS, FQUIET},
    {BACKTAB, backtab, GREPEAT, ESTATUS, FQUIET},
    {CURSORUP, RUN(edup), GREPEAT, ESTATUS, FQUIET},
    {CURSORDOWN, RUN(eddn), GREPEAT, ESTATUS, FQUIET},
    {CURSORLEFT, RUN(edleft), GREPEAT, ESTATUS, FQUIET},
    {CURSORRIGHT, RUN(edright), GREPEAT, ESTATUS, FQUIET},
    {WINDOWTOP, windowtop, GOTHER, ESTATUS, FQUIET},
    {INSERTLINE, insertline, GREPEAT, ESTATUS, FQUIET},
    {DELLINE, deleteline, GREPEAT, ESTATUS, 0},
    {DELCHAR, editcode, GREPEAT, ESTATUS, FQUIET},
    {INSERTMODE, togglecmd, GOTHER, ECURSOR, 0},
    {SEARCHFWD, searchcmd, GREPEAT, ECURSOR, 0},
    {SEARCHREV, searchcmd, GREPEAT, ECURSOR, 0},
    {PAGEDOWN, page, GREPEAT, ESTATUS, FQUIET},
    {SCROLLAHEAD, scrollahead, GREPEAT, ESTATUS, FQUIET},
    {TEXTTOP, RUN(topfile), GOTHER, ESTATUS, FQUIET},
    {SCROLLBACK, scrollback, GREPEAT, ESTATUS, FQUIET},
    {PAGEUP, page, GREPEAT, ESTATUS, FQUIET},
    {KILLTOEND, notepadcmd, GREPEAT, ESTATUS, 0},
    {MACROSTOP, RUN(macrostop), GFIRST, ENONE, 0},
    {COPYLINE, copyline, GREPEAT, ESTATUS, 0},
    {PASTELINE, notepadcmd, GOTHER, ESTATUS, 0},
    {SAVEEXIT, filecmd, GOTHER, ENONE, 0},
    {PASTEDIR, filecmd, GOTHER, ENONE, 0},
    {OPENFILE, filecmd, GOTHER, ENONE, 0},
    {INJECTFILE, filecmd, GOTHER, ENONE, 0},
    {SPLITLINE, splitline, GREPEAT, ESTATUS, FEDITED | FQUIET},
    {SAVEFILE, filecmd, GOTHER, ENONE, 0},
    {LITERALBYTE, literalbyte, GOTHER, ESTATUS, 0},
    {SUSPENDEDITOR, filecmd, GOTHER, ENONE, 0},
    {KILLLINES, deleteline, GREPEAT, ESTATUS, 0},
    {TABMARGIN, RUN(settabs), GOTHER, ESTATUS, 0},
    {STATUSMODE, statusmode, GOTHER, ECURSOR, 0},
    {AUTOINDENT, togglecmd, GOTHER, ECURSOR, 0},
    {JUSTIFYLINE, RUN(reform), GREPEAT, ESTATUS, FEDITED},
    {MACROSTART, RUN(startrecording), GFIRST, ECURSOR, 0},
    {COMMANDSHELL, filecmd, GOTHER, ENONE, 0},
    {TEXTMANUAL, filecmd, GOTHER, ENONE, 0},
    {WORDWRAP, togglecmd, GOTHER, ECURSOR, 0},
    {NEXTFILE, filecmd, GREPEAT, ENONE, 0},
    {SAVECLOSE, filecmd, GOTHER, ENONE, 0},
    {FLIPBIT7, overleft, GOTHER, ESTATUS, FQUIET},
    {DETABMODE, RUN(setdetab), GOTHER, ESTATUS, 0},
    {HIGHBITSTRIP, togglecmd, GOTHER, ECURSOR, 0},
    {INTERNALINFO, RUN(options), GOTHER, EREDRAW, 0},
    {FOLDCASEKEY, togglecmd, GOTHER, ECURSOR, 0},
    {CLOSEFILE, filecmd, GOTHER, ENONE, 0},
    {QUITEDITOR, filecmd, GOTHER, ENONE, 0},
    {LOWERCHAR, casecmd, GREPEAT, ESTATUS, FQUIET},
    {LOWERWORD, casecmd, GREPEAT, ESTATUS, FQUIET},
    {UPPERCHAR, casecmd, GREPEAT, ESTATUS, FQUIET},
    {UPPERWORD, casecmd, GREPEAT, ESTATUS, FQUIET},
    {SAVEAS, filecmd, GOTHER, ENONE, 0},
    {GOTOLINE, gotocmd, GOTHER, ESTATUS, 0},
    {SETSEARCH, searchstring, GREPEAT, ENONE, 0},
    {CENTERLINE, RUN(textcenter), GREPEAT, ESTATUS, FEDITED},
    {DUPLINE, noterecord, GOTHER, ESTATUS, 0},
    {ERASENOTEPAD, filecmd, GOTHER, ENONE, 0},
    {NEWFILE, filecmd, GOTHER, ENONE, 0},
    {BRIEFMANUAL, filecmd, GOTHER, ENONE, 0},
    {MACROREPEAT, RUN(macrotimes), GFIRST, ENONE, 0},
    {BOXDRAW, boxdrawcmd, GOTHER, ESTATUS, 0},
    {EXPORTIMPORT, filecmd, GOTHER, ENONE, 0},
    {RENAMEFILE, filecmd, GOTHER, ENONE, 0},
    {FILLPHRASE, phrasecmd, GOTHER, ESTATUS, 0},
    {PASTEPHRASE, phrasecmd, GOTHER, ESTATUS, 0},
    {COPYPHRASE, noterecord, GOTHER, ESTATUS, 0},
    {KILLPHRASE, phrasecmd, GOTHER, ESTATUS, 0},
    {ERASELINES, eraselines, GOTHER, ESTATUS, 0},
    {LINEEND, RUN(endit), GOTHER, ESTATUS, FQUIET},
    {LINESTART, RUN(homeit), GOTHER, ESTATUS, FQUIET},
    {DUMPKEYS, filecmd, GOTHER, ENONE, 0},
    {WINDOWRESIZE, RUN(shrinkwindow), GOTHER, ESTATUS, 0},
    {QUERYREPLACE, replacecmd, GREPEAT, ESTATUS, 0},
    {READKEYMAP, keysetcmd, GOTHER, EREDRAW, 0},
    {WINDOWBOTTOM, windowbottom, GOTHER, ESTATUS, FQUIET},
    {TEXTEND, textend, GOTHER, ESTATUS, FQUIET},
    {PASTEBLOCK, pasteblock, GOTHER, ESTATUS, 0},
    {MOVEBLOCK, blocktonotepad, GOTHER, ENONE, 0},
    {COPYBLOCK, blocktonotepad, GOTHER, ENONE, 0},
    {KILLWHOLELINE, notepadcmd, GREPEAT, ESTATUS, 0},
    {PREVFILE, filecmd, GREPEAT, ENONE, 0},
    {EXECPROGRAM, filecmd, GOTHER, ENONE, 0},
    {FOREIGNCHAR, overleft, GOTHER, ESTATUS, 0},
    {SETMARK, setmark, GOTHER, ENONE, 0},
    {SHOWBLOCK, showblock, GOTHER, ENONE, 0},
    {SWAPMARK, showblock, GOTHER, ENONE, 0},
    {DUMPMACROS, filecmd, GOTHER, ENONE, 0},
    {CAPITALWORD, casecmd, GREPEAT, ESTATUS, FQUIET},
    {NEXTWORD, wordcmd, GREPEAT, ESTATUS, FQUIET},
    {PREVWORD, wordcmd, GREPEAT, ESTATUS, FQUIET},
    {COLORSETUP, RUN(setupcolors), GOTHER, EREDRAW, 0},
    {SWAPCHARS, wordcmd, GOTHER, ESTATUS, 0},
    {SWAPLINES, swaplines, GOTHER, ESTATUS, 0},
    {DELWORD, wordcmd, GREPEAT, ESTATUS, 0},
    {PRINTFILE, filecmd, GOTHER, ENONE, 0},
    {SHOWASCII, statusmode, GOTHER, ECURSOR, 0},
    {PRINTERSETUP, filecmd, GOTHER, ENONE, 0},
    {REPEATCOUNT, repeatcount, GOTHER, ESTATUS, 0},
    {RECOVERLINES, notepadcmd, GOTHER, ESTATUS, 0},
    {MEMORYPURGE, notepadcmd, GOTHER, ESTATUS, 0},
    {BACKUPMODES, RUN(setbackups), GFIRST, ECURSOR, 0},
    {EMACSKEYS, keysetcmd, GOTHER, ESTATUS, 0},
    {WORDSTARKEYS, keysetcmd, GOTHER, ESTATUS, 0},
    {WORDPERFKEYS, keysetcmd, GOTHER, ESTATUS, 0},
    {LINEFEED, linefeed, GREPEAT, ESTATUS, FQUIET},
    {MOUSEPRESS, RUN(pressmouse), GFIRST, ESTATUS, 0},
    {MOUSERELEASE, RUN(releasemouse), GFIRST, ENONE, 0},
    {MOUSERELEASE2, RUN(releasemouse), GFIRST, ENONE, 0},
    {MOUSEON, mouseswitchcmd, GFIRST, ECURSOR, 0},
    {MOUSEOFF, mouseswitchcmd, GFIRST, ECURSOR, 0},
    {INTMATH, phrasemath, GFIRST, ESTATUS, 0},
    {FINDWINDOW, filecmd, GREPEAT, ENONE, 0},
    {LINESEARCHFWD, searchcmd, GREPEAT, ECURSOR, 0},
    {LINESEARCHREV, searchcmd, GREPEAT, ECURSOR, 0},
    {ZEROCHAR, editcode, GREPEAT, ESTATUS, FQUIET},
    {FLOATMATH, phrasemath, GFIRST, ESTATUS, 0},
    {FLOATFORMAT, phrasemath, GFIRST, ESTATUS, 0},
    {SCICALC, phrasemath, GFIRST, ESTATUS, 0},
    {SETBOOKMARK, setbookmark, GOTHER, ECURSOR, 0},
    {GOTOBOOKMARK, gotobookmark, GOTHER, ESTATUS, 0},
    {FOCUSCURSOR, centred, GREPEAT, ESTATUS, FQUIET},
    {TERMSIZE, termsizecmd, GOTHER, ESTATUS, 0},
    {EXECSCRIPT, filecmd, GOTHER, ENONE, 0},
    {RELOADFILE, filecmd, GOTHER, ENONE, 0},
    {MACROEDITOR, macroeditor, GOTHER, ESTATUS, FRESOLVE},
    {HEXTODEC, phrasemath, GFIRST, ESTATUS, 0},
    {OCTTODEC, phrasemath, GFIRST, ESTATUS, 0},
    {HANGINDENT, togglecmd, GOTHER, ECURSOR, 0},
    {HTMLMANUAL, filecmd, GOTHER, ENONE, 0},
    {SETBROWSER, filecmd, GOTHER, ENONE, 0},
    {COMMANDPIPE, filecmd, GOTHER, ENONE, 0},
    {MENUBOXSETUP, boxset, GOTHER, ESTATUS, 0},
    {TRAILSTRIP, togglecmd, GOTHER, ECURSOR, 0},
    {NEWFOLDER, filecmd, GOTHER, ENONE, 0},
    {KEYCONFLICTS, filecmd, GOTHER, ENONE, 0},
    {BACKSPACE, editcode, GOTHER, ESTATUS, FQUIET},
    {UNDO, undocmd, GOTHER, ENONE, 0},
    {REDO, undocmd, GOTHER, ENONE, 0},
    // The argument forms.
    {TABKEY + ARGFORM, backtab, GREPEAT, ESTATUS, 0},  // 6001 is back-tab; the argument is ignored
    {DELLINE + ARGFORM, deleteline, GREPEAT, ESTATUS, 0},
    {SEARCHFWD + ARGFORM, searchcmd, GREPEAT, ECURSOR, 0},
    {SEARCHREV + ARGFORM, searchcmd, GREPEAT, ECURSOR, 0},
    {PAGEDOWN + ARGFORM, page, GREPEAT, ESTATUS, 0},
    {SCROLLAHEAD + ARGFORM, centred, GREPEAT, ESTATUS, 0},
    {TEXTTOP + ARGFORM, textend, GOTHER, ESTATUS, 0},  // 6018: the end of the text
    {SCROLLBACK + ARGFORM, centred, GREPEAT, ESTATUS, 0},
    {PAGEUP + ARGFORM, page, GREPEAT, ESTATUS, 0},
    {KILLTOEND + ARGFORM, notepadcmd, GREPEAT, ESTATUS, 0},  // 6021: the whole-line kill
    {COPYLINE + ARGFORM, noterecord, GOTHER, ESTATUS, 0},
    {PASTELINE + ARGFORM, pasteblock, GOTHER, ESTATUS, 0},
    {OPENFILE + ARGFORM, filecmd, GOTHER, ENONE, 0},
    {INJECTFILE + ARGFORM, filecmd, GOTHER, ENONE, 0},
    {SAVEFILE + ARGFORM, filecmd, GOTHER, ENONE, 0},
    {KILLLINES + ARGFORM, deleteline, GREPEAT, ESTATUS, 0},
    {COMMANDSHELL + ARGFORM, filecmd, GOTHER, ENONE, 0},
    {NEXTFILE + ARGFORM, filecmd, GREPEAT, ENONE, 0},
    {SAVECLOSE + ARGFORM, filecmd, GOTHER, ENONE, 0},
    {SAVEAS + ARGFORM, filecmd, GOTHER, ENONE, 0},
    {GOTOLINE + ARGFORM, gotocmd, GOTHER, ESTATUS, 0},
    {SETSEARCH + ARGFORM, searchstring, GREPEAT, ENONE, 0},
    {DUPLINE + ARGFORM, noterecord, GOTHER, ESTATUS, 0},
    {PREVFILE + ARGFORM, filecmd, GREPEAT, ENONE, 0},
    {EXECPROGRAM + ARGFORM, filecmd, GOTHER, ENONE, 0},
    {LINESEARCHFWD + ARGFORM, searchcmd, GREPEAT, ECURSOR, 0},
    {LINESEARCHREV + ARGFORM, searchcmd, GREPEAT, ECURSOR, 0},
    {EXECSCRIPT + ARGFORM, filecmd, GOTHER, ENONE, 0},
    {MACROKEY, RUN(savemacrokey), GOTHER, ESTATUS, 0},
};

#undef RUN

const int ncommands = static_cast<int>(sizeof commandtab / sizeof commandtab[0]);

const Command *
findcommand(int code)
{
    int lo = 0, hi = ncommands - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        if (commandtab[mid].code == code)
            return &commandtab[mid];
        if (commandtab[mid].code < code)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return nullptr;
}

int
quietcode(int code)
{
    if (ischaractercode(code))
        return 1;
    const Command *c = findcommand(code);
    return c && (c->flags & FQUIET);
}

static void
endwith(int end)
{
    if (end == ESTATUS) {
        lcount();
    } else if (end == ECURSOR) {
        curses();
    } else if (end == EREDRAW) {
        killstatus();
        drawall();
    }
}

// Groups 4 to 8: the code as formed (argument form included). A handler
// that hands on a plain code (the search string's F5) dispatches it here.
static int
dispatchformed(int code)
{
    const Command *c = findcommand(code);
    if (!c || c->group != GREPEAT) {
        if (!macrun)
            repeats = 1;
        if (!c)
            return 0;
    }
    int next = recorded(code, c->run);
    if (next && (c->flags & FRESOLVE))
        return next;
    if (next)
        return dispatchformed(next);
    if (c->flags & FEDITED)
        edited();
    endwith(c->end);
    return 0;
}

int
dispatch(int code)
{
    if (code > MACROKEY && code <= MACROKEY + MACNUM) {
        runslotcode(code - MACROKEY);
        lcount();
        return 0;
    }
    const Command *c = findcommand(code);
    if (c && c->group == GFIRST) {
        recorded(code, c->run);
        endwith(c->end);
        return 0;
    }
    if (entered)
        code += ARGFORM;
    return dispatchformed(code);
}

}  // namespace wej
