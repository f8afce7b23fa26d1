// search.cpp: matching, the forward and backward walks over the stored
// text, the match highlight, the search and query-replace.
//
// The walks read the lines where they lie: window rows, the low stack
// (backward from lbuf), the high stack (forward from hbuf), then the
// current file's blocks, each fetched through getmeminfoindex. Only the
// cursor line is copied (for a backward search), and a line is expanded
// into scratch space only when its tabs must be matched as blanks.
//
// Known limit: a stored line that tab expansion splits into two window
// lines when it is pulled counts as one line here, so the cursor lands one
// line short of a match after such a line; the match column is then taken
// from the line the cursor reached, or the stored column when it does not
// match there.
#include "search/search.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dialogs/history.h"
#include "dialogs/lineinput.h"
#include "dialogs/window.h"
#include "support/buffers.h"
#include "support/commands.h"
#include "support/memory.h"
#include "support/scan.h"
#include "support/setupvalues.h"
#include "support/sizes.h"
#include "support/strutil.h"
#include "terminal/draw.h"
#include "terminal/input.h"
#include "terminal/keydecode.h"
#include "terminal/screen.h"
#include "terminal/termcap.h"
#include "terminal/tty.h"
#include "terminal/utf8.h"
#include "text/blocks.h"
#include "text/cursor.h"
#include "text/editing.h"
#include "text/filetable.h"
#include "text/linestore.h"
#include "text/status.h"

namespace wej {

int taberr = 0;
int srchcount = 1;

// Scratch areas that grow on demand and are kept: the tab-expanded copy
// of a line, the cut copy of the cursor line, the banner, and the search
// string kept across query-replace's "Replace with: " prompt.
static Scratch expandbuf, cutbuf, bannerbuf, keptsearch;

static int
slen(const char *s)
{
    return static_cast<int>(std::strlen(s));
}

static char
anchor()
{
    return static_cast<char>(zero);
}

// The search string as compared: without its leading anchor.
static const char *
pattern()
{
    return srcharg + (zeroleft ? 1 : 0);
}

// The search string can be looked for in stored bytes as they lie (see
// maymatch).
static int scannable = 0;

// Match width, tab handling and the byte scan for the search string as it
// stands.
static void
prepare()
{
    srchcount = MYmax(1, slen(srcharg) - zeroleft - zeroright);
    taberr = DETABBER && std::strchr(srcharg, ' ') != nullptr;
    const char *p = pattern();
    scannable = *p && !std::strpbrk(p, "\r\n") && !std::strchr(p, anchor());
}

// ---------------------------------------------------------------- matching

// Does p match the text at s? The end of p is a match; so is the end of
// the text while p holds the anchor. With folding, text letters compare
// as upper case (p is upper case already).
static int
strc(const char *s, const char *p)
{
    for (;; s++, p++) {
        if (*p == 0)
            return 1;
        if (*s == 0)
            return *p == anchor();
        int c = static_cast<unsigned char>(*s);
        if (FOLDCASE && c >= 'a' && c <= 'z')
            c -= 'a' - 'A';
        if (c != static_cast<unsigned char>(*p))
            return 0;
    }
}

// The 1-based offset of the first match in s, or 0. The first character
// of p and, when folding, its lower-case form are found by plain scans
// (each moving only forward) before the full comparison is tried.
static int
strd(const char *s, const char *p)
{
    int first = static_cast<unsigned char>(p[0]);
    if (first == 0)
        return 1;
    int other = FOLDCASE && first >= 'A' && first <= 'Z' ? first + ('a' - 'A') : 0;
    const char *a = std::strchr(s, first);
    const char *b = other ? std::strchr(s, other) : nullptr;
    while (a || b) {
        const char *t = !b || (a && a < b) ? a : b;
        if (strc(t, p))
            return static_cast<int>(t - s) + 1;
        if (t == a)
            a = std::strchr(a + 1, first);
        else
            b = std::strchr(b + 1, other);
    }
    return 0;
}

// The text from start with its tabs expanded to blanks, in scratch space.
static const char *
expandtabs(const char *start)
{
    size_t need = std::strlen(start) * static_cast<size_t>(MYmax(STOPS, 1)) + 1;
    char *out = scratch(expandbuf, need);
    sdetab(start, out);
    return out;
}

int
midstr(const char *s, int *pos)
{
    const char *start = s + *pos;
    const char *text = start;
    int expanded = 0;
    if (taberr && std::strchr(start, '\t')) {
        text = expandtabs(start);
        expanded = 1;
    }
    int off = zeroleft ? strc(text, pattern()) : strd(text, pattern());
    if (off && !expanded)
        *pos += off;
    else
        *pos += slen(start) + 1;
    return off;
}

static int
firstmatch(const char *s)
{
    int pos = 0;
    return midstr(s, &pos);
}

int
findlastmatch(const char *s)
{
    int pos = 0;
    if (zeroleft)
        return midstr(s, &pos) ? 1 : 0;
    int len = slen(s), last = 0;
    while (pos <= len) {
        int start = pos;
        int off = midstr(s, &pos);
        if (!off)
            break;
        last = start + off;
    }
    return last;
}

// The last match in the cursor line cut at index c (the character there
// and everything after it left out). A line-end anchor cannot match in a
// line that the cut shortened: its end is not the line's end.
static int
cutmatch(int c)
{
    const char *s = line[row];
    int len = slen(s);
    if (zeroright && c < len)
        return 0;
    int n = MYmin(c, len);
    char *copy = scratch(cutbuf, static_cast<size_t>(n) + 1);
    std::memcpy(copy, s, static_cast<size_t>(n));
    copy[n] = 0;
    return findlastmatch(copy);
}

// ---------------------------------------------------------------- walks

// A block is passed over whole when the search string does not occur in
// its bytes as they lie, raw file bytes or lines alike. That holds when
// the string has no anchor and no line-end byte (so no match spans a line
// end), the block has no line that its conversion will cut, and tabs are
// not being expanded or the block has none (scannable, set by prepare).

// Can the search string match in these n bytes? 1 when it may (or the
// bytes must be walked line by line to tell), 0 when it cannot.
static int
maymatch(const char *s, long n)
{
    if (!scannable || (taberr && std::memchr(s, '\t', static_cast<size_t>(n))))
        return 1;
    const char *p = pattern();
    return scanfind(s, n, p, slen(p), FOLDCASE) >= 0;
}

// The lines of the block at position b when the search string cannot
// occur in it, or -1 when it must be walked.
static int
blockpass(int b)
{
    int index = peekmeminfoindex(curfile, b);
    if (index < 0 || (meminfo[index].raw && meminfo[index].lines < 0))
        return -1;
    const BlockInfo &r = meminfo[index];
    return maymatch(getmemblock(r.block), r.length) ? -1 : r.lines;
}

// The lines below the cursor row, in text order: window rows, the high
// stack, the high blocks. Returns how many lines down the first line with
// a match lies (its column in *column), or 0.
static int
walkdown(int *column)
{
    int n = 0;
    for (int r = row + 1; r <= ROWMAX; r++) {
        n++;
        if ((*column = firstmatch(line[r])) > 0)
            return n;
    }
    if (!maymatch(hbuf, ebuf - hbuf)) {
        n += static_cast<int>(scannuls(hbuf, ebuf - hbuf));
    } else {
        for (const char *p = hbuf; p < ebuf; p += std::strlen(p) + 1) {
            n++;
            if ((*column = firstmatch(p)) > 0)
                return n;
        }
    }
    const FileInfo &f = finfo[curfile];
    for (int b = f.lowblocks; b < f.nblocks; b++) {
        int pass = blockpass(b);
        if (pass >= 0) {
            n += pass;
            continue;
        }
        int index = getmeminfoindex(curfile, b);
        if (index < 0)
            break;
        const char *p = getmemblock(meminfo[index].block);
        const char *end = p + meminfo[index].length;
        for (; p < end; p += std::strlen(p) + 1) {
            n++;
            if ((*column = firstmatch(p)) > 0)
                return n;
        }
    }
    return 0;
}

// The lines of one block from its last back to its first; returns the
// first with a match (column in *column) as a count added to *n, or 0.
static int
blockup(int index, int *n, int *column)
{
    const char *base = getmemblock(meminfo[index].block);
    const char *end = base + meminfo[index].length - 1;
    while (end >= base) {
        const char *start = end;
        while (start > base && start[-1] != 0)
            start--;
        ++*n;
        if ((*column = findlastmatch(start)) > 0)
            return *n;
        end = start - 1;
    }
    return 0;
}

// The lines above the cursor row, nearest first: window rows, the low
// stack, the low blocks. Returns how many lines up the match lies, or 0.
static int
walkup(int *column)
{
    int n = 0;
    for (int r = row - 1; r >= 0; r--) {
        n++;
        if ((*column = findlastmatch(line[r])) > 0)
            return n;
    }
    long low = lbuf - bufbase + 1;
    if (low > 0 && !maymatch(bufbase, low)) {
        n += static_cast<int>(scannuls(bufbase, low));
    } else {
        for (char *end = lbuf; end >= bufbase;) {
            char *start = strstart(end) + 1;
            n++;
            if ((*column = findlastmatch(start)) > 0)
                return n;
            end = start - 1;
        }
    }
    for (int b = finfo[curfile].lowblocks - 1; b >= 0; b--) {
        int pass = blockpass(b);
        if (pass >= 0) {
            n += pass;
            continue;
        }
        int index = getmeminfoindex(curfile, b);
        if (index < 0)
            break;
        if (blockup(index, &n, column))
            return n;
    }
    return 0;
}

// Move the cursor d lines (negative: up) to a match at column. Within the
// window the rows change; beyond it the window moves with the line
// centred, and the match is found again in the line as pulled (tabs
// expanded), using find on it.
static int
gotomatch(int d, int column, int (*find)(const char *))
{
    if (row + d >= 0 && row + d <= ROWMAX) {
        for (; d > 0; d--)
            incrROW();
        for (; d < 0; d++)
            decrROW();
        return showmatch(column);
    }
    if (!Crefreshh(d))
        return 0;
    int again = find(line[row]);
    return showmatch(again > 0 ? again : column);
}

// Forward from index start of the cursor line (the cursor line only when
// start is within it and the string is not anchored to a line start).
static int
forwardfrom(int start)
{
    prepare();
    const char *s = line[row];
    if (start <= slen(s) && !zeroleft) {
        int pos = start;
        int off = midstr(s, &pos);
        if (off)
            return showmatch(start + off);
    }
    int column = 0;
    int n = walkdown(&column);
    return n ? gotomatch(n, column, firstmatch) : 0;
}

int
ffind()
{
    return forwardfrom(curpos() + 1);
}

int
rfind()
{
    prepare();
    int c = curpos();
    int m = cutmatch(c);
    if (m && m != c + 1)
        return showmatch(m);
    int column = 0;
    int n = walkup(&column);
    return n ? gotomatch(-n, column, findlastmatch) : 0;
}

int
findlinematch(int kind)
{
    prepare();
    int c = curpos();
    const char *s = line[row];
    if (kind == 3) {
        if (c > slen(s) || (zeroleft && c != 0))
            return 0;
        int pos = c;
        int off = midstr(s, &pos);
        return off ? showmatch(c + off) : 0;
    }
    int m = cutmatch(c);
    return m ? showmatch(m) : 0;
}

// ---------------------------------------------------------------- showing

void
showsearch(int kind)
{
    if (nodisp)
        return;
    static const char *const how[] = {"", "Forward ", "Backward ", "Forward ", "Backward "};
    if (kind < 0 || kind > 4)
        kind = 0;
    size_t need = std::strlen(srcharg) + 32;
    char *text = scratch(bannerbuf, need);
    std::snprintf(text, need, "%sSearch%s: %s", how[kind], kind ? "" : " Failed", srcharg);
    banner(text);
    if (kind == 0)
        bell();
}

// The string that ends highlighting: the text colours when in use.
static const char *
plainvideo()
{
    return ansimode && *UNIXtextfgbg ? UNIXtextfgbg : NORMVIDEO;
}

int
showmatch(int column)
{
    if (column < 1)
        return 0;
    curfix(column, srchcount - 1);
    const char *s = line[row];
    int at = curpos();
    int w = MYmin(srchcount, COLMAX - col + 1);
    int n = 0;
    if (at <= slen(s))
        for (; n < w && s[at + n]; n++)
            sysx[n] = s[at + n];
    sysx[n] = 0;
    if (!nodisp && n > 1) {
        putcursor(row, col + 1);
        etype(REVVIDEO);
        ePrint(sysx + 1);
        etype(plainvideo());
    }
    curses();
    return 1;
}

void
unshowmatch()
{
    xPrint(plainline(line[row]) ? sysx : line[row], row, col);
    curses();
}

// ---------------------------------------------------------------- commands

int
search(int kind)
{
    int found = 0;
    if (*srcharg) {
        if (FOLDCASE)
            cvupper(srcharg);
        prepare();
        showsearch(kind);
        if (kind == 1)
            found = ffind();
        else if (kind == 2)
            found = rfind();
        else
            found = findlinematch(kind);
    }
    if (!found)
        showsearch(0);
    lnumcount();
    curses();
    return found;
}

// ---------------------------------------------------------------- query-replace

// Query-replace's states; each step returns the next.
enum { QSTART, QASK, QREPLACE, QNEXT, QEND };

struct QueryState {
    int replaced;   // replacements made
    int asked;      // the replacement text has been asked for
    int all;        // replace every further match without asking
    int atcursor;   // the next search includes the cursor character
};

static int
isreturn(int k)
{
    return k == RETURNKEY || k == LINEFEED;
}

// Ask for the search string (pre-filled) and find its first match.
static int
qstart(QueryState &q)
{
    strncpy(sysv, srcharg, static_cast<size_t>(MAXLN - 1));
    int k = ggetdefault("Search for: ", sysv);
    if (!isreturn(k) || !*sysv)
        return QEND;
    return search(1) ? QASK : QEND;
}

// The answers to "REPLACE: ...": upper-cased bytes and what they do.
// QALL and QPREV are actions, not states.
enum { QALL = QEND + 1, QPREV };
struct Answer {
    int key;
    int action;
};
static const Answer answers[] = {
    {'Y', QREPLACE}, {'A', QALL},  {'Q', QEND},   {3, QEND},     {21, QEND},  {'P', QPREV},
    {'N', QNEXT},    {'\r', QNEXT}, {'\n', QNEXT}, {'\t', QNEXT}, {' ', QNEXT},
};

// One answer byte as the next state; -1 for a byte that is no answer.
static int
qanswer(QueryState &q, int c)
{
    int action = -1;
    for (const Answer &a : answers)
        if (a.key == c)
            action = a.action;
    if (action == QALL) {
        q.all = 1;
        action = QREPLACE;
    }
    if (action < 0 || action == QREPLACE)
        return action;
    unshowmatch();
    if (action == QPREV)
        return rfind() ? QASK : QSTART;
    return action;
}

// An escape sequence typed at the terminal (a function or cursor key):
// after its escape, the rest of it is dropped, so that an arrow key's
// final letter cannot answer A or P.
static void
dropescape()
{
    if (macrun || !testkey())
        return;
    int c = getbyte();
    if (c != '[' && c != 'O')
        return;
    while (testkey()) {
        c = getbyte();
        if (c >= 0x40 && c <= 0x7E)
            return;
    }
}

// One answer byte, upper-cased.
static int
qkey()
{
    int c = getupper();
    if (c == 27)
        dropescape();
    return c;
}

static int
qask(QueryState &q)
{
    if (q.all) {
        if (testkey()) {
            unshowmatch();
            return QEND;
        }
        return QREPLACE;
    }
    promptredraw();
    banner("REPLACE: Y=Yes, A=All, Q=Quit, P=Prev, N=Next [N]: ");
    curses();
    int next;
    while ((next = qanswer(q, qkey())) < 0) {
    }
    return next;
}

// "Replace with: " edits replarg; the prompt's answer must not become the
// search string, so the search string is kept around it.
static int
qaskreplacement()
{
    char *kept = scratch(keptsearch, static_cast<size_t>(LNSIZE));
    strncpy(kept, srcharg, static_cast<size_t>(MAXLN - 1));
    int left = zeroleft, right = zeroright;
    int k = ggetdefault("Replace with: ", replarg);
    strncpy(srcharg, kept, static_cast<size_t>(MAXLN - 1));
    zeroleft = left;
    zeroright = right;
    prepare();
    return isreturn(k);
}

// Delete the saved match at the cursor if the line starts with it there.
static int
zap()
{
    char *s = line[row];
    int p = curpos(), n = slen(sysx);
    if (p > slen(s) || std::strncmp(s + p, sysx, static_cast<size_t>(n)) != 0)
        return 0;
    std::memmove(s + p, s + p + n, std::strlen(s + p + n) + 1);
    return 1;
}

// Put the deleted match back at the cursor (the replacement did not fit).
static void
unzap()
{
    char *s = line[row];
    int p = curpos(), n = slen(sysx);
    std::memmove(s + p + n, s + p, std::strlen(s + p) + 1);
    std::memcpy(s + p, sysx, static_cast<size_t>(n));
}

// Redraw the cursor row from the cursor column and erase what is left.
static void
redrawrest()
{
    const char *shown = toprint(line[row]);
    if (!plainline(line[row]))
        shown = line[row];  // drawn whole, by its cells
    else
        shown = slen(shown) > col ? shown + col : "";
    xPrint(shown, row, col);
    eraseol();
    curses();
}

// Replace the match at the cursor. The replacement always goes in by
// insertion: the match is already deleted, so overwriting would eat the
// text after it. When it does not fit the match is put back.
static int
qreplace(QueryState &q)
{
    if (!q.asked) {
        q.asked = 1;
        if (!qaskreplacement())
            return QEND;
    }
    if (!zap())
        return QEND;
    int p = curpos();
    int r = addstring(replarg, line[row], 0, 1);
    if (r < 0)
        unzap();
    else
        q.replaced++;
    redrawrest();
    if (r < 0)
        return QEND;
    if (r > 0)
        curfix(p + r, 0);
    else
        q.atcursor = 1;  // the text after the deleted match may match at once
    return QNEXT;
}

static int
qnext(QueryState &q)
{
    int found = q.atcursor ? forwardfrom(curpos()) : ffind();
    q.atcursor = 0;
    if (found)
        return QASK;
    bell();
    return QEND;
}

int
queryreplace(int insert)
{
    static int (*const steps[])(QueryState &) = {qstart, qask, qreplace, qnext};
    QueryState q{0, 0, 0, 0};
    int state = QSTART;
    while (state != QEND)
        state = steps[state](q);
    clrcon();
    promptredraw();
    lcount();
    return q.replaced > 0;
}

// ---------------------------------------------------------------- commands

int
gotocmd(int code)
{
    if (code == GOTOLINE) {
        getquery("GOTO line number: ");
        gototarget(atoiLL(sysv));
    } else {
        gototarget(sysarg);
    }
    return 0;
}

int
centredcmd(int code)
{
    Crefreshh(code == FOCUSCURSOR ? 0 : code == SCROLLAHEAD + ARGFORM ? sysarg : -sysarg);
    return 0;
}

static const char *const searchsheet[] = {
    "Enter a search string.", "Then press:", "", " RET  Save string", " F5   Search forward",
    " F6   Search backward", "", "Recall search string history", "with UpArrow, DnArrow.", "",
    "Ctrl-@ matches start of", "line or end of line. Two", "of them match a blank line.", nullptr,
};

int
searchstringcmd(int)
{
    WarningMessage(searchsheet);
    int k = getquery("Search for: ");
    closehelpsheet();
    if ((k == RETURNKEY || k == LINEFEED) && sysv[0]) {
        banner("Search string saved");
        curses();
        return 0;
    }
    if (k == SEARCHFWD || k == SEARCHREV)
        return k;
    lcount();
    return 0;
}

// Search with a prompt (the Emacs and WordPerfect search keys). Right
// after a search the key finds the next match; otherwise "Search for: "
// asks, and RETURN or the key itself searches; the key on an empty text
// searches for the last search text again.
int
promptsearchcmd(int code)
{
    int base = code == PROMPTSEARCHFWD ? SEARCHFWD : SEARCHREV;
    if (*srcharg && (lastkeycode == code || lastkeycode == base))
        return base;
    int k = getquery("Search for: ");
    if (k == code && !*sysv)
        return *srcharg ? base : 0;
    if ((k == RETURNKEY || k == LINEFEED || k == code) && *sysv)
        return base;
    lcount();
    return 0;
}

int
replacecmd(int)
{
    if (queryreplace(insmode))
        changed();
    return 0;
}

}  // namespace wej
