// calc.cpp: the scientific calculator (a recursive-descent parser over the
// text with precedence levels, functions, constants and variables), the
// strictly left-to-right integer and floating arithmetic, and the
// hexadecimal and octal conversions. Every command works on a text buffer
// in place and writes its result back into it.
//
// The parser never trusts the text: an error is recorded once and every
// level returns at once after it, nesting is limited, names and numbers
// are cut to the token buffer, integer arithmetic wraps in unsigned
// arithmetic, and a double becomes an int only through a saturating
// conversion.
#include "tools/calc.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

namespace wej {

const char *MATHFMT = "%.08g";
int mathinteger = 0;

CalcVar Vars[MAXVARS];
int calcstarted = 0;

const char *const ErrMsgs[] = {
    "",
    "Syntax error",
    "Unbalanced parenthesis",
    "Division by zero",
    "Unknown variable",
    "Maximum variables exceeded",
    "Unrecognized function",
    "Wrong number of arguments to function",
    "Missing an argument",
    "Empty expression",
    "Expression nested too deeply",
};

// ---------------------------------------------------------------- tables

constexpr double PI = 3.141592653589793;

struct CalcConst {
    const char *name;
    double value;
};
static const CalcConst Consts[] = {
    {"pi", 3.141592653589793},
    {"e", 2.718281828459045},
    {"", 0},
};

// Functions that are not in the mathematical library. oct and bin report a
// digit not below their base through cvbaseerr.
static int cvbaseerr;

static double
cvbase(int base, double x)
{
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.0f", std::fabs(x));
    double v = 0;
    for (const char *p = digits; *p; p++) {
        int d = *p - '0';
        if (d < 0 || d >= base) {
            cvbaseerr = 1;
            return 0;
        }
        v = v * base + d;
    }
    return x < 0 ? -v : v;
}

static double
oct(double x)
{
    return cvbase(8, x);
}

static double
bin(double x)
{
    return cvbase(2, x);
}

static double
deg(double x)
{
    return 180 * x / PI;
}

static double
rad(double x)
{
    return PI * x / 180;
}

static double
fsin(double x)
{
    return std::sin(x);
}

static double
fcos(double x)
{
    return std::cos(x);
}

static double
ftan(double x)
{
    return std::tan(x);
}

static double
fasin(double x)
{
    return std::asin(x);
}

static double
facos(double x)
{
    return std::acos(x);
}

static double
fatan(double x)
{
    return std::atan(x);
}

static double
fsinh(double x)
{
    return std::sinh(x);
}

static double
fcosh(double x)
{
    return std::cosh(x);
}

static double
ftanh(double x)
{
    return std::tanh(x);
}

static double
fexp(double x)
{
    return std::exp(x);
}

static double
flog(double x)
{
    return std::log(x);
}

static double
flog10(double x)
{
    return std::log10(x);
}

static double
fsqrt(double x)
{
    return std::sqrt(x);
}

static double
ffloor(double x)
{
    return std::floor(x);
}

static double
fceil(double x)
{
    return std::ceil(x);
}

static double
ffabs(double x)
{
    return std::fabs(x);
}

static double
fhypot(double x, double y)
{
    return std::hypot(x, y);
}

static double
ffmod(double x, double y)
{
    return std::fmod(x, y);
}

static double
fpow(double x, double y)
{
    return std::pow(x, y);
}

// One function: its name, its number of arguments and the function of
// one or two arguments. Searched in table order; an empty name ends it.
struct CalcFunc {
    const char *name;
    int args;
    double (*one)(double);
    double (*two)(double, double);
};
static const CalcFunc Funcs[] = {
    {"sin", 1, fsin, nullptr},     {"cos", 1, fcos, nullptr},     {"tan", 1, ftan, nullptr},
    {"asin", 1, fasin, nullptr},   {"acos", 1, facos, nullptr},   {"atan", 1, fatan, nullptr},
    {"sinh", 1, fsinh, nullptr},   {"cosh", 1, fcosh, nullptr},   {"tanh", 1, ftanh, nullptr},
    {"exp", 1, fexp, nullptr},     {"ln", 1, flog, nullptr},      {"log", 1, flog, nullptr},
    {"log10", 1, flog10, nullptr}, {"sqrt", 1, fsqrt, nullptr},   {"floor", 1, ffloor, nullptr},
    {"ceil", 1, fceil, nullptr},   {"hypot", 2, nullptr, fhypot}, {"abs", 1, ffabs, nullptr},
    {"fmod", 2, nullptr, ffmod},   {"pow", 2, nullptr, fpow},     {"deg", 1, deg, nullptr},
    {"rad", 1, rad, nullptr},      {"oct", 1, oct, nullptr},      {"bin", 1, bin, nullptr},
    {"", 0, nullptr, nullptr},
};

// ---------------------------------------------------------------- characters

static int
iswhite(int c)
{
    return c == ' ' || c == '\t';
}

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

static int
MYISalpha(int c)
{
    return (c >= 'a' && c <= 'z') || MYisdigit(c) || c == '_';
}

static int
isdelim(int c)
{
    return c != 0 && std::strchr("+-*/%^(),=", c) != nullptr;
}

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

static void
cvlower(char *s)
{
    for (; *s; s++)
        *s = static_cast<char>(MYtolower(static_cast<unsigned char>(*s)));
}

static const char *
skipwhite(const char *s)
{
    while (iswhite(*s))
        s++;
    return s;
}

static const char *
skipdigits(const char *s)
{
    while (MYisdigit(*s))
        s++;
    return s;
}

// A decimal floating number: digits, an optional "." and fraction, an
// optional exponent (e, E, d or D, a sign, digits). The end of it, or s
// when none starts there.
static const char *
skipdecimal(const char *s)
{
    const char *p = skipdigits(s);
    if (*p == '.')
        p = skipdigits(p + 1);
    if (p == s || (p == s + 1 && *s == '.'))
        return s;
    if (std::strchr("eEdD", *p) != nullptr && *p) {
        const char *q = p + 1;
        if (*q == '+' || *q == '-')
            q++;
        if (MYisdigit(*q))
            p = skipdigits(q);
    }
    return p;
}

// The value of the n characters at s read as a decimal number, an exponent
// letter d or D counting as e. Long texts are converted from a scratch copy.
static double
decimalvalue(const char *s, size_t n)
{
    static Scratch copy = {nullptr, 0};
    char *t = scratch(copy, n + 1);
    for (size_t i = 0; i < n; i++)
        t[i] = s[i] == 'd' || s[i] == 'D' ? 'e' : s[i];
    t[n] = 0;
    return std::strtod(t, nullptr);
}

// ---------------------------------------------------------------- variables

void
ClearAllVars()
{
    for (CalcVar &v : Vars)
        v.name[0] = 0;
}

int
ClearVar(const char *name)
{
    for (CalcVar &v : Vars)
        if (v.name[0] && std::strncmp(v.name, name, VARNAMELEN) == 0) {
            v.name[0] = 0;
            return 1;
        }
    return 0;
}

int
SetValue(const char *name, double value)
{
    ClearVar(name);
    for (CalcVar &v : Vars)
        if (!v.name[0]) {
            strncpy(v.name, name, VARNAMELEN);
            v.value = value;
            return 1;
        }
    return 0;
}

int
GetSymbol(const char *name, double *value)
{
    const char *s = std::getenv(name);
    if (s == nullptr)
        return 0;
    s = skipwhite(s);
    const char *start = s;
    if (*s == '+' || *s == '-')
        s++;
    const char *end = skipdecimal(s);
    *value = end == s ? 0 : decimalvalue(start, static_cast<size_t>(end - start));
    return 1;
}

int
GetValue(const char *name, double *value)
{
    if (name[0] == '_')
        return GetSymbol(name + 1, value);
    for (const CalcVar &v : Vars)
        if (v.name[0] && std::strncmp(v.name, name, VARNAMELEN) == 0) {
            *value = v.value;
            return 1;
        }
    for (const CalcConst *c = Consts; c->name[0]; c++)
        if (std::strcmp(c->name, name) == 0) {
            *value = c->value;
            return 1;
        }
    return 0;
}

// ---------------------------------------------------------------- parser

constexpr int TOKENLEN = 30;
constexpr int TEND = 0, TNAME = 1, TDELIM = 2, TNUMBER = 3;

static const char *expression;  // read position in the text
static const char *ERANC;       // start of the text
static char token[TOKENLEN + 1];
static int type;                // kind of the current token
static double tokenvalue;       // value of a number token
static const char *tokenstart;  // where the current token began
static int depth;               // parentheses and calls open

int Error = 0;
char ERTOK[TOKENLEN + 1];
int ERPOS = 0;

// Record the first error; the levels return as soon as Error is set.
static void
ERR(int code)
{
    if (Error)
        return;
    Error = code;
    std::memcpy(ERTOK, token, sizeof token);
    ERPOS = static_cast<int>(tokenstart - ERANC);
}

// Up to TOKENLEN characters of the n at s as the token text.
static void
settoken(const char *s, size_t n)
{
    if (n > TOKENLEN)
        n = TOKENLEN;
    std::memcpy(token, s, n);
    token[n] = 0;
}

// A number token: digits and dots, then an exponent letter (d stored as e),
// one sign, digit or dot, and more digits and dots.
static void
parsenumber()
{
    const char *s = expression;
    while (isnumer(*expression))
        expression++;
    if (*expression == 'e' || *expression == 'd') {
        expression++;
        if (*expression == '+' || *expression == '-' || isnumer(*expression))
            expression++;
        while (isnumer(*expression))
            expression++;
    }
    size_t n = static_cast<size_t>(expression - s);
    settoken(s, n);
    for (char *p = token; *p; p++)
        if (*p == 'd')
            *p = 'e';
    tokenvalue = decimalvalue(s, n);
    type = TNUMBER;
}

static void
Parse()
{
    expression = skipwhite(expression);
    tokenstart = expression;
    int c = static_cast<unsigned char>(*expression);
    token[0] = 0;
    if (c == 0) {
        type = TEND;
    } else if (isdelim(c)) {
        settoken(expression++, 1);
        type = TDELIM;
    } else if (isnumer(c)) {
        parsenumber();
    } else if ((c >= 'a' && c <= 'z') || c == '_') {
        const char *s = expression;
        while (MYISalpha(*expression))
            expression++;
        size_t n = static_cast<size_t>(expression - s);
        settoken(s, n > VARNAMELEN ? VARNAMELEN : n);
        type = TNAME;
    } else {
        settoken(expression, 1);
        type = TDELIM;
        ERR(CALCSYNTAX);
        return;
    }
    expression = skipwhite(expression);
}

static int
isdelimtoken(int c)
{
    return type == TDELIM && token[0] == c && token[1] == 0;
}

static double Level1(int *assign);
static double Level2();

// Statement: an assignment "name = expression" (an empty right side
// deletes the variable), or an expression.
static double
Level1(int *assign)
{
    if (type != TNAME || *expression != '=')
        return Level2();
    char name[TOKENLEN + 1];
    std::memcpy(name, token, sizeof name);
    *assign = 1;
    Parse();
    Parse();
    if (Error)
        return 0;
    if (type == TEND) {
        ClearVar(name);
        return 0;
    }
    double v = Level2();
    if (!Error && !SetValue(name, v))
        ERR(CALCFULL);
    return v;
}

static double Level3();

static double
Level2()
{
    double v = Level3();
    while (!Error && (isdelimtoken('+') || isdelimtoken('-'))) {
        int op = token[0];
        Parse();
        double w = Level3();
        v = op == '+' ? v + w : v - w;
    }
    return v;
}

static double Level4();

static double
Level3()
{
    double v = Level4();
    while (!Error && (isdelimtoken('*') || isdelimtoken('/') || isdelimtoken('%'))) {
        int op = token[0];
        Parse();
        double w = Level4();
        if (Error)
            return 0;
        if (op != '*' && w == 0) {
            ERR(CALCDIVZERO);
            return 0;
        }
        v = op == '*' ? v * w : op == '/' ? v / w : std::fmod(v, w);
    }
    return v;
}

static double Level5();

// Power: one "^" at most, so 2^3^2 stops before the second.
static double
Level4()
{
    double v = Level5();
    if (!Error && isdelimtoken('^')) {
        Parse();
        double w = Level5();
        v = std::pow(v, w);
    }
    return v;
}

static double Level6();

static double
Level5()
{
    int minus = 0;
    if (isdelimtoken('+') || isdelimtoken('-')) {
        minus = token[0] == '-';
        Parse();
    }
    double v = Level6();
    return minus ? -v : v;
}

static const CalcFunc *
findfunc(const char *name)
{
    for (const CalcFunc *f = Funcs; f->name[0]; f++)
        if (std::strcmp(f->name, name) == 0)
            return f;
    return nullptr;
}

// A call: the current token is the "(" after the function's name.
static double
callfunc(const CalcFunc *f, const char *name)
{
    double a[3] = {0, 0, 0};
    int n = 0;
    for (;;) {
        Parse();
        if (Error)
            return 0;
        if (isdelimtoken(')') || isdelimtoken(',')) {
            ERR(CALCNOARG);
            return 0;
        }
        int assign = 0;
        a[n++] = Level1(&assign);
        if (Error)
            return 0;
        if (!isdelimtoken(','))
            break;
        if (n == 3) {
            ERR(CALCARGCOUNT);
            return 0;
        }
    }
    if (!isdelimtoken(')')) {
        ERR(CALCPAREN);
        return 0;
    }
    if (n != f->args) {
        settoken(name, std::strlen(name));
        ERR(CALCARGCOUNT);
        return 0;
    }
    cvbaseerr = 0;
    double v = f->args == 1 ? f->one(a[0]) : f->two(a[0], a[1]);
    if (cvbaseerr) {
        ERR(CALCSYNTAX);
        return 0;
    }
    Parse();
    return v;
}

static double
parenthesis()
{
    Parse();
    if (Error)
        return 0;
    if (isdelimtoken(')')) {
        ERR(CALCNOARG);
        return 0;
    }
    int assign = 0;
    double v = Level1(&assign);
    if (Error)
        return 0;
    if (!isdelimtoken(')')) {
        ERR(CALCPAREN);
        return 0;
    }
    Parse();
    return v;
}

static double
nameorcall()
{
    char name[TOKENLEN + 1];
    std::memcpy(name, token, sizeof name);
    if (*expression == '(') {
        const CalcFunc *f = findfunc(name);
        if (f == nullptr) {
            ERR(CALCNOFUNC);
            return 0;
        }
        Parse();
        return callfunc(f, name);
    }
    double v = 0;
    if (!GetValue(name, &v)) {
        ERR(CALCUNKNOWN);
        return 0;
    }
    Parse();
    return v;
}

// Factor: a parenthesised statement, a number, a call or a variable.
static double
Level6()
{
    if (Error)
        return 0;
    if (isdelimtoken('(') || (type == TNAME && *expression == '(')) {
        if (depth >= CALCNESTMAX) {
            ERR(CALCDEEP);
            return 0;
        }
        depth++;
        double v = isdelimtoken('(') ? parenthesis() : nameorcall();
        depth--;
        return v;
    }
    if (type == TNUMBER) {
        double v = tokenvalue;
        Parse();
        return v;
    }
    if (type == TNAME)
        return nameorcall();
    ERR(CALCSYNTAX);
    return 0;
}

int
Evaluate(char *text, double *result, int *assign)
{
    cvlower(text);
    ERANC = expression = tokenstart = text;
    Error = 0;
    ERTOK[0] = 0;
    ERPOS = 0;
    depth = 0;
    *result = 0;
    *assign = 0;
    Parse();
    if (!Error && type == TEND)
        ERR(CALCEMPTY);
    if (Error)
        return Error;
    double v = Level1(assign);
    if (Error)
        return Error;
    *result = v;
    return 0;
}

int
evalexpr(char *text, char *msg, int msgsize, double *result)
{
    if (!calcstarted) {
        ClearAllVars();
        SetValue("ans", 0);
        calcstarted = 1;
    }
    if (msgsize > 0)
        msg[0] = 0;
    *result = 0;
    int assign = 0;
    double v = 0;
    int err = Evaluate(text, &v, &assign);
    if (err != 0 && err != CALCEMPTY) {
        if (msgsize > 0)
            std::snprintf(msg, static_cast<size_t>(msgsize), "EvalExpr: %s : %s [%s]", ErrMsgs[err],
                          ERTOK, text);
        return 2;
    }
    if (err == CALCEMPTY || assign)
        return 1;
    SetValue("ans", v);
    *result = v;
    return 0;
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

// An integer at s: blanks, an optional sign, decimal digits (wrapping at 32
// bits); none gives 0.
static int
readint(const char *s)
{
    s = skipwhite(s);
    int neg = *s == '-';
    if (*s == '+' || *s == '-')
        s++;
    uint32_t v = 0;
    for (; MYisdigit(*s); s++)
        v = v * 10u + static_cast<uint32_t>(*s - '0');
    return static_cast<int>(neg ? 0u - v : v);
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

// One operator of the integer walk: 1 applied; 0 the walk ends (*v holds
// the final value).
static int
intstep(int *v, int op, const char *rest)
{
    uint32_t a = static_cast<uint32_t>(*v);
    if (op == '=') {
        if (*rest != '=')
            return 0;
        *v = *v == readint(rest + 1);
        return 0;
    }
    int w = readint(rest);
    uint32_t b = static_cast<uint32_t>(w);
    if (op == '+')
        *v = static_cast<int>(a + b);
    else if (op == '-')
        *v = static_cast<int>(a - b);
    else if (op == '*')
        *v = static_cast<int>(a * b);
    else if (op == '/')
        *v = intdivide(*v, w);
    else
        return 0;
    return 1;
}

void
convert2int(char *text)
{
    const char *p = skipwhite(text);
    int v = readint(p);
    while (*p) {
        if ((*p == '+' || *p == '-') && MYisdigit(p[1]))
            p++;
        p = skipwhite(skipdigits(p));
        if (*p == 0)
            break;
        int op = *p++;
        if (!intstep(&v, op, p))
            break;
        p = skipwhite(p);
    }
    putint(text, v);
}

// A floating number at s: blanks, an optional sign, a decimal number; none
// gives 0.
static double
readdouble(const char *s)
{
    s = skipwhite(s);
    const char *start = s;
    if (*s == '+' || *s == '-')
        s++;
    const char *end = skipdecimal(s);
    return end == s ? 0 : decimalvalue(start, static_cast<size_t>(end - start));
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

static int
floatstep(double *v, int op, const char *rest)
{
    if (op == '=') {
        if (*rest != '=')
            return 0;
        *v = *v == readdouble(rest + 1) ? 1 : 0;
        return 0;
    }
    double w = readdouble(rest);
    if (op == '+')
        *v += w;
    else if (op == '-')
        *v -= w;
    else if (op == '*')
        *v *= w;
    else if (op == '/')
        *v = floatdivide(*v, w);
    else
        return 0;
    return 1;
}

void
convert2double(char *text)
{
    const char *p = skipwhite(text);
    double v = readdouble(p);
    while (*p) {
        if ((*p == '+' || *p == '-') && isnumer(p[1]))
            p++;
        p = skipwhite(skipdecimal(p));
        if (*p == 0)
            break;
        int op = *p++;
        if (!floatstep(&v, op, p))
            break;
        p = skipwhite(p);
    }
    putdouble(text, v);
}

// ---------------------------------------------------------------- bases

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
    const char *p = skipwhite(text);
    if (p[0] == '0' && p[1] == 'X')
        p += 2;
    putint(text, basevalue(p, 16, hexdigit));
}

void
octstrToBase10str(char *text)
{
    const char *p = skipwhite(text);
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

}  // namespace wej
