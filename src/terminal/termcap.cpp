// termcap.cpp: the terminal description. Finds the entry of the terminal in
// TERMCAP or the description file, decodes the capabilities the editor uses
// into the globals of termcap.h, and falls back to the built-in entry when no
// usable description is found. Every buffer here is bounded: an entry is
// outside input, so long or malformed text is cut, never overrun.
#include "terminal/termcap.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/memory.h"
#include "support/sizes.h"
#include "terminal/terminfo.h"
#include "terminal/tty.h"

namespace wej {

char mybuf[TCBUFSIZE];
char *eebuf = mybuf;
const char *termcapfile = "/etc/termcap";
char *termtype = emptystr;
const char *tcapbad = nullptr;

char *cm_termcap = emptystr;
char *al_termcap = emptystr;
char *dl_termcap = emptystr;
char *ce_termcap = emptystr;
char *cd_termcap = emptystr;
char *cs_termcap = emptystr;
char *sf_termcap = emptystr;
char *sr_termcap = emptystr;
char *bl_termcap = emptystr;
char *rs_termcap = emptystr;
char *ks_termcap = emptystr;
char *ke_termcap = emptystr;
char *ti_termcap = emptystr;
char *te_termcap = emptystr;
char *REVVIDEO = emptystr;
char *NORMVIDEO = emptystr;
char *BOLDF = emptystr;
const char *ERACHR = "\b \b";

int HASINSERTLINE = 0;
int HASDELETELINE = 0;
int HASSCROLL = 0;

// The entry used when no description is found or the found one is unusable.
static const char builtinEntry[] =
    "vt100|vt100internal:cm=\\E[%i%d;%dH:co#80:li#24:al=\\E[L:cd=\\E[J:"
    "ce=\\E[K:cl=\\E[H\\E[2J:dl=\\E[M:md=\\E[1m:me=\\E[m:mr=\\E[7m:"
    "sc=\\E7:rc=\\E8:sf=\\n:so=\\E[7m:se=\\E[m:sr=\\EM:ku=\\EOA:"
    "ks=\\E[?1h\\E=:ke=\\E[?1l\\E>:";
static const char builtinName[] = "vt100internal";

static const char badCM[] = "Bad TERMCAP cursor motion CM.\r\n";
static const char badCECD[] = "Bad TERMCAP CE and CD.\r\n";

constexpr int TCLINEMAX = 511;  // longest line piece read from the file

// ---------------------------------------------------------------------------
// Small text helpers.

static int
isblankc(int c)
{
    return c == ' ' || c == '\t';
}

// Copy at most n bytes of src, and at most TCNAMESIZE - 1, into name.
static void
copyName(char *name, const char *src, size_t n)
{
    if (n > TCNAMESIZE - 1)
        n = TCNAMESIZE - 1;
    std::memcpy(name, src, n);
    name[n] = 0;
}

// Append n bytes of src to buf (used *len) while the entry has room.
static void
appendCut(char *buf, int *len, const char *src, size_t n)
{
    size_t room = static_cast<size_t>(TCBUFSIZE - 1 - *len);
    if (n > room)
        n = room;
    std::memcpy(buf + *len, src, n);
    *len += static_cast<int>(n);
    buf[*len] = 0;
}

// ---------------------------------------------------------------------------
// Choosing the terminal name.

// "-t...:NAME" on the command line; the last one counts.
static int
nameFromArgs(int argc, char **argv, char *name)
{
    int found = 0;
    for (int i = 1; i < argc && argv; i++) {
        const char *a = argv[i];
        if (!a)
            continue;
        while (isblankc(*a))
            a++;
        const char *colon = a[0] == '-' && a[1] == 't' ? std::strchr(a, ':') : nullptr;
        if (!colon || !colon[1])
            continue;
        copyName(name, colon + 1, std::strlen(colon + 1));
        found = 1;
    }
    return found;
}

// A word "-t...:NAME" of ZUDAZEDA; the colon must lie inside the word and a
// name must follow it. The last such word counts.
static int
nameFromZudazeda(char *name)
{
    const char *p = std::getenv("ZUDAZEDA");
    int found = 0;
    while (p && *p) {
        while (isblankc(*p))
            p++;
        const char *w = p;
        while (*p && !isblankc(*p))
            p++;
        if (p - w < 2 || w[0] != '-' || w[1] != 't')
            continue;
        const char *colon = static_cast<const char *>(std::memchr(w, ':', p - w));
        if (colon && colon + 1 < p) {
            copyName(name, colon + 1, p - colon - 1);
            found = 1;
        }
    }
    return found;
}

// TERMCAP names a file when it is an absolute path or "X:..." (drive letter).
static int
isFileName(const char *tc)
{
    return tc[0] == '/' || (tc[0] && tc[1] == ':');
}

// The second name of the entry text in TERMCAP.
static int
nameFromTermcap(char *name)
{
    const char *tc = std::getenv("TERMCAP");
    if (!tc || isFileName(tc))
        return 0;
    const char *bar = tc + std::strcspn(tc, "|:");
    if (*bar != '|')
        return 0;
    size_t n = std::strcspn(bar + 1, "|:");
    copyName(name, bar + 1, n);
    return n > 0;
}

int
tcapName(int argc, char **argv, char *name)
{
    name[0] = 0;
    if (nameFromArgs(argc, argv, name) || nameFromZudazeda(name) || nameFromTermcap(name))
        return 1;
    const char *term = std::getenv("TERM");
    if (!term || !*term)
        return 0;
    copyName(name, term, std::strlen(term));
    return 1;
}

// ---------------------------------------------------------------------------
// The field search.

// Names are looked for only in the names field, before the first ':'.
static char *
findEntryName(const char *text, const char *name, size_t n)
{
    const char *p = text;
    for (;;) {
        const char *e = p + std::strcspn(p, "|:");
        if (static_cast<size_t>(e - p) == n && std::strncmp(p, name, n) == 0)
            return const_cast<char *>(p);
        if (*e != '|')
            return nullptr;
        p = e + 1;
    }
}

char *
findName(const char *text, const char *name, int sep)
{
    if (!text || !name || !*name)
        return nullptr;
    size_t n = std::strlen(name);
    if (sep == '|')
        return findEntryName(text, name, n);
    for (const char *p = std::strchr(text, ':'); p; p = std::strchr(p, ':')) {
        p++;
        if (std::strncmp(p, name, n) == 0)
            return const_cast<char *>(p + n);
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Reading the description file.

// One line of at most 511 bytes, without its line feed and a carriage return
// before it; a longer line comes back in pieces. Returns length + 1, or -1 at
// the end of the file (a last line without a line feed is not read).
static int
tcReadLine(char *ln, FILE *f)
{
    int n = 0;
    int c;
    while (n < TCLINEMAX && (c = std::getc(f)) != EOF) {
        if (c == '\n') {
            if (n > 0 && ln[n - 1] == '\r')
                n--;
            ln[n] = 0;
            return n + 1;
        }
        ln[n++] = static_cast<char>(c);
    }
    if (n == TCLINEMAX) {
        ln[n] = 0;
        return n + 1;
    }
    ln[0] = 0;
    return -1;
}

// A line starts an entry unless it is empty or begins with one of these.
static int
startsEntry(const char *ln)
{
    return ln[0] != 0 && std::strchr("#\t\r\n\f\b ", ln[0]) == nullptr;
}

static int
isBlankLine(const char *ln)
{
    return ln[std::strspn(ln, " \t\r\f")] == 0;
}

// Append a line without its leading blanks; 1 when it ended in '\' (the
// backslash is dropped and the entry continues), else 0.
static int
appendLine(char *buf, int *len, const char *ln)
{
    while (isblankc(*ln))
        ln++;
    size_t n = std::strlen(ln);
    int more = n > 0 && ln[n - 1] == '\\';
    appendCut(buf, len, ln, more ? n - 1 : n);
    return more;
}

// The rest of an entry whose first line is ln. 1 complete, -1 the file ended
// while the entry was continued.
static int
readEntry(FILE *f, char *ln, char *buf)
{
    int len = 0;
    buf[0] = 0;
    if (!appendLine(buf, &len, ln))
        return 1;
    while (tcReadLine(ln, f) >= 0) {
        if (ln[0] == '#' || isBlankLine(ln))
            continue;
        if (startsEntry(ln) || !appendLine(buf, &len, ln))
            return 1;
    }
    return -1;
}

// Search the file for the entry of name. 1 found, 0 absent, -1 see tgetent.
static int
getEntry(const char *file, const char *name, char *buf)
{
    FILE *f = std::fopen(file, "r");
    if (!f)
        return -1;
    char ln[TCLINEMAX + 1];
    int r = 0;
    while (tcReadLine(ln, f) >= 0) {
        if (startsEntry(ln) && findName(ln, name, '|')) {
            r = readEntry(f, ln, buf);
            break;
        }
    }
    std::fclose(f);
    return r;
}

// Replace a "tc=NAME" field and everything after it by NAME's entry from
// the file. One level only: a tc field in that entry stays as plain text.
static int
resolveTc(char *buf, const char *file)
{
    char *p = findName(buf, "tc", ':');
    if (!p || *p != '=')
        return 1;
    char tcname[TCNAMESIZE];
    copyName(tcname, p + 1, std::strcspn(p + 1, ":"));
    if (!tcname[0])
        return -1;
    char sub[TCBUFSIZE];
    if (getEntry(file, tcname, sub) != 1)
        return -1;
    int len = static_cast<int>(p - 2 - buf);
    buf[len] = 0;
    appendCut(buf, &len, sub, std::strlen(sub));
    return 1;
}

int
tgetent(char *buf, const char *name)
{
    if (!buf)
        return -1;
    buf[0] = 0;
    if (!name || !*name)
        return -1;
    const char *env = std::getenv("TERMCAP");
    const char *file = termcapfile;
    int r;
    if (env && isFileName(env))
        file = env;
    if (env && !isFileName(env) && findName(env, name, '|')) {
        int len = 0;
        appendCut(buf, &len, env, std::strlen(env));
        r = 1;
    } else {
        r = getEntry(file, name, buf);
    }
    if (r == 1)
        r = resolveTc(buf, file);
    return r;
}

void
tcapBuiltin(char *buf)
{
    int len = 0;
    buf[0] = 0;
    appendCut(buf, &len, builtinEntry, sizeof builtinEntry - 1);
}

// ---------------------------------------------------------------------------
// Decoding values. Capability strings and key sequences share one escape
// decoder; a notation record says where the two differ.

struct Notation {
    int stop;   // byte that ends the value (':' between capabilities), or 0
    int lowe;   // "\e" is escape as well as "\E"
    int fold;   // ^x folds lower case; ^@ gives 128 instead of ending the value
};
static const Notation capNotation = {':', 1, 0};
static const Notation keyNotation = {0, 0, 1};

struct Escape {
    char c;     // letter after the backslash
    char byte;  // what it stands for
};
static const Escape escapes[] = {
    {'E', 27}, {'b', 8}, {'f', 12}, {'n', 10}, {'r', 13}, {'t', 9},
};

static int
escapeByte(int c, const Notation *nt)
{
    if (c == 'e' && nt->lowe)
        return 27;
    for (const Escape &e : escapes)
        if (e.c == c)
            return e.byte;
    return c;
}

// Decode one unit at *sp and advance past it; the byte 0..255, or -1 at the
// end of the value. A lone '\' at the end gives 0; a '^' with nothing after
// it (or only the stop byte) stands for itself. Octal runs wrap at 256.
static int
decodeOne(const char **sp, const Notation *nt)
{
    const unsigned char *s = reinterpret_cast<const unsigned char *>(*sp);
    int b;
    if (*s == 0 || (nt->stop && *s == nt->stop))
        return -1;
    if (*s == '\\') {
        s++;
        if (*s >= '0' && *s <= '7') {
            for (b = 0; *s >= '0' && *s <= '7'; s++)
                b = (b * 8 + (*s - '0')) & 255;
        } else if (*s == 0) {
            b = 0;
        } else {
            b = escapeByte(*s++, nt);
        }
    } else if (*s == '^' && s[1] != 0 && !(nt->stop && s[1] == nt->stop)) {
        int c = s[1];
        if (nt->fold && c >= 'a' && c <= 'z')
            c -= 'a' - 'A';
        b = (c - 64) & 255;
        if (nt->fold && b == 0)
            b = 128;
        s += 2;
    } else {
        b = *s++;
    }
    *sp = reinterpret_cast<const char *>(s);
    return b;
}

// Decode up to the end of the value or a decoded 0 into dst (size bytes with
// the NUL). The number of bytes, or -1 when dst was too small (output cut).
static int
decodeValue(const char *s, char *dst, int size, const Notation *nt)
{
    int n = 0;
    int b;
    while ((b = decodeOne(&s, nt)) > 0) {
        if (n >= size - 1) {
            dst[n] = 0;
            return -1;
        }
        dst[n++] = static_cast<char>(b);
    }
    dst[n] = 0;
    return n;
}

int
tcap_to_string(const char *src, char *dst, int size)
{
    if (!dst || size < 1)
        return -1;
    dst[0] = 0;
    if (!src)
        return 0;
    while (isblankc(*src))
        src++;
    return decodeValue(src, dst, size, &keyNotation);
}

// ---------------------------------------------------------------------------
// Capability lookups.

int
tgetnum(const char *id)
{
    const char *p = findName(eebuf, id, ':');
    if (!p || *p != '#')
        return -1;
    int v = 0;
    for (p++; *p >= '0' && *p <= '9'; p++)
        v = v > (INT_MAX - (*p - '0')) / 10 ? INT_MAX : v * 10 + (*p - '0');
    return v;
}

char *
tgetstr(const char *id, char **area, int room)
{
    const char *p = findName(eebuf, id, ':');
    if (!p || *p != '=' || !area || !*area || room < 1)
        return nullptr;
    char *start = *area;
    decodeValue(p + 1, start, room, &capNotation);
    *area = start + std::strlen(start) + 1;
    return start;
}

const char *
skipdelay(const char *s)
{
    const char *p = s;
    while (*p >= '0' && *p <= '9')
        p++;
    if (*p == '.') {
        p++;
        while (*p >= '0' && *p <= '9')
            p++;
    }
    if (*p == '*' && p > s)
        p++;
    return p;
}

int
egetstr(const char *id, char **var)
{
    char work[TCVALSIZE];
    char *area = work;
    const char *v = tgetstr(id, &area, TCVALSIZE);
    freeup(*var);
    *var = emptystr;
    if (!v)
        return 0;
    v = skipdelay(v);
    if (*v)  // an empty value stays the shared empty string, which freeup skips
        newcore(var, v);
    return 1;
}

void
etputs(const char *s, int lines)
{
    if (s)
        etype(skipdelay(s));
}

// ---------------------------------------------------------------------------
// Cursor addressing.

const char *
edigits(int value, int width)
{
    static char area[12];  // sign, 10 digits, NUL
    char digits[10];
    unsigned v = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v);
    if (width > 10)
        width = 10;
    char *p = area;
    if (value < 0)
        *p++ = '-';
    for (int i = n; i < width; i++)
        *p++ = '0';
    while (n > 0)
        *p++ = digits[--n];
    *p = 0;
    return area;
}

// tgoto's working state: the output so far and the two values.
struct Goto {
    char *out;
    int n;
    int line, col, cur;
    int swapped;  // after "%r" the line is the second value
};

// Codes can grow a value without bound: arithmetic is done wide and cut
// back to int, so a hostile format cannot overflow.
static int
wrapInt(long long v)
{
    return static_cast<int>(static_cast<unsigned>(v & 0xffffffffLL));
}

static void
gotoPut(Goto *g, const char *s)
{
    while (*s && g->n < TGOTOSIZE - 1)
        g->out[g->n++] = *s++;
    g->out[g->n] = 0;
}

// A value sent as one byte; a 0 byte would end the string, so it goes as 128.
static void
gotoByte(Goto *g, long long v)
{
    char b[2] = {static_cast<char>(v & 255), 0};
    if (b[0] == 0)
        b[0] = static_cast<char>(128);
    gotoPut(g, b);
}

static void goDec(Goto *g, const unsigned char *a) { gotoPut(g, edigits(g->cur, 1)); }
static void goDec2(Goto *g, const unsigned char *a) { gotoPut(g, edigits(g->cur, 2)); }
static void goDec3(Goto *g, const unsigned char *a) { gotoPut(g, edigits(g->cur, 3)); }
static void goChar(Goto *g, const unsigned char *a) { gotoByte(g, g->cur); }
static void goPlus(Goto *g, const unsigned char *a) { gotoByte(g, static_cast<long long>(a[0]) + g->cur); }
static void goPercent(Goto *g, const unsigned char *a) { gotoPut(g, "%"); }

static void
goGreater(Goto *g, const unsigned char *a)
{
    if (g->cur > a[0])
        g->cur = wrapInt(static_cast<long long>(g->cur) + a[1]);
}

static void
goReverse(Goto *g, const unsigned char *a)
{
    g->cur = g->col;
    g->swapped = 1;
}

static void
goIncr(Goto *g, const unsigned char *a)
{
    g->line = wrapInt(g->line + 1LL);
    g->col = wrapInt(g->col + 1LL);
    g->cur = wrapInt(g->cur + 1LL);
}

static void
goXor(Goto *g, const unsigned char *a)
{
    g->line ^= 96;
    g->col ^= 96;
    g->cur ^= 96;
}

static void
goBcd(Goto *g, const unsigned char *a)
{
    g->cur = wrapInt(16LL * (g->cur / 10) + g->cur % 10);
}

static void
goDelta(Goto *g, const unsigned char *a)
{
    g->cur = wrapInt(g->cur - 2LL * (g->cur % 16));
}

struct GotoCode {
    char c;       // the letter after '%'
    int args;     // bytes of the format it takes after the letter
    int output;   // sends a value: the current value becomes the second
    void (*act)(Goto *g, const unsigned char *args);
};
static const GotoCode gotoCodes[] = {
    {'d', 0, 1, goDec},     {'2', 0, 1, goDec2},   {'3', 0, 1, goDec3},
    {'.', 0, 1, goChar},    {'+', 1, 1, goPlus},   {'%', 0, 0, goPercent},
    {'>', 2, 0, goGreater}, {'r', 0, 0, goReverse}, {'i', 0, 0, goIncr},
    {'n', 0, 0, goXor},     {'B', 0, 0, goBcd},    {'D', 0, 0, goDelta},
};

// One code at f, the byte after '%'; returns the position after it, or null
// when the format ends inside the code.
static const char *
gotoCode(Goto *g, const char *f)
{
    if (!*f)
        return nullptr;
    for (const GotoCode &c : gotoCodes) {
        if (c.c != *f)
            continue;
        for (int i = 1; i <= c.args; i++)
            if (!f[i])
                return nullptr;
        c.act(g, reinterpret_cast<const unsigned char *>(f + 1));
        if (c.output)
            g->cur = g->swapped ? g->line : g->col;
        return f + 1 + c.args;
    }
    gotoPut(g, "OOPS");
    return f + 1;
}

const char *
tgoto(const char *cm, int col, int line)
{
    static char out[TGOTOSIZE];
    Goto g = {out, 0, line, col, line, 0};
    out[0] = 0;
    const char *f = cm ? cm : "";
    while (f && *f) {
        if (*f != '%') {
            char one[2] = {*f++, 0};
            gotoPut(&g, one);
        } else {
            f = gotoCode(&g, f + 1);
        }
    }
    return out;
}

// ---------------------------------------------------------------------------
// Decoding the description.

// The capabilities that a usable entry must have: 1 usable, else the
// "Bad TERMCAP" message that rejects it.
static const char *
tcapCheck()
{
    if (!egetstr("cm", &cm_termcap))
        return badCM;
    egetstr("al", &al_termcap);
    egetstr("dl", &dl_termcap);
    egetstr("ce", &ce_termcap);
    egetstr("cd", &cd_termcap);
    if (!*ce_termcap && !*cd_termcap)
        return badCECD;
    return nullptr;
}

// egetstr with a default for an absent capability.
static void
egetstrOr(const char *id, char **var, const char *dflt)
{
    if (!egetstr(id, var))
        newcore(var, dflt);
}

static void
tcapOptional()
{
    egetstr("cs", &cs_termcap);
    egetstrOr("sf", &sf_termcap, "\n");
    egetstr("sr", &sr_termcap);
    egetstr("rs", &rs_termcap);
    egetstr("ks", &ks_termcap);
    egetstr("ke", &ke_termcap);
    egetstr("ti", &ti_termcap);
    egetstr("te", &te_termcap);
    egetstr("so", &REVVIDEO);
    egetstr("se", &NORMVIDEO);
    egetstr("md", &BOLDF);
    egetstrOr("bl", &bl_termcap, "\a");
    char *me = emptystr;
    if (egetstr("me", &me) && *me) {
        freeup(NORMVIDEO);
        NORMVIDEO = me;
    } else {
        freeup(me);
    }
}

// Window size from co and li, and the flags.
static void
tcapGeometry()
{
    int co = tgetnum("co");
    int li = tgetnum("li");
    COLMAX = co < 2 || co > TCMAXDIM ? 79 : co - 2;
    ROWMAX = li < 2 || li > TCMAXDIM ? 22 : li - 2;
    if (COLMAX >= MAXLN)
        MAXLN = COLMAX + 10;
    HASINSERTLINE = *al_termcap != 0;
    HASDELETELINE = *dl_termcap != 0;
    HASSCROLL = *cs_termcap && *sf_termcap && *sr_termcap;
}

int
decodetermcap(int result, const char *name)
{
    int r = result == 1 ? 1 : 0;
    tcapbad = nullptr;
    eebuf = mybuf;
    if (r != 1) {
        tcapBuiltin(eebuf);
        name = builtinName;
    }
    const char *bad = tcapCheck();
    if (bad) {
        etype(bad);
        tcapbad = bad;
        r = bad == badCM ? -1 : -2;
        tcapBuiltin(eebuf);
        name = builtinName;
        tcapCheck();
    }
    tcapOptional();
    tcapGeometry();
    if (name && *name) {
        char *old = termtype;
        newcore(&termtype, name);
        freeup(old);
    }
    return r;
}

void
loadtcap(int argc, char **argv)
{
    char name[TCNAMESIZE];
    tcapName(argc, argv, name);
    eebuf = mybuf;
    int r = tgetent(mybuf, name);
    if (r != 1 && tinfoEntry(name, mybuf, TCBUFSIZE) == 1)
        r = 1;
    decodetermcap(r, name);
    resetWinSize(&ROWMAX, &COLMAX, 0);
}

}  // namespace wej
