// lineinput.cpp: the status-line line editor (ggetstr) with its keys, the
// small prompts built on it and the argument prefix.
#include "dialogs/lineinput.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dialogs/history.h"
#include "dialogs/window.h"
#include "support/buffers.h"
#include "support/commands.h"
#include "support/memory.h"
#include "support/setupvalues.h"
#include "support/sizes.h"
#include "support/strutil.h"
#include "terminal/draw.h"
#include "terminal/input.h"
#include "terminal/keydecode.h"
#include "terminal/screen.h"
#include "terminal/tty.h"
#include "terminal/utf8.h"
#include "text/linestore.h"
#include "text/status.h"

namespace wej {

int sysarg = 0;
int showENTERmessage = 1;
int (*completehook)(char *fspec) = nullptr;
void (*convhook)(int code, char *text) = nullptr;

// Scratch areas that grow on demand and are kept: the text saved for the
// history keys, a history entry, a converted copy of the text, a prompt.
static Scratch savedbuf, entrybuf, convbuf, promptbuf;

static int
slen(const char *s)
{
    return static_cast<int>(std::strlen(s));
}

int
promptredraw()
{
    return screenready();
}

// ---------------------------------------------------------------- the editor

enum { SHOWNONE, SHOWTEXT, SHOWALL };

// One open input.
struct Input {
    const char *prompt;
    int plen;            // prompt length
    char *text;          // the caller's buffer, edited in place
    int cur;             // cursor index in text
    int hist;            // the history keys inserted an entry (next press takes it out)
    char *saved;         // the text before that insertion
    const char *filep;   // file-text pointer: the next characters F10 and F11 take
    char mark;           // the character at the file cursor
    int end;             // the keycode that ends the input; 0 while it goes on
    int show;            // what to redisplay after a key
    int marked;          // the text is a shown default: typing replaces it
};

static const char PROMPTSTART[] = "\x1b[96m\x1b[40m\x1b[1m";  // bright cyan on black, bold
static const char PROMPTEND[] = "\x1b[0m\x1b]12;red\a";       // attributes off, cursor red
static const char MARKON[] = "\x1b[90m\x1b[7m";              // dark grey, reverse
static const char CURSORBLACK[] = "\x1b]12;black\a";

static const char MARKTEXT[] = "\x1b[7m";  // a shown default: reverse video

static void
showtext(const Input &in)
{
    if (in.plen > COLMAX)
        return;
    if (in.marked && *in.text) {
        etype(MARKTEXT);
        xPrint(in.text, -1, in.plen);
        etype("\x1b[0m");
        setcolorsUNIX(1);
    } else {
        xPrint(in.text, -1, in.plen);
    }
}

static void
showprompt(const Input &in)
{
    killstatus();
    etype(PROMPTSTART);
    ePrintAttr(in.prompt, MYmin(in.plen, COLMAX + 1), PROMPTSTART);
    etype(PROMPTEND);
    showtext(in);
}

// Mark (or unmark) the character at the file cursor in the text window.
static void
markfile(const Input &in, int on)
{
    char ch[2] = {in.mark ? in.mark : ' ', 0};
    if (on) {
        putcursor(row, col);
        etype(MARKON);
        ePrint(ch);
        etype("\x1b[0m");
        setcolorsUNIX(1);
    } else {
        etype(CURSORBLACK);
        setcolorsUNIX(1);
        xPrint(ch, row, col);
    }
}

// The cursor line from the cursor on (its end when the cursor is past it).
// The line is not padded up to the cursor: opening a prompt leaves the
// text as it was.
static const char *
filetext()
{
    const char *s = line[row];
    return s + MYmin(byteof(s, curoff + col, nullptr), slen(s));
}

// Insert n bytes of s at index p, padding with blanks when p is past the
// end. Refused, with "Exceeded string length" on standard output, when the
// text counts MAXLN - 1 or more (a padded text counts as p + 1) or the
// result would be longer than MAXLN - 1. 1 inserted, 0 refused.
static int
insertat(char *text, int p, const char *s, int n)
{
    int len = slen(text);
    int count = p >= len ? p + 1 : len;
    if (count >= MAXLN - 1 || count + n > MAXLN - 1) {
        std::fputs("Exceeded string length\n", stdout);
        std::fflush(stdout);
        return 0;
    }
    if (p > len) {
        std::memset(text + len, ' ', static_cast<size_t>(p - len));
        text[p] = 0;
        len = p;
    }
    std::memmove(text + p + n, text + p, static_cast<size_t>(len - p + 1));
    std::memcpy(text + p, s, static_cast<size_t>(n));
    return 1;
}

// Insert one byte at the cursor (NUL as 128) and move the cursor past it.
static void
insertchar(Input &in, int c)
{
    char b = static_cast<char>(c == 0 ? NULBYTE : c);
    if (insertat(in.text, in.cur, &b, 1))
        in.cur++;
}

// Delete the character at index p: one byte, or in UTF-8 mode the whole
// sequence with its marks, so the text never holds a part of one.
static void
deleteat(char *text, int p)
{
    int len = slen(text);
    if (p >= len)
        return;
    int q = MYmin(nextchar(text, p), len);
    std::memmove(text + p, text + q, static_cast<size_t>(len - q + 1));
}

// The screen column of the cursor within the text: its index, or in UTF-8
// mode the cells of the characters before it (a tab is one letter here).
static int
textcol(const Input &in)
{
    if (!UTF8MODE)
        return in.cur;
    int i = 0, c = 0;
    while (i < in.cur) {
        CellInfo ci = cellat(in.text, i, c);
        if (ci.len == 0)
            return c + (in.cur - i);
        i += ci.len;
        c += ci.kind == CELLTAB ? 1 : ci.cells;
    }
    return c;
}

// Append s to the text when the result stays shorter than MAXLN - 1.
static void
appendtext(Input &in, const char *s)
{
    if (slen(in.text) + slen(s) < MAXLN - 1)
        std::strcat(in.text, s);
    in.show = SHOWALL;
}

// ---------------------------------------------------------------- key actions

static void
kbackspace(Input &in, int)
{
    if (in.cur > 0) {
        in.cur = prevchar(in.text, in.cur);
        deleteat(in.text, in.cur);
    }
    in.show = SHOWALL;
}

static void
kliteral(Input &in, int)
{
    int b = getbyte();
    if (b >= 0)
        insertchar(in, b);
    in.show = SHOWALL;
}

static void
kdelete(Input &in, int)
{
    deleteat(in.text, in.cur);
    in.show = SHOWALL;
}

static void
kleft(Input &in, int)
{
    if (in.cur > 0)
        in.cur = prevchar(in.text, in.cur);
}

static void
kright(Input &in, int)
{
    if (in.cur < slen(in.text))
        in.cur = nextchar(in.text, in.cur);
}

static void
khome(Input &in, int)
{
    in.cur = 0;
}

static void
kend(Input &in, int)
{
    in.cur = slen(in.text);
}

// Up and Down: insert the next newer (older) history entry at the cursor,
// and take it out again with the next press.
static void
khistory(Input &in, int k)
{
    if (!in.hist)
        std::strcpy(in.saved, in.text);
    char *entry = scratch(entrybuf, static_cast<size_t>(LNSIZE));
    int r = k == CURSORUP ? getsrchargNewer(entry) : getsrchargOlder(entry);
    int insert = 0;
    if ((srchlistSize() == 1 && in.hist) || r == -1 || (r >= 0 && in.hist)) {
        std::strcpy(in.text, in.saved);
    } else if (r == -2) {
        std::strcpy(in.text, in.saved);
        insert = 1;
    } else {
        insert = 1;
        lastoneGlobal = r;
    }
    in.hist = insert;
    if (insert)
        insertat(in.text, in.cur, entry, slen(entry));
    in.show = SHOWALL;
}

// Tab: complete the last blank-separated word through the file lister.
static void
kcomplete(Input &in, int)
{
    constexpr int FSPECSIZE = 4096;
    char fspec[FSPECSIZE];
    char *word = std::strrchr(in.text, ' ');
    word = word ? word + 1 : in.text;
    strncpy(fspec, word, FSPECSIZE - 1);
    if (completehook == nullptr || completehook(fspec) != 1) {
        bell();
        return;
    }
    int n = slen(fspec);
    if (n >= 2 && std::strcmp(fspec + n - 2, "/*") == 0)
        fspec[--n] = 0;
    if (static_cast<int>(word - in.text) + n > MAXLN - 1) {
        bell();
        return;
    }
    std::strcpy(word, fspec);
    in.show = SHOWALL;
}

// F5, F6 and the line searches: end the input, or fill an empty text with
// the search string.
static void
ksearch(Input &in, int k)
{
    if (*in.text) {
        in.end = k;
        return;
    }
    strncpy(in.text, srcharg, static_cast<size_t>(MAXLN - 1));
    in.show = SHOWALL;
}

// F7: a number other than 0 ends the input (the caller replays the
// default macro that many times); the text becomes the number.
static void
kmacro(Input &in, int k)
{
    char *conv = scratch(convbuf, static_cast<size_t>(LNSIZE));
    std::strcpy(conv, in.text);
    if (convhook)
        convhook(INTMATH, conv);
    if (*conv && std::strcmp(conv, "0") != 0) {
        strncpy(in.text, conv, static_cast<size_t>(MAXLN - 1));
        in.end = k;
    }
}

// F10: the character at the file-text pointer (in UTF-8 mode all its bytes).
static void
konechar(Input &in, int)
{
    int n = *in.filep ? nextchar(in.filep, 0) : 0;
    if (n > 0 && insertat(in.text, in.cur, in.filep, n)) {
        in.filep += n;
        in.cur += n;
    }
    in.show = SHOWALL;
}

// F11: the next token at the file-text pointer, its leading blanks included.
static void
ktoken(Input &in, int)
{
    const char *t = in.filep;
    int n = 0;
    while (t[n] == ' ')
        n++;
    while (t[n] && t[n] != ' ')
        n++;
    if (n && insertat(in.text, in.cur, t, n)) {
        in.filep += n;
        in.cur += n;
    }
    in.show = SHOWALL;
}

// The phrase at the cursor, cut to fit; the cursor stays.
static void
kphrase(Input &in, int)
{
    int len = slen(in.text);
    int count = in.cur >= len ? in.cur + 1 : len;
    int n = MYmin(slen(optbuf), MAXLN - 1 - count);
    if (n > 0)
        insertat(in.text, in.cur, optbuf, n);
    in.show = SHOWALL;
}

static void
kfilename(Input &in, int)
{
    appendtext(in, sysfile);
}

static void
knumber(Input &in, int k)
{
    char digits[16];
    appendtext(in, lltoa(k == PROMPTCOLUMN ? col + 1 : row + 1, digits));
}

static void
kconvert(Input &in, int k)
{
    if (convhook)
        convhook(k, in.text);
    in.show = SHOWALL;
}

static void
kzero(Input &in, int)
{
    insertchar(in, zero & 0xFF);
    in.show = SHOWALL;
}

// PgDn, PgUp: the argument prefix's help page on or off.
static void
khelp(Input &in, int)
{
    showENTERmessage = !showENTERmessage;
    closehelpsheet();
    if (!showENTERmessage)
        ggetstrEnterkeyMessage();
    in.show = SHOWALL;
}

// A mouse press (read whole by the key decoder) changes nothing here.
static void
kmouse(Input &, int)
{
}

struct InputKey {
    int code;
    void (*act)(Input &in, int code);
};

static const InputKey inputkeys[] = {
    {8, kbackspace},          {127, kbackspace},        {BACKSPACE, kbackspace},
    {LITERALBYTE, kliteral},  {DELCHAR, kdelete},       {CURSORLEFT, kleft},
    {CURSORRIGHT, kright},    {LINESTART, khome},       {LINEEND, kend},
    {CURSORUP, khistory},     {CURSORDOWN, khistory},   {TABKEY, kcomplete},
    {SEARCHFWD, ksearch},     {SEARCHREV, ksearch},     {LINESEARCHFWD, ksearch},
    {LINESEARCHREV, ksearch}, {MACROSTOP, kmacro},      {PASTELINE, konechar},
    {FILLPHRASE, ktoken},     {PROMPTTOKEN, ktoken},    {PASTEPHRASE, kphrase},
    {PASTEDIR, kfilename},    {PROMPTCOLUMN, knumber},  {PROMPTROW, knumber},
    {INTMATH, kconvert},      {FLOATMATH, kconvert},    {SCICALC, kconvert},
    {HEXTODEC, kconvert},     {OCTTODEC, kconvert},     {ZEROCHAR, kzero},
    {PAGEDOWN, khelp},        {PAGEUP, khelp},          {MOUSEPRESS, kmouse},
};

// A character that is typed rather than an editing key: printable ASCII
// and the bytes from 160 up (text in the upper half of the byte range).
static int
typedchar(int k)
{
    return (k >= 32 && k <= 126) || (k >= 160 && k <= 255);
}

// The first key on a shown default: a typed character (a paste arrives as
// typed characters) empties the text first; every other key unmarks it
// and then acts as usual, so RETURN accepts the default unchanged.
static void
unmark(Input &in, int k)
{
    in.marked = 0;
    if (typedchar(k)) {
        in.text[0] = 0;
        in.cur = 0;
    }
}

// Act on one keycode: a table entry, else a byte below 1001 goes in, and
// every other code from 1001 up ends the input.
static void
inputkey(Input &in, int k)
{
    for (const InputKey &e : inputkeys) {
        if (e.code == k) {
            e.act(in, k);
            return;
        }
    }
    if (k >= 32 && k <= 126) {
        insertchar(in, k);
        in.show = SHOWTEXT;
    } else if (k >= 0 && k < TABKEY) {
        insertchar(in, k & 0xFF);
        in.show = SHOWALL;
    } else if (k >= TABKEY) {
        in.end = k;
    }
}

static Input *asking = nullptr;  // the innermost prompt waiting

// A new window size: the prompt and its mark in the text again.
static void
promptview()
{
    if (asking == nullptr)
        return;
    markfile(*asking, 1);
    showprompt(*asking);
    putcursor(-1, MYmin(asking->plen + textcol(*asking), COLMAX));
}

static int
promptinput(const char *prompt, char *buf, int marked)
{
    if (!showENTERmessage) {
        closehelpsheet();
        ggetstrEnterkeyMessage();
    }
    if (slen(buf) > MAXLN - 1)
        buf[MAXLN - 1] = 0;
    Input in{prompt, slen(prompt), buf, slen(buf), 0, scratch(savedbuf, static_cast<size_t>(LNSIZE)),
             filetext(), 0, 0, SHOWNONE, marked && *buf};
    in.saved[0] = 0;
    in.mark = *in.filep;
    markfile(in, 1);
    showprompt(in);
    Input *outer = asking;
    asking = &in;
    viewPush(promptview, 0);
    while (!in.end && slen(buf) < MAXLN) {
        if (promptredraw()) {
            markfile(in, 1);
            showprompt(in);
        }
        putcursor(-1, MYmin(in.plen + textcol(in), COLMAX));
        int k = getkey();
        if (k != CURSORUP && k != CURSORDOWN)
            in.hist = 0;
        in.show = SHOWNONE;
        int wasmarked = in.marked;
        if (wasmarked)
            unmark(in, k);
        inputkey(in, k);
        if (wasmarked && !in.end)
            in.show = SHOWALL;
        if (in.show == SHOWTEXT)
            showtext(in);
        else if (in.show == SHOWALL)
            showprompt(in);
    }
    viewPop();
    asking = outer;
    markfile(in, 0);
    closehelpsheet();
    if (*buf) {
        strncpy(lastarg, buf, static_cast<size_t>(MAXLN - 1));
        copysrcharg(buf);
    }
    return in.end ? in.end : NOKEY;
}

int
ggetstr(const char *prompt, char *buf)
{
    return promptinput(prompt, buf, 0);
}

int
ggetdefault(const char *prompt, char *buf)
{
    return promptinput(prompt, buf, 1);
}

// ---------------------------------------------------------------- prompts

int
getquery(const char *prompt)
{
    sysv[0] = 0;
    return ggetstr(prompt, sysv);
}

int
getnumquery(const char *label, int *value, int lo, int hi)
{
    size_t need = std::strlen(label) + 24;
    char *prompt = scratch(promptbuf, need);
    std::snprintf(prompt, need, "%s [%u]: ", label, static_cast<unsigned>(*value));
    int k = getquery(prompt);
    if (*sysv) {
        int v = atoiLL(sysv);
        if (v >= lo && (hi < lo || v <= hi))
            *value = v;
    }
    return k;
}

static const char *yesno = nullptr;  // the question getyesno waits on

static void
yesnoview()
{
    if (yesno)
        bbanner(yesno, " [y/n]? [N]: ");
}

int
getyesno(const char *msg)
{
    promptredraw();
    bbanner(msg, " [y/n]? [N]: ");
    const char *outer = yesno;
    yesno = msg;
    viewPush(yesnoview, 0);
    int yes = getupper() == 'Y';
    viewPop();
    yesno = outer;
    return yes;
}

static const char *const enterhelp[] = {
    "===Enter Text used for a Function===",
    "Usual functions: search, convert, macro",
    "",
    "Return: add input text to history, exit",
    "F5/F6: exit and search fwd/rev for text",
    "F7: enter number n, execute macro n times",
    "Arrows Up/Dn: Insert history text",
    "F11: Insert token from mouse cursor location",
    "F10: Same as F11, but one char per keystroke",
    "F12: exit, open menu",
    "TAB: Complete a file name",
    "  ",
    "PgUp, PgDn: Toggle on/off this help page",
    nullptr,
};

void
ggetstrEnterkeyMessage()
{
    if (currentkeycode == ARGPREFIX)
        WarningMessage(enterhelp);
}

int
entkey()
{
    int k = getquery("ENTER:");
    sysarg = atoiLL(sysv);
    lcount();
    if (k == ARGPREFIX && !*sysv)
        return OPENMENU;
    if (k == RETURNKEY || k == LINEFEED)
        return NOKEY;
    return k;
}

// The commands that kill lines onto the NotePad, and the one that copies.
static const int killcodes[] = {DELLINE, KILLTOEND, KILLWHOLELINE, DELWORD};

int
secondkill()
{
    for (int k : killcodes)
        if (lastkeycode == k)
            return 1;
    return 0;
}

int
secondpush()
{
    return lastkeycode == COPYLINE;
}

}  // namespace wej
