// Tests of the status line: the digits of the ASCII display, the file
// part's text and how it is cut, and the bytes an update writes: the
// whole line after statblank, only the changed tail of the line-number
// field afterwards, nothing but the cursor while keys wait or a macro or
// repetition runs, the modes FILEONLY and ASCII TABLE, and the recording
// banner.
#include <string>

#include "dialogs/linedraw.h"
#include "keys/macros.h"
#include "keys/settings.h"
#include "support/buffers.h"
#include "support/setupvalues.h"
#include "support/sizes.h"
#include "terminal/input.h"
#include "terminal/keydecode.h"
#include "terminal/screen.h"
#include "text/status.h"
#include "text_fixture.h"

using namespace wej;

namespace {

TEST(StatusDigits, Bases)
{
    struct Case {
        const char *name;
        int b, base;
        const char *want;
    };
    const Case cases[] = {
        {"binary", 'A', 2, "01000001;"},
        {"octal", 'A', 8, "101;"},
        {"hex", 'A', 16, "41;"},
        {"decimal", 'A', 10, "65;"},
        {"decimal one digit", 7, 10, "7;"},
        {"decimal three digits", 255, 10, "255;"},
        {"zero", 0, 10, "0;"},
        {"hex high", 0xFE, 16, "FE;"},
        {"octal high", 0xFF, 8, "377;"},
        {"other bases are decimal", 200, 7, "200;"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        char out[16];
        char *end = char2asciiBASE(c.b, out, c.base, ';');
        *end = 0;
        EXPECT_STREQ(out, c.want);
    }
}

// An 80-column screen: COLMAX 79, the line-number field from column 59.
class Status : public texttest::TextTest {
protected:
    storetest::Settings settings() override
    {
        storetest::Settings s;
        s.rowmax = 22;
        s.colmax = 79;
        s.maxln = 160;
        s.sizekblock = 4;
        return s;
    }
    void TearDown() override
    {
        drawline = 0;
        texttest::TextTest::TearDown();
    }
    static std::string inverse(const std::string &s) { return "\x1b[7m" + s + "\x1b[m"; }
    static std::string composed(int w)
    {
        char out[512];
        statustext(out, w);
        return out;
    }
};

TEST_F(Status, FilePartText)
{
    struct Case {
        const char *name;
        const char *file;
        int keymode, insert, w;
        std::string want;
    };
    std::string sixty(60, 'n');
    const Case cases[] = {
        {"named file", "a.txt", 1, 1, 50, "a.txt [Menu=four ESC]"},
        {"overwrite mode", "a.txt", 1, 0, 50, "a.txt [Menu=four ESC] [NoInsert]"},
        {"untitled in Emacs mode", "UnTitled", 1, 1, 50, "UnTitled (Emacs) [Menu=four ESC]"},
        {"untitled, key set 2", "UnTitled", 2, 1, 50, "UnTitled (RUVuriv) [Menu=four ESC]"},
        {"untitled, key set 3", "UnTitled", 3, 1, 50, "UnTitled (WDperf) [Menu=four ESC]"},
        {"untitled, other key mode", "UnTitled", 0, 1, 50, "UnTitled [Menu=four ESC]"},
        {"long name cut", sixty.c_str(), 1, 1, 50,
         ".. " + std::string(sixty + " [Menu=four ESC]").substr(76 - 47)},
        {"exactly w long is cut too", "abcd", 1, 1, 20, ".. d [Menu=four ESC]"},
        {"one shorter is whole", "abc", 1, 1, 20, "abc [Menu=four ESC]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::snprintf(sysfile, static_cast<size_t>(MAXFN), "%s", c.file);
        KEYMODE = c.keymode;
        insmode = c.insert;
        EXPECT_EQ(composed(c.w), c.want);
    }
}

TEST_F(Status, FullRewriteThenOnlyTheChangedTail)
{
    load(texttest::numbered(300));
    statblank = 1;
    lcount();
    std::string out = take();
    EXPECT_EQ(out, at(-1, 0) + inverse("File 1") + ": a.txt [Menu=four ESC]" + "\x1b[K" +
                       at(-1, 59) + "Line 1 [1,1]     " + at(0, 0));
    EXPECT_EQ(statblank, 0);
    // Nothing changed: only the cursor goes back.
    lcount();
    EXPECT_EQ(take(), at(0, 0));
    // Line 99 to line 100: from the first differing character on.
    Crefreshh(98);
    take();
    lcount();
    take();
    ASSERT_EQ(lncount, 99);
    eddn();
    lcount();
    EXPECT_EQ(take(), at(-1, 59 + 5) + "100 [13,1]     " + at(12, 0));
    col = 3;
    lcount();
    EXPECT_EQ(take(), at(-1, 59 + 13) + "4]     " + at(12, 3));
}

TEST_F(Status, NoOutputWhileKeysWaitOrAMacroOrRepetitionRuns)
{
    load({"text"});
    statblank = 1;
    type("q");
    lcount();
    EXPECT_EQ(take(), at(0, 0)) << "keys waiting";
    EXPECT_EQ(statblank, 1);
    savcount = curchr = 0;
    macrun = 1;
    lcount();
    EXPECT_EQ(take(), at(0, 0)) << "macro";
    macrun = 0;
    repeats = 3;
    lcount();
    EXPECT_EQ(take(), at(0, 0)) << "repetition";
    repeats = 1;
    nodisp = 1;
    lcount();
    EXPECT_EQ(take(), "");
}

TEST_F(Status, FileOnlyAndOff)
{
    load({"text"});
    DOSTATUS = 2;
    statblank = 1;
    lcount();
    std::string out = take();
    EXPECT_NE(out.find("a.txt [Menu=four ESC]"), std::string::npos);
    EXPECT_EQ(out.find("Line"), std::string::npos);
    DOSTATUS = 0;
    statblank = 1;
    lcount();
    EXPECT_EQ(take(), at(0, 0));
}

TEST_F(Status, AsciiTable)
{
    load({"A"});
    DOSTATUS = 3;
    statblank = 0;
    lcount();
    std::string out = take();
    EXPECT_NE(out.find("Char='A' Oct=101 Hex=41 Bin=01000001 Dec=65  "), std::string::npos) << out;
    // On an empty position the normal file part shows, and the line is
    // not padded.
    col = 3;
    lcount();
    out = take();
    EXPECT_NE(out.find(inverse("File 1") + ": a.txt"), std::string::npos) << out;
    EXPECT_EQ(out.find("Line"), std::string::npos);
    EXPECT_STREQ(line[0], "A");
}

TEST_F(Status, ModeBanners)
{
    load({"text"});
    drawline = 1;
    statblank = 1;
    lcount();
    EXPECT_NE(take().find(inverse("File 1") + ": " + inverse("[Line Drawing]") + "\x1b[K"),
              std::string::npos);
    drawline = 0;
    record = 0;
    recordbanner();
    std::string out = take();
    EXPECT_EQ(record, 1);
    EXPECT_NE(out.find("Recording Started Stop memorize \x1b[7mKeymap"), std::string::npos) << out;
    EXPECT_NE(out.find("Line 1 [1,1]"), std::string::npos);
    // While recording, a full rewrite shows how to stop it after the file number.
    statblank = 1;
    lcount();
    out = take();
    EXPECT_NE(out.find(inverse("File 1") + ": Stop memorize "), std::string::npos) << out;
    EXPECT_EQ(out.find("Recording Started"), std::string::npos);
}

}  // namespace
