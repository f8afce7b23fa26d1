// startup.cpp: start-up order of the editor and the command-line walk.
#include "core/startup.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "core/filecmds.h"
#include "core/loop.h"
#include "core/options.h"
#include "dialogs/linedraw.h"
#include "dialogs/lineinput.h"
#include "dialogs/menu.h"
#include "dialogs/selwin.h"
#include "files/browser.h"
#include "files/external.h"
#include "files/loader.h"
#include "files/recovery.h"
#include "keys/keyfiles.h"
#include "keys/macros.h"
#include "keys/settings.h"
#include "keys/tutor.h"
#include "search/notepad.h"
#include "support/buffers.h"
#include "support/commands.h"
#include "support/consent.h"
#include "support/memory.h"
#include "support/setupvalues.h"
#include "support/sizes.h"
#include "support/supportfiles.h"
#include "terminal/draw.h"
#include "terminal/input.h"
#include "terminal/keydecode.h"
#include "terminal/screen.h"
#include "terminal/termcap.h"
#include "terminal/tty.h"
#include "terminal/utf8.h"
#include "text/blocks.h"
#include "text/editing.h"
#include "text/filetable.h"
#include "text/linestore.h"
#include "text/status.h"
#include "tools/phrasemath.h"

namespace wej {

const char VERSIONBANNER[] = "version 1.0";

const char *const helpTEXT[HELPLINES] = {
    "Documentation is located in the editor, rightmost menu.",
    "Command line syntax:",
    "",
    " wej --h -dir:D -set:X -term:Y -key:Z -x -m FILE -gN",
    "",
    " where each switch is described below.",
    "",
    " --h       Print this help message on the terminal.",
    "",
    " -dir:D    Use directory D for support files",
    "           Example: wej  -dir:/usr/local/lib/wejo/",
    "",
    " -set:X    Use setup file X",
    "           Example: wej  -set:/home/jane/.wejrc",
    "",
    " -term:Y   Select terminal type Y",
    "           Example: wej  -term:vt100",
    "           Example: wej  -term:vt100internal",
    "",
    " -key:Z    Use key map file Z",
    "           Example: wej  -key:$HOME/wej-dump.key",
    "",
    " -x        Special setup for WEJ running in an xterm window",
    "           Example: xterm -fn vga -geometry 80x25 -e wej -x &",
    "           The -x switch changes 'exit' to 'suspend'. 'Quit' unchanged.",
    "   ",
    " -m        Setup for unix workstation mouse under xterm window.",
    "           Normal xterm mouse clicks set the cursor. Copy and paste",
    "           require a cursor click then depress SHIFT and a mouse button.",
    "",
    " FILE      A wildcard file list separated by spaces",
    "           Example: wej  paper.tex  p*.bib  intro.???",
    "",
    " -gN       Go to line number N after file load",
    "           Example: wej paper.tex -g4872",
    "           The -g switch applies to the file name immediately",
    "           preceding. One -g switch can be given for each file.",
    "            ",
    " Abbreviations are possible, e.g., 'wej -s:X -t:Y -k:Z FILES'.",
    " More than one -set: and -key: may be supplied.",
};

int xflag = 0;
int gotoline = 0;
int gargc = 0;
char **gargv = nullptr;
int argpos = 1;
int argmore = 0;


int
helpout(int argc, char **argv)
{
    int i = 0;
    while (i < argc && std::strncmp(argv[i], "--h", 3) != 0)
        i++;
    if (i == argc)
        return 0;
    std::printf("WEJ editor %s\r\n", VERSIONBANNER);
    for (const char *line : helpTEXT)
        std::printf("%s\r\n", line);
    std::fflush(stdout);
    return 1;
}

void
showHelpTEXT(int argc, char **argv)
{
    if (helpout(argc, argv))
        std::exit(0);
}

void
fitsizes()
{
    if (ROWMAX < 0 || ROWMAX > ROWLIMIT)
        ROWMAX = 22;
    if (COLMAX < 1 || COLMAX > COLLIMIT)
        COLMAX = 79;
    int longest = MAXLN > COLMAX + 10 ? MAXLN : COLMAX + 10;
    int need = 2 * (longest + 1);
    if (SIZEKBLOCK * 1024 < need)
        SIZEKBLOCK = (need + 1023) / 1024;
}

void
allocstartbuffers()
{
    getlinestorecore();  // row pointers, row buffers and the edit buffer
    getkillercore();     // the kill list
    getmacrocore();      // macro slots and the default macro
    allocTextBuffers();  // the phrase, prompt, search and file-name buffers
}

void
initnotepad()
{
    initfinfo();
    corefinfo(0, "NotePad");
    finfo[0].intexttype = intexttype;
    finfo[0].outtexttype = outtexttype;
    setfile(0);
    finfo[0].status = 1;
}

void
copydefaultfile()
{
    const char *name = finfo[curfile].fname ? finfo[curfile].fname : "";
    strncpy(sysfile, name, static_cast<size_t>(MAXFN - 1));
}

// The line number of a "-gN" argument: N, or 0 when arg is no -g switch or
// holds no number; a number past INT_MAX counts as INT_MAX.
static int
glinearg(const char *arg)
{
    if (std::strncmp(arg, "-g", 2) != 0)
        return 0;
    long long n = 0;
    for (const char *p = arg + 2; *p >= '0' && *p <= '9'; p++)
        if ((n = n * 10 + (*p - '0')) > INT_MAX)
            return INT_MAX;
    return static_cast<int>(n);
}

// The switches that take effect during the walk: -x and -m.
static void
walkswitch(const char *arg)
{
    if (arg[1] == 'x') {
        xflag = 1;
    } else if (arg[1] == 'm') {
        mouseswitch = 1;
        setmouse(1);
    }
}

int
walkargs()
{
    for (; argpos < gargc; argpos++) {
        const char *arg = gargv[argpos];
        strncpy(sysv, arg, static_cast<size_t>(TXTSIZE - 1));
        if (arg[0] == '-') {
            walkswitch(arg);
            continue;
        }
        // A name too long for a file-name buffer could only be opened cut
        // short, as another file: it is refused with a message.
        if (!namefits(arg) || isinfo(arg))
            continue;
        int more = argpos + 1 < gargc;
        gotoline = more ? glinearg(gargv[argpos + 1]) : 0;
        argpos++;
        argmore = more;
        exactname = 1;
        openfile(sysv);
        exactname = 0;
        return 1;
    }
    copydefaultfile();
    argmore = 0;
    return 0;
}

// Open the first file named and hand over to the command loop; with none,
// the menu opens at once (or a new untitled file is made).
static void
startfiles()
{
    if (walkargs()) {
        commandloop(0);
    } else if (usedfiles() == 1) {
        if (ACTIONSTART) {
            drawall();
            commandloop(OPENMENU);
        } else {
            newfile();
            commandloop(0);
        }
    } else {
        drawall();
        commandloop(0);
    }
}

void
installhooks()
{
    statushook = lcount;
    resizehook = resizewaiting;
    idlehook = loopidle;
    recoverhook = recoverall;
    endhook = terminalEnd;
    toolsopenhook = openUserTools;
    toolsclosehook = killUserTools;
    completehook = completespec;
    convhook = convertcode;
    killhook = pushlines;
    converthook = cvblk;
    tutorkeyhook = tutorkey;
    tutornotehook = tutornote;
}

// The start-up question about a file in the working directory, asked on
// its own line before the screen is set up: y or Y is yes.
static int
askconsent(const char *question)
{
    etype("\r\n");
    etype(question);
    etype(" ");
    int c = bufget();
    etype("\r\n");
    return c == 'y' || c == 'Y';
}

// What start-up could not read, once the screen is up; each waits for Return.
static void
showstartnotes()
{
    for (const char *m; (m = takestartnote()) != nullptr;)
        bellpressany(m);
}

int
wejmain(int argc, char **argv)
{
    installhooks();
    showHelpTEXT(argc, argv);
    setup();
    newcore(&progname, argc > 0 ? argv[0] : "wej");
    gargc = argc;
    gargv = argv;
    argpos = 1;
    consentask = askconsent;
    loadinifile(argc, argv);
    utf8start();
    loadtcap(argc, argv);
    fitsizes();
    computeSizes();
    macmax = 0;
    XMSinit();
    getcorememblock();
    allocstartbuffers();
    initnotepad();
    MATHFMT = "%.08g";
    loadkeys(argc, argv);
    setdrawbuff();
    sorttable();
    getSHELL();
    initterminal();
    clrcon();
    macabort();
    stylechange(drawstyle);
    showstartnotes();
    xflag = 0;
    if (argc > 1)
        drawall();
    startfiles();
    quit(1);
    return 0;
}

}  // namespace wej
