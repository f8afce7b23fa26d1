// dispatch.cpp: the command table and the dispatch through it. The table
// pairs each command code the loop acts on with its handler, which lives
// in the module whose state it changes; codes not in it do nothing.
#include "core/dispatch.h"

#include "core/filecmds.h"
#include "core/loop.h"
#include "core/options.h"
#include "core/undocmds.h"
#include "dialogs/linedraw.h"
#include "keys/keyfiles.h"
#include "search/notepad.h"
#include "search/region.h"
#include "search/search.h"
#include "search/words.h"
#include "support/commands.h"
#include "support/sizes.h"
#include "terminal/draw.h"
#include "terminal/input.h"
#include "terminal/keydecode.h"
#include "terminal/screen.h"
#include "text/cursor.h"
#include "text/editing.h"
#include "text/filetable.h"
#include "text/status.h"
#include "tools/phrasemath.h"
#include "tools/reform.h"

namespace wej {

// Adapts a handler that takes and returns nothing to the table's int-returning form. It always
// returns 0, which dispatchformed reads as "no further code to run".
static int
call(void (*f)())
{
    f();
    return 0;
}

// A lambda that captures nothing converts to a plain function pointer, so it can stand in a table
// entry. The int it receives is the command code, which these handlers ignore.
#define RUN(f) [](int) { return call(f); }

// findcommand searches this table by halving, so entries must stay in ascending code order. An
// entry out of order can be missed even though it is present. The argument forms and MACROKEY sit
// last, which is correct only while their codes are the largest. Each entry holds the code, its
// handler, its group (GREPEAT, GOTHER or GFIRST), the end step endwith applies, and flags (FQUIET,
// FEDITED, FRESOLVE).
const Command commandtab[] = {
    {TABKEY, tabcmd, GREPEAT, ESTATUS, FQUIET},
    {RETURNKEY, returncmd, GREPEAT, ESTATUS, FQUIET},
    {BACKTAB, backtabcmd, GREPEAT, ESTATUS, FQUIET},
    {CURSORUP, RUN(edup), GREPEAT, ESTATUS, FQUIET},
    {CURSORDOWN, RUN(eddn), GREPEAT, ESTATUS, FQUIET},
    {CURSORLEFT, RUN(edleft), GREPEAT, ESTATUS, FQUIET},
    {CURSORRIGHT, RUN(edright), GREPEAT, ESTATUS, FQUIET},
    {WINDOWTOP, windowtopcmd, GOTHER, ESTATUS, FQUIET},
    {INSERTLINE, insertlinecmd, GREPEAT, ESTATUS, FQUIET},
    {DELLINE, deletelinecmd, GREPEAT, ESTATUS, 0},
    {DELCHAR, editcmd, GREPEAT, ESTATUS, FQUIET},
    {INSERTMODE, togglecmd, GOTHER, ECURSOR, 0},
    {SEARCHFWD, searchcmd, GREPEAT, ECURSOR, 0},
    {SEARCHREV, searchcmd, GREPEAT, ECURSOR, 0},
    {PAGEDOWN, pagecmd, GREPEAT, ESTATUS, FQUIET},
    {SCROLLAHEAD, scrollaheadcmd, GREPEAT, ESTATUS, FQUIET},
    {TEXTTOP, RUN(topfile), GOTHER, ESTATUS, FQUIET},
    {SCROLLBACK, scrollbackcmd, GREPEAT, ESTATUS, FQUIET},
    {PAGEUP, pagecmd, GREPEAT, ESTATUS, FQUIET},
    {KILLTOEND, notepadcmd, GREPEAT, ESTATUS, 0},
    {MACROSTOP, RUN(macrostop), GFIRST, ENONE, 0},
    {COPYLINE, copylinecmd, GREPEAT, ESTATUS, 0},
    {PASTELINE, notepadcmd, GOTHER, ESTATUS, 0},
    {SAVEEXIT, filecmd, GOTHER, ENONE, 0},
    {PASTEDIR, filecmd, GOTHER, ENONE, 0},
    {OPENFILE, filecmd, GOTHER, ENONE, 0},
    {INJECTFILE, filecmd, GOTHER, ENONE, 0},
    {SPLITLINE, splitcmd, GREPEAT, ESTATUS, FEDITED | FQUIET},
    {SAVEFILE, filecmd, GOTHER, ENONE, 0},
    {LITERALBYTE, literalcmd, GOTHER, ESTATUS, 0},
    {SUSPENDEDITOR, filecmd, GOTHER, ENONE, 0},
    {KILLLINES, deletelinecmd, GREPEAT, ESTATUS, 0},
    {TABMARGIN, RUN(settabs), GOTHER, ESTATUS, 0},
    {STATUSMODE, statuscmd, GOTHER, ECURSOR, 0},
    {AUTOINDENT, togglecmd, GOTHER, ECURSOR, 0},
    {JUSTIFYLINE, RUN(reform), GREPEAT, ESTATUS, FEDITED},
    {MACROSTART, RUN(startrecording), GFIRST, ECURSOR, 0},
    {COMMANDSHELL, filecmd, GOTHER, ENONE, 0},
    {TEXTMANUAL, filecmd, GOTHER, ENONE, 0},
    {WORDWRAP, togglecmd, GOTHER, ECURSOR, 0},
    {NEXTFILE, filecmd, GREPEAT, ENONE, 0},
    {SAVECLOSE, filecmd, GOTHER, ENONE, 0},
    {FLIPBIT7, overleftcmd, GOTHER, ESTATUS, FQUIET},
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
    {SETSEARCH, searchstringcmd, GREPEAT, ENONE, 0},
    {CENTERLINE, RUN(textcenter), GREPEAT, ESTATUS, FEDITED},
    {DUPLINE, noterecordcmd, GOTHER, ESTATUS, 0},
    {ERASENOTEPAD, filecmd, GOTHER, ENONE, 0},
    {NEWFILE, filecmd, GOTHER, ENONE, 0},
    {BRIEFMANUAL, filecmd, GOTHER, ENONE, 0},
    {MACROREPEAT, RUN(macrotimes), GFIRST, ENONE, 0},
    {BOXDRAW, boxdrawcmd, GOTHER, ESTATUS, 0},
    {EXPORTIMPORT, filecmd, GOTHER, ENONE, 0},
    {RENAMEFILE, filecmd, GOTHER, ENONE, 0},
    {FILLPHRASE, phrasecmd, GOTHER, ESTATUS, 0},
    {PASTEPHRASE, phrasecmd, GOTHER, ESTATUS, 0},
    {COPYPHRASE, noterecordcmd, GOTHER, ESTATUS, 0},
    {KILLPHRASE, phrasecmd, GOTHER, ESTATUS, 0},
    {ERASELINES, eraselinescmd, GOTHER, ESTATUS, 0},
    {LINEEND, RUN(endit), GOTHER, ESTATUS, FQUIET},
    {LINESTART, RUN(homeit), GOTHER, ESTATUS, FQUIET},
    {DUMPKEYS, filecmd, GOTHER, ENONE, 0},
    {WINDOWRESIZE, RUN(shrinkwindow), GOTHER, ESTATUS, 0},
    {QUERYREPLACE, replacecmd, GREPEAT, ESTATUS, 0},
    {READKEYMAP, keysetcmd, GOTHER, EREDRAW, 0},
    {WINDOWBOTTOM, windowbottomcmd, GOTHER, ESTATUS, FQUIET},
    {TEXTEND, textendcmd, GOTHER, ESTATUS, FQUIET},
    {PASTEBLOCK, pasteblockcmd, GOTHER, ESTATUS, 0},
    {MOVEBLOCK, blocknotecmd, GOTHER, ENONE, 0},
    {COPYBLOCK, blocknotecmd, GOTHER, ENONE, 0},
    {KILLWHOLELINE, notepadcmd, GREPEAT, ESTATUS, 0},
    {PREVFILE, filecmd, GREPEAT, ENONE, 0},
    {EXECPROGRAM, filecmd, GOTHER, ENONE, 0},
    {FOREIGNCHAR, overleftcmd, GOTHER, ESTATUS, 0},
    {SETMARK, setmarkcmd, GOTHER, ENONE, 0},
    {SHOWBLOCK, showblockcmd, GOTHER, ENONE, 0},
    {SWAPMARK, showblockcmd, GOTHER, ENONE, 0},
    {DUMPMACROS, filecmd, GOTHER, ENONE, 0},
    {CAPITALWORD, casecmd, GREPEAT, ESTATUS, FQUIET},
    {NEXTWORD, wordcmd, GREPEAT, ESTATUS, FQUIET},
    {PREVWORD, wordcmd, GREPEAT, ESTATUS, FQUIET},
    {COLORSETUP, RUN(setupcolors), GOTHER, EREDRAW, 0},
    {SWAPCHARS, wordcmd, GOTHER, ESTATUS, 0},
    {SWAPLINES, swaplinescmd, GOTHER, ESTATUS, 0},
    {DELWORD, wordcmd, GREPEAT, ESTATUS, 0},
    {PRINTFILE, filecmd, GOTHER, ENONE, 0},
    {SHOWASCII, statuscmd, GOTHER, ECURSOR, 0},
    {PRINTERSETUP, filecmd, GOTHER, ENONE, 0},
    {REPEATCOUNT, repeatcmd, GOTHER, ESTATUS, 0},
    {RECOVERLINES, notepadcmd, GOTHER, ESTATUS, 0},
    {MEMORYPURGE, notepadcmd, GOTHER, ESTATUS, 0},
    {BACKUPMODES, RUN(setbackups), GFIRST, ECURSOR, 0},
    {EMACSKEYS, keysetcmd, GOTHER, ESTATUS, 0},
    {WORDSTARKEYS, keysetcmd, GOTHER, ESTATUS, 0},
    {WORDPERFKEYS, keysetcmd, GOTHER, ESTATUS, 0},
    {LINEFEED, linefeedcmd, GREPEAT, ESTATUS, FQUIET},
    {MOUSEPRESS, RUN(pressmouse), GFIRST, ESTATUS, 0},
    {MOUSERELEASE, RUN(releasemouse), GFIRST, ENONE, 0},
    {MOUSERELEASE2, RUN(releasemouse), GFIRST, ENONE, 0},
    {MOUSEON, mouseswitchcmd, GFIRST, ECURSOR, 0},
    {MOUSEOFF, mouseswitchcmd, GFIRST, ECURSOR, 0},
    {INTMATH, phrasemathcmd, GFIRST, ESTATUS, 0},
    {FINDWINDOW, filecmd, GREPEAT, ENONE, 0},
    {LINESEARCHFWD, searchcmd, GREPEAT, ECURSOR, 0},
    {LINESEARCHREV, searchcmd, GREPEAT, ECURSOR, 0},
    {ZEROCHAR, editcmd, GREPEAT, ESTATUS, FQUIET},
    {FLOATMATH, phrasemathcmd, GFIRST, ESTATUS, 0},
    {FLOATFORMAT, phrasemathcmd, GFIRST, ESTATUS, 0},
    {SCICALC, phrasemathcmd, GFIRST, ESTATUS, 0},
    {SETBOOKMARK, setbookmarkcmd, GOTHER, ECURSOR, 0},
    {GOTOBOOKMARK, gotobookmarkcmd, GOTHER, ESTATUS, 0},
    {FOCUSCURSOR, centredcmd, GREPEAT, ESTATUS, FQUIET},
    {TERMSIZE, termsizecmd, GOTHER, ESTATUS, 0},
    {EXECSCRIPT, filecmd, GOTHER, ENONE, 0},
    {RELOADFILE, filecmd, GOTHER, ENONE, 0},
    {MACROEDITOR, macroeditorcmd, GOTHER, ESTATUS, FRESOLVE},
    {HEXTODEC, phrasemathcmd, GFIRST, ESTATUS, 0},
    {OCTTODEC, phrasemathcmd, GFIRST, ESTATUS, 0},
    {HANGINDENT, togglecmd, GOTHER, ECURSOR, 0},
    {HTMLMANUAL, filecmd, GOTHER, ENONE, 0},
    {SETBROWSER, filecmd, GOTHER, ENONE, 0},
    {COMMANDPIPE, filecmd, GOTHER, ENONE, 0},
    {MENUBOXSETUP, boxsetcmd, GOTHER, ESTATUS, 0},
    {TRAILSTRIP, togglecmd, GOTHER, ECURSOR, 0},
    {NEWFOLDER, filecmd, GOTHER, ENONE, 0},
    {KEYCONFLICTS, filecmd, GOTHER, ENONE, 0},
    {BACKSPACE, editcmd, GOTHER, ESTATUS, FQUIET},
    {PROMPTSEARCHFWD, promptsearchcmd, GOTHER, ENONE, 0},
    {PROMPTSEARCHREV, promptsearchcmd, GOTHER, ENONE, 0},
    {UNDO, undocmd, GOTHER, ENONE, 0},
    {REDO, undocmd, GOTHER, ENONE, 0},
    // The argument forms.
    {TABKEY + ARGFORM, backtabcmd, GREPEAT, ESTATUS, 0},  // 6001 is back-tab; the argument is ignored
    {DELLINE + ARGFORM, deletelinecmd, GREPEAT, ESTATUS, 0},
    {SEARCHFWD + ARGFORM, searchcmd, GREPEAT, ECURSOR, 0},
    {SEARCHREV + ARGFORM, searchcmd, GREPEAT, ECURSOR, 0},
    {PAGEDOWN + ARGFORM, pagecmd, GREPEAT, ESTATUS, 0},
    {SCROLLAHEAD + ARGFORM, centredcmd, GREPEAT, ESTATUS, 0},
    {TEXTTOP + ARGFORM, textendcmd, GOTHER, ESTATUS, 0},  // 6018: the end of the text
    {SCROLLBACK + ARGFORM, centredcmd, GREPEAT, ESTATUS, 0},
    {PAGEUP + ARGFORM, pagecmd, GREPEAT, ESTATUS, 0},
    {KILLTOEND + ARGFORM, notepadcmd, GREPEAT, ESTATUS, 0},  // 6021: the whole-line kill
    {COPYLINE + ARGFORM, noterecordcmd, GOTHER, ESTATUS, 0},
    {PASTELINE + ARGFORM, pasteblockcmd, GOTHER, ESTATUS, 0},
    {OPENFILE + ARGFORM, filecmd, GOTHER, ENONE, 0},
    {INJECTFILE + ARGFORM, filecmd, GOTHER, ENONE, 0},
    {SAVEFILE + ARGFORM, filecmd, GOTHER, ENONE, 0},
    {KILLLINES + ARGFORM, deletelinecmd, GREPEAT, ESTATUS, 0},
    {COMMANDSHELL + ARGFORM, filecmd, GOTHER, ENONE, 0},
    {NEXTFILE + ARGFORM, filecmd, GREPEAT, ENONE, 0},
    {SAVECLOSE + ARGFORM, filecmd, GOTHER, ENONE, 0},
    {SAVEAS + ARGFORM, filecmd, GOTHER, ENONE, 0},
    {GOTOLINE + ARGFORM, gotocmd, GOTHER, ESTATUS, 0},
    {SETSEARCH + ARGFORM, searchstringcmd, GREPEAT, ENONE, 0},
    {DUPLINE + ARGFORM, noterecordcmd, GOTHER, ESTATUS, 0},
    {PREVFILE + ARGFORM, filecmd, GREPEAT, ENONE, 0},
    {EXECPROGRAM + ARGFORM, filecmd, GOTHER, ENONE, 0},
    {LINESEARCHFWD + ARGFORM, searchcmd, GREPEAT, ECURSOR, 0},
    {LINESEARCHREV + ARGFORM, searchcmd, GREPEAT, ECURSOR, 0},
    {EXECSCRIPT + ARGFORM, filecmd, GOTHER, ENONE, 0},
    {MACROKEY, RUN(savemacrokey), GOTHER, ESTATUS, 0},
};

#undef RUN

// The count comes from sizeof, so adding or removing an entry needs no other change.
const int ncommands = static_cast<int>(sizeof commandtab / sizeof commandtab[0]);

const Command *
findcommand(int code)
{
    // Binary search over [lo, hi]. For example, with 5 entries it probes mid 2, then 0..1 or 3..4,
    // and so needs at most 3 probes.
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
    // A code not in the table, including one below the first entry or above the last, gives null.
    // Callers treat null as "does nothing".
    return nullptr;
}

int
quietcode(int code)
{
    // Character codes count as quiet without a table lookup.
    if (ischaractercode(code))
        return 1;
    // Other codes are quiet only if their entry carries FQUIET. Unknown codes give 0.
    const Command *c = findcommand(code);
    return c && (c->flags & FQUIET);
}

static void
endwith(int end)
{
    // ESTATUS refreshes the status line through lcount, and ECURSOR calls curses. EREDRAW clears
    // the status before redrawing everything. ENONE, or any other value, leaves the screen to the
    // handler.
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
    // A code with no entry, or one outside GREPEAT, resets the repeat count to 1 unless a macro is
    // running. This way a count typed earlier carries only across repeatable commands. An unknown
    // code still gets this reset before the function returns 0.
    if (!c || c->group != GREPEAT) {
        if (!macrun)
            repeats = 1;
        if (!c)
            return 0;
    }
    // recorded receives the code and the handler, and the handler runs through it. A nonzero
    // result is another code to act on.
    int next = recorded(code, c->run);
    // With FRESOLVE, the further code goes back to dispatch's caller undispatched.
    if (next && (c->flags & FRESOLVE))
        return next;
    // Otherwise the further code is dispatched here as it stands. ARGFORM is not added again, and
    // neither the macro-slot test nor the GFIRST test applies. This command's own FEDITED and end
    // step are skipped, and the chained code's entry governs instead.
    if (next)
        return dispatchformed(next);
    // The edited mark and the end step happen only after the handler finished without handing on a
    // code.
    if (c->flags & FEDITED)
        edited();
    endwith(c->end);
    return 0;
}

int
dispatch(int code)
{
    // Codes just above MACROKEY, up to MACROKEY + MACNUM, select a macro slot by its offset. For
    // example, MACROKEY + 1 runs slot 1. These codes are not in the table, while MACROKEY itself
    // is. They return before any argument handling.
    if (code > MACROKEY && code <= MACROKEY + MACNUM) {
        runslotcode(code - MACROKEY);
        lcount();
        return 0;
    }
    const Command *c = findcommand(code);
    // GFIRST commands run on the code exactly as given, before an entered argument could turn it
    // into its argument form. They also never reset the repeat count. Their handler's result is
    // ignored, so they cannot chain to another code.
    if (c && c->group == GFIRST) {
        recorded(code, c->run);
        endwith(c->end);
        return 0;
    }
    // With an argument entered, the code moves to its argument form. For example, TEXTTOP becomes
    // TEXTTOP + ARGFORM, which the table maps to textendcmd. A command without an argument-form
    // entry then finds nothing and does nothing, apart from the repeat reset.
    if (entered)
        code += ARGFORM;
    // The result is 0, or a further code from a FRESOLVE command, for the caller to handle.
    return dispatchformed(code);
}

}  // namespace wej
