// Tests of the screen primitives' terminal traffic: which capability each
// shifting primitive uses, that a scroll region never outlives the
// primitive that set it, and the erase fallbacks. What the screen then
// shows is checked end to end (tests/e2e/terminal_test.cpp).
#include <cctype>
#include <string>

#include "terminal/screen.h"
#include "ttycapture.h"

using namespace wej;

namespace {

class Screen : public ttytest::TermFixture {};

const std::string FULLREGION = "\x1b[1;24r";

// The last scroll-region sequence in out, or "" when there is none.
std::string
lastRegion(const std::string &out)
{
    std::string last;
    for (size_t i = out.find("\x1b["); i != std::string::npos; i = out.find("\x1b[", i + 1)) {
        size_t j = i + 2;
        while (j < out.size() && (std::isdigit(static_cast<unsigned char>(out[j])) || out[j] == ';'))
            j++;
        if (j < out.size() && out[j] == 'r')
            last = out.substr(i, j - i + 1);
    }
    return last;
}

TEST_F(Screen, ShiftsUseTheBestCapabilityAndResetTheRegion)
{
    struct Term {
        const char *name;
        const char *entry;  // null: the built-in description
        bool region;        // shifts set a scroll region
    };
    const Term terms[] = {
        {"built-in", nullptr, false},
        {"scroll region only", ttytest::SCROLLREG, true},
        {"bare", ttytest::BARE, false},
    };
    struct Op {
        const char *name;
        void (*run)();
        int at;
        const char *lineop;  // what the built-in description sends
    };
    const Op ops[] = {
        {"delete row 5", linedelete, 5, "\x1b[M"},
        {"insert row 5", lineinsert, 5, "\x1b[L"},
        {"forward index", fwdindex, 0, "\x1b[M"},
        {"reverse index", revindex, 0, "\x1b[L"},
        {"insert row 0", lineinsert, 0, "\x1b[L"},
    };
    for (const Term &t : terms) {
        if (t.entry)
            ttytest::loadEntry(t.entry, t.name);
        else
            decodetermcap(0, "");
        for (const Op &op : ops) {
            SCOPED_TRACE(std::string(t.name) + ": " + op.name);
            row = op.at;
            col = 0;
            take();
            op.run();
            std::string out = take();
            EXPECT_EQ(lastRegion(out), t.region ? FULLREGION : "");
            if (!t.entry) {
                EXPECT_NE(out.find(op.lineop), std::string::npos) << "line capability first";
            }
        }
    }
}

TEST_F(Screen, DeletingTheLastRowOnlyErasesIt)
{
    row = ROWMAX;
    col = 4;
    linedelete();
    EXPECT_EQ(take(), "\x1b[24;1H\x1b[K\x1b[24;5H");
}

TEST_F(Screen, ClearingWithoutEraseToEndOfScreen)
{
    ttytest::loadEntry(ttytest::BARE, "bare");
    std::string lines;
    for (int l = 1; l <= 24; l++)
        lines += "\x1b[" + std::to_string(l) + ";1H\x1b[K";
    clearscreen();
    EXPECT_EQ(take(), UNIXtextfgbg + lines + "\x1b[1;1H");
    cleardisplay();
    EXPECT_EQ(take(), UNIXtextfgbg + lines.substr(lines.find("\x1b[2;1H")) + "\x1b[2;1H");
}

TEST_F(Screen, StatusLineMessages)
{
    syscolor = 3;
    EXPECT_EQ(noroom(), 0);
    EXPECT_EQ(take(), "\x1b[1;1H" + std::string(UNIXtextfgbg) + "\x1b[KOut of room\x07\x1b[2;1H");
    EXPECT_EQ(syscolor, 1);
    bbanner("Can't open ", "a\x01");
    EXPECT_EQ(take(), "\x1b[1;1H\x1b[KCan't open a\x1b[7mA" + std::string(UNIXtextfgbg));
}

}  // namespace
