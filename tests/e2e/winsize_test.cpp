// winsize_test.cpp: the editor at window sizes other than 80x24: the menu
// bar and its boxes on terminals 40 and 60 columns wide, with the text
// behind a closed menu equal to a full redraw.
#include <string>
#include <vector>

#include "harness.h"

namespace {

using e2e::ctrl;
using e2e::statusStarts;
using e2e::Options;
using e2e::Term;

const std::string MENU = ctrl('_');
const std::string LEFT = e2e::KEY_LEFT_APP, RIGHT = e2e::KEY_RIGHT_APP;

// a.txt of long lines, so that boxes cover text, at rows x cols.
Options
sized(int rows, int cols)
{
    std::string text;
    for (int i = 1; i <= 70; i++)
        text += "line " + std::to_string(i) + " " + std::string(static_cast<size_t>(20 + i % 50), 'a' + i % 26) + "\n";
    Options o;
    o.rows = rows;
    o.cols = cols;
    o.setup = "bac=0\n";
    o.files = {{"a.txt", text}};
    o.args = {"a.txt"};
    return o;
}

// Row r of the screen from column c on ("" when shorter).
std::string
from(Term &t, int r, size_t c)
{
    std::string s = t.row(r);
    return s.size() > c ? s.substr(c) : std::string();
}

// The screen as drawn equals the screen after a forced full redraw.
void
equalsFullRedraw(Term &t)
{
    t.settle(200);
    std::vector<std::string> drawn = t.rows();
    long before = t.bytesWritten();
    t.send(ctrl('o') + "W");
    ASSERT_TRUE(t.waitFor([&] { return t.bytesWritten() > before && t.row(0).rfind("File 1: ", 0) == 0; },
                          "the full redraw"));
    t.settle(200);
    std::vector<std::string> full = t.rows();
    for (size_t i = 1; i < full.size(); i++)
        ASSERT_EQ(drawn[i], full[i]) << "screen row " << i << " differs from a full redraw\n" << t.screen();
}

// The bar row, the highlighted name's column and the first item of the
// box with the column it starts at.
struct MenuView {
    const char *keys;
    std::string bar;
    int hilite;
    const char *first;
    int boxcol;
};

void
checkMenus(int cols, const std::vector<MenuView> &views)
{
    Term t(sized(24, cols));
    ASSERT_TRUE(statusStarts(t, "File 1: "));
    t.send(MENU);
    for (const MenuView &v : views) {
        SCOPED_TRACE(v.first);
        t.send(v.keys);
        ASSERT_TRUE(t.waitFor([&] { return t.row(2) == v.bar && from(t, 5, static_cast<size_t>(v.boxcol)).rfind(v.first, 0) == 0; },
                              "the bar and the box"));
        EXPECT_TRUE(t.reverse(2, v.hilite)) << t.screen();
        for (int r = 0; r < 24; r++)
            EXPECT_LE(t.row(r).size(), static_cast<size_t>(cols - 1)) << "the last column stays free\n" << t.screen();
    }
    t.send("  ");
    ASSERT_TRUE(statusStarts(t, "File 1: "));
    equalsFullRedraw(t);
}

TEST(NarrowMenu, SixtyColumnsShowEveryNameOneBlankApart)
{
    const std::string bar = " File Keys Tools Search Edit Word Block Values Other Help";
    checkMenus(60, {
                       {"", bar, 1, "Open", 1},
                       {LEFT.c_str(), bar, 53, "Internal info", 44},  // Help, moved left to fit
                       {LEFT.c_str(), bar, 47, "Window resize", 37},   // Other
                   });
}

TEST(NarrowMenu, FortyColumnsScrollTheBar)
{
    checkMenus(40, {
                       {"", "  File Keys Tools Search Edit Word   >", 2, "Open", 2},
                       {(RIGHT + RIGHT + RIGHT + RIGHT + RIGHT + RIGHT).c_str(),
                        " <Keys Tools Search Edit Word Block  >", 30, "Begin block set mark", 12},
                       {(RIGHT + RIGHT + RIGHT).c_str(), " <Edit Word Block Values Other Help", 31, "Internal info", 24},
                       {RIGHT.c_str(), "  File Keys Tools Search Edit Word   >", 2, "Open", 2},
                   });
}

}  // namespace
