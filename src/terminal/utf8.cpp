// utf8.cpp: UTF-8 decoding, character widths and the byte/column mapping.
// Every mapping walks the line from its start (tab stops count from the
// line's first column), so its cost is proportional to the line.
#include "terminal/utf8.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace wej {

// Nonzero: bytes of 0x80 and above are read as UTF-8; utf8start sets it from UTF8SET or the
// locale.
int UTF8MODE = 0;
// 1 forces UTF-8 mode on, 2 forces it off, any other value leaves the choice to the locale.
int UTF8SET = 0;
// Returns the tab stop distance in cells; with no hook, or a result of 0 or less, a tab is shown
// as a plain one-cell byte.
int (*tabcellshook)() = nullptr;

static int
hasutf8(const char *v)
{
    if (v == nullptr)
        return 0;
    // Matches "utf", in any case, then an optional '-' or '_', then '8', anywhere in the value:
    // "en_US.UTF-8" and "C.utf8" both match.
    for (const char *p = v; *p; p++) {
        if ((p[0] == 'U' || p[0] == 'u') && (p[1] == 'T' || p[1] == 't') &&
            (p[2] == 'F' || p[2] == 'f')) {
            const char *q = p + 3;
            if (*q == '-' || *q == '_')
                q++;
            if (q[0] == '8')
                return 1;
        }
    }
    return 0;
}

// The first of the three variables that is set and not empty decides.
int
localeutf8()
{
    for (const char *name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char *v = std::getenv(name);
        // A set variable without UTF-8 ends the search: LC_ALL=C with LANG=en_US.UTF-8 gives 0.
        if (v && *v)
            return hasutf8(v);
    }
    return 0;
}

void
utf8start()
{
    UTF8MODE = UTF8SET == 1 ? 1 : UTF8SET == 2 ? 0 : localeutf8();
}

static int
cont(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

int
u8decode(const char *s, int *cp)
{
    const unsigned char *u = reinterpret_cast<const unsigned char *>(s);
    unsigned char b = u[0];
    int n, c, min;
    // 0 also covers a stray continuation byte, the lead bytes C0, C1 and F5..FF, a short sequence,
    // an overlong form, values above 0x10FFFF and surrogates. The terminator is never a
    // continuation byte, so decoding stops there. Example: E2 82 AC gives c 2, then 0x82, then
    // 0x20AC, and 3 bytes.
    if (b == 0)
        return 0;
    if (b < 0x80) {
        *cp = b;
        return 1;
    }
    if (b >= 0xC2 && b <= 0xDF)
        n = 2, c = b & 0x1F, min = 0x80;
    else if (b >= 0xE0 && b <= 0xEF)
        n = 3, c = b & 0x0F, min = 0x800;
    else if (b >= 0xF0 && b <= 0xF4)
        n = 4, c = b & 0x07, min = 0x10000;
    else
        return 0;
    for (int i = 1; i < n; i++) {
        if (!cont(u[i]))
            return 0;
        c = (c << 6) | (u[i] & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    *cp = c;
    return n;
}

// Checks no range and writes no NUL; out must have room for 4 bytes.
int
u8encode(int cp, char *out)
{
    unsigned char *o = reinterpret_cast<unsigned char *>(out);
    if (cp < 0x80) {
        o[0] = static_cast<unsigned char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        o[0] = static_cast<unsigned char>(0xC0 | (cp >> 6));
        o[1] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        o[0] = static_cast<unsigned char>(0xE0 | (cp >> 12));
        o[1] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
        o[2] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
        return 3;
    }
    o[0] = static_cast<unsigned char>(0xF0 | (cp >> 18));
    o[1] = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
    o[2] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
    o[3] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    return 4;
}

static int
inranges(const UnicodeRange *r, int n, int cp)
{
    // Binary search, so the ranges must be sorted ascending and must not overlap; n 0 gives 0.
    int lo = 0, hi = n - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        if (cp < r[mid].lo)
            hi = mid - 1;
        else if (cp > r[mid].hi)
            lo = mid + 1;
        else
            return 1;
    }
    return 0;
}

int
cpwidth(int cp)
{
    // Code points below U+0300 take one cell and skip the tables.
    if (cp < 0x300)
        return 1;
    if (inranges(zerocells, zerocellscount, cp))
        return 0;
    return inranges(widecells, widecellscount, cp) ? 2 : 1;
}

int
cpword(int cp)
{
    if (cp < 0x80)
        return (cp >= '0' && cp <= '9') || ((cp | 0x20) >= 'a' && (cp | 0x20) <= 'z');
    return inranges(wordchars, wordcharscount, cp);
}

static int
tabstops()
{
    return tabcellshook ? tabcellshook() : 0;
}

// Sequences of no width that follow a character at s + i belong to it;
// returns the bytes they take.
static int
marks(const char *s, int i)
{
    int n = 0, cp = 0, k;
    // Only sequences of more than one byte count, so an ASCII byte, the terminator or an invalid
    // byte ends the run.
    while ((k = u8decode(s + i + n, &cp)) > 1 && cpwidth(cp) == 0)
        n += k;
    return n;
}

// A byte below 0x80, in either mode.
static CellInfo
asciicell(const char *s, int i, int c)
{
    unsigned char b = static_cast<unsigned char>(s[i]);
    if (b == '\t') {
        int st = tabstops();
        if (st > 0)
            return {1, st - c % st, CELLTAB};
    }
    if (!UTF8MODE || b < 0x20 || b == 0x7F)
        return {1, 1, CELLBYTE};
    // Zero-width marks after a printable ASCII byte join it as one cell.
    int m = marks(s, i + 1);
    return {1 + m, 1, m ? CELLUTF8 : CELLBYTE};
}

CellInfo
cellat(const char *s, int i, int c)
{
    // Length 0 tells every caller that the line has ended.
    if (s[i] == 0)
        return {0, 0, CELLBYTE};
    if (static_cast<unsigned char>(s[i]) < 0x80 || !UTF8MODE)
        return asciicell(s, i, c);
    int cp = 0, k = u8decode(s + i, &cp);
    // An invalid sequence or a C1 control takes one byte and two cells.
    if (k == 0 || cp < 0xA0)
        return {1, 2, CELLHEX};
    int w = cpwidth(cp);
    // A zero-width mark with no base character gets a cell of its own.
    if (w == 0)
        return {k, 1, CELLLONE};
    return {k + marks(s, i + k), w, CELLUTF8};
}

int
plainline(const char *s)
{
    // 1 means every byte is one cell, so byte offsets equal columns.
    int tabs = tabstops() > 0;
    for (; *s; s++) {
        unsigned char b = static_cast<unsigned char>(*s);
        if ((b == '\t' && tabs) || (b >= 0x80 && UTF8MODE))
            return 0;
    }
    return 1;
}

int
colof(const char *s, int p)
{
    int i = 0, c = 0;
    while (i < p) {
        CellInfo ci = cellat(s, i, c);
        // Past the end each missing byte counts one column: "ab" with p 5 gives 2 + 3 = 5.
        if (ci.len == 0)
            return c + (p - i);
        i += ci.len;
        c += ci.cells;
    }
    return c;
}

int
byteof(const char *s, int c, int *start)
{
    int i = 0, at = 0;
    for (;;) {
        CellInfo ci = cellat(s, i, at);
        if (ci.len == 0) {
            if (start)
                *start = c;
            return i + (c - at);
        }
        // A column inside a tab or a wide character maps to that cell's first byte, and *start to
        // the cell's first column.
        if (c < at + ci.cells) {
            if (start)
                *start = at;
            return i;
        }
        i += ci.len;
        at += ci.cells;
    }
}

int
nextchar(const char *s, int p)
{
    int i = 0, c = 0;
    while (i <= p) {
        CellInfo ci = cellat(s, i, c);
        if (ci.len == 0)
            return p + 1;
        // The byte just after the character that holds p; past the end, p + 1.
        if (i + ci.len > p)
            return i + ci.len;
        i += ci.len;
        c += ci.cells;
    }
    return p + 1;
}

int
prevchar(const char *s, int p)
{
    int i = 0, c = 0, last = 0;
    while (i < p) {
        CellInfo ci = cellat(s, i, c);
        if (ci.len == 0)
            return p - 1;
        // The start of the last character that begins before p; p 0 gives 0.
        last = i;
        i += ci.len;
        c += ci.cells;
    }
    return last;
}

int
charcount(const char *s, int p)
{
    int i = 0, c = 0, n = 0;
    while (i < p) {
        CellInfo ci = cellat(s, i, c);
        if (ci.len == 0)
            return n + (p - i);
        i += ci.len;
        c += ci.cells;
        // Marks are counted with their base character, so each cell counts once.
        n++;
    }
    return n;
}

}  // namespace wej
