// Tests of the fast scans: the finder against a plain search (exact and
// folded, matches at both ends of the bytes, never reading past them) and
// the line counter against its one-byte-at-a-time form and fixed cases;
// the line-end form of raw bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "support/scan.h"

using namespace wej;

namespace {

// The model: the first place where every pattern byte equals the text
// byte, text letters a to z taken as upper case when folding.
long
plainfind(const std::string &s, const std::string &p, int fold)
{
    for (size_t i = 0; i + p.size() <= s.size(); i++) {
        size_t k = 0;
        for (; k < p.size(); k++) {
            int c = static_cast<unsigned char>(s[i + k]);
            if (fold && c >= 'a' && c <= 'z')
                c -= 32;
            if (c != static_cast<unsigned char>(p[k]))
                break;
        }
        if (k == p.size())
            return static_cast<long>(i);
    }
    return -1;
}

// The bytes in a heap block of exactly their size, so a read past the end
// is caught.
long
find(const std::string &s, const std::string &p, int fold)
{
    std::vector<char> exact(s.begin(), s.end());
    return scanfind(exact.data(), static_cast<long>(exact.size()), p.data(),
                    static_cast<int>(p.size()), fold);
}

TEST(ScanFind, Cases)
{
    struct Case {
        const char *name, *text, *pat;
        int fold;
        long want;
    };
    const Case cases[] = {
        {"at the start", "zebra and more", "zebra", 0, 0},
        {"at the very end", "a long line of text past sixteen bytes: zebra", "zebra", 0, 40},
        {"none", "a long line of text past sixteen bytes", "zebra", 0, -1},
        {"folded", "past sixteen bytes, ZeBrA at last", "ZEBRA", 1, 20},
        {"exact misses other case", "past sixteen bytes, ZeBrA at last", "ZEBRA", 0, -1},
        {"one byte folded", "xxxxxxxxxxxxxxxxxxxxxxxxq", "Q", 1, 24},
        {"one byte exact", "xxxxxxxxxxxxxxxxxxxxxxxxq", "q", 0, 24},
        {"folding only letters", "[{@`] past the sixteenth byte [{@`]", "@", 1, 2},
        {"pattern longer than text", "abc", "abcd", 0, -1},
        {"first and last agree, middle not", "axxb axxb axxb axxb ayyb", "AYYB", 1, 20},
        {"high bytes exact", "caf\xc3\xa9 and more caf\xc3\xa9!", "\xc3\xa9!", 0, 18},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(find(c.text, c.pat, c.fold), c.want);
    }
}

TEST(ScanFind, AgreesWithPlainSearch)
{
    const unsigned seed = 20261215;
    std::mt19937 rng(seed);
    const char alphabet[] = "abAB\n\0x";
    for (int round = 0; round < 4000; round++) {
        std::string s(rng() % 70, ' '), p(1 + rng() % 5, ' ');
        for (char &c : s)
            c = alphabet[rng() % 7];
        int fold = static_cast<int>(rng() % 2);
        for (char &c : p) {
            c = alphabet[rng() % 7];
            if (fold && c >= 'a' && c <= 'z')
                c -= 32;
        }
        ASSERT_EQ(find(s, p, fold), plainfind(s, p, fold)) << "seed " << seed << " round " << round;
    }
}

TEST(ScanLines, Cases)
{
    struct Case {
        const char *name;
        std::string bytes;
        int maxline, want;
    };
    const std::string longrun(40, 'x');
    const Case cases[] = {
        {"empty", "", 20, 0},
        {"unix", "one\ntwo\nthree\n", 20, 3},
        {"msdos pairs", "one\r\ntwo\r\n", 20, 2},
        {"mac", "one\rtwo\r", 20, 2},
        {"nul ends", std::string("one\0two\0", 8), 20, 2},
        {"cr nul pair", std::string("one\r\0two\n", 9), 20, 2},
        {"cr cr lf", "a\r\r\nb\n", 20, 3},
        {"empty lines", "\n\n\n", 20, 3},
        {"tail without end", "one\ntwo", 20, 1},
        {"line at the limit", longrun + "\n", 40, 1},
        {"line past the limit", longrun + "\n", 39, -1},
        {"tail past the limit", "a\n" + longrun, 39, -1},
        {"pair across sixteen", std::string(15, 'a') + "\r\n" + std::string(20, 'b') + "\n", 30, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int n = static_cast<int>(c.bytes.size());
        EXPECT_EQ(scanlines(c.bytes.data(), n, c.maxline), c.want);
        EXPECT_EQ(scanlinesplain(c.bytes.data(), n, c.maxline), c.want);
    }
}

static void
agreeswithplain()
{
    const unsigned seed = 77;
    std::mt19937 rng(seed);
    for (int round = 0; round < 4000; round++) {
        // Runs of text with line ends of every kind between them, dense or
        // sparse, against limits below and above the wide step of 64.
        std::vector<char> s(rng() % (round % 2 ? 300 : 2000));
        unsigned spread = round % 3 == 0 ? 40 : round % 3 == 1 ? 160 : 400;
        for (char &c : s) {
            unsigned r = rng() % spread;
            c = r == 0 ? '\r' : r == 1 ? '\n' : r == 2 ? '\0' : static_cast<char>('a' + r % 26);
        }
        int maxline = 16 + static_cast<int>(rng() % 200);
        int n = static_cast<int>(s.size());
        ASSERT_EQ(scanlines(s.data(), n, maxline), scanlinesplain(s.data(), n, maxline))
            << "seed " << seed << " round " << round;
    }
}

// Both wide steps where the processor has the AVX2 one: the count with
// it, then with the SSE2 step alone.
TEST(ScanLines, AgreesWithPlainCount)
{
#if defined(__x86_64__) && defined(__GNUC__)
    scanlines("", 0, 100);  // asks the processor
    const int machine = scanavx2;
    for (int avx2 = machine; avx2 >= 0; avx2--) {
        scanavx2 = avx2;
        SCOPED_TRACE(avx2 ? "avx2" : "sse2");
        agreeswithplain();
    }
    scanavx2 = machine;
#else
    agreeswithplain();
#endif
}

TEST(ScanEnds, OneFormOrNone)
{
    struct Case {
        const char *name;
        std::string bytes;
        int want;
    };
    const std::string pad(20, 'a');  // puts the line ends past the first sixteen bytes
    const Case cases[] = {
        {"msdos", pad + "\r\nb\r\n", 1},
        {"mac", pad + "\rb\r", 2},
        {"unix", pad + "\nb\n", 3},
        {"binary", pad + std::string("\0b\0", 4), 4},
        {"pair split at sixteen", std::string(15, 'a') + "\r\n" + pad + "\r\n", 1},
        {"lf among pairs", pad + "\r\n\nb\r\n", 0},
        {"cr nul is not msdos", pad + std::string("\r\0", 2), 0},
        {"cr among lfs", pad + "\rb\n", 0},
        {"bytes after the last end", pad + "\nb", 0},
        {"no line end", pad, 0},
        {"empty", "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(scanends(c.bytes.data(), static_cast<int>(c.bytes.size())), c.want);
    }
}

TEST(ScanNuls, Counts)
{
    std::string s(100, 'a');
    for (int i = 0; i < 100; i += 7)
        s[static_cast<size_t>(i)] = 0;
    EXPECT_EQ(scannuls(s.data(), 100), 15);
    EXPECT_EQ(scannuls(s.data(), 0), 0);
}

}  // namespace
