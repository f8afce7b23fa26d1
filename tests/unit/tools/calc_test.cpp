// calc_test.cpp: the expression parser on tables of expressions
// (precedence, signs, functions, constants, variables, the environment and
// every error) and hostile texts: deep nesting, huge numbers, long names.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/calc.h"
#include "tools/calcinternal.h"

using namespace wej;

namespace {

// Each test starts and ends with calcstarted at 0. As TheFirstUseClearsTheVariables shows, the
// next evalexpr then begins with an empty variable table, so no test sees variables another test
// set.
class Calc : public ::testing::Test {
protected:
    void SetUp() override { calcstarted = 0; }
    void TearDown() override { calcstarted = 0; }

    // evalexpr on a copy of text; the message goes to msg.
    int eval(const std::string &text, double *v)
    {
        // evalexpr gets a writable copy of the text, cut to 4095 characters. Its messages echo the
        // text lowered: "Nope+1" comes back as "[nope+1]".
        std::snprintf(buf, sizeof buf, "%s", text.c_str());
        // The tests read the result as follows: 0 means a value is in *v; 1 means nothing to show
        // (an assignment, a deletion or empty text); 2 means an error, with its message in msg.
        return evalexpr(buf, msg, static_cast<int>(sizeof msg), v);
    }

    char buf[4096] = {};
    // msg is larger than buf so that a message quoting the whole text after the prefix and token
    // still fits.
    char msg[4200] = {};
};

const double PI = 3.141592653589793;

struct ValueCase {
    const char *text;
    double value;
};

TEST_F(Calc, ExpressionsGiveTheirValues)
{
    // Parsing stops at the first token that cannot continue, so "2 3" gives 2 and "1.2.3" gives
    // 1.2. A leading minus applies before ^, so "-2^2" gives 4. The letter d works as an exponent,
    // so "2d2" gives 200. oct and bin read their argument's digits in base 8 or base 2, so oct(17)
    // gives 15.
    const ValueCase cases[] = {
        {"2+3*4", 14},         {"(1+2)*3", 9},        {"2^10", 1024},       {"2^3^2", 8},
        {"-2^2", 4},           {"-3*-2", 6},          {"+4", 4},            {"10-4-3", 3},
        {"7/2", 3.5},          {"7%3", 1},            {"-7%3", -1},         {"2*(3+(4-1))", 12},
        {"2 3", 2},            {"1.2.3", 1.2},        {"1e3+1", 1001},      {"2d2", 200},
        {"1.5e-1*10", 1.5},    {".5+.25", 0.75},      {"SIN(0)", 0},        {"pi", PI},
        {"e", 2.718281828459045}, {"sin(0)", 0},      {"cos(0)", 1},        {"tan(0)", 0},
        {"asin(1)", PI / 2},   {"acos(1)", 0},        {"atan(1)*4", PI},    {"sinh(0)", 0},
        {"cosh(0)", 1},        {"tanh(0)", 0},        {"exp(0)", 1},        {"log(e)", 1},
        {"ln(e)", 1},          {"log10(100)", 2},     {"sqrt(16)", 4},      {"floor(-1.5)", -2},
        {"ceil(1.2)", 2},      {"abs(-3)", 3},        {"hypot(3,4)", 5},    {"fmod(7,3)", 1},
        {"fmod(-7,3)", -1},    {"pow(2,0.5)^2", 2},   {"deg(pi)", 180},     {"rad(180)", PI},
        {"oct(17)", 15},       {"oct(-17)", -15},     {"bin(101)", 5},      {"sqrt(hypot(3, 4)*5)", 5},
        {"(x=3)*2", 6},        {"  \t7 ", 7},
    };
    for (const ValueCase &c : cases) {
        SCOPED_TRACE(c.text);
        // The reset keeps the x assigned in "(x=3)*2" from leaking into the cases after it.
        calcstarted = 0;
        double v = -999;
        // v starts at -999, so a case that never writes v fails the value check.
        ASSERT_EQ(eval(c.text, &v), 0) << msg;
        EXPECT_NEAR(v, c.value, 1e-12);
    }
}

struct ErrorCase {
    const char *text;
    const char *message;  // the whole message
};

TEST_F(Calc, ErrorsNameTheTokenAndTheText)
{
    // Each message has the form "EvalExpr: <error> : <token> [<text>]". The token is empty when
    // the error is found at the end of the text or after evaluation, as in "(1+2" and "1/0".
    const ErrorCase cases[] = {
        {"(1+2", "EvalExpr: Unbalanced parenthesis :  [(1+2]"},
        {"sin(1", "EvalExpr: Unbalanced parenthesis :  [sin(1]"},
        {"hypot(3)", "EvalExpr: Wrong number of arguments to function : hypot [hypot(3)]"},
        {"pow(1,2,3,4)", "EvalExpr: Wrong number of arguments to function : , [pow(1,2,3,4)]"},
        {"sin(1,2)", "EvalExpr: Wrong number of arguments to function : sin [sin(1,2)]"},
        {"foo(1)", "EvalExpr: Unrecognized function : foo [foo(1)]"},
        {"sin()", "EvalExpr: Missing an argument : ) [sin()]"},
        {"hypot(,1)", "EvalExpr: Missing an argument : , [hypot(,1)]"},
        {"()", "EvalExpr: Missing an argument : ) [()]"},
        {"1/0", "EvalExpr: Division by zero :  [1/0]"},
        {"5%0", "EvalExpr: Division by zero :  [5%0]"},
        {"1/(2-2)", "EvalExpr: Division by zero :  [1/(2-2)]"},
        {"--2", "EvalExpr: Syntax error : - [--2]"},
        {"#", "EvalExpr: Syntax error : # [#]"},
        {"2+", "EvalExpr: Syntax error :  [2+]"},
        {"2*$", "EvalExpr: Syntax error : $ [2*$]"},
        {"oct(19)", "EvalExpr: Syntax error : ) [oct(19)]"},
        {"y*2", "EvalExpr: Unknown variable : y [y*2]"},
        {"Nope+1", "EvalExpr: Unknown variable : nope [nope+1]"},
    };
    for (const ErrorCase &c : cases) {
        SCOPED_TRACE(c.text);
        double v = 0;
        EXPECT_EQ(eval(c.text, &v), 2);
        EXPECT_STREQ(msg, c.message);
    }
}

TEST_F(Calc, VariablesAnswersAndConstants)
{
    double v = 0;
    // Assignments return 1 and leave msg and v for the caller to ignore.
    EXPECT_EQ(eval("x=5", &v), 1);  // an assignment shows nothing
    EXPECT_EQ(eval("x*2", &v), 0);
    EXPECT_EQ(v, 10);
    EXPECT_EQ(eval("ans+1", &v), 0);
    EXPECT_EQ(v, 11);
    // Assigning nothing removes the name. The next use fails and ERTOK names the variable.
    EXPECT_EQ(eval("x=", &v), 1);  // deletes x
    EXPECT_EQ(eval("x*2", &v), 2);
    EXPECT_STREQ(ERTOK, "x");
    // A variable is looked up before a constant of the same name. Deleting it brings the constant
    // back.
    EXPECT_EQ(eval("pi=3", &v), 1);  // a variable hides the constant
    EXPECT_EQ(eval("pi", &v), 0);
    EXPECT_EQ(v, 3);
    EXPECT_EQ(eval("pi=", &v), 1);
    EXPECT_EQ(eval("pi", &v), 0);
    EXPECT_EQ(v, PI);
    EXPECT_EQ(eval("", &v), 1);  // empty: nothing to show, no message
    EXPECT_STREQ(msg, "");
    // An error keeps the assignments made before it.
    EXPECT_EQ(eval("(z=4)+q", &v), 2);
    // The assignment to z made before the error from the unknown q is kept.
    EXPECT_EQ(eval("z", &v), 0);
    EXPECT_EQ(v, 4);
}

TEST_F(Calc, TheFirstUseClearsTheVariables)
{
    double v = 0;
    eval("k=7", &v);
    calcstarted = 0;
    // After the reset, k is gone and ans reads 0 again.
    EXPECT_EQ(eval("k", &v), 2);
    EXPECT_EQ(eval("ans", &v), 0);
    EXPECT_EQ(v, 0);
}

TEST_F(Calc, FiftyVariablesFillTheTable)
{
    double v = 0;
    // Reading ans first creates its entry. The loop then fills the other MAXVARS-1 entries, so the
    // next new name is refused.
    eval("ans", &v);  // "ans" holds the first entry
    for (int i = 1; i < MAXVARS; i++) {
        SCOPED_TRACE(i);
        ASSERT_EQ(eval("v" + std::to_string(i) + "=" + std::to_string(i), &v), 1) << msg;
    }
    EXPECT_EQ(eval("one_more=1", &v), 2);
    EXPECT_STREQ(msg, "EvalExpr: Maximum variables exceeded :  [one_more=1]");
    // A full table still accepts new values for names it already holds.
    EXPECT_EQ(eval("v7=70", &v), 1);  // an existing name still takes a new value
    EXPECT_EQ(eval("v7", &v), 0);
    EXPECT_EQ(v, 70);
}

TEST_F(Calc, NamesCountTheirFirstFifteenCharacters)
{
    double v = 0;
    ASSERT_EQ(eval("abcdefghijklmnopqrstuvwxyz=3", &v), 1);
    // Only the first 15 characters of a name are compared. "abcdefghijklmno" is shared, so both
    // spellings name the same variable.
    EXPECT_EQ(eval("abcdefghijklmnoXYZ", &v), 0);
    EXPECT_EQ(v, 3);
    // A token longer than the token buffer is cut in the message.
    std::string longname(200, 'q');
    EXPECT_EQ(eval(longname, &v), 2);
    // The 200-character token is cut to 15 characters in ERTOK.
    EXPECT_EQ(std::string(ERTOK), std::string(15, 'q'));
}

TEST_F(Calc, EnvironmentNamesReadTheEnvironment)
{
    ::setenv("wejcalc_num", "  42.5xyz", 1);
    ::setenv("wejcalc_text", "hello", 1);
    ::setenv("WEJCALC_UP", "9", 1);
    ::unsetenv("wejcalc_none");
    double v = 0;
    // A leading underscore reads the environment variable named by the rest. Its leading number is
    // used, so "  42.5xyz" gives 42.5, and times 2 gives 85.
    EXPECT_EQ(eval("_wejcalc_num*2", &v), 0);
    EXPECT_EQ(v, 85);
    EXPECT_EQ(eval("_wejcalc_text+1", &v), 0);  // not a number: 0
    EXPECT_EQ(v, 1);
    // The name is lowered before the lookup, so an upper-case environment name is never found.
    EXPECT_EQ(eval("_WEJCALC_UP", &v), 2);  // lowered first: out of reach
    EXPECT_EQ(eval("_wejcalc_none", &v), 2);
    EXPECT_STREQ(ERTOK, "_wejcalc_none");
    ::unsetenv("wejcalc_num");
    ::unsetenv("wejcalc_text");
    ::unsetenv("WEJCALC_UP");
}

TEST_F(Calc, HostileTextsGiveDefinedResults)
{
    double v = 0;
    std::string deep = std::string(1000, '(') + "1" + std::string(1000, ')');
    // Nesting past the limit fails with CALCDEEP. This holds for 1000 parentheses and for 500
    // calls.
    EXPECT_EQ(eval(deep, &v), 2);
    EXPECT_EQ(Error, CALCDEEP);
    std::string calls;
    for (int i = 0; i < 500; i++)
        calls += "sin(";
    EXPECT_EQ(eval(calls + "0" + std::string(500, ')'), &v), 2);
    EXPECT_EQ(Error, CALCDEEP);
    std::string nested = std::string(CALCNESTMAX, '(') + "2" + std::string(CALCNESTMAX, ')');
    // Exactly CALCNESTMAX levels are still accepted.
    EXPECT_EQ(eval(nested, &v), 0);
    EXPECT_EQ(v, 2);
    // A number of 400 digits: too large for a double, an infinity.
    EXPECT_EQ(eval(std::string(400, '9'), &v), 0);
    EXPECT_TRUE(std::isinf(v));
    // inf minus inf gives NaN, which counts as a value (0), not an error.
    EXPECT_EQ(eval("1e99999-1e99999", &v), 0);
    EXPECT_TRUE(std::isnan(v));
    EXPECT_EQ(eval("sqrt(-1)", &v), 0);
    EXPECT_TRUE(std::isnan(v));
    EXPECT_EQ(eval("bin(1e300)", &v), 2);  // 301 digits, not all of them 0 or 1
    EXPECT_EQ(eval("bin(1e999)", &v), 2);  // "inf" has no digits
    std::string junk(3000, '\x01');
    // Control bytes are rejected as a syntax error.
    EXPECT_EQ(eval(junk, &v), 2);
    EXPECT_EQ(Error, CALCSYNTAX);
}

}  // namespace
