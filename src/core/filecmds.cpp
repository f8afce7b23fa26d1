// filecmds.cpp: the file, leaving and tool commands of the command loop:
// the order of their steps, their prompts and messages, and the one
// sequence that shows a newly current file.
#include "core/filecmds.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/loop.h"
#include "core/startup.h"
#include "dialogs/lineinput.h"
#include "dialogs/window.h"
#include "files/browser.h"
#include "files/dirlist.h"
#include "files/external.h"
#include "files/loader.h"
#include "files/recovery.h"
#include "files/saver.h"
#include "keys/keyedit.h"
#include "keys/keyfiles.h"
#include "keys/macros.h"
#include "search/region.h"
#include "support/buffers.h"
#include "support/commands.h"
#include "support/memory.h"
#include "support/sizes.h"
#include "support/strutil.h"
#include "support/supportfiles.h"
#include "terminal/draw.h"
#include "terminal/input.h"
#include "terminal/screen.h"
#include "terminal/tty.h"
#include "text/cursor.h"
#include "text/filetable.h"
#include "text/linestore.h"
#include "text/status.h"
#include "tools/manual.h"

namespace wej {

static const char QUIT_PROMPT[] = "Quit Editor";  // the question of showdirty

// The quit check: 0 no file has changes, or the user answered yes to "Quit
// Editor" after the "[Changes exist]" list; 1 stay.
static int
showdirty()
{
    if (!isdirty())
        return 0;
    clearscreen();
    int r = 0;
    xPrint("[Changes exist]", r++, 0);
    for (int i = 0; i < maxinfo && r <= ROWMAX; i++)
        if (finfo[i].status && finfo[i].dirty)
            xPrint(finfo[i].fname ? finfo[i].fname : "", r++, 0);
    viewPush(nullptr, 0);  // the list cannot be drawn again: a new size waits for the answer
    int stay = getyesno(QUIT_PROMPT) ? 0 : 1;
    viewPop();
    return stay;
}

// ---------------------------------------------------------------- showing a file

// The newly current file's window, changes flag, marks and kinds; then
// everything redrawn.
static void
showcurrent()
{
    emptystore();
    UnPackScreenBuffer(row);
    getfinfo(&changeflag);
    statblank = 1;
    drawall();
}

// Switch to slot t as the switching commands do: 1 switched; 0 t is the
// current file or the switch failed (the current file stays).
static int
switchto(int t)
{
    savefinfo(changeflag);
    if (t == curfile || newedit(t) != 0)
        return 0;
    showcurrent();
    return 1;
}

static void fileopened(int slot);

// Make slot (loaded, or empty when fresh) the current file from its top,
// named name or "UnTitled": 1 done; 0 the switch failed (a fresh slot is
// freed again, the current file's name back in sysfile).
static int
startslot(int slot, const char *name, int fresh)
{
    if (!corefinfo(slot, *name ? name : UNTITLED) || newedit(slot) != 0) {
        if (fresh)
            killfinfo(&finfo[slot]);
        copydefaultfile();
        return 0;
    }
    getfinfo(&changeflag);
    startup();
    convertall(slot);
    reportfilekind();
    if (!fresh)
        fileopened(slot);
    return 1;
}

// An info sheet of the message and the name.
static void
sheet(const char *msg, const char *name)
{
    const char *const lines[] = {msg, name, nullptr};
    WarningMessage(lines);
}

static int loadsequence(const char *name, int hide);
static void closecurrent();

int
namefits(const char *name)
{
    if (std::strlen(name) < static_cast<size_t>(MAXFN))
        return 1;
    char shown[64];
    std::snprintf(shown, sizeof shown, "%.40s...", name);
    sheet("Name too long, can't open", shown);
    bellpressany("");
    return 0;
}

// What a file just opened needs said: NUL bytes the store cannot keep, and
// a recovery file newer than the file, offered as a buffer of its own.
static void
fileopened(int slot)
{
    if (finfo[slot].nulbytes)
        sheet("Text holds NUL bytes: opened read-only", finfo[slot].fname);
    char rec[PATHSIZE];
    if (findrecovery(finfo[slot].fname, rec, sizeof rec) && offerrecovery(rec))
        loadsequence(rec, -1);
}

// Load name into a new slot and make it current. While it is looked up,
// the name of slot hide (not -1) cannot match; that is a reload, which
// offers no new empty file when the name cannot be read, so the buffer it
// would replace is kept. 1 a file became current.
int
finishread()
{
    if (readrest() != -4)
        return 0;
    closecurrent();
    return 1;
}

static int
loadsequence(const char *name, int hide)
{
    finishread();
    if (!namefits(name))
        return 0;
    savefinfo(changeflag);
    strncpy(sysfile, name, static_cast<size_t>(MAXFN - 1));
    char first = 0;
    if (hide >= 0) {
        first = finfo[hide].fname[0];
        finfo[hide].fname[0] = static_cast<char>(0xFF);
    }
    readlater = hide < 0;  // an open shows its first screen early; a reload reads whole
    int slot = getfile(sysfile);
    readlater = 0;
    if (hide >= 0)
        finfo[hide].fname[0] = first;
    if (slot >= 0)
        return startslot(slot, sysfile, 0);
    if (slot == -1) {
        sheet("Too many files, can't open", sysfile);
    } else if (slot == -5) {
        sheet("Not a regular file, can't open", sysfile);
    } else if (slot == -2) {
        sheet("Can't open", sysfile);
        if (hide < 0 && getyesno("New File") && *sysfile && (slot = getslot()) >= 0)
            return startslot(slot, sysfile, 1);
    } else if (slot == -3 && loadedslot != curfile) {
        if (switchto(nextfile(loadedslot)))
            return 1;
    }
    copydefaultfile();
    lcount();
    return 0;
}

// To line t (> 0) with that line centred, as the line-number command does.
static void
golineto(int t)
{
    if (t > 0)
        finishread();
    if (t > 0 && t != lncount)
        Crefreshh(t - lncount);
}

int
openfile(const char *name)
{
    int r = loadsequence(name, -1);
    if (r)
        golineto(gotoline);
    gotoline = 0;
    if (r)
        lcount();
    return r;
}

int
newfile()
{
    int slot = getslot();
    if (slot < 0)
        return 0;
    savefinfo(changeflag);
    return startslot(slot, UNTITLED, 1);
}

// ---------------------------------------------------------------- closing

// Drop the current file and show the next one: upward from its slot, then
// downward (the NotePad when nothing else is open).
static void
closecurrent()
{
    int old = curfile;
    scrapfile(old);
    emptystore();
    int t = nextslot(old + 1, 1);
    if (t == 0)
        t = nextslot(old - 1, -1);
    setfile(t);
    showcurrent();
}

// "Discard edit" after the bell when the file has changes: 1 go on.
static int
discardok()
{
    if (!changeflag)
        return 1;
    bell();
    if (getyesno("Discard edit"))
        return 1;
    lcount();
    return 0;
}

// ---------------------------------------------------------------- leaving

// Leave the editor: quitting asks first when files have changes; the other
// leaving commands suspend, or with -x only redraw.
static void
leave(int quitting)
{
    savefinfo(changeflag);
    if (quitting) {
        if (showdirty()) {
            drawall();
            return;
        }
        quit(1);
    }
    if (!xflag)
        quit(2);
    drawall();
}

static void
suspendcmd()
{
    macabort();
    clrcon();
    leave(0);
}

// After a save of the current file under name: a changed name becomes the
// file's, and the changes flag goes (not for the NotePad, which keeps its
// name). sysfile names the current file again either way.
static void
saved(int r)
{
    if (r > 0 && curfile != 0) {
        if (std::strcmp(sysfile, finfo[curfile].fname) != 0 && !corefinfo(curfile, sysfile))
            finfo[curfile].status = 2;
        changeflag = 0;
        finfo[curfile].dirty = 0;
    }
    copydefaultfile();
}

// "Saved NAME, N lines" stays on the status line until the next key.
static void
savedmessage(const char *name)
{
    char msg[PATHSIZE + 64];
    std::snprintf(msg, sizeof msg, "Saved %s, %ld line%s", name, savedlines,
                  savedlines == 1 ? "" : "s");
    keepbanner(msg);
    curses();
}

static int
savecurrent()
{
    int r = closef(sysfile);
    if (r > 0)
        savedmessage(sysfile);
    saved(r);
    return r;
}

// Write the text under another name (the leaving forms with a typed name
// and Save as); the file keeps its name and changes flag.
static void
saveas(const char *text)
{
    char name[PATHSIZE];
    strncpy(name, text, static_cast<size_t>(MAXFN - 1));
    if (exists(name)) {
        lcount();
        return;
    }
    int r = closef(name);
    if (r > 0)
        savedmessage(name);
    if (r >= 0)
        lcount();
}

// ---------------------------------------------------------------- the commands

// The typed text of an argument form, or the answer to prompt.
static const char *
fileanswer(int code, const char *prompt)
{
    if (code >= ARGFORM)
        return sysv;
    getfname(prompt, sysv);
    return sysv;
}

static void
cmdopen(int code)
{
    const char *name = fileanswer(code, "Enter file to load: ");
    if (*name) {
        openfile(name);
        return;
    }
    if (discardok())
        closecurrent();
}

static void
cmdnew(int)
{
    if (!newfile())
        lcount();
}

static void
cmdreload(int)
{
    if (curfile == 0 || !discardok())
        return;
    int old = curfile, line = lncount, column = col, offset = curoff;
    char name[PATHSIZE];
    strncpy(name, finfo[old].fname, static_cast<size_t>(MAXFN - 1));
    if (!loadsequence(name, old))
        return;
    scrapfile(old);
    golineto(line);
    curoff = offset;
    setoffset(offset);
    col = column;
    drawall();
}

static void
cmdrename(int)
{
    if (curfile == 0)
        return;
    getquery("New name: ");
    if (*sysv && std::strlen(sysv) < static_cast<size_t>(MAXFN) && !exists(sysv)) {
        if (corefinfo(curfile, sysv))
            strcpy(sysfile, sysv);
        finfo[curfile].status = 2;
        finfo[curfile].stamp.valid = 0;  // no longer the file it was loaded from
    }
    statblank = 1;
    lcount();
}

static void
cmdsave(int code)
{
    if (code >= ARGFORM) {
        savefinfo(changeflag);
        if (*sysv)
            saveas(sysv);
        else
            suspendcmd();
        return;
    }
    if (savecurrent() >= 0)
        lcount();
}

static void
cmdsaveas(int code)
{
    savefinfo(changeflag);
    if (code >= ARGFORM) {
        cmdsave(code);
        return;
    }
    getfname("Enter new file name: ", sysv);
    if (*sysv)
        saveas(sysv);
    else
        lcount();
}

static void
cmdsaveclose(int code)
{
    if (code >= ARGFORM) {
        cmdsave(code);
        return;
    }
    if (changeflag) {
        if (savecurrent() > 0)
            closecurrent();
        else
            lcount();
        return;
    }
    if (usedfiles() == 1)
        suspendcmd();
    else
        closecurrent();
}

static void
cmdsaveexit(int)
{
    int quitting = 0;
    if (changeflag) {
        int r = savecurrent();
        if (r <= 0) {
            if (r == 0)
                lcount();
            return;
        }
        quitting = r == 2;
    }
    macabort();
    clrcon();
    leave(quitting);
}

static void
cmdsuspend(int)
{
    suspendcmd();
}

static void
cmdquit(int)
{
    leave(1);
}

static void
cmdclose(int)
{
    if (!changeflag && usedfiles() == 1) {
        suspendcmd();
        return;
    }
    if (discardok())
        closecurrent();
}

// The slot n files back from the current one, wrapping below slot 0.
static int
backfile(int n)
{
    return nextslot(curfile - n, -1);
}

static void
cmdnext(int code)
{
    if (code < ARGFORM && argmore && walkargs())
        return;
    int t;
    if (code < ARGFORM)
        t = nextfile(curfile + 1);
    else if (sysarg == 0)
        t = backfile(1);
    else
        t = nextfile(curfile + sysarg);
    if (!switchto(t))
        lcount();
}

static void
cmdprev(int code)
{
    int n = code < ARGFORM ? 1 : MYabs(sysarg);
    if (!switchto(backfile(n)))
        lcount();
}

static void
cmdfind(int)
{
    if (!FindFile(nullptr, sysvv, 1) || !switchto(atoiLL(sysvv)))
        lcount();
}

static void
cmderase(int)
{
    scrapfile(0);
    if (curfile != 0) {
        lcount();
        return;
    }
    emptystore();
    setfile(0);
    showcurrent();
}

static void
cmdinject(int code)
{
    const char *name = fileanswer(code, "Enter file to inject: ");
    if (!*name) {
        lcount();
        return;
    }
    char buf[PATHSIZE];
    strncpy(buf, name, static_cast<size_t>(MAXFN - 1));
    if (inject(buf) != 0) {
        bellpressany("Inject Failed");
        lcount();
        return;
    }
    reportfilekind();
    edited();
    lcount();
}

static void
cmdpastedir(int)
{
    getquery("Enter filespec: ");
    if (!*sysv) {
        lcount();
        return;
    }
    int mode = 1;
    char *comma = MYstrrchr(sysv, ',');
    if (comma) {
        *comma = 0;
        mode = atoiLL(comma + 1);
    }
    char fspec[PATHSIZE];
    strncpy(fspec, sysv, static_cast<size_t>(MAXFN - 1));
    int n = mode == -1 ? 0 : dir(fspec, mode, 0, nullptr, nullptr);
    if (n > 0) {
        std::snprintf(sysv, static_cast<size_t>(TXTSIZE), "%u File%s", static_cast<unsigned>(n),
                      n == 1 ? "" : "s");
        drawall();
        banner(sysv);
        edited();
        curses();
        return;
    }
    lcount();
}

static void
cmdnewfolder(int)
{
    getfname("Enter folder pathname: ", sysv);
    if (*sysv)
        sheet(mymkdir(sysv) == 0 ? "Created folder" : "Can't create folder", sysv);
    lcount();
}

static void
cmddumps(int code)
{
    char path[PATHSIZE];
    int r;
    if (code == KEYCONFLICTS) {
        r = testKeymapsONLY(path);
    } else {
        r = code == DUMPKEYS ? wejdumpkey() : wejmacrodump();
        strncpy(path, code == DUMPKEYS ? DUMPKEY : WEJMACROS, static_cast<size_t>(MAXFN - 1));
    }
    if (r == 1)
        openfile(path);
    else
        drawall();
}

static void
cmdexport(int)
{
    setinputoutput();
    statblank = 1;
    lcount();
}

// The tools: each runs, then the whole screen is redrawn. An argument
// form's typed text is the command itself.
static const char *
toolarg(int code)
{
    return code >= ARGFORM ? sysv : nullptr;
}

// After the redraw, what the program left to say stays on the status line.
static void
redrawn()
{
    statblank = 1;
    drawall();
    if (*extmsg) {
        keepbanner(extmsg);
        *extmsg = 0;
    }
}

static void
cmdshell(int code)
{
    shellcommand(toolarg(code));
    redrawn();
}

static void
cmdexec(int code)
{
    runcommand(toolarg(code), code < ARGFORM);
    redrawn();
}

static void
cmdscript(int code)
{
    runcommand(toolarg(code), 0);
    redrawn();
}

static void
cmdpipe(int)
{
    if (pipecommand(nullptr) == 1)
        changed();
    redrawn();
}

static void
cmdprint(int)
{
    printfile();
    redrawn();
}

static void
cmdprinter(int)
{
    printernote();
    redrawn();
}

static void
cmdbrief(int)
{
    briefmanual();
    redrawn();
}

static void
cmdhtml(int)
{
    htmlmanual();
    redrawn();
}

static void
cmdbrowser(int)
{
    setbrowser();
    redrawn();
}

static void
cmdmanual(int)
{
    clearscreen();
    help();
    redrawn();
}

struct FileCommand {
    int code;
    void (*run)(int code);
};

static const FileCommand filetab[] = {
    {SAVEEXIT, cmdsaveexit},        {PASTEDIR, cmdpastedir},
    {OPENFILE, cmdopen},            {INJECTFILE, cmdinject},
    {SAVEFILE, cmdsave},            {SUSPENDEDITOR, cmdsuspend},
    {COMMANDSHELL, cmdshell},       {TEXTMANUAL, cmdmanual},
    {NEXTFILE, cmdnext},            {SAVECLOSE, cmdsaveclose},
    {CLOSEFILE, cmdclose},          {QUITEDITOR, cmdquit},
    {SAVEAS, cmdsaveas},            {ERASENOTEPAD, cmderase},
    {NEWFILE, cmdnew},              {BRIEFMANUAL, cmdbrief},
    {EXPORTIMPORT, cmdexport},      {RENAMEFILE, cmdrename},
    {DUMPKEYS, cmddumps},           {PREVFILE, cmdprev},
    {EXECPROGRAM, cmdexec},         {DUMPMACROS, cmddumps},
    {PRINTFILE, cmdprint},          {PRINTERSETUP, cmdprinter},
    {FINDWINDOW, cmdfind},          {EXECSCRIPT, cmdscript},
    {RELOADFILE, cmdreload},        {HTMLMANUAL, cmdhtml},
    {SETBROWSER, cmdbrowser},       {COMMANDPIPE, cmdpipe},
    {NEWFOLDER, cmdnewfolder},      {KEYCONFLICTS, cmddumps},
    {OPENFILE + ARGFORM, cmdopen},  {INJECTFILE + ARGFORM, cmdinject},
    {SAVEFILE + ARGFORM, cmdsave},  {COMMANDSHELL + ARGFORM, cmdshell},
    {NEXTFILE + ARGFORM, cmdnext},  {SAVECLOSE + ARGFORM, cmdsaveclose},
    {SAVEAS + ARGFORM, cmdsaveas},  {PREVFILE + ARGFORM, cmdprev},
    {EXECPROGRAM + ARGFORM, cmdexec}, {EXECSCRIPT + ARGFORM, cmdscript},
};

int
filecommand(int code)
{
    for (const FileCommand &c : filetab) {
        if (c.code == code) {
            c.run(code);
            return 1;
        }
    }
    return 0;
}

// ---------------------------------------------------------------- commands

int
filecmd(int code)
{
    filecommand(code);
    return 0;
}

}  // namespace wej
