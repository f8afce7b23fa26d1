// undocmds.cpp: the recording scope of every command that changes the
// text, the recording around dispatch and typing, and the Undo and Redo
// commands.
#include "core/undocmds.h"

#include "support/commands.h"
#include "core/loop.h"
#include "dialogs/lineinput.h"
#include "text/filetable.h"
#include "search/region.h"
#include "terminal/screen.h"
#include "text/editing.h"
#include "text/status.h"
#include "text/undo.h"

namespace wej {

// A command that changes the text: how far it reaches and its run kind.
// span -1 takes the argument's number (a count of lines from the cursor).
struct UndoScope {
    int code;
    unsigned char scope;
    short span;
    unsigned char run;
};

static const UndoScope scopes[] = {
    // Typing at the cursor.
    {TABKEY, UTYPE, 0, RUNINSERT},
    {BACKTAB, UTYPE, 0, RUNDELETE},
    {TABKEY + ARGFORM, UTYPE, 0, RUNDELETE},  // back-tab
    {DELCHAR, UTYPE, 0, RUNDELETE},
    {BACKSPACE, UTYPE, 0, RUNDELETE},
    {ZEROCHAR, UTYPE, 0, RUNINSERT},
    {LITERALBYTE, UTYPE, 0, RUNINSERT},
    {FLIPBIT7, UTYPE, 0, RUNNONE},
    {FOREIGNCHAR, UTYPE, 0, RUNNONE},
    {LOWERCHAR, UTYPE, 0, RUNNONE},
    {LOWERWORD, UTYPE, 0, RUNNONE},
    {UPPERCHAR, UTYPE, 0, RUNNONE},
    {UPPERWORD, UTYPE, 0, RUNNONE},
    {CAPITALWORD, UTYPE, 0, RUNNONE},
    {SWAPCHARS, UTYPE, 0, RUNNONE},
    // Lines at the cursor.
    {RETURNKEY, ULOCAL, 0, RUNNONE},
    {INSERTLINE, ULOCAL, 0, RUNNONE},
    {DELLINE, ULOCAL, 1, RUNNONE},
    {DELLINE + ARGFORM, ULOCAL, -1, RUNNONE},
    {KILLTOEND, ULOCAL, 1, RUNNONE},  // at a line's end it joins the next
    {KILLTOEND + ARGFORM, ULOCAL, 1, RUNNONE},
    {PASTELINE, ULOCAL, 1, RUNNONE},
    {PASTELINE + ARGFORM, ULOCAL, 1, RUNNONE},
    {SPLITLINE, ULOCAL, 0, RUNNONE},
    {KILLLINES, ULOCAL, 1, RUNNONE},
    {KILLLINES + ARGFORM, ULOCAL, -1, RUNNONE},
    {CENTERLINE, ULOCAL, 0, RUNNONE},
    {PASTEPHRASE, ULOCAL, 0, RUNNONE},
    {KILLPHRASE, ULOCAL, 0, RUNNONE},
    {KILLWHOLELINE, ULOCAL, 1, RUNNONE},
    {SWAPLINES, ULOCAL, 1, RUNNONE},
    {DELWORD, ULOCAL, 1, RUNNONE},
    {LINEFEED, ULOCAL, 0, RUNNONE},
    {INTMATH, ULOCAL, 1, RUNNONE},
    {FLOATMATH, ULOCAL, 1, RUNNONE},
    {SCICALC, ULOCAL, 1, RUNNONE},
    {HEXTODEC, ULOCAL, 1, RUNNONE},
    {OCTTODEC, ULOCAL, 1, RUNNONE},
    // Anywhere in the text.
    {PASTEDIR, UGLOBAL, 0, RUNNONE},
    {INJECTFILE, UGLOBAL, 0, RUNNONE},
    {INJECTFILE + ARGFORM, UGLOBAL, 0, RUNNONE},
    {JUSTIFYLINE, UGLOBAL, 0, RUNNONE},
    {DETABMODE, UGLOBAL, 0, RUNNONE},
    {ERASELINES, UGLOBAL, 0, RUNNONE},
    {QUERYREPLACE, UGLOBAL, 0, RUNNONE},
    {PASTEBLOCK, UGLOBAL, 0, RUNNONE},
    {MOVEBLOCK, UGLOBAL, 0, RUNNONE},
    {RECOVERLINES, UGLOBAL, 0, RUNNONE},
    {RELOADFILE, UGLOBAL, 0, RUNNONE},
    {COMMANDPIPE, UGLOBAL, 0, RUNNONE},
};

int
undoscope(int code, int *span, int *run)
{
    for (const UndoScope &s : scopes) {
        if (s.code != code)
            continue;
        *span = s.span >= 0 ? s.span : sysarg < 0 ? -sysarg : sysarg;
        *run = s.run;
        return s.scope;
    }
    *span = 0;
    *run = RUNNONE;
    return UNONE;
}

int
recorded(int code, int (*run)(int))
{
    int span, kind;
    int scope = undoscope(code, &span, &kind);
    if (scope == UNONE) {
        // A command thought to leave the text alone that marks it changed
        // leaves the history out of step with the text: it goes.
        int marks = changecount, slot = curfile;
        undoBreak();
        int next = run(code);
        if (changecount != marks && curfile == slot)
            undoForget(curfile);
        return next;
    }
    int noted = undoPre(scope, span);
    int next = run(code);
    if (noted)
        undoPost(kind);
    return next;
}

void
typedcode(int code)
{
    int noted = undoPre(UTYPE, 0);
    editln(code);
    if (noted)
        undoPost(code == 0 || code == 8 || code == 127 ? RUNDELETE : RUNINSERT);
}

void
undoiteration()
{
    if (!changeflag)
        undoSaved();
}

int
undocmd(int code)
{
    int r = code == UNDO ? undo() : redo();
    if (r > 0) {
        markset = 0;
        changeflag = !undoAtSaved();
        lcount();
        return 0;
    }
    bell();
    if (r == 0)
        banner(code == UNDO ? "Nothing to undo" : "Nothing to redo");
    else if (r == -1)
        banner("Undo history dropped: the text is not as it left it");
    else
        banner("Out of room: undo history dropped");
    curses();
    return 0;
}

}  // namespace wej
