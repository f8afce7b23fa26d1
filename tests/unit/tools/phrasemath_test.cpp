// phrasemath_test.cpp: the phrase conversions: the calculator command and
// its output formats, the left-to-right integer and floating arithmetic,
// the hexadecimal and octal conversions, overflow and bad formats, and the
// calculator's error at the terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "../text/text_fixture.h"
#include "support/sizes.h"
#include "tools/calcinternal.h"
#include "tools/phrasemath.h"

using namespace wej;

namespace {

// Each test starts from a 160-character line limit, the %.08g format and floating data. The
// globals are saved and restored, and calcstarted is cleared before and after so no test sees what
// another left.
class Phrase : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedmaxln = MAXLN;
        savedfmt = MATHFMT;
        savedint = mathinteger;
        MAXLN = 160;
        MATHFMT = "%.08g";
        mathinteger = 0;
        calcstarted = 0;
    }
    void TearDown() override
    {
        MAXLN = savedmaxln;
        MATHFMT = savedfmt;
        mathinteger = savedint;
        calcstarted = 0;
    }

    // One of the phrase commands on text: the text afterwards.
    std::string run(void (*command)(char *), const std::string &text)
    {
        // The text is copied into buf and the command rewrites it in place; buf is what the test
        // reads back.
        std::snprintf(buf, sizeof buf, "%s", text.c_str());
        command(buf);
        return buf;
    }

    char buf[4096] = {};
    int savedmaxln = 0, savedint = 0;
    const char *savedfmt = nullptr;
};

struct TextCase {
    const char *text, *result;
};

TEST_F(Phrase, TheCalculatorWritesItsResultIntoTheText)
{
    // The calculator gives 2+3*4 as 14, while convert2int below, reading left to right, gives 20.
    // An assignment and empty text leave nothing, and an overflowing product prints as inf.
    const TextCase cases[] = {
        {"pi*2", "6.2831853"}, {"2+3*4", "14"}, {"x=5", ""}, {"", ""},
        {"1e300*1e300", "inf"}, {"-1e300*1e300", "-inf"},
    };
    for (const TextCase &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(run(calculator, c.text), c.result);
    }
}

struct FormatCase {
    const char *fmt;
    int integer;
    const char *text, *result;
};

TEST_F(Phrase, FormatsAndDataKinds)
{
    // Two rows show the fallback. An integer format with floating data prints with the default
    // %.08g, giving 3.5, and a floating format with integer data prints with %d. Formats that
    // fmtkind refuses print the default way, integer results outside the int range saturate, and
    // NaN gives 0.
    const FormatCase cases[] = {
        {"%d", 1, "7/2", "3"},
        {"%d", 1, "-7/2", "-3"},
        {"%05.1f", 0, "2.25*2", "004.5"},
        {"x=%g%%", 0, "1/4", "x=0.25%"},
        {"%lf", 0, "1/2", "0.500000"},
        {"%x", 1, "255", "ff"},
        {"%d", 1, "1e300", "2147483647"},        // saturates
        {"%d", 1, "-1e300", "-2147483648"},
        {"%d", 1, "sqrt(-1)", "0"},              // not a number
        {"%d", 0, "7/2", "3.5"},                 // int format, double data: the default
        {"%.3f", 1, "7/2", "3"},                 // double format, int data: "%d"
        {"%s", 0, "1/4", "0.25"},                // never handed to printf
        {"%n", 1, "5", "5"},
        {"%g %g", 0, "1", "1"},
        {"%9999d", 1, "5", "5"},                 // widths past three digits refused
        {"%*d", 1, "5", "5"},
    };
    for (const FormatCase &c : cases) {
        SCOPED_TRACE(std::string(c.fmt) + " " + c.text);
        MATHFMT = c.fmt;
        mathinteger = c.integer;
        EXPECT_EQ(run(calculator, c.text), c.result);
    }
}

TEST_F(Phrase, FormatKinds)
{
    // fmtkind gives 1 for one floating conversion, 2 for one integer conversion and 0 otherwise.
    // Flags from -+ #0, widths and precisions of up to three digits, l only before f, and %%
    // alongside are accepted. %s, %p, h, l before d, two conversions, * and longer widths are
    // refused.
    const struct {
        const char *fmt;
        int kind;
    } cases[] = {
        {"%.08g", 1}, {"%e", 1}, {"%10.4lf", 1}, {"%-+ #0f", 1}, {"%d", 2}, {"%05i", 2},
        {"%u", 2},    {"%c", 2}, {"%%d", 0},     {"abc", 0},     {"%s", 0}, {"%p", 0},
        {"%ld", 0},   {"%hd", 0}, {"%d%d", 0},   {"%", 0},       {"%.1234f", 0}, {"%*d", 0},
        {"%100.100f %%", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fmt);
        EXPECT_EQ(fmtkind(c.fmt), c.kind);
    }
}

TEST_F(Phrase, TheResultIsCutToTheLineLimit)
{
    // At MAXLN 12, %.30f is cut after 11 characters, and convert2double is cut the same way.
    MAXLN = 12;
    MATHFMT = "%.30f";
    EXPECT_EQ(run(calculator, "1/3"), "0.333333333");  // MAXLN - 1 characters
    EXPECT_EQ(run(convert2double, "1/3"), "0.333333333");
}

TEST_F(Phrase, IntegerArithmeticRunsLeftToRight)
{
    // Operators apply left to right with no precedence, so 2+3*4 is (2+3)*4 = 20. Results wrap at
    // 32 bits: 2147483647+1 gives -2147483648, and 65536*65536, which is 2^32, gives 0. Division
    // by zero gives 0 and a missing operand counts as 0, so 5* gives 0. Reading stops at the first
    // character that is not part of a term, so 8/2x5 gives 4.
    const TextCase cases[] = {
        {"2+3*4", "20"},       {"1+2*3", "9"},        {"-5+3", "-2"},       {"7/2", "3"},
        {"-7/2", "-3"},        {"6==6", "1"},         {"6==7", "0"},        {"2+4==6", "1"},
        {"6=6", "6"},          {"abc", "0"},          {"", "0"},            {"  12 * -3", "-36"},
        {"5 - -3", "8"},       {"5--3", "8"},         {"5+", "5"},          {"5*", "0"},
        {"2 3", "2"},          {"8/2x5", "4"},        {"+7", "7"},          {"12abc", "12"},
        {"5/0", "0"},          {"2147483647+1", "-2147483648"},
        {"-2147483648-1", "2147483647"},              {"65536*65536", "0"},
        {"-2147483648/-1", "-2147483648"},            {"4294967297", "1"},
        {"99999999999999999999999", "-159383553"},
    };
    for (const TextCase &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(run(convert2int, c.text), c.result);
    }
}

TEST_F(Phrase, FloatingArithmeticRunsLeftToRight)
{
    // D is taken as an exponent letter as E is, so 1D2/4 is 100/4 = 25. The sign printed for 0/0
    // depends on the C library, so either form passes.
    const TextCase cases[] = {
        {"1.5*2", "3"},     {"1e3+1", "1001"},  {"2+3*4", "20"},     {".5+.25", "0.75"},
        {"1D2/4", "25"},    {"2.5E-1*4", "1"},  {"-1.5+-1.5", "-3"}, {"3==3", "1"},
        {"3==3.1", "0"},    {"abc", "0"},       {"1/0", "inf"},      {"-1/0", "-inf"},
        {"0/0", "nan"},     {"1e400", "inf"},   {"7 / 2", "3.5"},    {"1.", "1"},
        {".", "0"},         {"1e", "1"},
    };
    for (const TextCase &c : cases) {
        SCOPED_TRACE(c.text);
        std::string got = run(convert2double, c.text);
        if (std::string(c.result) == "nan")
            EXPECT_TRUE(got == "nan" || got == "-nan") << got;
        else
            EXPECT_EQ(got, c.result);
    }
}

TEST_F(Phrase, HexadecimalAndOctalToDecimal)
{
    // Both conversions keep the low 32 bits as a signed int: FFFFFFFF gives -1, and 100000000,
    // which is 2^32, gives 0. Hex takes an optional 0x after blanks and stops at the first non-hex
    // digit (1g gives 1); octal takes an optional backslash and stops at 8.
    const TextCase hex[] = {
        {"0x1F", "31"},   {"ff", "255"},        {"  0XfF", "255"},        {"7fffffff", "2147483647"},
        {"FFFFFFFF", "-1"}, {"100000000", "0"}, {"123456789ABCDEF", "-1985229329"},
        {"", "0"},        {"xyz", "0"},         {"1g", "1"},              {"0x", "0"},
    };
    for (const TextCase &c : hex) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(run(hexstrToBase10str, c.text), c.result);
    }
    const TextCase octal[] = {
        {"\\17", "15"}, {"17", "15"},  {" 777", "511"}, {"8", "0"},
        {"", "0"},      {"37777777777", "-1"},          {"12345670123", "1402433619"},
    };
    for (const TextCase &c : octal) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(run(octstrToBase10str, c.text), c.result);
    }
}

// The calculator's error waits at the terminal for Return, ringing the bell
// for every other byte, and leaves the text in lower case.
class CalcError : public texttest::TextTest {};

TEST_F(CalcError, AnErrorWaitsForReturnAndKeepsTheText)
{
    calcstarted = 0;
    const char *fmt = MATHFMT;
    MATHFMT = "%.08g";
    char text[200] = "SIN(1";
    // The typed a and b each ring the bell and the Return ends the wait; take() first clears
    // earlier output so only the calculator's shows.
    type("ab\r");
    take();
    calculator(text);
    EXPECT_STREQ(text, "sin(1");
    std::string out = take();
    // The status line of this small window shows the message's first part.
    EXPECT_NE(out.find("EvalExpr: Unbalanced parenthes"), std::string::npos) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\a'), 2) << out;
    EXPECT_EQ(pending(), 0);
    MATHFMT = fmt;
    calcstarted = 0;
}


}  // namespace
