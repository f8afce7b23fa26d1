// terminfo.cpp: compiled terminfo entries: the search path, the parser of
// the term(5) layout (a 12-byte header of little-endian 16-bit counts,
// the names, booleans, numbers of 16 or 32 bits, string offsets and the
// string table), and the translation into a termcap entry text. Every
// offset and count is checked against the data read, so a truncated or
// corrupt file is refused, never read past.
#include "terminal/terminfo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wej {

constexpr int MAGICLEGACY = 0432;    // numbers of 16 bits
constexpr int MAGICEXTENDED = 01036; // numbers of 32 bits
constexpr int HEADERSIZE = 12;

// The strings the editor takes from an entry: termcap name, index in the
// terminfo string order, 1 when it carries parameters.
struct TiString {
    const char *tc;
    int index;
    int params;
};
static const TiString tistrings[TISTRINGS] = {
    {"cm", 10, 1},  {"cs", 3, 1},   {"al", 53, 0},  {"dl", 22, 0},  {"ce", 6, 0},
    {"cd", 7, 0},   {"sf", 129, 0}, {"sr", 130, 0}, {"bl", 1, 0},   {"ks", 89, 0},
    {"ke", 88, 0},  {"so", 35, 0},  {"se", 43, 0},  {"me", 39, 0},  {"md", 27, 0},
    {"mr", 34, 0},  {"ti", 28, 0},  {"te", 40, 0},  {"cl", 5, 0},   {"ku", 87, 0},
    {"kd", 61, 0},  {"kr", 83, 0},  {"kl", 79, 0},  {"kh", 76, 0},  {"@7", 164, 0},
    {"kI", 77, 0},  {"kD", 59, 0},  {"kP", 82, 0},  {"kN", 81, 0},  {"k1", 66, 0},
    {"k2", 68, 0},  {"k3", 69, 0},  {"k4", 70, 0},  {"k5", 71, 0},  {"k6", 72, 0},
    {"k7", 73, 0},  {"k8", 74, 0},  {"k9", 75, 0},  {"k;", 67, 0},  {"F1", 216, 0},
    {"F2", 217, 0},
};

// ---------------------------------------------------------------- parsing

static int
rd16(const unsigned char *p)
{
    int v = p[0] | (p[1] << 8);
    return v >= 32768 ? v - 65536 : v;
}

static int
rd32(const unsigned char *p)
{
    unsigned v = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<unsigned>(p[3]) << 24);
    return static_cast<int>(v);
}

// Number i of the numbers section, -1 when absent, cancelled or missing.
static int
number(const unsigned char *nums, int count, int size, int i)
{
    if (i >= count)
        return -1;
    int v = size == 4 ? rd32(nums + 4 * i) : rd16(nums + 2 * i);
    return v < 0 ? -1 : v;
}

// String at offset off of a table of size bytes: null when absent; -2 in
// *bad when the offset or the string's end lies outside the table.
static const char *
tablestring(const unsigned char *table, int size, int off, int *bad)
{
    if (off < 0)
        return nullptr;
    if (off >= size || std::memchr(table + off, 0, static_cast<size_t>(size - off)) == nullptr) {
        *bad = 1;
        return nullptr;
    }
    return reinterpret_cast<const char *>(table + off);
}

int
tinfoParse(const unsigned char *data, int n, TermInfo *ti)
{
    std::memset(ti, 0, sizeof *ti);
    ti->cols = ti->lines = -1;
    if (data == nullptr || n < HEADERSIZE)
        return -1;
    int magic = rd16(data);
    if (magic != MAGICLEGACY && magic != MAGICEXTENDED)
        return -1;
    int numsize = magic == MAGICEXTENDED ? 4 : 2;
    int namesz = rd16(data + 2), nbool = rd16(data + 4), nnum = rd16(data + 6);
    int nstr = rd16(data + 8), strsz = rd16(data + 10);
    if (namesz < 1 || nbool < 0 || nnum < 0 || nstr < 0 || strsz < 0)
        return -2;
    long pos = HEADERSIZE;
    if (pos + namesz > n || data[pos + namesz - 1] != 0)
        return -2;
    ti->names = reinterpret_cast<const char *>(data + pos);
    pos += namesz + nbool;
    pos += pos & 1;  // numbers start on an even byte
    const unsigned char *nums = data + (pos <= n ? pos : n);
    pos += static_cast<long>(nnum) * numsize;
    const unsigned char *offs = data + (pos <= n ? pos : n);
    pos += 2L * nstr;
    if (pos + strsz > n)
        return -2;
    const unsigned char *table = data + pos;
    ti->extended = numsize == 4;
    ti->cols = number(nums, nnum, numsize, 0);
    ti->lines = number(nums, nnum, numsize, 2);
    int bad = 0;
    for (int i = 0; i < TISTRINGS; i++) {
        int k = tistrings[i].index;
        ti->str[i] = k < nstr ? tablestring(table, strsz, rd16(offs + 2 * k), &bad) : nullptr;
    }
    return bad ? -2 : 1;
}

// ---------------------------------------------------------------- conversion

// A small writer that never goes past its area and remembers an overflow.
struct Out {
    char *p;
    int size, len, full;
};

static void
put(Out &o, const char *s, int n)
{
    if (o.len + n >= o.size) {
        o.full = 1;
        return;
    }
    std::memcpy(o.p + o.len, s, static_cast<size_t>(n));
    o.len += n;
    o.p[o.len] = 0;
}

static void
puts1(Out &o, const char *s)
{
    put(o, s, static_cast<int>(std::strlen(s)));
}

// Past a delay "$<...>" at s; s itself when there is none.
static const char *
skipdelaymark(const char *s)
{
    if (s[0] != '$' || s[1] != '<')
        return s;
    const char *e = std::strchr(s, '>');
    return e ? e + 1 : s;
}

// One output step of a parameter string at *s (after '%'): the termcap
// form into o, the parameter used into *param. 1 done, 0 unknown.
static int
outputstep(const char **s, Out &o, int pushed, int *param)
{
    static const struct {
        const char *ti, *tc;
    } steps[] = {{"d", "%d"}, {"2d", "%2"}, {"02d", "%2"}, {"3d", "%3"}, {"03d", "%3"}, {"c", "%."}};
    for (const auto &st : steps) {
        size_t n = std::strlen(st.ti);
        if (std::strncmp(*s, st.ti, n) == 0) {
            *s += n;
            puts1(o, st.tc);
            *param = pushed;
            return 1;
        }
    }
    return 0;
}

// The "%'x'%+%c" and "%{n}%+%c" forms (a character offset).
static int
offsetstep(const char **s, Out &o, int pushed, int *param)
{
    const char *p = *s;
    int add;
    if (p[0] == '\'' && p[1] && p[2] == '\'') {
        add = static_cast<unsigned char>(p[1]);
        p += 3;
    } else if (p[0] == '{') {
        char *end;
        long v = std::strtol(p + 1, &end, 10);
        if (*end != '}' || v < 1 || v > 255)
            return 0;
        add = static_cast<int>(v);
        p = end + 1;
    } else {
        return 0;
    }
    if (std::strncmp(p, "%+%c", 4) != 0)
        return 0;
    char piece[3] = {'%', '+', static_cast<char>(add)};
    put(o, piece, 3);
    *s = p + 4;
    *param = pushed;
    return 1;
}

// The conversion proper into o; the parameters used, in order, into used.
static int
convertparams(const char *in, Out &o, int *used, int *nused)
{
    int pushed = 0;
    *nused = 0;
    for (const char *s = in; *s;) {
        const char *d = skipdelaymark(s);
        if (d != s) {
            s = d;
            continue;
        }
        if (*s != '%') {
            put(o, s++, 1);
            continue;
        }
        s++;
        int param = 0;
        if (*s == '%') {
            puts1(o, "%%");
            s++;
        } else if (*s == 'i') {
            puts1(o, "%i");
            s++;
        } else if (*s == 'p' && (s[1] == '1' || s[1] == '2')) {
            pushed = s[1] - '0';
            s += 2;
        } else if (pushed && (outputstep(&s, o, pushed, &param) || offsetstep(&s, o, pushed, &param))) {
            if (*nused >= 2)
                return 0;
            used[(*nused)++] = param;
            pushed = 0;
        } else {
            return 0;
        }
    }
    return !o.full;
}

int
tinfoParams(const char *in, char *out, int size)
{
    if (size < 3)
        return 0;
    Out body{out + 2, size - 2, 0, 0};
    out[0] = 0;
    out[2] = 0;
    int used[2], nused;
    if (!convertparams(in, body, used, &nused))
        return 0;
    if (nused == 2 && used[0] == used[1])
        return 0;
    if (nused >= 1 && used[0] == 2) {
        out[0] = '%';  // column first: termcap's swap
        out[1] = 'r';
        return 1;
    }
    std::memmove(out, out + 2, static_cast<size_t>(body.len) + 1);
    return 1;
}

// A value in termcap string notation: escape as "\E", ':', '\' and '^'
// escaped, other bytes outside 32..126 as three octal digits (an octal
// digit right after an octal escape is escaped too, so it is not read as
// part of it). Delays are dropped.
static void
putvalue(Out &o, const char *v)
{
    int afteroctal = 0;
    for (const char *s = v; *s;) {
        const char *d = skipdelaymark(s);
        if (d != s) {
            s = d;
            continue;
        }
        unsigned char c = static_cast<unsigned char>(*s++);
        char piece[8];
        int octal = c < 32 || c > 126 || c == ':' || (afteroctal && c >= '0' && c <= '7');
        if (c == 27) {
            std::memcpy(piece, "\\E", 3);
            octal = 0;
        } else if (c == '\\' || c == '^') {
            piece[0] = '\\';
            piece[1] = static_cast<char>(c);
            piece[2] = 0;
        } else if (octal) {
            std::snprintf(piece, sizeof piece, "\\%03o", c);
        } else {
            piece[0] = static_cast<char>(c);
            piece[1] = 0;
        }
        afteroctal = octal;
        puts1(o, piece);
    }
}

// One field ":name=value" or ":name#n", left out whole when it does not fit.
static void
field(Out &o, const char *text)
{
    if (o.len + static_cast<int>(std::strlen(text)) + 1 < o.size)
        puts1(o, text);
}

int
tinfoTermcap(const TermInfo *ti, char *out, int size)
{
    if (size < 1)
        return 0;
    Out o{out, size, 0, 0};
    out[0] = 0;
    char piece[1024];
    int i = 0;
    for (const char *n = ti->names ? ti->names : ""; *n && i < 127; n++)
        piece[i++] = *n == ':' ? '_' : *n;
    piece[i] = 0;
    field(o, piece);
    if (ti->cols > 0 && ti->cols < 100000) {
        std::snprintf(piece, sizeof piece, ":co#%d", ti->cols);
        field(o, piece);
    }
    if (ti->lines > 0 && ti->lines < 100000) {
        std::snprintf(piece, sizeof piece, ":li#%d", ti->lines);
        field(o, piece);
    }
    for (int k = 0; k < TISTRINGS; k++) {
        const char *v = ti->str[k];
        char conv[512];
        if (v == nullptr || std::strlen(v) >= sizeof conv)
            continue;
        if (tistrings[k].params && !tinfoParams(v, conv, sizeof conv))
            continue;
        Out f{piece, static_cast<int>(sizeof piece), 0, 0};
        puts1(f, ":");
        puts1(f, tistrings[k].tc);
        puts1(f, "=");
        putvalue(f, tistrings[k].params ? conv : v);
        if (!f.full)
            field(o, piece);
    }
    field(o, ":");
    return o.len;
}

// ---------------------------------------------------------------- the search

// A regular file of at most TIFILEMAX bytes read whole: its length, or -1.
static int
readentry(const char *path, unsigned char *buf)
{
    int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat st;
    int n = -1;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= TIFILEMAX) {
        n = 0;
        ssize_t r;
        while (n < TIFILEMAX && (r = ::read(fd, buf + n, static_cast<size_t>(TIFILEMAX - n))) > 0)
            n += static_cast<int>(r);
    }
    ::close(fd);
    return n;
}

// Look in one directory (dirlen bytes of dir): 1 converted, 0 none there,
// -2 an entry there that is corrupt.
static int
trydir(const char *dir, int dirlen, const char *name, char *out, int size)
{
    static unsigned char buf[TIFILEMAX];
    if (dirlen <= 0)
        return 0;
    char path[4096];
    for (int hex = 0; hex < 2; hex++) {
        unsigned char c = static_cast<unsigned char>(name[0]);
        int w = hex ? std::snprintf(path, sizeof path, "%.*s/%02x/%s", dirlen, dir, c, name)
                    : std::snprintf(path, sizeof path, "%.*s/%c/%s", dirlen, dir, c, name);
        if (w < 0 || w >= static_cast<int>(sizeof path))
            return 0;
        int n = readentry(path, buf);
        if (n < 0)
            continue;
        TermInfo ti;
        if (tinfoParse(buf, n, &ti) != 1)
            return -2;
        tinfoTermcap(&ti, out, size);
        return 1;
    }
    return 0;
}

// Each directory of a ':'-separated list; an empty element stands for the
// system's own directory.
static int
trylist(const char *list, const char *name, char *out, int size, int *corrupt)
{
    for (const char *p = list;;) {
        const char *e = std::strchr(p, ':');
        int len = e ? static_cast<int>(e - p) : static_cast<int>(std::strlen(p));
        int r = len ? trydir(p, len, name, out, size) : trydir("/usr/share/terminfo", 19, name, out, size);
        if (r == 1)
            return 1;
        if (r < 0)
            *corrupt = 1;
        if (e == nullptr)
            return 0;
        p = e + 1;
    }
}

int
tinfoEntry(const char *name, char *out, int size)
{
    if (name == nullptr || !*name || std::strchr(name, '/') || std::strcmp(name, ".") == 0
        || std::strcmp(name, "..") == 0)
        return -1;
    char home[4096] = "";
    if (const char *h = std::getenv("HOME"))
        std::snprintf(home, sizeof home, "%s/.terminfo", h);
    const char *ti = std::getenv("TERMINFO");
    const char *dirs = std::getenv("TERMINFO_DIRS");
    const char *const lists[] = {ti ? ti : "", home, dirs ? dirs : "", "/etc/terminfo", "/lib/terminfo",
                                 "/usr/share/terminfo"};
    int corrupt = 0;
    for (const char *l : lists) {
        if (*l == 0)
            continue;
        int r = l == ti || l == home ? trydir(l, static_cast<int>(std::strlen(l)), name, out, size)
                                     : trylist(l, name, out, size, &corrupt);
        if (r == 1)
            return 1;
        if (r < 0)
            corrupt = 1;
    }
    return corrupt ? -2 : 0;
}

}  // namespace wej
