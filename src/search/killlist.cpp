// killlist.cpp: the kill list and the recover stack. Entries are heap
// copies, or emptystr for an empty one. A line break lies between
// consecutive entries, so pasting the list rebuilds the text it came from.
// When the list is full or memory runs out, the recover stack and the list
// go to the NotePad and the kill that could not be stored is not carried
// out by its command (its text stays where it was).
#include "search/killlist.h"

#include <cstdlib>
#include <cstring>

#include "dialogs/history.h"
#include "dialogs/lineinput.h"
#include "search/notepad.h"
#include "search/region.h"
#include "search/words.h"
#include "support/memory.h"
#include "support/setupvalues.h"
#include "support/sizes.h"
#include "terminal/input.h"
#include "terminal/keydecode.h"
#include "terminal/screen.h"
#include "text/cursor.h"
#include "text/editing.h"
#include "text/filetable.h"
#include "text/linestore.h"

namespace wej {

char **killerlist = nullptr;
int killerlen = 0;
int killercap = 0;
int killedcrlf = 0;
SavedList blocklist[RECOVERDEPTH] = {};
int (*killdup)(char **p, const char *text) = safecore;

static int
newentry(char **p, const char *text)
{
    if (*text == 0) {
        *p = emptystr;
        return 1;
    }
    return killdup(p, text);
}

static void
freeentry(char *p)
{
    if (p != emptystr)
        freeup(p);
}

static void
freesaved(SavedList *b)
{
    for (int i = 0; i < b->count; i++)
        freeentry(b->list[i]);
    std::free(b->list);
    b->list = nullptr;
    b->count = 0;
}

void
emptykilllist()
{
    for (int i = 0; i < killerlen; i++)
        freeentry(killerlist[i]);
    killerlen = 0;
}

void
getkillercore()
{
    if (killerlist) {
        emptykilllist();
        std::free(killerlist);
    }
    killercap = MAXKILLER >= 2 ? MAXKILLER : 400;
    killerlist = static_cast<char **>(core(static_cast<size_t>(killercap) * sizeof(char *)));
    killerlen = 0;
}

// The array for the saved copy is had before anything moves, so a failure
// leaves the list and the stack as they were.
int
savelist()
{
    char **copy = nullptr;
    if (killerlen > 0) {
        copy = static_cast<char **>(std::malloc(static_cast<size_t>(killerlen) * sizeof(char *)));
        if (!copy) {
            bellpressany("farmalloc failed in savelist");
            return 0;
        }
        std::memcpy(copy, killerlist, static_cast<size_t>(killerlen) * sizeof(char *));
    }
    freesaved(&blocklist[RECOVERDEPTH - 1]);
    std::memmove(blocklist + 1, blocklist, (RECOVERDEPTH - 1) * sizeof(SavedList));
    blocklist[0] = SavedList{copy, killerlen};
    killerlen = 0;
    return 1;
}

// The list cannot take the kill: everything goes to the NotePad, the
// recover stack oldest first, then the list; the search history goes too.
static int
addfailed()
{
    macabort();
    repeats = 1;
    bellpressany("Purging strings to NotePad");
    purgelist2notepad(1);
    poplist(1);
    emptykilllist();
    return 0;
}

static int
append(const char *text)
{
    char *p;
    if (killerlen >= killercap || !newentry(&p, text))
        return 0;
    killerlist[killerlen++] = p;
    return 1;
}

// A full list overflows at once; a copy that fails for memory is tried
// once more on a fresh list (the old one saved).
int
addtolist(const char *text, int consecutive, int crlf)
{
    killedcrlf = crlf;
    if (!consecutive && !savelist())
        return addfailed();
    if (append(text))
        return 1;
    if (killerlen < killercap && consecutive && savelist() && append(text))
        return 1;
    return addfailed();
}

int
appendtolast(const char *text)
{
    if (killerlen == 0)
        return addtolist(text, 1, 0);
    char *last = killerlist[killerlen - 1];
    size_t a = std::strlen(last), b = std::strlen(text);
    if (a + b > static_cast<size_t>(MAXLN))
        return addtolist(text, 1, 0);  // a line's worth already: a new entry
    static char *joined = nullptr;
    static int size = 0;
    if (size < LNSIZE) {
        std::free(joined);
        joined = static_cast<char *>(core(static_cast<size_t>(LNSIZE)));
        size = LNSIZE;
    }
    std::memcpy(joined, last, a);
    std::memcpy(joined + a, text, b + 1);
    char *p;
    if (!newentry(&p, joined))
        return addfailed();
    freeentry(last);
    killerlist[killerlen - 1] = p;
    killedcrlf = 0;
    return 1;
}

// ---------------------------------------------------------------- pasting

// The line is split at the cursor, the first entry goes on after the
// cursor and the others follow as lines, the last just above the rest of
// the split line.
static int
pastekills()
{
    int k = killerlen;
    if (k == 0)
        return 0;
    int c = curpos(), len = static_cast<int>(std::strlen(line[row]));
    if (c < len || len == 0)
        divide();
    if (addstring(killerlist[0], line[row], 1, 0) < 0)
        return 0;
    if (k > 1) {
        eddn();
        for (int i = k - 1; i >= 1; i--)
            if (!addln(killerlist[i], 1))
                break;
        edup();
    }
    markset = 0;
    return k;
}

int
poplist(int tonotepad)
{
    if (!tonotepad)
        return pastekills();
    int n = killerlen;
    if (n > 0)
        pushlines(0, 0, killerlist, n);
    emptykilllist();
    return n;
}

// Insert a saved list at the cursor, last entry first so that they stand
// in order; returns the lines inserted.
static int
insertsaved(const SavedList *b)
{
    int n = 0;
    for (int i = b->count - 1; i >= 0; i--, n++)
        if (!addln(b->list[i], 1))
            break;
    return n;
}

int
yanklist()
{
    int kept = 0;
    for (int i = 0; i < RECOVERDEPTH; i++) {
        if (!blocklist[i].list)
            continue;
        int n = insertsaved(&blocklist[i]);
        if (n == 0)
            continue;
        markset = 1;
        markline = lncount + n - 1;
        markcol = 0;
        regdef = 0;
        int k = regionbanner("Recover", "YNQ");
        if (k == 'Y') {
            kept += n;
            continue;
        }
        massdelete(0, n);
        if (k == 'Q')
            break;
    }
    markset = 0;
    return kept;
}

void
purgelist2notepad(int tonotepad)
{
    for (int i = RECOVERDEPTH - 1; i >= 0; i--) {
        if (!blocklist[i].list)
            continue;
        if (tonotepad)
            pushlines(0, 0, blocklist[i].list, blocklist[i].count);
        freesaved(&blocklist[i]);
    }
    clearhistory();
}

// ---------------------------------------------------------------- kill to end

// Cut the line at the cursor, with the cut text in the kill list; at the
// end of the line join the next one; an empty line at column 0 goes.
void
killline()
{
    char *s = line[row];
    int c = curpos(), len = static_cast<int>(std::strlen(s));
    int again = secondkill();
    if (c < len) {
        if (addtolist(s + c, again, 0)) {
            s[c] = 0;
            putcursor(row, col);
            eraseol();
            curses();
        }
        return;
    }
    if (c > 0 || (again && !killedcrlf)) {
        // A join that starts a kill run starts a fresh list whose first
        // entry is empty: a paste then begins with the line break.
        if (!again && !addtolist("", 0, 1))
            return;
        if (joinnext())
            killedcrlf = 1;
        return;
    }
    if (addtolist("", again, 1))
        delln(nullptr);
}

}  // namespace wej
