// browser.cpp: the file browser, the buffer list, the file-name prompt and
// the current directory. Names chosen or deleted here go to the system
// calls as they are (unlink, rmdir); nothing passes through a shell.
#include "files/browser.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "dialogs/lineinput.h"
#include "dialogs/selwin.h"
#include "dialogs/window.h"
#include "files/loader.h"
#include "support/buffers.h"
#include "support/commands.h"
#include "support/memory.h"
#include "support/setupvalues.h"
#include "support/sizes.h"
#include "support/strutil.h"
#include "terminal/draw.h"
#include "terminal/input.h"
#include "terminal/screen.h"
#include "text/filetable.h"
#include "text/status.h"

namespace wej {

char LastDir[WORKSIZE] = "";
char LastFile[WORKSIZE] = "";

constexpr int LISTTOP = 2;    // screen line of the list window's top border
constexpr int LISTLEFT = 3;   // screen column of its left border
constexpr int LISTROWSKEPT = 6;  // the list shows at most ROWMAX - 6 lines
constexpr int LISTEXTRA = 5;  // columns besides the longest entry: borders, mark, margin

static int
slen(const char *s)
{
    return static_cast<int>(std::strlen(s));
}

// ---------------------------------------------------------------- the current directory

// ---------------------------------------------------------------- the last spot

int
LookupLastSpot(char **list, int count, const char *directory)
{
    if (std::strcmp(directory, LastDir) != 0)
        return 0;
    for (int i = 0; i < count; i++)
        if (std::strcmp(list[i], LastFile) == 0)
            return i;
    return 0;
}

void
SaveLastDirSpot(const char *directory, const char *entry)
{
    strncpy(LastDir, directory, WORKSIZE - 1);
    strncpy(LastFile, entry, WORKSIZE - 1);
}

// The parent of directory (ending in "/") into parent, and the name of
// directory within it (with "/") into child. A directory that cannot be
// cut (the root, a relative one or one ending in "." or "..") gets "../"
// appended instead, and no child.
static int
parentof(const char *directory, char *parent, char *child)
{
    char work[WORKSIZE];
    strncpy(work, directory, WORKSIZE - 1);
    size_t n = std::strlen(work);
    while (n > 1 && work[n - 1] == '/')
        work[--n] = 0;
    char *slash = std::strrchr(work, '/');
    const char *last = slash ? slash + 1 : work;
    child[0] = 0;
    if (std::strcmp(work, "/") == 0) {
        strcpy(parent, "/");
    } else if (slash == nullptr || std::strcmp(last, ".") == 0 || std::strcmp(last, "..") == 0) {
        if (std::strlen(directory) + 3 >= static_cast<size_t>(WORKSIZE))
            return 0;
        std::snprintf(parent, WORKSIZE, "%s../", directory);
    } else {
        size_t k = std::strlen(last);  // at most WORKSIZE - 2: work was cut to WORKSIZE - 1
        std::memcpy(child, last, k);
        strcpy(child + k, "/");
        slash[1] = 0;
        strcpy(parent, work);
    }
    return 1;
}

// The last spot after a choice: "../" remembers the directory just left
// in its parent, so going up puts the cursor on it.
static void
remember(const char *directory, const char *entry)
{
    char parent[WORKSIZE], child[WORKSIZE];
    if (std::strcmp(entry, "../") == 0 && parentof(directory, parent, child) && *child)
        SaveLastDirSpot(parent, child);
    else
        SaveLastDirSpot(directory, entry);
}

// ---------------------------------------------------------------- choosing and deleting

int
buildspec(const char *directory, char *entry)
{
    char path[WORKSIZE], child[WORKSIZE];
    if (std::strcmp(entry, "./") == 0) {
        strncpy(path, directory, WORKSIZE - 1);
    } else if (std::strcmp(entry, "../") == 0) {
        if (!parentof(directory, path, child))
            return -1;
    } else if (std::snprintf(path, sizeof path, "%s%s", directory, entry) >= WORKSIZE) {
        return -1;
    }
    strcpy(entry, path);
    return tailchar(entry) == '/' ? 2 : 3;
}

int
removefile(const char *directory, const char *entry, int *state)
{
    char path[WORKSIZE];
    if (std::snprintf(path, sizeof path, "%s%s", directory, entry) >= WORKSIZE)
        return 0;
    int isdir = tailchar(entry) == '/';
    if (*state != 'A' && *state != 'Q') {
        char msg[WORKSIZE];
        std::snprintf(msg, sizeof msg, "%s: Remove %s [y/n/a/q]? ", entry, isdir ? "directory" : "file");
        banner(msg);
        *state = getupper();
    }
    if (*state != 'Y' && *state != 'A')
        return 0;
    if (isdir)
        path[std::strlen(path) - 1] = 0;
    return (isdir ? ::rmdir(path) : ::unlink(path)) == 0;
}

// Offer every marked entry for removal, in list order; the answer state
// starts empty for each listing.
static void
removemarked(const char *directory, char **list, int n)
{
    int state = 0;
    for (int i = 0; i < n; i++)
        if (*statbyte(list[i]) == STATUSMARK)
            removefile(directory, list[i], &state);
}

// ---------------------------------------------------------------- the window

// The list on the screen: what a new window size needs to place it again.
static struct {
    int n, longest;
    const char *title;
} listed;

// Place DirList for the list in `listed` at the window's size: its rows
// through *rows and its width as the result.
static int
placelist(int *rows)
{
    int n = listed.n, longest = listed.longest;
    const char *title = listed.title;
    *rows = n < ROWMAX - LISTROWSKEPT ? n : ROWMAX - LISTROWSKEPT;
    int width = longest + LISTEXTRA;
    if (width < slen(title) + 2 + LISTEXTRA)
        width = slen(title) + 2 + LISTEXTRA;
    if (width > COLMAX + 2 - LISTLEFT)
        width = COLMAX + 2 - LISTLEFT;
    int titleroom = width - 2 - LISTEXTRA;
    DirList.title = slen(title) <= titleroom || titleroom < 0 ? title : title + slen(title) - titleroom;
    DirList.toprow = LISTTOP;
    DirList.topcol = LISTLEFT;
    DirList.botrow = LISTTOP + *rows + 2;
    DirList.botcol = LISTLEFT + width - 1;
    DirList.footer = n > *rows ? " + " : "";
    return width;
}

// The margin and the last line in the window's colours.
static void
listmargin(int rows, int width)
{
    setattribute(windattr);
    for (int y = 1; y <= rows + 1 && !macrun; y++)
        xPrintPad("", width - 2, toprow + y - 3, topcol - 1);
}

// A new window size: the list window again, or, when it no longer fits,
// left at the next key.
static void
listview()
{
    int rows, width = placelist(&rows);
    if (rows < 1 || width <= LISTEXTRA || DirList.botrow > ROWMAX + 1) {
        selredraw(0, 0);
        return;
    }
    windraw(&DirList);
    listmargin(rows, width);
    selredraw(width - LISTEXTRA, rows);
}

// Size the list window for n entries under title and run the selection in
// it; the chosen entry goes into chosen (WORKSIZE bytes). The window is
// kept on the screen: long names and titles are cut to fit.
static int
showlist(char **list, int n, int *cur, const char *title, char *chosen, int marks)
{
    int longest = 0;
    for (int i = 0; i < n; i++)
        if (slen(list[i]) > longest)
            longest = slen(list[i]);
    listed = {n, longest, title};
    int rows, width = placelist(&rows);
    if (rows < 1 || width <= LISTEXTRA || !winopen(&DirList)) {
        bell();
        return SELLEFT;
    }
    listmargin(rows, width);
    viewPush(listview, 1);
    int r = scrollingwindow(list, nullptr, n, width - LISTEXTRA, rows, cur, chosen, WORKSIZE, SELPLAIN,
                            marks);
    viewPop();
    winclose(&DirList);
    return r;
}

// One listing of the browser or the buffer list: the list filled, shown and
// released. Returns the selection's result, or 0 when there was nothing to
// show; the chosen entry is in chosen, the directory shown in directory.
static int
browseonce(const char *fspec, int mode, char *directory, char *chosen)
{
    char **list = static_cast<char **>(std::calloc(LISTPLACES, sizeof(char *)));
    if (list == nullptr)
        return 0;
    int cur = 0, n;
    directory[0] = 0;
    if (mode == 0) {
        char work[WORKSIZE];
        strncpy(work, fspec, WORKSIZE - 1);
        n = dir(work, 0, 1, directory, list);
        shellSORT(list, n);
        cur = LookupLastSpot(list, n, directory);
    } else {
        n = getbufferlist(list, MAXLISTED, &cur);
    }
    if (n <= 0) {
        bell();
        freelist(list, n);
        return 0;
    }
    int r = showlist(list, n, &cur, directory, chosen, mode == 0);
    if (mode == 0 && r == SELCHOSEN)
        remember(directory, list[cur]);
    if (mode == 0)
        removemarked(directory, list, n);
    freelist(list, n);
    return r;
}

int
FindFile(char *fspec, char *answer, int mode)
{
    char work[WORKSIZE], directory[WORKSIZE], chosen[WORKSIZE];
    strncpy(work, fspec ? fspec : "", WORKSIZE - 1);
    for (;;) {
        if (browseonce(work, mode, directory, chosen) != SELCHOSEN)
            return 0;
        if (mode == 1) {
            strncpy(answer, chosen, static_cast<size_t>(TXTSIZE - 1));
            sysarg = atoiLL(chosen);
            return 1;
        }
        int k = buildspec(directory, chosen);
        if (k == 2) {
            strcpy(work, chosen);
            dirsplit(work, cd);
            continue;
        }
        if (k == 3 && slen(chosen) < MAXFN) {
            strcpy(answer, chosen);
            return 1;
        }
        bell();  // a path too long for a file name: the same directory again
        strcpy(work, directory);
    }
}

// ---------------------------------------------------------------- the prompt

int
getfname(const char *prompt, char *buf)
{
    strncpy(buf, cwd(), static_cast<size_t>(MAXLN - 2));
    int k = ggetstr(prompt, buf);
    if (k != RETURNKEY && k != LINEFEED) {
        buf[0] = 0;
        return 0;
    }
    if (*buf && (namesdir(buf) || iswild(buf))) {
        char answer[WORKSIZE];
        if (FindFile(buf, answer, 0))
            strcpy(buf, answer);
        else
            buf[0] = 0;
    }
    return static_cast<unsigned char>(buf[0]);
}

int
completespec(char *fspec)
{
    return dir(fspec, -1, 0, nullptr, nullptr);
}

}  // namespace wej
