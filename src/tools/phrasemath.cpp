// phrasemath.cpp: the phrase conversions: the strictly left-to-right
// integer and floating arithmetic, the hexadecimal and octal conversions,
// the calculator command over the expression parser (calc.h), and the
// output format of the floating results. Every conversion works on a text
// buffer in place and writes its result back into it.
//
// Integer arithmetic wraps in unsigned arithmetic, and a double becomes an
// int only through a saturating conversion.
#include "tools/phrasemath.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include "dialogs/lineinput.h"
#include "support/buffers.h"
#include "support/commands.h"
#include "support/memory.h"
#include "support/sizes.h"
#include "support/strutil.h"
#include "terminal/input.h"
#include "terminal/screen.h"
#include "terminal/tty.h"
#include "text/filetable.h"
#include "tools/calc.h"

namespace wej {

const char *MATHFMT = "%.08g";
int mathinteger = 0;

static int
MYisdigit(int c)
{
    return c >= '0' && c <= '9';
}

static int
isnumer(int c)
{
    return MYisdigit(c) || c == '.';
}

// ---------------------------------------------------------------- formats

// A conversion's flags, width, precision and length: p points after the
// "%". The conversion letter's position, or null when something in between
// is not allowed.
static const char *
convspec(const char *p, int *haslong)
{
    while (*p && std::strchr("-+ #0", *p))
        p++;
    for (int i = 0; MYisdigit(*p); i++, p++)
        if (i == 3)
            return nullptr;
    if (*p == '.') {
        p++;
        for (int i = 0; MYisdigit(*p); i++, p++)
            if (i == 3)
                return nullptr;
    }
    *haslong = *p == 'l';
    if (*haslong)
        p++;
    return p;
}

int
fmtkind(const char *fmt)
{
    int kind = 0;
    for (const char *p = fmt; *p; p++) {
        if (*p != '%')
            continue;
        if (p[1] == '%') {
            p++;
            continue;
        }
        int haslong = 0;
        const char *c = convspec(p + 1, &haslong);
        if (c == nullptr || *c == 0 || kind != 0)
            return 0;
        if (std::strchr("eEfFgGaA", *c))
            kind = 1;
        else if (std::strchr("diouxXc", *c) && !haslong)
            kind = 2;
        else
            return 0;
        p = c;
    }
    return kind;
}

// An int from a double: truncated toward zero, saturating, NaN as 0.
static int
saturate(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return INT_MAX;
    if (v <= -2147483648.0)
        return INT_MIN;
    return static_cast<int>(v);
}

void
mathformat(double value, char *out, int size)
{
    if (size <= 0)
        return;
    size_t n = static_cast<size_t>(size);
    const char *fmt = MATHFMT;
    int r;
    if (mathinteger == 1) {
        if (fmtkind(fmt) != 2)
            fmt = "%d";
        r = std::snprintf(out, n, fmt, saturate(value));
    } else {
        if (fmtkind(fmt) != 1)
            fmt = "%.08g";
        r = std::snprintf(out, n, fmt, value);
    }
    if (r < 0)
        out[0] = 0;
}

// The result into the text, at most MAXLN - 1 characters.
static void
putresult(char *text, const char *result)
{
    strncpy(text, result, static_cast<size_t>(MYmax(MAXLN - 1, 0)));
}

static void
putdouble(char *text, double v)
{
    char out[2048];
    mathformat(v, out, static_cast<int>(sizeof out));
    putresult(text, out);
}

static void
putint(char *text, int v)
{
    char out[16];
    std::snprintf(out, sizeof out, "%d", v);
    putresult(text, out);
}

// ---------------------------------------------------------------- calculator

void
calculator(char *text)
{
    static Scratch msgbuf = {nullptr, 0};
    int size = static_cast<int>(std::strlen(text)) + 128;
    char *msg = scratch(msgbuf, static_cast<size_t>(size));
    double v = 0;
    int r = evalexpr(text, msg, size, &v);
    if (r == 2) {
        banner(msg);
        for (int c; (c = ccBIOS(0)) != 13;)
            bell();
        return;
    }
    if (r == 1) {
        text[0] = 0;
        return;
    }
    putdouble(text, v);
}

// ---------------------------------------------------------------- left to right

// The arithmetic of IntMath and FloatMath: numbers and operators taken
// strictly from left to right, no precedence. One walk serves both kinds;
// the kind says how a number is read and the operator table how each
// operator works on it.

// A value of the walk: i for the integer kind, d for the floating kind.
struct Num {
    int i;
    double d;
};

// An integer at s: blanks, an optional sign, decimal digits (wrapping at 32
// bits); none gives 0.
static Num
readint(const char *s)
{
    s = calcskipwhite(s);
    int neg = *s == '-';
    if (*s == '+' || *s == '-')
        s++;
    uint32_t v = 0;
    for (; MYisdigit(*s); s++)
        v = v * 10u + static_cast<uint32_t>(*s - '0');
    return Num{static_cast<int>(neg ? 0u - v : v), 0};
}

// A floating number at s: blanks, an optional sign, a decimal number; none
// gives 0.
static Num
readdouble(const char *s)
{
    return Num{0, calcnumber(s)};
}

// One kind of number for the walk.
struct NumKind {
    int isint;                           // 1 the integer kind, 0 the floating kind
    int (*numstart)(int c);              // a byte that makes a sign before it part of a number
    const char *(*skip)(const char *s);  // past the digits of a number at s
    Num (*read)(const char *s);          // the number at s
};
static const NumKind intkind = {1, MYisdigit, calcskipdigits, readint};
static const NumKind floatkind = {0, isnumer, calcskipdecimal, readdouble};

// Integer operators wrap in unsigned arithmetic.
static int
intadd(int a, int b)
{
    return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

static int
intsub(int a, int b)
{
    return static_cast<int>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

static int
intmul(int a, int b)
{
    return static_cast<int>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// Integer division truncating toward zero; by zero gives 0 and INT_MIN / -1
// wraps to INT_MIN.
static int
intdivide(int a, int b)
{
    if (b == 0)
        return 0;
    if (a == INT_MIN && b == -1)
        return INT_MIN;
    return a / b;
}

static double
floatadd(double a, double b)
{
    return a + b;
}

static double
floatsub(double a, double b)
{
    return a - b;
}

static double
floatmul(double a, double b)
{
    return a * b;
}

// Floating division: by zero gives an infinity of the dividend's sign (not
// a number for 0 / 0), as IEEE arithmetic does.
static double
floatdivide(double a, double b)
{
    if (b != 0)
        return a / b;
    if (a == 0 || std::isnan(a))
        return std::numeric_limits<double>::quiet_NaN();
    double inf = std::numeric_limits<double>::infinity();
    return (a < 0) != std::signbit(b) ? -inf : inf;
}

// The operators of the walk, for each kind.
struct LeftOp {
    int op;
    int (*intop)(int a, int b);
    double (*floatop)(double a, double b);
};
static const LeftOp leftops[] = {
    {'+', intadd, floatadd},
    {'-', intsub, floatsub},
    {'*', intmul, floatmul},
    {'/', intdivide, floatdivide},
};

// One operator with the text after it: 1 applied; 0 the walk ends (*v holds
// the final value). "==" compares with the next number, giving 1 or 0, and
// ends the walk; any other byte ends it as it is.
static int
leftstep(Num *v, int op, const char *rest, const NumKind &k)
{
    if (op == '=') {
        if (*rest != '=')
            return 0;
        Num w = k.read(rest + 1);
        if (k.isint)
            v->i = v->i == w.i;
        else
            v->d = v->d == w.d ? 1 : 0;
        return 0;
    }
    for (const LeftOp &o : leftops) {
        if (o.op != op)
            continue;
        Num w = k.read(rest);
        if (k.isint)
            v->i = o.intop(v->i, w.i);
        else
            v->d = o.floatop(v->d, w.d);
        return 1;
    }
    return 0;
}

static Num
leftwalk(const char *text, const NumKind &k)
{
    const char *p = calcskipwhite(text);
    Num v = k.read(p);
    while (*p) {
        if ((*p == '+' || *p == '-') && k.numstart(static_cast<unsigned char>(p[1])))
            p++;
        p = calcskipwhite(k.skip(p));
        if (*p == 0)
            break;
        int op = *p++;
        if (!leftstep(&v, op, p, k))
            break;
        p = calcskipwhite(p);
    }
    return v;
}

void
convert2int(char *text)
{
    putint(text, leftwalk(text, intkind).i);
}

void
convert2double(char *text)
{
    putdouble(text, leftwalk(text, floatkind).d);
}

// ---------------------------------------------------------------- bases

static int
hexdigit(int c)
{
    if (MYisdigit(c))
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

static int
octdigit(int c)
{
    return c >= '0' && c <= '7' ? c - '0' : -1;
}

// Digits of the given kind from p, wrapping at 32 bits.
static int
basevalue(const char *p, int base, int (*digit)(int))
{
    uint32_t v = 0;
    for (int d; (d = digit(static_cast<unsigned char>(*p))) >= 0; p++)
        v = v * static_cast<uint32_t>(base) + static_cast<uint32_t>(d);
    return static_cast<int>(v);
}

void
hexstrToBase10str(char *text)
{
    cvupper(text);
    const char *p = calcskipwhite(text);
    if (p[0] == '0' && p[1] == 'X')
        p += 2;
    putint(text, basevalue(p, 16, hexdigit));
}

void
octstrToBase10str(char *text)
{
    const char *p = calcskipwhite(text);
    if (*p == '\\')
        p++;
    putint(text, basevalue(p, 8, octdigit));
}

// ---------------------------------------------------------------- format dialog

void
setmathformat()
{
    static char fmtbuf[128];
    getquery("Math format (printf):");
    if (sysv[0]) {
        if (std::strlen(sysv) >= sizeof fmtbuf || fmtkind(sysv) == 0) {
            bellpressany("Not a format for one number");
            return;
        }
        std::snprintf(fmtbuf, sizeof fmtbuf, "%s", sysv);
        MATHFMT = fmtbuf;
    }
    getnumquery("Double (0) or integer (1) data?", &mathinteger, 0, 1);
    if (fmtkind(MATHFMT) != (mathinteger == 1 ? 2 : 1))
        keepbanner(mathinteger == 1 ? "Format is not for integers: %d used"
                                : "Format is not for doubles: %.08g used");
}

// The prompt's conversion keys and the phrase command each key stands for.
struct Conversion {
    int code;
    void (*convert)(char *text);
};
static const Conversion conversions[] = {
    {INTMATH, convert2int},        {FLOATMATH, convert2double},  {SCICALC, calculator},
    {HEXTODEC, hexstrToBase10str}, {OCTTODEC, octstrToBase10str},
};

void
convertcode(int code, char *text)
{
    for (const Conversion &c : conversions)
        if (c.code == code)
            c.convert(text);
}

// ---------------------------------------------------------------- commands

int
phrasemathcmd(int code)
{
    switch (code) {
    case INTMATH:
        convert2int(optbuf);
        break;
    case FLOATMATH:
        convert2double(optbuf);
        break;
    case FLOATFORMAT:
        setmathformat();
        break;
    case SCICALC:
        calculator(optbuf);
        break;
    case HEXTODEC:
        hexstrToBase10str(optbuf);
        break;
    default:
        octstrToBase10str(optbuf);
        break;
    }
    return 0;
}

}  // namespace wej
