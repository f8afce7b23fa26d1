// String, character, file and memory helpers.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "support/sizes.h"
#include "support/strutil.h"
#include "text/linestore.h"

using namespace wej;

namespace {

// Leading spaces are skipped, a sign counts only when it touches the digits, and reading stops at
// the first non-digit; input with no digits, including the empty string, gives 0.
TEST(StrUtil, AtoiReadsALeadingNumber)
{
    struct Case {
        const char *in;
        int want;
    };
    const Case cases[] = {
        {"  -12x", -12}, {"x", 0}, {"+7", 7}, {"", 0}, {"42", 42},
        {" - 3", 0},     // the sign must touch the digits
        {"\t5", 0},      // only spaces are skipped
        {"2147483647", INT_MAX}, {"-2147483648", INT_MIN},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(atoiLL(c.in), c.want);
    }
    // The result is not checked: a twenty-digit value lies past the range of long long, and the
    // call only has to return.
    atoiLL("99999999999999999999");  // wraps without trapping
}

TEST(StrUtil, LltoaWritesDecimal)
{
    const int cases[] = {0, 7, -5, 1234567, INT_MAX, INT_MIN};
    for (int n : cases) {
        SCOPED_TRACE(n);
        // Sixteen bytes hold the longest case: INT_MIN is 11 characters plus the NUL.
        char buf[16];
        EXPECT_EQ(lltoa(n, buf), buf);
        EXPECT_EQ(std::string(buf), std::to_string(n));
    }
}

TEST(StrUtil, FindsBytesWithoutMatchingTheEnd)
{
    // The literal is split so that the hex escape does not swallow the following b or c. The bytes
    // are a, 0x80, b, a, 0x80, c, then NUL.
    const char s[] = "a\x80" "ba\x80" "c";
    EXPECT_EQ(MYstrchr(s, 'a'), s);
    EXPECT_EQ(MYstrrchr(s, 'a'), s + 3);
    EXPECT_EQ(MYstrchr(s, 0x80), s + 1);
    EXPECT_EQ(MYstrchr(s, -128), s + 1);  // a char holding 0x80 finds it too
    EXPECT_EQ(MYstrrchr(s, 0x80), s + 4);
    // Unlike std::strchr, a search for 0 gives null rather than a pointer to the terminator.
    EXPECT_EQ(MYstrchr(s, 0), nullptr);
    EXPECT_EQ(MYstrrchr(s, 0), nullptr);
    EXPECT_EQ(MYstrchr(s, 'z'), nullptr);
    EXPECT_EQ(MYstrrchr("", 'a'), nullptr);
}

TEST(StrUtil, EndsAndTails)
{
    const char s[] = "abc\xE9";
    EXPECT_EQ(endof(s), s + 4);
    // The last byte comes back as an unsigned value (0xE9, not negative), and the empty string
    // gives 0.
    EXPECT_EQ(tailchar(s), 0xE9);
    EXPECT_EQ(tailchar(""), 0);
    struct Case {
        const char *in, *out;
    };
    // Only trailing spaces go: a tab stays, and so does a space inside the text.
    const Case strips[] = {{"ab  ", "ab"}, {"   ", ""}, {"a b", "a b"}, {"a\t ", "a\t"}, {"", ""}};
    for (const Case &c : strips) {
        SCOPED_TRACE(c.in);
        char buf[16];
        std::strcpy(buf, c.in);
        strip(buf);
        EXPECT_STREQ(buf, c.out);
    }
}

TEST(StrUtil, LineStartsInABufferOfLines)
{
    // The buffer holds NUL-ended lines: "one" at 0-3, "two" at 4-7, an empty line at 8 and "three"
    // from 9. So startof(buf, 12) gives 9. strstart gives the NUL just before the line, so for
    // offset 9 it is the empty line's NUL at 8.
    const char buf[] = "one\0two\0\0three";
    EXPECT_EQ(startof(buf, 0), 0);
    EXPECT_EQ(startof(buf, 2), 0);
    EXPECT_EQ(startof(buf, 6), 4);
    EXPECT_EQ(startof(buf, 4), 4);
    EXPECT_EQ(startof(buf, 8), 8);  // the empty line
    EXPECT_EQ(startof(buf, 12), 9);
    EXPECT_EQ(strstart(buf + 6), buf + 3);
    EXPECT_EQ(strstart(buf + 9), buf + 8);
}

class Detab : public ::testing::Test {
protected:
    // MAXLN and STOPS are globals. SetUp saves them and TearDown restores them, so the values set
    // here do not leak into other tests.
    void SetUp() override
    {
        maxln = MAXLN;
        stops = STOPS;
        MAXLN = 20;  // output stays below 19 columns
        STOPS = 8;
    }
    void TearDown() override
    {
        MAXLN = maxln;
        STOPS = stops;
    }
    int maxln = 0, stops = 0;
};

TEST_F(Detab, ExpandsUpToTheColumnLimit)
{
    struct Case {
        const char *name;
        int stops;
        const char *in, *out;
        // A value of -1 means the whole input was expanded. Otherwise it is the offset of the
        // first byte left unexpanded, e.g. three tabs at stops 8 need 24 columns, only two fit,
        // and the result points at the third tab (offset 2).
        int consumed;  // -1: all, the result points past the NUL
    };
    const Case cases[] = {
        {"no tabs", 8, "abc", "abc", -1},
        {"stops 8", 8, "a\tb", "a       b", -1},
        {"stops 4", 4, "ab\tc\t", "ab  c   ", -1},
        {"stops 2", 2, "\t\tx", "    x", -1},
        {"line of tabs", 8, "\t\t\t", "                ", 2},
        {"18 columns fit", 8, "\t\tab", "                ab", -1},
        {"19th column does not", 8, "\t\tabc", "                ab", 4},
        {"empty", 8, "", "", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        STOPS = c.stops;
        char out[64];
        const char *rest = detab(c.in, out);
        EXPECT_STREQ(out, c.out);
        if (c.consumed < 0)
            EXPECT_EQ(rest, c.in + std::strlen(c.in) + 1);
        else
            EXPECT_EQ(rest, c.in + c.consumed);
    }
}

TEST_F(Detab, UnlimitedExpansion)
{
    char out[128];
    // With no column limit, four tabs give 32 spaces. The x sits at column 32, so the next tab
    // adds 7 spaces to reach 40.
    sdetab("\t\t\t\tx\ty", out);
    EXPECT_STREQ(out, (std::string(32, ' ') + "x       y").c_str());
    EXPECT_EQ(dotabs("a\tb"), 1);
    EXPECT_EQ(dotabs("ab"), 0);
}

TEST(StrUtil, UnsetbitsKeeps0x80)
{
    // Top bits are cleared, but 0x80 is kept, since clearing its top bit would give a NUL and cut
    // the string.
    char s[] = "\x80\x81\xC1\xFF" "a";
    unsetbits(s);
    EXPECT_STREQ(s, "\x80\x01\x41\x7F" "a");
}

TEST(StrUtil, CopiesAndFills)
{
    char buf[16] = "abcdef";
    // strmov copes with overlap: "abcdef" copied two bytes up gives "ab" followed by the whole
    // original.
    strmov(buf + 2, buf);  // overlapping, upwards
    EXPECT_STREQ(buf, "ababcdef");
    strmov(buf, buf + 3);
    EXPECT_STREQ(buf, "bcdef");
    // fillchr writes exactly the count of bytes and no terminator; a count of 0 changes nothing.
    fillchr(buf, '-', 3);
    EXPECT_STREQ(buf, "---ef");
    fillchr(buf, 'x', 0);
    EXPECT_STREQ(buf, "---ef");

    char mem[] = "0123456789";
    // moveMEM moves exactly 5 bytes with overlap: "01234" goes to offset 2, giving
    // "01"+"01234"+"789". The next call copies "12347" from offset 3 down to 0.
    moveMEM(mem + 2, mem, 5);
    EXPECT_STREQ(mem, "0101234789");
    moveMEM(mem, mem + 3, 5);
    EXPECT_STREQ(mem, "1234734789");
}

TEST(StrUtil, AsciiCaseOnly)
{
    // Only ASCII letters change case; 0xE9 and punctuation stay as they are.
    char s[] = "abZ9\xE9_z";
    cvupper(s);
    EXPECT_STREQ(s, "ABZ9\xE9_Z");
    EXPECT_EQ(MYtoupper('q'), 'Q');
    EXPECT_EQ(MYtolower('Q'), 'q');
    EXPECT_EQ(MYtoupper(0xE9), 0xE9);
    EXPECT_EQ(MYtolower('['), '[');
    EXPECT_TRUE(MYisupper('A'));
    EXPECT_FALSE(MYisupper('a'));
    EXPECT_TRUE(MYislower('z'));
    EXPECT_FALSE(MYislower('{'));
    EXPECT_EQ(MYmax(3, -4), 3);
    EXPECT_EQ(MYmin(3, -4), -4);
    EXPECT_EQ(MYabs(-4), 4);
    EXPECT_EQ(MYabs(INT_MIN), INT_MIN);
}

TEST(StrUtil, OpensFiles)
{
    EXPECT_EQ(fopenbread("/nonexistent/dir/file"), nullptr);
    EXPECT_EQ(fopenbwrite("/nonexistent/dir/file"), nullptr);
    char name[] = "/tmp/wejstrutilXXXXXX";
    int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    std::FILE *w = fopenbwrite(name);
    ASSERT_NE(w, nullptr);
    std::fputs("line\n", w);
    closedfile(w);
    std::FILE *r = fopenbread(name);
    ASSERT_NE(r, nullptr);
    char buf[16] = {};
    EXPECT_NE(std::fgets(buf, sizeof buf, r), nullptr);
    EXPECT_STREQ(buf, "line\n");
    closedfile(r);
    // closedfile accepts a null stream.
    closedfile(nullptr);
    unlink(name);
}

}  // namespace
