// pending.cpp: entry points whose owning module is not written yet. Each
// definition here moves to its owner when that module arrives; until then
// it does the least that keeps the editor consistent.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "core/buffers.h"
#include "core/filecmds.h"
#include "core/loop.h"
#include "core/options.h"
#include "core/sizes.h"
#include "dialogs/linedraw.h"
#include "dialogs/lineinput.h"
#include "dialogs/menus.h"
#include "files/browser.h"
#include "files/external.h"
#include "files/filetable.h"
#include "files/loader.h"
#include "keys/keydecode.h"
#include "keys/keyedit.h"
#include "keys/keyfiles.h"
#include "keys/macros.h"
#include "keys/tutor.h"
#include "search/notepad.h"
#include "search/region.h"
#include "search/search.h"
#include "search/words.h"
#include "support/memory.h"
#include "terminal/draw.h"
#include "terminal/screen.h"
#include "terminal/strutil.h"
#include "terminal/tty.h"
#include "text/cursor.h"
#include "text/linestore.h"
#include "text/status.h"
#include "tools/calc.h"
#include "tools/manual.h"
#include "tools/reform.h"

namespace wej {

// Macro state until the macro module exists; slots 1 and up stay empty.
int record = 0;
int macmax = 0;
char *macbuf = nullptr;
int macind = 0;
int macrep = 1;
char **macrobuf = nullptr;
int *macromax = nullptr;

int macrun = 0;

// No NotePad yet: nothing is ever stored, so nothing is deleted with saving.
int
pushlines(int column, int width, char **list, int count)
{
    return 0;
}

// No line-drawing mode yet.
int drawline = 0;

// The directory part of a file name; the file browser will own it.
void
dirsplit(const char *name, char *dir)
{
    if (!name || !*name || std::strcmp(name, "NotePad") == 0 || std::strcmp(name, "UnTitled") == 0)
        return;
    const char *slash = std::strrchr(name, '/');
    size_t n = slash ? static_cast<size_t>(slash - name) + 1 : 0;
    if (n > static_cast<size_t>(CDSIZE - 1))
        n = static_cast<size_t>(CDSIZE - 1);
    std::memcpy(dir, name, n);
    dir[n] = 0;
}

// Start-up's calls into modules not written yet.

// Current directory text, filled from PWD or the working directory.
char *
cwd()
{
    if (cd[0] == 0) {
        const char *pwd = std::getenv("PWD");
        if (pwd && *pwd)
            strncpy(cd, pwd, CDSIZE - 2);
        else if (::getcwd(cd, CDSIZE - 2) == nullptr)
            cd[0] = 0;
        size_t n = std::strlen(cd);
        if (n == 0 || cd[n - 1] != '/')
            strcpy(cd + n, "/");
    }
    return cd;
}

// No usage line until the Internal info screen exists.
void
getusageBSD(char *buf, unsigned long size)
{
    if (size)
        buf[0] = 0;
}

// No line-drawing styles yet.
void
stylechange(int n)
{
}

// The shell stays the default until the external programs exist.
void
getSHELL()
{
}

// The built-in key table stays until the keymap reader exists.
void
loadkeys(int argc, char **argv)
{
}

// The slot table with the default macro buffer as slot 0; the other
// slots stay empty until macros can be saved.
void
getmacrocore()
{
    macrobuf = static_cast<char **>(core(static_cast<size_t>(MACNUM + 1) * sizeof(char *)));
    macromax = static_cast<int *>(core(static_cast<size_t>(MACNUM + 1) * sizeof(int)));
    macbuf = static_cast<char *>(core(static_cast<size_t>(MAXMB) + 1));
    macrobuf[0] = macbuf;
}

// No kill list until the NotePad exists.
void
getkillercore()
{
}

const char *MATHFMT = "%.08g";

// The file-name prompt without the browser: the current directory as the
// default, the answer kept only when RETURN or line feed ended it.
int
getfname(const char *prompt, char *buf)
{
    strncpy(buf, cwd(), static_cast<size_t>(MAXLN - 2));
    int k = ggetstr(prompt, buf);
    if (k != 1002 && k != 1145)
        buf[0] = 0;
    return static_cast<unsigned char>(buf[0]);
}

// No browser or buffer list yet: nothing is ever chosen.
int
FindFile(char *spec, char *answer, int mode)
{
    return 0;
}

// The file commands' tools and dumps: none exists yet, so each does nothing
// (the dumps and the conflict report write nothing and open nothing).
void
shellcommand(const char *cmd)
{
}

void
runcommand(const char *cmd, int pause)
{
}

void
pipecommand(const char *cmd)
{
}

void
printfile()
{
}

void
printernote()
{
}

void
briefmanual()
{
}

void
htmlmanual()
{
}

void
setbrowser()
{
}

void
help()
{
}

int
testKeymapsONLY(char *path)
{
    path[0] = 0;
    return 0;
}

int
wejdumpkey()
{
    return 0;
}

int
wejmacrodump()
{
    return 0;
}

// The command loop's calls into modules not written yet.

// No menus yet: leaving them chooses nothing.
int
menu()
{
    sysv[0] = 0;
    sysarg = 0;
    return 1085;
}

// No line-drawing pieces yet.
int
boxdraw(int code)
{
    return 0;
}

// No macro keys can be saved yet.
void
copymacro()
{
}

// No key tutor, macro editor or keypress display yet.
int
HelpKeys(int *code)
{
    return 1;
}

void
keypressMessage()
{
}

void
DisplayKeySeq(const char *prompt, char *bytes, int size)
{
}

// The key sets stay as they are until the keymap reader exists.
int
readkeymap()
{
    return 0;
}

void
setEmacs()
{
}

void
setWdstar()
{
}

void
setWdperf()
{
}

// Settings: the toggles only; the dialogues do nothing yet.
void
settoggle(const char *name, int *var)
{
    *var = !*var;
    bbanner(name, *var ? " ON" : " OFF");
}

void
setdetab()
{
}

void
settabs()
{
}

void
setbackups()
{
}

void
setupcolors()
{
}

void
shrinkwindow()
{
}

void
setwindowsize(int r, int c)
{
}

void
options()
{
}

int PIPEopen = 0;

int
getpipe()
{
    PIPEopen = 0;
    return -1;
}

// No kill list or NotePad records yet.
int
poplines(int matrix, int insert, int n, int *width, int *mismatch)
{
    return 0;
}

int
addtolist(const char *text, int consecutive, int crlf)
{
    return 0;
}

int
poplist(int tonotepad)
{
    return 0;
}

int
yanklist()
{
    return 0;
}

void
purgelist2notepad(int tonotepad)
{
}

void
killline()
{
}

// No block mark yet.
int markset = 0;
int markcol = 0;
int markline = 0;
int regdef = 0;

void
markblock(int column)
{
}

int
getoffset()
{
    return markline - lncount;
}

void
swapmarker()
{
}

void
setcorner()
{
}

int
regionbanner(const char *question, const char *keys)
{
    return 0;
}

void
badregion()
{
}

int
zap(const char *text)
{
    return 0;
}

void
dozap(int count, int width)
{
}

// No word commands yet.
int
nextword(int del)
{
    return 0;
}

void
prevword()
{
}

int
chartranspose()
{
    return 0;
}

void
linetranspose()
{
}

int
foreign(int c)
{
    return 0;
}

// No reform or centring yet.
void
reform()
{
}

void
textcenter()
{
}

// No calculator yet: the phrase stays as it is.
void
convert2int(char *text)
{
}

void
convert2double(char *text)
{
}

void
calculator(char *text)
{
}

void
hexstrToBase10str(char *text)
{
}

void
octstrToBase10str(char *text)
{
}

void
setmathformat()
{
}

}  // namespace wej
