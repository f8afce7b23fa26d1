// Tests of the display rule, the single-line writers, the sizing of the
// output areas and the full redraw with its deferral while keys wait.
#include <climits>
#include <string>
#include <vector>

#include "terminal/draw.h"
#include "terminal/input.h"
#include "terminal/screen.h"
#include "ttycapture.h"

using namespace wej;

namespace {

class Draw : public ttytest::TermFixture {};

// Standard ANSI sequences: reverse video, reset, black on bright cyan (the default 30 and 106),
// and erase to end of line.
const std::string REV = "\x1b[7m", NORM = "\x1b[m", TEXTCOLOUR = "\x1b[0;30;106m", CE = "\x1b[K";

TEST_F(Draw, DisplayRule)
{
    struct Case {
        const char *name;
        std::string text;
        int colours;
        std::string out;  // what eePrint appends
    };
    // Each control byte is shown reversed as the byte plus 64 (tab as I, 0x1b as [), DEL as ?, and
    // C1 bytes as the byte minus 64 (0x9b as [). With colours on, the reverse is closed by the
    // text colours, otherwise by a reset. Rows are cut at 79 characters.
    const Case cases[] = {
        {"plain", "abc", 1, "\r\nabc" + CE},
        {"tab with colours", "a\tb", 1, "\r\na" + REV + "I" + TEXTCOLOUR + "b" + CE},
        {"ctrl-A and escape without colours", "\x01\x1b", 0,
         "\r\n" + REV + "A" + NORM + REV + "[" + NORM + CE},
        {"DEL and C1 controls as letters, 0xA0 and up unchanged", "\x7f\x80\x9b\x9f\xa0\xc4\xff", 0,
         "\r\n" + REV + "?" + NORM + REV + "@" + NORM + REV + "[" + NORM + REV + "_" + NORM +
             "\xa0\xc4\xff" + CE},
        {"cut at COLMAX + 1", std::string(100, 'x'), 1, "\r\n" + std::string(79, 'x') + CE},
        {"empty", "", 1, "\r\n" + CE},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ansimode = c.colours;
        setansicolors();
        // The buffer is one byte larger than drawrowmax() and filled with #. The test checks the n
        // counted bytes and the NUL written at out[n].
        std::vector<char> out(static_cast<size_t>(drawrowmax() + 1), '#');
        int n = eePrint(c.text.c_str(), out.data());
        EXPECT_EQ(std::string(out.data(), static_cast<size_t>(n)), c.out);
        EXPECT_EQ(out[static_cast<size_t>(n)], 0);
    }
}

// No writer lets a byte that drives the terminal through: names and
// messages in reverse video, padded window text, text inside an attribute.
TEST_F(Draw, EveryWriterHidesControlBytes)
{
    ansimode = 0;
    setansicolors();
    take();
    // The literal is split so that 2 is not read as part of the hex escape. 0x9b is shown as a
    // reversed [ inside the reverse-video run.
    strinvvideo("a\x9b" "2J");
    EXPECT_EQ(take(), REV + "a" + REV + "[" + NORM + REV + "2J" + NORM);
    padPrint("\x1b[2J", 6);
    EXPECT_EQ(take(), REV + "[" + NORM + "[2J  ");
    ePrintAttr("x\x7fy", 3, "<R>");
    EXPECT_EQ(take(), "x" + REV + "?" + NORM + "<R>y");
}

TEST_F(Draw, XPrintShowsTheRoomLeftFromItsColumn)
{
    std::string text(100, 'x');
    xPrint(text.c_str(), 3, 70);
    EXPECT_EQ(take(), "\x1b[5;71H" + std::string(9, 'x'));
    xPrint(text.c_str(), 3, 85);
    EXPECT_EQ(take(), "\x1b[5;80H") << "beyond COLMAX + 1: no characters";
    nodisp = 1;
    xPrint("abc", 0, 0);
    ePrint("abc");
    EXPECT_EQ(take(), "") << "nothing while output is suppressed";
}

// A full row of control characters with the longest colour string after
// each: the row and the whole window must fit the areas (the sanitizer
// checks the writes), whatever the colour numbers are.
TEST_F(Draw, WorstCaseRowsFitTheOutputAreas)
{
    struct Case {
        const char *name;
        int fg, bg;
    };
    // INT_MIN makes each colour number as long as it can be as text, so the colour string reaches
    // its longest.
    const Case cases[] = {{"default colours", 30, 106}, {"longest colour numbers", INT_MIN, INT_MIN}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        textfgcolor = c.fg;
        textbgcolor = c.bg;
        setansicolors();
        std::string ctl(79, '\x01');
        for (int r = 0; r <= ROWMAX; r++)
            setrow(r, ctl);
        std::string one = REV + "A" + UNIXtextfgbg;
        take();
        ePrint(ctl.c_str());
        EXPECT_EQ(take(), [&] { std::string s; for (int i = 0; i < 79; i++) s += one; return s; }());
        drawall();
        std::string all = take();
        // A row is CR LF, then 79 expanded characters, then the erase. The whole redraw must fill
        // at least 23 rows and still fit drawbuffsize, and a single row must fit drawrowmax().
        size_t rowbytes = 2 + 79 * one.size() + CE.size();
        EXPECT_GE(all.size(), 23 * rowbytes);
        EXPECT_GE(static_cast<size_t>(drawbuffsize), all.size());
        EXPECT_GE(static_cast<size_t>(drawrowmax()), rowbytes);
    }
}

TEST_F(Draw, ToprintStartsAtTheOffset)
{
    struct Case {
        int curoff;
        const char *line, *shown;
    };
    // An offset at or past the end of the line gives the empty string.
    const Case cases[] = {{0, "abcdefg", "abcdefg"}, {5, "abcdefg", "fg"}, {5, "abcde", ""},
                          {5, "abc", ""}, {5, "", ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.line) + " from " + std::to_string(c.curoff));
        curoff = c.curoff;
        EXPECT_STREQ(toprint(c.line), c.shown);
    }
}

TEST_F(Draw, RedrawStartsHomeAndEndsEachRowWithAnErase)
{
    // COLMAX 9 allows 10 columns: the reversed B plus "long line".
    ROWMAX = 2;
    COLMAX = 9;
    setrow(0, "one");
    setrow(1, "");
    setrow(2, "\x02long line cut here");
    row = 1;
    col = 3;
    drawall();
    std::string out = take();
    std::string window = "\x1b[1;1H" "\r\none" + CE + "\r\n" + CE + "\r\n" + REV + "B" + TEXTCOLOUR
                         + "long line" + CE;
    EXPECT_EQ(out.substr(0, window.size()), window);
    // drawall homes to 1;1 and starts each row with CR LF, so text row 1, column 3 ends up as
    // screen position 3;4.
    EXPECT_EQ(out.substr(out.size() - 6), "\x1b[3;4H") << "ends with the cursor back at the text";
    EXPECT_EQ(halfdone, 0);
}

TEST_F(Draw, RedrawWaitsWhileKeysArePending)
{
    setrow(0, "text");
    type("k");
    // With a key pending, drawall writes nothing. It sets halfdone and nodisp, which also silence
    // ePrint until testdraw finishes the redraw once no key waits and no macro runs.
    drawall();
    EXPECT_EQ(take(), "") << "no output at all while a key waits";
    EXPECT_EQ(halfdone, 1);
    EXPECT_EQ(nodisp, 1);
    ePrint("suppressed");
    EXPECT_EQ(take(), "");
    EXPECT_EQ(bufget(), 'k');
    macrun = 1;
    testdraw();
    EXPECT_EQ(take(), "") << "not while a macro replays";
    macrun = 0;
    testdraw();
    std::string out = take();
    EXPECT_EQ(out.rfind("\x1b[1;1H\r\ntext" + CE, 0), 0u) << "one full redraw once the keys are read";
    EXPECT_EQ(halfdone, 0);
    EXPECT_EQ(nodisp, 0);
}

TEST_F(Draw, InverseTextEndsInTheTextColours)
{
    strinvvideo("rec\x01");
    // With colours on, the reverse run is closed by the text colours, and the control byte's own
    // close is followed by REV again.
    EXPECT_EQ(take(), REV + "rec" + REV + "A" + TEXTCOLOUR + REV + TEXTCOLOUR)
        << "a control character by the display rule, then reverse again";
    ansimode = 0;
    setansicolors();
    strinvvideo("x");
    EXPECT_EQ(take(), REV + "x" + NORM);
}

}  // namespace
