// tutor.cpp: the key tutor (every command of keymap.dat with its first
// key), the macro library editor (the saved macros with their titles) and
// the keypress display. The list is shown by the selection window in its
// tutor mode, which hands the tutor's own keys back here.
#include "keys/tutor.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dialogs/lineinput.h"
#include "dialogs/menutables.h"
#include "dialogs/selwin.h"
#include "dialogs/window.h"
#include "keys/keyedit.h"
#include "keys/keyfiles.h"
#include "keys/macros.h"
#include "keys/settings.h"
#include "support/commands.h"
#include "support/memory.h"
#include "support/setupvalues.h"
#include "support/sizes.h"
#include "support/strutil.h"
#include "support/supportfiles.h"
#include "terminal/input.h"
#include "terminal/keydecode.h"
#include "terminal/screen.h"
#include "text/filetable.h"
#include "text/status.h"

namespace wej {

int keeplast[2] = {0, 0};

// The list being shown: labels are heap copies with their hidden tail.
static MenuItem tutorlist[TUTORMAX + 1];
static int tutorcount = 0;
static int macroscreen = 0;  // the macro library editor's sheet is the one shown

constexpr int LABELSIZE = LNBUFSIZE + 64;
constexpr int MACROSHOWN = 42;  // characters of a macro shown after " macro="

// ---------------------------------------------------------------- the sheets

static const char *const keypresssheet[] = {
    "= Show keypress =", "", "Quit: RETURN", "Erase: BACKSP", "EraseAll: ^BACKSP", "",
    "Key combinations:", "ctrl, Alt, Shift,", "function keys.", "Also mouse clicks", "and scroll wheel.",
    nullptr,
};
static const char *const tutorsheet[] = {
    "+  add a key", "-  delete a key", ".  exit & execute", "V  Verbose mode", "S  Show keypress",
    "F  Search in text", nullptr,
};
static const char *const macrosheet[] = {
    "+  add a key", "-  delete a key", ".  exit & execute", "M  Macro title", "T  Tools title",
    "V  Verbose mode", "S  Show keypress", nullptr,
};

void
keypressMessage()
{
    WarningMessage(keypresssheet);
}

void
keytutorMessage()
{
    WarningMessage(tutorsheet);
}

void
keyMacroMessage()
{
    WarningMessage(macrosheet);
}

// ---------------------------------------------------------------- key texts

void
identifytutorkey(int keycode, char *out)
{
    out[0] = 0;
    for (int i = 0; i < MAXKEYS; i++) {
        if (ourkeys[i].keycode == keycode && ourkeys[i].seq[0]) {
            printseq("X", ourkeys[i].seq, out);
            return;
        }
    }
}

// ---------------------------------------------------------------- the lists

static void
releaselist()
{
    for (int i = 0; i < tutorcount; i++)
        freeup(const_cast<char *>(tutorlist[i].label));
    tutorcount = 0;
}

// Store text as the next entry, cut before the blank that precedes its
// last '[' (the rest stays after the NUL for the verbose mode). 1 stored;
// 0 no memory or the list is full.
static int
addentry(const char *text, int keycode)
{
    if (tutorcount >= TUTORMAX)
        return 0;
    char *copy;
    if (!safecore(&copy, text))
        return 0;
    char *bracket = std::strrchr(copy, '[');
    if (bracket != nullptr && bracket > copy)
        bracket[-1] = 0;
    tutorlist[tutorcount].label = copy;
    tutorlist[tutorcount++].keycode = keycode;
    return 1;
}

// One keymap.dat line as a tutor entry: 1 stored, 0 not a command line,
// -1 no room.
static int
tutorline(const char *ln)
{
    if (*ln < '0' || *ln > '9')
        return 0;
    char *rest;
    long keycode = std::strtol(ln, &rest, 10);
    if (keycode < 0 || keycode >= MACROKEY)
        return 0;
    while (*rest == ' ' || *rest == '\t')
        rest++;
    char key[KEYDESCSIZE * 4 + 2], text[LABELSIZE];
    identifytutorkey(static_cast<int>(keycode), key);
    if (key[0] == 'X')
        key[0] = ' ';
    int n = std::snprintf(text, sizeof text, "%-9s %s", key, rest);
    const char *open = std::strstr(text, " [");
    int tagged = open != nullptr && std::strchr(open, ']') != nullptr;
    if (keycode == 0 || !tagged)
        n += std::snprintf(text + n, sizeof text - static_cast<size_t>(n), " []");
    if (keycode != 0 && n < static_cast<int>(sizeof text))
        std::snprintf(text + n, sizeof text - static_cast<size_t>(n), "{%lu}",
                      static_cast<unsigned long>(keycode));
    return addentry(text, static_cast<int>(keycode)) ? 1 : -1;
}

// The tutor's list from keymap.dat: the number of entries, -1 no room,
// -2 keymap.dat cannot be opened.
static int
buildtutor()
{
    FILE *f = fopenrc(KEYMAP);
    if (f == nullptr)
        return -2;
    char buf[LNBUFSIZE];
    int r = 0;
    while (r >= 0 && fgetLN(buf, f) >= 0)
        r = tutorline(buf);
    std::fclose(f);
    return r < 0 ? -1 : tutorcount;
}

// The macro library editor's list: per saved macro its title, its tool
// title when it has one, and the start of the macro. The number of
// entries, or -1 no room.
static int
buildmacros()
{
    char text[LABELSIZE], title[TITLESIZE], head[MACROSHOWN + 1], shown[MACROSHOWN * 4 + 8];
    for (int i = 1; i <= MACNUM; i++) {
        if (!slotused(i))
            continue;
        unsigned k = static_cast<unsigned>(MACROKEY + i);
        getMacroTitle(static_cast<int>(k), title);
        std::snprintf(text, sizeof text, "Macro%d: %s [%u]", i, title, k);
        if (!addentry(text, static_cast<int>(k)))
            return -1;
        getToolTitle(static_cast<int>(k), title);
        if (*title) {
            std::snprintf(text, sizeof text, "Tools: %s [%u]", title, k);
            if (!addentry(text, static_cast<int>(k)))
                return -1;
        }
        strncpy(head, macrobuf[i], MACROSHOWN);
        printseq("X", head, shown);
        std::snprintf(text, sizeof text, " macro=%.*s [%u]", MACROSHOWN - 7, shown + 1, k);
        if (!addentry(text, static_cast<int>(k)))
            return -1;
    }
    return tutorcount;
}

// Fill the list for the screen (*which 0 tutor, 1 macro editor; a missing
// keymap.dat turns the tutor into the macro editor). The entries, -1 none
// could be stored.
static int
buildlist(int *which)
{
    releaselist();
    int n = *which ? buildmacros() : buildtutor();
    if (n == -2) {
        char msg[PATHBUFSIZE + 16];
        std::snprintf(msg, sizeof msg, "%s not found", KEYMAP);
        bellpressany(msg);
        *which = 1;
        n = buildmacros();
    }
    return n;
}

// ---------------------------------------------------------------- the screen

// Place HelpList for the list at the window's size: its rows through
// *rows and its text width as the result.
static int
placelist(int *rows)
{
    int width = static_cast<int>(std::strlen(HelpList.title));  // the title shows whole
    for (int i = 0; i < tutorcount; i++)
        width = MYmax(width, static_cast<int>(std::strlen(tutorlist[i].label)));
    width = MYmin(width, COLMAX - 6);
    *rows = MYmin(tutorcount, ROWMAX - 6);
    HelpList.botrow = HelpList.toprow + *rows + 2;
    HelpList.botcol = HelpList.topcol + width + 4;
    return width;
}

// A new window size: the list again, or, when it no longer fits, left at
// the next key.
static void
listview()
{
    int rows, width = placelist(&rows);
    if (rows < 1 || width < 1 || HelpList.botrow > ROWMAX + 1 || HelpList.botcol > COLMAX + 1) {
        selredraw(0, 0);
        return;
    }
    windraw(&HelpList);
    selredraw(width, rows);
}

// Show the list in HelpList; the selection window's result.
static int
showlist(int which, char *buf, int bufsize)
{
    HelpList.title = which ? "Macro Library Editor" : "Key Tutor and Key Editor";
    int rows, width = placelist(&rows);
    if (rows < 1 || width < 1 || !winopen(&HelpList)) {
        bell();
        return SELLEFT;
    }
    int &at = keeplast[which];
    if (at >= tutorcount)
        at = tutorcount - 1;
    viewPush(listview, 1);
    int r = scrollingwindow(nullptr, tutorlist, tutorcount, width, rows, &at, buf, bufsize, SELTUTOR, 0);
    viewPop();
    winclose(&HelpList);
    return r;
}

int
HelpKeys(int *code)
{
    int which = *code == MACROEDITOR ? 1 : 0;
    char buf[2 * KEYDESCSIZE + 8];
    for (;;) {
        int n = buildlist(&which);
        if (n < 0) {
            releaselist();
            bellpressany("Can't malloc, low memory");
            return 1;
        }
        if (n == 0) {
            pressany("No data to process");
            return 1;
        }
        macroscreen = which;
        which ? keyMacroMessage() : keytutorMessage();
        int r = showlist(which, buf, static_cast<int>(sizeof buf));
        int chosen = r == SELCHOSEN ? tutorlist[keeplast[which]].keycode : 0;
        closehelpsheet();
        releaselist();
        statblank = 1;
        if (r == SELREBUILD)
            continue;
        if (chosen)
            *code = chosen;
        return 0;
    }
}

// ---------------------------------------------------------------- the tutor's keys

// '-' on a command with a key the user's setup file holds but the table
// refused: offer to remove that line first. -1 when there is none.
static int
removebadkey(int keycode)
{
    int i = refusedkey(keycode);
    if (i < 0)
        return -1;
    char question[4 * (LINEMAX + 1) + 32];  // room for every byte shown
    printseq("Remove bad key ", refusedkeys[i].seq, question);
    question[KEYVALSIZE - 1] = 0;
    bell();
    return getyesno(question) && removerefused(i);
}

int
tutornote(int keycode, char *out, int size)
{
    int i = refusedkey(keycode);
    out[0] = 0;
    if (i < 0 || size < 32)
        return 0;
    char key[4 * (LINEMAX + 1) + 8];  // room for every byte shown
    printseq("", refusedkeys[i].seq, key);
    key[size - 28] = 0;
    std::snprintf(out, static_cast<size_t>(size), " Bad key %s: - removes it", key);
    return 1;
}

// '-': remove the last key the status line lists for keycode (asking which
// when the command has several), or first a refused key of the user's.
static int
removekey(int keycode)
{
    char desc[KEYDESCSIZE];
    if (keycode == 0)
        return 0;
    int bad = removebadkey(keycode);
    if (bad >= 0)
        return bad;
    if (identifykey(keycode, desc) == 0)
        return 1;
    char seq[KEYCAPSIZE];
    strncpy(seq, ourkeys[lastidentifykey].seq, KEYCAPSIZE - 1);
    return killkey(seq) == 0;
}

// 'S': the keypress display with its own sheet, then the screen's sheet again.
static void
showkeys()
{
    char bytes[KEYCAPSIZE];
    bytes[0] = 0;
    closehelpsheet();
    keypressMessage();
    DisplayKeySeq(" RETURN quits: ", bytes, static_cast<int>(sizeof bytes));
    closehelpsheet();
    macroscreen ? keyMacroMessage() : keytutorMessage();
}

int
tutorkey(int key, int keycode)
{
    switch (key) {
    case '+':
        return keycode != 0 && addkey(keycode) == 0;
    case '-':
        return removekey(keycode);
    case 'M':
        return keycode > MACROKEY && keycode <= MACROKEY + MACNUM && newmacrotitle(keycode) == 1;
    case 'T':
        return keycode != 0 && newtooltitle(keycode) == 1;
    case 'S':
        showkeys();
        return 0;
    default:
        return 0;
    }
}

}  // namespace wej
