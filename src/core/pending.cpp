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
#include "dialogs/menu.h"
#include "dialogs/menutables.h"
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

// No line-drawing mode yet.
int drawline = 0;

// Start-up's calls into modules not written yet.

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

const char *MATHFMT = "%.08g";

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

// The Tools menu holds the built-in tools only until user tools are read
// from the setup file.
MenuItem *UserTools = nullptr;
int UserToolsSize = 0;

void
getUserTools()
{
    UserToolsSize = 0;
    UserTools = static_cast<MenuItem *>(std::calloc(NBUILTINTOOLS + 1, sizeof(MenuItem)));
    if (UserTools == nullptr)
        return;
    for (int i = 0; i < NBUILTINTOOLS; i++) {
        char *label;
        if (!safecore(&label, Tools[i].label)) {
            releaseMenu(UserTools, i);
            UserTools = nullptr;
            return;
        }
        UserTools[i] = {label, Tools[i].keycode};
    }
    UserToolsSize = NBUILTINTOOLS + 1;
}

void
killUserTools()
{
    releaseMenu(UserTools, UserToolsSize > 0 ? UserToolsSize - 1 : 0);
    UserTools = nullptr;
    UserToolsSize = 0;
}

// Repeated key names blanked out from the second on, then every blank
// removed: "Keymap:^Q^E:^Q^E" becomes "Keymap:^Q^E".
void
killduplicates(char *description)
{
    for (char *item = std::strchr(description, ':'); item != nullptr; item = std::strchr(item + 1, ':')) {
        char *next = std::strchr(item + 1, ':');
        if (next == nullptr)
            break;
        size_t n = static_cast<size_t>(next - item);
        for (char *p = next; *p; p++)
            if (std::strncmp(p, item, n) == 0)
                std::memset(p, ' ', n);
    }
    char *out = description;
    for (const char *in = description; *in; in++)
        if (*in != ' ')
            *out++ = *in;
    *out = 0;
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

// No foreign-character pairs until the keymap reader exists.
char *accentchars = nullptr;
int NUMACCENT = 0;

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
