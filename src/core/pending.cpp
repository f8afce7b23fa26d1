// pending.cpp: entry points whose owning module is not written yet. Each
// definition here moves to its owner when that module arrives; until then
// it does the least that keeps the editor consistent.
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
#include "files/browser.h"
#include "files/external.h"
#include "files/filetable.h"
#include "files/loader.h"
#include "keys/keyfiles.h"
#include "keys/macros.h"
#include "search/notepad.h"
#include "support/memory.h"
#include "terminal/draw.h"
#include "terminal/screen.h"
#include "terminal/tty.h"
#include "text/linestore.h"
#include "tools/calc.h"

namespace wej {

// Macro state: only recording is done here, no replay yet.
int record = 0;
int macmax = 0;
char *macbuf = nullptr;

// The next key byte through the type-ahead buffer, NUL as 128, appended to
// the recording while one is on (recording stops when the buffer is full).
int
getbyte()
{
    int c = ccBIOS(3);
    if (c == 0)
        c = 128;
    if (record && macbuf) {
        if (macmax < MAXMB) {
            macbuf[macmax++] = static_cast<char>(c);
            macbuf[macmax] = 0;
        } else {
            record = 0;
        }
    }
    return c;
}

// No block is raw until the loader exists.
void
cvblk(int index, int position)
{
}

// Macro replay does not exist yet: nothing is ever replayed.
int macrun = 0;

void
macabort()
{
    macrun = 0;
    record = 0;
}

// Current-file operations of the file table that cursor movement needs.
void
setoffset(int off)
{
    finfo[curfile].curoff = off;
}

void
deFRAG()
{
    if (loPull(sysx))
        loPut(sysx);
    if (stillroom()) {
        hiPull(sysx);
        hiPush(sysx);
    }
}

int
PackScreenBuffer(int r)
{
    deFRAG();
    int lo = 0, hi = ROWMAX + 1;
    for (; lo < r; lo++)
        if (!loPush(line[lo]))
            break;
    if (lo == r)
        for (; hi > r; hi--)
            if (!hiPush(line[hi - 1]))
                break;
    if (lo == r && hi == r)
        return 0;
    for (int i = hi; i <= ROWMAX; i++)
        hiPull(line[i]);
    for (int i = lo - 1; i >= 0; i--)
        if (!loPull(line[i]))
            line[i][0] = 0;
    return -1;
}

int
UnPackScreenBuffer(int r)
{
    for (int i = r - 1; i >= 0; i--)
        if (!loPull(line[i]))
            line[i][0] = 0;
    for (int i = r; i <= ROWMAX; i++)
        hiPull(line[i]);
    return 0;
}

void
pressany(const char *msg)
{
    if (msg && *msg)
        bbanner(msg, " - ");
    else
        killstatus();
    ePrint("Press return: ");
    clrcon();
    for (;;) {
        int c = bufget();
        if (c == '\r' || c == '\n')
            break;
    }
}

void
bellpressany(const char *msg)
{
    bell();
    pressany(msg);
}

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

// File table slots: the NotePad's set-up and the command-line walk's checks.
int
corefinfo(int slot, const char *name)
{
    char *p;
    if (!safecore(&p, name)) {
        finfo[slot].status = 0;
        return 0;
    }
    freeup(finfo[slot].fname);
    finfo[slot].fname = p;
    return 1;
}

void
setfile(int slot)
{
    FileInfo &f = finfo[slot];
    f.status = 2;
    row = f.row < ROWMAX ? f.row : ROWMAX;
    col = f.col < COLMAX ? f.col : COLMAX;
    lncount = f.lncount ? f.lncount : 1;
    strncpy(sysfile, f.fname ? f.fname : "", static_cast<size_t>(MAXFN - 1));
    curoff = f.curoff;
    curfile = slot;
}

int
isinfo(const char *name)
{
    for (int i = 0; i < maxinfo; i++)
        if (finfo[i].status && finfo[i].fname && std::strcmp(finfo[i].fname, name) == 0)
            return i + 1;
    return 0;
}

int
usedfiles()
{
    int n = 0;
    for (int i = 0; i < maxinfo; i++)
        n += finfo[i].status != 0;
    return n;
}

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

// No file can be opened or made until the file commands exist.
int
openfile(const char *name)
{
    return 0;
}

int
newfile()
{
    return 0;
}

// No command loop yet: start-up goes straight on to leaving the editor.
void
commandloop(int firstkey)
{
}

// No line-drawing styles yet.
void
stylechange(int n)
{
}

// No prompts yet: every question is answered no.
int
getyesno(const char *msg)
{
    return 0;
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

// Only the default macro buffer until the macro slots exist.
void
getmacrocore()
{
    macbuf = static_cast<char *>(core(static_cast<size_t>(MAXMB) + 1));
}

// No kill list until the NotePad exists.
void
getkillercore()
{
}

const char *MATHFMT = "%.08g";

}  // namespace wej
