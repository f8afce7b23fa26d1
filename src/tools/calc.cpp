// calc.cpp: the scientific calculator's expression parser: a recursive
// descent over the text with precedence levels, functions, constants and
// variables, and the reading of decimal numbers that the phrase
// conversions share.
//
// The parser never trusts the text: an error is recorded once and every
// level returns at once after it, nesting is limited, and names and numbers
// are cut to the token buffer.
#include "tools/calc.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/memory.h"
#include "support/strutil.h"
#include "tools/calcinternal.h"

namespace wej {

// The calculator's variables: a name of at most VARNAMELEN characters (an
// empty name marks a free entry) and its value. "ans" holds the last result.
struct CalcVar {
    char name[VARNAMELEN + 1];
    double value;
};
static CalcVar Vars[MAXVARS];
int calcstarted = 0;

// The messages of the error codes (calcinternal.h), by code.
static const char *const ErrMsgs[] = {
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

static void
cvlower(char *s)
{
    for (; *s; s++)
        *s = static_cast<char>(MYtolower(static_cast<unsigned char>(*s)));
}

const char *
calcskipwhite(const char *s)
{
    while (iswhite(*s))
        s++;
    return s;
}

const char *
calcskipdigits(const char *s)
{
    while (MYisdigit(*s))
        s++;
    return s;
}

const char *
calcskipdecimal(const char *s)
{
    const char *p = calcskipdigits(s);
    if (*p == '.')
        p = calcskipdigits(p + 1);
    if (p == s || (p == s + 1 && *s == '.'))
        return s;
    if (std::strchr("eEdD", *p) != nullptr && *p) {
        const char *q = p + 1;
        if (*q == '+' || *q == '-')
            q++;
        if (MYisdigit(*q))
            p = calcskipdigits(q);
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

double
calcnumber(const char *s)
{
    s = calcskipwhite(s);
    const char *start = s;
    if (*s == '+' || *s == '-')
        s++;
    const char *end = calcskipdecimal(s);
    return end == s ? 0 : decimalvalue(start, static_cast<size_t>(end - start));
}

// ---------------------------------------------------------------- variables

static void
ClearAllVars()
{
    for (CalcVar &v : Vars)
        v.name[0] = 0;
}

static int
ClearVar(const char *name)
{
    for (CalcVar &v : Vars)
        if (v.name[0] && std::strncmp(v.name, name, VARNAMELEN) == 0) {
            v.name[0] = 0;
            return 1;
        }
    return 0;
}

static int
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

static int
GetSymbol(const char *name, double *value)
{
    const char *s = std::getenv(name);
    if (s == nullptr)
        return 0;
    *value = calcnumber(s);
    return 1;
}

static int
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
static int ERPOS = 0;  // the error token's offset from the start of the text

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
    expression = calcskipwhite(expression);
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
    expression = calcskipwhite(expression);
}

static int
isdelimtoken(int c)
{
    return type == TDELIM && token[0] == c && token[1] == 0;
}

static double Level1(int *assign);
static double leftlevel(int level);

// Statement: an assignment "name = expression" (an empty right side
// deletes the variable), or an expression.
static double
Level1(int *assign)
{
    if (type != TNAME || *expression != '=')
        return leftlevel(0);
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
    double v = leftlevel(0);
    if (!Error && !SetValue(name, v))
        ERR(CALCFULL);
    return v;
}

static double Level4();

// The left-associative operators: sums at level 0, products at level 1
// (their operands are level 1 and powers). Division and remainder refuse
// a zero right side.
struct BinOp {
    int op;
    int level;
    int nonzero;  // 1: a zero right side is an error
    double (*apply)(double a, double b);
};

static double
opadd(double a, double b)
{
    return a + b;
}

static double
opsub(double a, double b)
{
    return a - b;
}

static double
opmul(double a, double b)
{
    return a * b;
}

static double
opdiv(double a, double b)
{
    return a / b;
}

static double
opmod(double a, double b)
{
    return std::fmod(a, b);
}

static const BinOp binops[] = {
    {'+', 0, 0, opadd}, {'-', 0, 0, opsub}, {'*', 1, 0, opmul}, {'/', 1, 1, opdiv}, {'%', 1, 1, opmod},
};

// The operator of the given level that is the current token, or null.
static const BinOp *
binop(int level)
{
    for (const BinOp &o : binops)
        if (o.level == level && isdelimtoken(o.op))
            return &o;
    return nullptr;
}

static double
operand(int level)
{
    return level == 0 ? leftlevel(1) : Level4();
}

static double
leftlevel(int level)
{
    double v = operand(level);
    const BinOp *o;
    while (!Error && (o = binop(level)) != nullptr) {
        Parse();
        double w = operand(level);
        if (Error)
            return 0;
        if (o->nonzero && w == 0) {
            ERR(CALCDIVZERO);
            return 0;
        }
        v = o->apply(v, w);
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

// One statement: 0 with *result and *assign set, or the error code.
static int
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

}  // namespace wej
