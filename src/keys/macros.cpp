// macros.cpp: the macro state and slots, saving the default macro under a
// key of its own, macro and tool titles kept in the user setup file, and
// the entries of the Tools menu. Recording and replay themselves run in
// getbyte (the byte hooks) and the command loop (when they start and stop).
#include "keys/macros.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dialogs/lineinput.h"
#include "dialogs/menu.h"
#include "keys/keyedit.h"
#include "keys/keyfiles.h"
#include "keys/settings.h"
#include "support/buffers.h"
#include "support/commands.h"
#include "support/memory.h"
#include "support/setupvalues.h"
#include "support/sizes.h"
#include "support/supportfiles.h"
#include "terminal/input.h"
#include "terminal/keydecode.h"
#include "terminal/screen.h"
#include "text/filetable.h"

namespace wej {

char **macrobuf = nullptr;
int *macromax = nullptr;

MenuItem *UserTools = nullptr;
int UserToolsSize = 0;

static const char LOWMEMORY[] = "Can't malloc, low memory";

// ---------------------------------------------------------------- slots

void
getmacrocore()
{
    int slots = MACNUM > 0 ? MACNUM : 0;
    macrobuf = static_cast<char **>(core(static_cast<size_t>(slots + 1) * sizeof(char *)));
    macromax = static_cast<int *>(core(static_cast<size_t>(slots + 1) * sizeof(int)));
    macbuf = static_cast<char *>(core(static_cast<size_t>(MAXMB > 0 ? MAXMB : 0) + 1));
    macrobuf[0] = macbuf;
    macmax = 0;
}

int
slotused(int i)
{
    return i >= 1 && i <= MACNUM && macrobuf != nullptr && macrobuf[i] != nullptr && macromax[i] > 0;
}

// A replay, or a macro state saved by nesting, may point into a slot that
// is about to be replaced: all macro activity stops first.
static void
stopreplays()
{
    if (!macrun && macrolevel == 0)
        return;
    macabort();
    macrolevel = 0;
    macbuf = macrobuf[0];
    macmax = macromax[0];
}

int
setmacro(int i, const char *bytes, int n)
{
    if (i < 1 || i > MACNUM || macrobuf == nullptr)
        return 0;
    stopreplays();
    char *copy = nullptr;
    if (n > 0) {
        copy = static_cast<char *>(std::malloc(static_cast<size_t>(n) + 1));
        if (copy != nullptr) {
            std::memcpy(copy, bytes, static_cast<size_t>(n));
            copy[n] = 0;
        }
    }
    std::free(macrobuf[i]);
    macrobuf[i] = copy;
    macromax[i] = copy != nullptr ? n : 0;
    return n <= 0 || copy != nullptr;
}

static int
haskey(int keycode)
{
    for (int s = 0; s < MAXKEYS; s++)
        if (ourkeys[s].keycode == keycode)
            return 1;
    return 0;
}

// A free slot that keys are still bound to (from a key line without its
// macro line) is taken only when no other is free, so those keys do not
// start replaying the new macro.
int
getmacroslot(int *slot)
{
    for (int i = 1; i <= MACNUM; i++) {
        if (slotused(i) && macromax[i] == macmax && std::memcmp(macrobuf[i], macbuf, static_cast<size_t>(macmax)) == 0) {
            *slot = i;
            return 0;
        }
    }
    int spare = -1;
    for (int i = 1; i <= MACNUM; i++) {
        if (slotused(i))
            continue;
        if (!haskey(MACROKEY + i)) {
            *slot = i;
            return 1;
        }
        if (spare < 0)
            spare = i;
    }
    if (spare < 0)
        return -1;
    *slot = spare;
    return 1;
}

// ---------------------------------------------------------------- saving

// seq is already the only key of slot i: the slot takes the default macro.
static int
replaceslot(int i, const char *seq)
{
    if (slotused(i) && macromax[i] == macmax && std::memcmp(macrobuf[i], macbuf, static_cast<size_t>(macmax)) == 0)
        return 0;
    if (!setmacro(i, macbuf, macmax)) {
        bellpressany(LOWMEMORY);
        return -1;
    }
    sorttable();
    macrosfile(MACROKEY + i, seq, 2);
    return 0;
}

// seq is free: bind it to the slot that holds the default macro already,
// or store the macro in a free slot and bind it there.
static int
newmacrokey(const char *seq, int tableslot)
{
    int i;
    int found = getmacroslot(&i);
    if (found < 0) {
        bellpressany("Key sequence OK, no conflict.No macro slots");
        return -1;
    }
    if (found == 1 && !setmacro(i, macbuf, macmax)) {
        bellpressany(LOWMEMORY);
        return -1;
    }
    if (!putkeyslot(tableslot, MACROKEY + i, seq)) {
        if (found == 1)
            setmacro(i, nullptr, 0);
        bellpressany(LOWMEMORY);
        return -1;
    }
    sorttable();
    macrosfile(MACROKEY + i, seq, 2);
    return 0;
}

// The default macro is macbuf with macmax bytes. A macro that the setup
// file could not hold on one line is refused, as is an empty one: neither
// would come back at the next start.
int
macrokeyinsert(const char *seq)
{
    int kc, slot;
    int r = keyconflict(seq, &kc, &slot, nullptr);
    if (r == KEYFULL || r == KEYOVERLAP) {
        bellpressany(errmsg(r));
        return -1;
    }
    int i = kc - MACROKEY;
    int macro = i >= 1 && i <= MACNUM;
    if (r == KEYSHARED || (r == KEYONLY && !macro)) {
        bellpressany(errmsg(r));
        return -1;
    }
    if (macbuf == nullptr || macmax <= 0) {
        bellpressany("No macro recorded");
        return -1;
    }
    macbuf[macmax] = 0;
    if (!macrofits(macbuf)) {
        bellpressany("Macro too long to save");
        return -1;
    }
    return r == KEYONLY ? replaceslot(i, seq) : newmacrokey(seq, slot);
}

void
copymacro()
{
    char buf[KEYCAPSIZE];
    if (getkeyseq("Macro key", buf))
        keyinsert(buf, KEYMACRO, 0);
}

// ---------------------------------------------------------------- titles

void
getMacroTitle(int keycode, char *out)
{
    std::strcpy(out, "Untitled");
    FILE *f = fopenrc(USERFILE);
    if (f == nullptr)
        return;
    char buf[LNBUFSIZE];
    int k;
    while (fgetLN(buf, f) >= 0) {
        if (!isaheaderline(buf, &k) || k != keycode || k <= MACROKEY || k > MACROKEY + MACNUM)
            continue;
        strTruncate(buf, '[');
        const char *p = buf + std::strspn(buf, " \t+-");
        p += std::strspn(p, "0123456789");
        p += std::strspn(p, " \t");
        if (*p) {
            strncpy(out, p, TITLEMAX);
            break;
        }
    }
    std::fclose(f);
}

void
getToolTitle(int keycode, char *out)
{
    out[0] = 0;
    FILE *f = fopenrc(USERFILE);
    if (f == nullptr) {
        bbanner("can't open userfile ", USERFILE);
        getbyte();
        return;
    }
    char buf[LNBUFSIZE];
    int k, current = 0;
    while (fgetLN(buf, f) >= 0) {
        const char *value;
        if (isacommentline(buf))
            continue;
        if (isaheaderline(buf, &k))
            current = k;
        else if (current == keycode && valueline(buf, &value) == KINDTOOL) {
            strncpy(out, value, TITLEMAX);
            break;
        }
    }
    std::fclose(f);
}

int
newmacrotitle(int keycode)
{
    return keycode > MACROKEY ? getTitle(keycode, 0) : 0;
}

int
newtooltitle(int keycode)
{
    return keycode > 0 ? getTitle(keycode, 1) : 0;
}

// A title as a file line can hold it: control bytes become blanks, and in
// a tool title a '=' that would complete the marker of another kind of
// line becomes '-', so the line stays a tool line.
static void
cleantitle(char *t, int kind)
{
    for (char *p = t; *p; p++)
        if (static_cast<unsigned char>(*p) < 32 || *p == 127)
            *p = ' ';
    static const char *const others[] = {"key=", "kill=", "macro=", "foreign=", "browser="};
    for (const char *m : others) {
        if (kind != 1)
            break;
        for (char *p = std::strstr(t, m); p != nullptr; p = std::strstr(p, m))
            p[std::strlen(m) - 1] = '-';
    }
}

// Copy the setup file with every header line of keycode carrying title.
static int
copymacrotitle(int keycode, const char *title, FILE *in, FILE *out, int *found)
{
    RawLine l;
    char header[LNBUFSIZE];
    int k;
    while (rawgetline(&l, in)) {
        if (!isacommentline(l.view) && isaheaderline(l.view, &k) && k == keycode) {
            *found = 1;
            std::snprintf(header, sizeof header, "%d %s [MACROKEY+%d]", keycode, title, keycode - MACROKEY);
            if (fputsline(header, out))
                return -1;
        } else if (rawputline(&l, out)) {
            return -1;
        }
    }
    return 0;
}

static int
puttool(const char *title, FILE *out)
{
    char line[LNBUFSIZE];
    if (!*title)
        return 0;
    std::snprintf(line, sizeof line, " tool=%s", title);
    return fputsline(line, out);
}

// Copy the setup file with the first tool line of keycode's block carrying
// title (dropped when it is empty), or one added at the end of the block.
static int
copytooltitle(int keycode, const char *title, FILE *in, FILE *out, int *found)
{
    RawLine l;
    char *buf = l.view;
    int k, state = 0;  // 0 before the block, 1 inside it, 2 title written
    while (rawgetline(&l, in)) {
        int copy = 1;
        if (state == 1 && !isacommentline(buf)) {
            if (isaheaderline(buf, &k)) {
                if (k != keycode) {
                    if (puttool(title, out))
                        return -1;
                    state = 2;
                }
            } else if (valueline(buf, nullptr) == KINDTOOL) {
                if (puttool(title, out))
                    return -1;
                state = 2;
                copy = 0;
            }
        } else if (state == 0 && !isacommentline(buf) && isaheaderline(buf, &k) && k == keycode) {
            state = 1;
            *found = 1;
        }
        if (copy && rawputline(&l, out))
            return -1;
    }
    return state == 1 ? puttool(title, out) : 0;
}

int
copytitle(int keycode, int kind, const char *title, FILE *in, FILE *out)
{
    int found = 0;
    int err = kind ? copytooltitle(keycode, title, in, out, &found) : copymacrotitle(keycode, title, in, out, &found);
    return err ? -1 : found;
}

static void
titlefailure(const char *fmt, const char *name)
{
    char msg[PATHBUFSIZE + 32];
    std::snprintf(msg, sizeof msg, fmt, name);
    bellpressany(msg);
}

// Write title into the user setup file. The title is stored only when the
// keycode already has a block there.
static void
storetitle(int keycode, int kind, const char *title)
{
    SafeFile sf;
    FILE *in;
    if (!userrewrite(&sf, &in)) {
        titlefailure("Can't write %s", sf.tmp);
        return;
    }
    if (in == nullptr) {
        safediscard(&sf);
        titlefailure("%s not found", USERFILE);
        return;
    }
    int r = copytitle(keycode, kind, title, in, sf.out);
    std::fclose(in);
    if (r != 1)
        safediscard(&sf);
    if (r < 0 || (r == 1 && !safecommit(&sf, 1)))
        titlefailure("Can't write %s", sf.tmp);
}

int
getTitle(int keycode, int kind)
{
    static const char *const prompts[] = {"[40 char] New Macro title:", "[40 char] New Tool title:"};
    char old[TITLESIZE];
    char title[TITLESIZE];
    if (kind)
        getToolTitle(keycode, old);
    else
        getMacroTitle(keycode, old);
    strncpy(sysv, old, TITLEMAX);
    int k = ggetstr(prompts[kind ? 1 : 0], sysv);
    if ((k != RETURNKEY && k != LINEFEED) || std::strcmp(sysv, old) == 0)
        return 0;
    strncpy(title, sysv, TITLEMAX);
    cleantitle(title, kind);
    storetitle(keycode, kind, title);
    return 1;
}

// ---------------------------------------------------------------- Tools menu

// Add an entry with a copy of label: 1 added, 0 no memory or no room.
static int
addtool(int *n, const char *label, int keycode)
{
    char cut[TITLESIZE];
    char *copy;
    strncpy(cut, label, TITLEMAX);
    if (*n >= TOOLSMAX || !safecore(&copy, cut))
        return 0;
    UserTools[(*n)++] = MenuItem{copy, keycode};
    return 1;
}

// The user's tools: every tool line of a block whose keycode a key could
// deliver. 1 done, 0 the list is full or memory ran out.
static int
readtools(int *n)
{
    FILE *f = fopenrc(USERFILE);
    if (f == nullptr)
        return 1;
    char buf[LNBUFSIZE];
    int k, current = 0, ok = 1;
    while (ok && fgetLN(buf, f) >= 0) {
        const char *value;
        if (isacommentline(buf))
            continue;
        if (isaheaderline(buf, &k))
            current = k;
        else if (valueline(buf, &value) == KINDTOOL && bindablecode(current))
            ok = addtool(n, value, current);
    }
    std::fclose(f);
    return ok;
}

void
getUserTools()
{
    killUserTools();
    UserTools = static_cast<MenuItem *>(std::calloc(TOOLSCAPACITY, sizeof(MenuItem)));
    if (UserTools == nullptr) {
        bellpressany(LOWMEMORY);
        return;
    }
    int n = 0, ok = 1;
    for (int i = 0; i < NBUILTINTOOLS && ok; i++)
        ok = addtool(&n, Tools[i].label, Tools[i].keycode);
    if (!ok || !readtools(&n)) {
        releaseMenu(UserTools, n);
        UserTools = nullptr;
        bellpressany(LOWMEMORY);
        return;
    }
    UserTools[n] = MenuItem{nullptr, 0};
    UserToolsSize = n + 1;
}

MenuItem *
openUserTools()
{
    getUserTools();
    return UserTools;
}

void
killUserTools()
{
    releaseMenu(UserTools, UserToolsSize > 0 ? UserToolsSize - 1 : 0);
    UserTools = nullptr;
    UserToolsSize = 0;
}

}  // namespace wej
