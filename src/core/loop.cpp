// loop.cpp: one iteration of the command loop (window size, reading,
// the argument prefix, the codes that stand for others, characters, line
// drawing, dispatch) and the macro control decisions.
#include "core/loop.h"

#include <cstdlib>

#include "core/dispatch.h"
#include "core/filecmds.h"
#include "core/options.h"
#include "core/undocmds.h"
#include "dialogs/linedraw.h"
#include "dialogs/lineinput.h"
#include "dialogs/menus.h"
#include "dialogs/selwin.h"
#include "dialogs/window.h"
#include "files/external.h"
#include "files/loader.h"
#include "keys/macros.h"
#include "keys/tutor.h"
#include "search/region.h"
#include "search/search.h"
#include "support/buffers.h"
#include "support/commands.h"
#include "support/sizes.h"
#include "support/strutil.h"
#include "terminal/draw.h"
#include "terminal/input.h"
#include "terminal/keydecode.h"
#include "terminal/paste.h"
#include "terminal/screen.h"
#include "terminal/termcap.h"
#include "terminal/tty.h"
#include "terminal/utf8.h"
#include "text/cursor.h"
#include "text/editing.h"
#include "text/filetable.h"
#include "text/linestore.h"
#include "text/status.h"
#include "text/undo.h"

namespace wej {

int entered = 0;
int pendingrepeat = 0;

// A code to handle before reading the next one (start-up's first key, or
// the key read while a search match was shown); -1 none.
static int queued = -1;

// The macro state saved when a macro starts another one.
struct MacroState {
    int macrep, macind, macmax, macrun, record;
    char *macbuf;
};
static MacroState levels[MACROLEVELS];

void
queuecode(int code)
{
    queued = code;
}

// ---------------------------------------------------------------- macros

void
setlevel(int i, int save)
{
    MacroState &s = levels[i];
    if (save) {
        s = MacroState{macrep, macind, macmax, macrun, record, macbuf};
        return;
    }
    macrep = s.macrep;
    macind = s.macind;
    macmax = s.macmax;
    macrun = s.macrun;
    record = s.record;
    macbuf = s.macbuf;
}

void
startrecording()
{
    macabort();
    macromax[0] = 0;
    macrobuf[0][0] = 0;
    nodisp = 0;
    macrolevel = 0;
    macbuf = macrobuf[0];
    macmax = 0;
    recordbanner();
}

// The recording, which always goes into the default macro, becomes its
// contents; with discard the default macro is emptied instead.
void
stoprecording(int discard)
{
    int len = discard ? 0 : macbuf == macrobuf[0] ? macmax : macromax[0];
    macromax[0] = len;
    macrobuf[0][len] = 0;
    macabort();
    nodisp = 0;
    macrolevel = 0;
    banner("Stopped Recording");
    lnumcount();
    keepmessage();
    curses();
}

void
startslot(int n)
{
    macrun = 1;
    macind = 0;
    macbuf = macrobuf[n];
    macmax = macromax[n];
    macrep = repeats;
    if (entered) {
        macrep = std::abs(sysarg);
        if (sysarg < 0)
            nodisp = 1;
    }
    if (macrep < 1)
        macrep = 1;
    repeats = 1;
}

static int
slotempty(int n)
{
    return n < 0 || n > MACNUM || !macrobuf || !macrobuf[n] || macromax[n] <= 0;
}

void
runslotcode(int n)
{
    if (slotempty(n))
        return;
    if (macrolevel > MACROLEVELS - 1) {
        stoprecording(1);
        return;
    }
    if (macrun || record) {
        setlevel(macrolevel, 1);
        macrolevel++;
    }
    macabort();
    startslot(n);
}

// The end of 1022 and 1095: leave a nested macro, stop recording (its
// message stays on the status line), or replay the default macro.
static void
macroend()
{
    if (macrolevel > 0) {
        macrolevel--;
        setlevel(macrolevel, 0);
    } else if (record) {
        stoprecording(0);
        return;
    } else if (!macrun && !slotempty(0)) {
        startslot(0);
    }
    lcount();
}

void
macrotimes()
{
    if (!entered) {
        sysarg = 0;
        getquery("Default macro: Repeat how many times? ");
        sysarg = atoiLL(sysv);
        if (sysarg == 0) {
            lcount();
            return;
        }
        repeats = sysarg;
    }
    if (sysarg == 0) {
        startrecording();
        curses();
        return;
    }
    macroend();
    repeats = 1;  // the count was for the replay only
}

void
macrostop()
{
    if (macrep > 1) {
        curses();
        return;
    }
    if (!macrun && entered) {
        macrotimes();
        return;
    }
    macroend();
}

void
savemacrokey()
{
    macabort();
    macrolevel = 0;
    macbuf = macrobuf[0];
    macmax = macromax[0];
    copymacro();
}

// ---------------------------------------------------------------- the iteration

// A new window size is applied before the next key is read, so the key
// acts on the screen the user sees.
static int
newsize()
{
    if (!doWinUpdate())
        return 0;
    termsize();
    lcount();
    return 1;
}

static int
readcode()
{
    if (queued >= 0) {
        int code = queued;
        queued = -1;
        return code;
    }
    viewPush(loopview, 0);
    int code = getkey();
    viewPop();
    return code;
}

// The key tutor: the user picks a command and confirms it; 1085 otherwise.
static int
tutorpick()
{
    int code = KEYTUTOR;
    if (HelpKeys(&code) != 0 || code == KEYTUTOR)
        return NOKEY;
    char name[KEYDESCSIZE];
    identifykey(code, name);
    const char *const sheet[] = {"====== Confirm Execute Keycode ======", name, " y/Y to confirm",
                                 " Any other key Quits", nullptr};
    WarningMessage(sheet);
    int yes = getyesno("Confirm key execution");
    closehelpsheet();
    return yes ? code : NOKEY;
}

static void
showkeypress()
{
    char bytes[KEYBUFSIZE * 4];
    bytes[0] = 0;
    keypressMessage();
    DisplayKeySeq(" RETURN quits: ", bytes, static_cast<int>(sizeof bytes));
    closehelpsheet();
    lcount();
}

// In line-drawing mode an arrow key first draws the piece that
// joins the lines around the cursor, then moves. The piece takes the place
// of the whole character under the cursor; in UTF-8 mode it is a
// box-drawing character, whose bytes the line editor puts in together.
static void
drawpiece(int code)
{
    int ins = insmode;
    insmode = 0;
    int ch = boxdraw(code);
    if (ch > 0) {
        char bytes[4] = {static_cast<char>(ch)};
        int n = UTF8MODE && ch >= 0x80 ? u8encode(ch, bytes) : 1;
        int p = curpos();
        int noted = undoPre(UTYPE, 0);
        for (int i = 0; i < n; i++)
            editln(LITERALBASE + static_cast<unsigned char>(bytes[i]));
        if (noted)
            undoPost(RUNNONE);
        changed();
        curfix(p + 1, 0);
    }
    insmode = ins;
}

// Steps 5 to 13 for one code; the macro editor's choice comes back here.
static void
handle(int code, int wasmacro)
{
    for (;;) {
        closehelpsheet();
        if (code == OPENMENU) {
            code = menu();
            entered = 0;
            curses();
        }
        if (pendingrepeat) {
            repeats = pendingrepeat;
            repkey = code;
            pendingrepeat = 0;
        }
        if (code == KEYTUTOR) {
            code = tutorpick();
            continue;
        }
        if (code == SHOWKEYPRESS) {
            showkeypress();
            return;
        }
        keycode = code;
        testdraw();
        if (wasmacro && !macrun)
            lcount();
        if (ischaractercode(code)) {
            typedcode(code);
            changed();
            lcount();
            return;
        }
        if (drawline)
            drawpiece(code);
        if (!macrun && !entered && quietcode(code))
            deferdisplay();
        code = dispatch(code);
        if (code == 0)
            return;
    }
}

// A bracketed paste goes into the text as lines, as one change; none of
// its bytes reaches the key decoder.
static int
pastein()
{
    if (!pasteready)
        return 0;
    pasteready = 0;
    testdraw();  // a display a key before it put off (the paste came in the same read)
    if (pastelost) {
        bell();
        banner("Paste not inserted: out of memory");
        return 1;
    }
    undoBreak();
    int noted = undoPre(ULOCAL, 1);  // the cursor line, and lines put in after it
    int r = insertTextLines(pastetext, pastelen);
    if (noted)
        undoPost(RUNNONE);
    if (r == 1 || r == -3)
        edited();
    if (r == -2 || r == -4) {
        bell();
        banner(r == -2 ? "Paste not inserted: a line would be too long" : "Paste not inserted: out of room");
        return 1;
    }
    lcount();
    return 1;
}

int
loopidle()
{
    if (viewcount != 1 || views[0].redraw != loopview || !readpending())
        return 0;
    if (readpiece())
        return 1;
    curses();  // what the end of the read showed may have moved it
    return 0;
}

// One iteration: read one code and carry it out, ending with one of the
// four screen updates.
static void
loopstep()
{
    if (newsize())
        return;
    if (cursnap())
        curses();
    lastkeycode = keycode;
    int wasmacro = macrun;
    entered = 0;
    int code = readcode();
    if (finishread())
        return;
    msgseen();
    if (code == NOKEY && pastein())
        return;
    currentkeycode = code;
    if (code == ARGPREFIX) {
        entered = 1;
        code = entkey();
    }
    handle(code, wasmacro);
    undoiteration();
}

// A "Bad TERMCAP ..." message went out before the screen was first
// cleared; it is shown again to stay until the first key.
static void
startmessage()
{
    if (tcapbad == nullptr)
        return;
    char msg[TCNAMESIZE];
    int n = 0;
    while (tcapbad[n] && tcapbad[n] != '\r' && n < TCNAMESIZE - 1) {
        msg[n] = tcapbad[n];
        n++;
    }
    msg[n] = 0;
    keepbanner(msg);
    curses();
}

void
commandloop(int firstkey)
{
    startmessage();
    if (firstkey)
        queued = firstkey;
    for (;;)
        loopstep();
}

// ---------------------------------------------------------------- commands

// 1138: a count for the next code. Ended by RETURN the count waits for the
// next code; ended by a command that command is delivered count times.
int
repeatcmd(int)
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

// A match stays highlighted until the next key, which is then handled as
// usual; a failed search stops a running macro.
int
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

int
macroeditorcmd(int)
{
    int code = MACROEDITOR;
    if (HelpKeys(&code) != 0 || code == MACROEDITOR)
        return 0;
    return code;
}

}  // namespace wej
