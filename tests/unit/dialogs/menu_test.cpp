// Menus: the tables against the bar's layout, the keys typed through the
// bar and the boxes to a chosen keycode, reopening where the user left,
// the boxes' geometry, and the small helpers of the bar.
#include <cstring>
#include <string>

#include "../search/search_fixture.h"
#include "dialogs/lineinput.h"
#include "dialogs/menu.h"
#include "dialogs/selwin.h"
#include "dialogs/window.h"
#include "support/buffers.h"
#include "terminal/screen.h"

using namespace wej;

namespace {

// Application cursor keys and the other bytes the menus read, typed at the fixture's terminal.
const std::string UP = "\x1bOA", DOWN = "\x1bOB", LEFT = "\x1bOD", RIGHT = "\x1bOC";
const std::string RET = "\r", ESCESC = "\x1b\x1b", TAB = "\t", BS = "\x7f";

// The terminal is 80 columns wide; rows is the ROWMAX given to the store, and the box geometry
// depends on it.
class Menus : public searchtest::SearchTest {
protected:
    storetest::Settings settings() override
    {
        storetest::Settings s;
        s.rowmax = rows;
        s.colmax = 79;
        s.maxln = 100;
        return s;
    }
    void SetUp() override
    {
        SearchTest::SetUp();
        load({""});
        // Each test starts with no menu remembered and every box on its first entry.
        reset();
    }
    void TearDown() override
    {
        reset();
        SearchTest::TearDown();
    }
    // last and each Maininfo entry's current survive between calls to menu(), so they are cleared
    // before and after each test.
    static void reset()
    {
        last = 0;
        for (MenuBarEntry &e : Maininfo)
            e.current = 1;
    }
    int run(const std::string &keys)
    {
        type(keys);
        return menu();
    }
    int rows = 22;
};

// The bar starts with two blanks and each name is followed by two, so each name's col is the bar
// length so far plus 1, and the first name is at column 3. The whole bar must fill mainwind
// exactly.
TEST_F(Menus, TablesFitTheBar)
{
    const int counts[NMENUS] = {16, 8, 5, 7, 19, 16, 9, 14, 10, 6};
    std::string bar = "  ";
    for (int i = 0; i < NMENUS; i++) {
        SCOPED_TRACE(Maininfo[i].name);
        EXPECT_EQ(Maininfo[i].col, static_cast<int>(bar.size()) + 1);  // names joined by two blanks
        bar += std::string(Maininfo[i].name) + "  ";
        EXPECT_EQ(menucount(Maininfo[i].items), counts[i]);
    }
    EXPECT_EQ(static_cast<int>(bar.size()), mainwind.botcol - mainwind.topcol - 1);
    EXPECT_STREQ(mainwind.title, " Wej Editor ");
}

struct Walk {
    const char *name;
    std::string keys;
    int code;
};

TEST_F(Menus, KeysToAChosenEntry)
{
    const Walk cases[] = {
        {"the first opening is on Open", RET, 1028},
        {"Down in the box", DOWN + DOWN + RET, 1181},
        {"Right to Values, Word wrap", std::string() + RIGHT + RIGHT + RIGHT + RIGHT + RIGHT + RIGHT + RIGHT + RET, 1044},
        {"Left on File goes to Help", LEFT + RET, 1053},
        {"Right on Help goes to File", LEFT + RIGHT + RET, 1028},
        {"space in the box, then S in the bar opens Search", " S" + RET, 1089},
        {"E opens Edit", " e" + RET, 1087},
        {"a letter no name holds keeps the bar", " q" + RET + RET, 1028},
        {"Tab in the bar moves right", " " + TAB + RET + RET, 1041},
        {"Backspace in the bar moves left", " " + BS + RET + RET, 1053},
        {"Down in the bar opens the menu", " " + RIGHT + DOWN + RET, 1041},
        {"escape twice returns to the bar", ESCESC + RIGHT + RET + RET, 1041},
        {"space in the bar leaves", "  ", 1085},
        {"the menu key in the bar leaves", " \x1f", 1085},
        {"a letter in a box: the next entry holding it", "C" + RET, 1055},
    };
    // reset runs per case because each walk changes where the next one would open.
    for (const Walk &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        // sysv and sysarg are filled with leftovers to show that menu() clears both, whatever the
        // outcome.
        std::strcpy(sysv, "left over");
        sysarg = 7;
        EXPECT_EQ(run(c.keys), c.code);
        EXPECT_STREQ(sysv, "");
        EXPECT_EQ(sysarg, 0);
    }
}

// After choosing "Word wrap" the menus open on Values with it selected;
// after leaving Edit on its fourth entry, Edit opens there.
TEST_F(Menus, ReopenWhereLeft)
{
    EXPECT_EQ(run(RIGHT + RIGHT + RIGHT + RIGHT + RIGHT + RIGHT + RIGHT + RET), 1044);
    EXPECT_EQ(last, 7);
    EXPECT_EQ(run(RET), 1044);
    EXPECT_EQ(run(LEFT + LEFT + LEFT + DOWN + DOWN + DOWN + "  "), 1085);
    EXPECT_EQ(last, 4);
    EXPECT_EQ(Maininfo[4].current, 4);
    EXPECT_EQ(run(RET), 1164);
    EXPECT_EQ(Maininfo[7].current, 1);
}

// Corners of each box, its height and footer.
TEST_F(Menus, BoxGeometry)
{
    struct Box {
        int menu, rowmax, topcol, botcol, botrow, width, height;
        const char *footer;
    };
    const Box cases[] = {
        {1, 22, 3, 20, 22, 15, 16, ""},
        {2, 22, 9, 39, 14, 28, 8, ""},
        {5, 22, 30, 47, 23, 15, 17, " + "},  // 24 lines: 17 of the 19
        {5, 18, 30, 47, 19, 15, 13, " + "},  // 20 lines: 13 of them
        {6, 22, 36, 60, 22, 22, 16, ""},
        {7, 22, 42, 69, 15, 25, 9, ""},
        {9, 22, 49, 71, 16, 20, 10, ""},  // moved left to end at 71
        {10, 22, 56, 71, 12, 13, 6, ""},
    };
    for (const Box &c : cases) {
        SCOPED_TRACE(Maininfo[c.menu - 1].name);
        ROWMAX = c.rowmax;
        int w = 0, h = 0;
        setupwindow(c.menu, &w, &h);
        EXPECT_EQ(tmpwin.topcol, c.topcol);
        EXPECT_EQ(tmpwin.botcol, c.botcol);
        EXPECT_EQ(tmpwin.toprow, 5);
        EXPECT_EQ(tmpwin.botrow, c.botrow);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        EXPECT_STREQ(tmpwin.footer, c.footer);
        EXPECT_STREQ(tmpwin.title, Maininfo[c.menu - 1].title);
    }
    // ROWMAX is set back because the cases changed it.
    ROWMAX = 22;
}

// A terminal narrower than 40 columns: the menus give up at once.
class NarrowMenus : public Menus {
protected:
    storetest::Settings settings() override
    {
        storetest::Settings s = Menus::settings();
        s.colmax = 37;
        return s;
    }
};

TEST_F(NarrowMenus, NoBarNoMenu)
{
    EXPECT_EQ(menu(), 1085);
}

// menusearch returns the first menu from start whose name holds c, matched case as given and
// wrapping round, or -1 when no name holds it, when the range is empty, or when c is a command
// code.
TEST(MenuBar, MenuSearch)
{
    struct Case {
        int c, start, end, result;
    };
    const Case cases[] = {
        {'S', 0, 10, 4}, {'E', 0, 10, 5}, {'O', 0, 10, 9}, {'H', 0, 10, 10}, {'Q', 0, 10, -1},
        {'T', 4, 10, 3},   // round to the start
        {'l', 0, 10, 1},   // compared as given: "File" holds an l
        {'l', 1, 10, 3},   // "Tools" after "File"
        {'F', 0, 0, -1},   // no menus to search
        {1013, 0, 10, -1}, // a command holds no character
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.c);
        EXPECT_EQ(menusearch(c.c, c.start, c.end), c.result);
    }
}

// Moves change pos (wrapping between 0 and 9) and return 0; the keys that open a menu return a
// non-zero code and keep pos; the leaving keys return -2. A letter returns a menu number without
// moving pos, or -1 when no name holds it.
TEST(MenuBar, Translate)
{
    struct Case {
        const char *name;
        int key, pos, result, newpos;
    };
    const Case cases[] = {
        {"Left wraps to the last", 1006, 0, 0, 9},
        {"Right wraps to the first", 1007, 9, 0, 0},
        {"Tab moves right", 1001, 3, 0, 4},
        {"Backspace moves left", 1185, 3, 0, 2},
        {"RETURN opens", 1002, 3, 4, 3},
        {"line feed opens", 1145, 3, 4, 3},
        {"Up opens", 1004, 0, 1, 0},
        {"space leaves", ' ', 3, -2, 3},
        {"ENTER leaves", 1015, 3, -2, 3},
        {"suspend leaves", 1034, 3, -2, 3},
        {"the menu key leaves", 1088, 3, -2, 3},
        {"a letter, upper-cased", 'w', 0, 6, 0},
        {"a letter no name holds", 'z', 2, -1, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int pos = c.pos;
        EXPECT_EQ(translate(c.key, &pos, NMENUS), c.result);
        EXPECT_EQ(pos, c.newpos);
    }
}

// tounsignedupper changes only 'a'..'z'. strTruncate writes the terminator one byte before the
// last '[', dropping the blank before it; a '[' at the start is left alone, and the text after the
// terminator stays in the buffer.
TEST(MenuBar, SmallHelpers)
{
    const int upper[][2] = {{'a', 'A'}, {'z', 'Z'}, {'A', 'A'}, {'{', '{'}, {'`', '`'}, {0xe9, 0xe9}, {1013, 1013}};
    for (const auto &u : upper)
        EXPECT_EQ(tounsignedupper(u[0]), u[1]);
    struct Cut {
        const char *in, *out;
    };
    const Cut cuts[] = {
        {"Forward search [F5]", "Forward search"},
        {"a [b] c [d]", "a [b] c"},
        {"[only at the start", "[only at the start"},
        {"no bracket", "no bracket"},
        {"x[", ""},
    };
    for (const Cut &c : cuts) {
        SCOPED_TRACE(c.in);
        char buf[64];
        std::strcpy(buf, c.in);
        strTruncate(buf, '[');
        EXPECT_STREQ(buf, c.out);
    }
    char tail[] = "Label [tail]";
    strTruncate(tail, '[');
    EXPECT_STREQ(tail + std::strlen(tail) + 1, "[tail]");  // kept after the terminator
}

}  // namespace
