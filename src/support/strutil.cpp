// strutil.cpp: the small string, character, file and memory helpers.
#include "support/strutil.h"

#include <cstring>
#include <sys/stat.h>

#include "support/sizes.h"

namespace wej {

int STOPS = 8;

int
atoiLL(const char *s)
{
    while (*s == ' ')
        s++;
    int neg = 0;
    if (*s == '+' || *s == '-')
        neg = *s++ == '-';
    // Unsigned arithmetic: an over-long number wraps instead of trapping.
    unsigned v = 0;
    while (*s >= '0' && *s <= '9')
        v = v * 10u + static_cast<unsigned>(*s++ - '0');
    // Negation happens in unsigned arithmetic, so "-5" gives 0u - 5, which converts back to -5.
    return static_cast<int>(neg ? 0u - v : v);
}

char *
lltoa(int n, char *buf)
{
    char tmp[16];
    int i = 0;
    // The magnitude is taken as unsigned so that INT_MIN's 2147483648 fits; tmp needs at most 10
    // digits.
    unsigned v = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
    // Digits come out least significant first and are reversed below; the do-while makes 0 produce
    // "0".
    do {
        tmp[i++] = static_cast<char>('0' + v % 10u);
        v /= 10u;
    } while (v);
    char *d = buf;
    if (n < 0)
        *d++ = '-';
    while (i > 0)
        *d++ = tmp[--i];
    *d = 0;
    return buf;
}

char *
MYstrchr(const char *s, int c)
{
    unsigned char b = static_cast<unsigned char>(c);
    // Unlike strchr, a NUL target gives null instead of the address of the terminator.
    if (b == 0)
        return nullptr;
    for (; *s; s++)
        if (static_cast<unsigned char>(*s) == b)
            return const_cast<char *>(s);
    return nullptr;
}

char *
MYstrrchr(const char *s, int c)
{
    unsigned char b = static_cast<unsigned char>(c);
    const char *hit = nullptr;
    if (b == 0)
        return nullptr;
    for (; *s; s++)
        if (static_cast<unsigned char>(*s) == b)
            hit = s;
    return const_cast<char *>(hit);
}

char *
endof(const char *s)
{
    return const_cast<char *>(s + std::strlen(s));
}

int
tailchar(const char *s)
{
    size_t n = std::strlen(s);
    return n ? static_cast<unsigned char>(s[n - 1]) : 0;
}

void
strip(char *s)
{
    char *e = endof(s);
    while (e > s && e[-1] == ' ')
        e--;
    *e = 0;
}

int
startof(const char *buf, int i)
{
    // buf holds lines separated by NULs; the walk stops just after the previous NUL or at index 0.
    while (i > 0 && buf[i - 1] != 0)
        i--;
    return i;
}

char *
strstart(const char *p)
{
    // The scan starts one byte before p and returns the address of the NUL itself, not the byte
    // after it.
    p--;
    while (*p)
        p--;
    return const_cast<char *>(p);
}

// Width of a tab that starts at column col.
static int
tabwidth(int col)
{
    int stops = STOPS > 0 ? STOPS : 1;
    // With STOPS 8, a tab at column 3 is 8 - 3 = 5 wide, reaching column 8.
    return stops - (col & (stops - 1));
}

char *
detab(const char *src, char *dst)
{
    // With MAXLN 160, limit is 159; a byte or tab that would reach column 159 is not copied.
    int limit = MAXLN - 1;  // the output never reaches this many columns
    int col = 0;
    for (;; src++) {
        unsigned char b = static_cast<unsigned char>(*src);
        if (b == 0) {
            dst[col] = 0;
            return const_cast<char *>(src + 1);
        }
        int w = b == '\t' ? tabwidth(col) : 1;
        if (col + w >= limit) {
            dst[col] = 0;
            // Returning src, not src + 1, lets the caller continue expanding from the byte that
            // did not fit.
            return const_cast<char *>(src);
        }
        if (b == '\t')
            std::memset(dst + col, ' ', static_cast<size_t>(w));
        else
            dst[col] = static_cast<char>(b);
        col += w;
    }
}

void
sdetab(const char *src, char *dst)
{
    int col = 0;
    // Nothing bounds col, so dst must have room for the whole expansion.
    for (; *src; src++) {
        if (*src == '\t') {
            int w = tabwidth(col);
            std::memset(dst + col, ' ', static_cast<size_t>(w));
            col += w;
        } else {
            dst[col++] = *src;
        }
    }
    dst[col] = 0;
}

int
dotabs(const char *s)
{
    return std::strchr(s, '\t') != nullptr;
}

void
unsetbits(char *s)
{
    for (; *s; s++)
        if (*s & 0x7f)
            *s = static_cast<char>(*s & 0x7f);
}

char *
strmov(char *dst, const char *src)
{
    // The length plus 1 also copies the NUL; memmove handles dst and src overlapping.
    std::memmove(dst, src, std::strlen(src) + 1);
    return dst;
}

void
fillchr(char *buf, int c, int n)
{
    // A zero or negative n does nothing, instead of becoming a huge size_t.
    if (n > 0)
        std::memset(buf, c, static_cast<size_t>(n));
}

void
cvupper(char *s)
{
    for (; *s; s++)
        *s = static_cast<char>(MYtoupper(static_cast<unsigned char>(*s)));
}

int
MYisupper(int c)
{
    return c >= 'A' && c <= 'Z';
}

int
MYislower(int c)
{
    return c >= 'a' && c <= 'z';
}

int
MYtoupper(int c)
{
    return MYislower(c) ? c - 'a' + 'A' : c;
}

int
MYtolower(int c)
{
    return MYisupper(c) ? c - 'A' + 'a' : c;
}

int
MYmax(int a, int b)
{
    return a > b ? a : b;
}

int
MYmin(int a, int b)
{
    return a < b ? a : b;
}

int
MYabs(int a)
{
    // Negating in unsigned arithmetic avoids signed overflow; INT_MIN converts back to itself.
    return a < 0 ? static_cast<int>(0u - static_cast<unsigned>(a)) : a;
}

std::FILE *
fopenbread(const char *path)
{
    return std::fopen(path, "r");
}

std::FILE *
fopenbwrite(const char *path)
{
    return std::fopen(path, "w");
}

void
closedfile(std::FILE *fp)
{
    if (fp != nullptr)
        std::fclose(fp);
}

void
moveMEM(void *dst, const void *src, int n)
{
    if (n > 0)
        std::memmove(dst, src, static_cast<size_t>(n));
}

char *
addslash(char *s)
{
    size_t n = std::strlen(s);
    // An empty s becomes "/".
    if (n == 0 || s[n - 1] != '/')
        strcpy(s + n, "/");
    return s;
}

int
mymkdir(const char *path)
{
    return ::mkdir(path, 0777) == 0 ? 0 : -1;
}

}  // namespace wej
