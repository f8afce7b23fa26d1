// Selection window: paging, Home and End, leaving and choosing, the
// status marks, the search by character in each mode, the mouse, and the
// tutor mode's keys, with the keys typed at a pseudo-terminal.
#include <cstring>
#include <string>
#include <vector>

#include "../search/search_fixture.h"
#include "dialogs/menutables.h"
#include "dialogs/selwin.h"
#include "dialogs/window.h"
#include "files/dirlist.h"
#include "support/buffers.h"

using namespace wej;

namespace {

const std::string UP = "\x1bOA", DOWN = "\x1bOB", LEFT = "\x1bOD", RIGHT = "\x1bOC";
const std::string PGUP = "\x1b[5~", PGDN = "\x1b[6~", HOME = "\x1bOH", END = "\x1bOF";
const std::string RET = "\r", LF = "\n", ESCESC = "\x1b\x1b", SUSPEND = "\x15\x15", MENUKEY = "\x1f";
const std::string MARK = "\x19", UNMARK = "\x0e", F5 = "\x1b[15~";

// X10 mouse report: button byte b at 1-based screen line l, column c.
std::string
mouse(int b, int l, int c)
{
    return std::string("\x1b[M") + static_cast<char>(b) + static_cast<char>(c + 32) + static_cast<char>(l + 32);
}

class SelWin : public searchtest::SearchTest {
protected:
    storetest::Settings settings() override
    {
        storetest::Settings s;
        s.rowmax = 10;
        s.colmax = 40;
        return s;
    }
    void SetUp() override
    {
        SearchTest::SetUp();
        load({""});
        verbkept = verbMode;
        verbMode = 0;
        selclickline = selclickcol = 0;
        setwindow(3, 4, 20, 8);  // lines 4..8: room for five entries
    }
    void TearDown() override
    {
        verbMode = verbkept;
        selclickline = selclickcol = 0;
        freelist(list, count);
        list = nullptr;
        SearchTest::TearDown();
    }
    // A plain list of names, each with a blank status byte.
    void names(const std::vector<std::string> &v)
    {
        freelist(list, count);
        count = static_cast<int>(v.size());
        list = static_cast<char **>(std::calloc(LISTPLACES, sizeof(char *)));
        for (int i = 0; i < count; i++)
            list[i] = squirrel(v[i].c_str());
    }
    // Numbered names e00, e01, ...
    void numbered(int n)
    {
        std::vector<std::string> v;
        char b[8];
        for (int i = 0; i < n; i++) {
            std::snprintf(b, sizeof b, "e%02d", i);
            v.push_back(b);
        }
        names(v);
    }
    int plain(const std::string &keys, int *index, int height = 5, int marks = 0)
    {
        type(keys);
        return scrollingwindow(list, nullptr, count, 10, height, index, buf, sizeof buf, SELPLAIN, marks);
    }
    int items(const MenuItem *it, const std::string &keys, int *index, int mode = SELMENU)
    {
        type(keys);
        return scrollingwindow(nullptr, it, menucount(it), 24, 5, index, buf, sizeof buf, mode, 0);
    }
    char **list = nullptr;
    int count = 0;
    char buf[64] = {};
    int verbkept = 0;
};

struct Move {
    const char *name;
    int count, start;
    std::string keys;
    int end;
};

// Twelve entries five to a page, and three in a five-line window.
TEST_F(SelWin, PagingHomeAndEnd)
{
    const Move cases[] = {
        {"PgDn from entry 0 goes to line 1 of the next page", 12, 0, PGDN, 5},
        {"End on the third page goes to the last entry", 12, 0, PGDN + PGDN + END, 11},
        {"PgUp goes to the last line of the previous page", 12, 11, PGUP, 9},
        {"PgUp on the first page does nothing", 12, 3, PGUP, 3},
        {"PgDn on the last page does nothing", 12, 10, PGDN, 10},
        {"Home goes to the first entry of the page", 12, 8, HOME, 5},
        {"End on a full page goes to its last line", 12, 6, END, 9},
        {"Down from the last line turns the page", 12, 4, DOWN, 5},
        {"Up from line 1 turns back", 12, 5, UP, 4},
        {"Up at the first entry does nothing", 12, 0, UP + UP, 0},
        {"Down at the last entry does nothing", 3, 2, DOWN, 2},
        {"Left and Right do nothing in plain mode", 12, 7, LEFT + RIGHT, 7},
        {"wheel down and up", 12, 4, mouse(97, 1, 1) + mouse(97, 1, 1) + mouse(96, 1, 1), 5},
        {"a click selects the entry on its line", 12, 6, mouse(32, 8, 5), 9},
        {"a click past the window does nothing", 12, 6, mouse(32, 9, 5), 6},
        {"a start past the end starts at 0", 3, 7, "", 0},
    };
    for (const Move &c : cases) {
        SCOPED_TRACE(c.name);
        numbered(c.count);
        int index = c.start;
        EXPECT_EQ(plain(c.keys + " ", &index), SELLEFT);
        EXPECT_EQ(index, c.end);
    }
}

TEST_F(SelWin, LeavingAndChoosing)
{
    numbered(12);
    for (const std::string &k : {std::string(" "), ESCESC, SUSPEND, MENUKEY}) {
        int index = 3;
        EXPECT_EQ(plain(k, &index), SELLEFT);
        EXPECT_EQ(index, 3);
    }
    for (const std::string &k : {RET, LF}) {
        int index = 2;
        buf[0] = 0;
        EXPECT_EQ(plain(DOWN + k, &index), SELCHOSEN);
        EXPECT_EQ(index, 3);
        EXPECT_STREQ(buf, "e03");
    }
    names({std::string(200, 'x')});  // the chosen text is cut to the buffer
    int index = 0;
    EXPECT_EQ(plain(RET, &index), SELCHOSEN);
    EXPECT_EQ(std::string(buf), std::string(sizeof buf - 1, 'x'));
    names({});
    EXPECT_EQ(plain("", &index), SELLEFT);  // an empty list: nothing read
}

// The first page is drawn with the entries, blanks past the end of the
// list, and the marks when they are asked for.
TEST_F(SelWin, PagesAreDrawnWhole)
{
    names({"one", "two", "three"});
    *statbyte(list[1]) = 'D';
    take();
    int index = 0;
    plain(" ", &index, 5, 1);
    std::string out = take();
    size_t one = out.find("one       "), two = out.find("two       "), three = out.find("three     ");
    ASSERT_NE(one, std::string::npos);
    ASSERT_NE(two, std::string::npos);
    ASSERT_NE(three, std::string::npos);
    EXPECT_EQ(out.substr(one, two - one).find('D'), std::string::npos);
    EXPECT_NE(out.substr(two, three - two).find('D'), std::string::npos);  // the mark after the text
    EXPECT_NE(out.find(std::string(10, ' '), three), std::string::npos);  // lines 4 and 5 blanked
}

// 1010 marks an entry 'D', 1009 clears it, each then moves down; without
// status marks the keys do nothing.
TEST_F(SelWin, StatusMarks)
{
    numbered(4);
    int index = 0;
    EXPECT_EQ(plain(MARK + MARK + UNMARK + " ", &index, 5, 1), SELLEFT);
    EXPECT_EQ(index, 3);
    std::string marks;
    for (int i = 0; i < count; i++)
        marks += *statbyte(list[i]);
    EXPECT_EQ(marks, "DD  ");
    index = 3;
    plain(MARK + " ", &index, 5, 1);  // the last entry: marked, no move
    EXPECT_EQ(*statbyte(list[3]), 'D');
    EXPECT_EQ(index, 3);
    numbered(4);
    index = 0;
    plain(MARK + " ", &index, 5, 0);
    EXPECT_EQ(*statbyte(list[0]), ' ');
    EXPECT_EQ(index, 0);
}

// Plain mode: the next entry whose first character is the key, case as
// typed, round to the selection; none found moves down one.
TEST_F(SelWin, PlainSearchByFirstCharacter)
{
    names({"../", "Apple", "apple", "banana", "avocado"});
    const Move cases[] = {
        {"first character, case as typed", 5, 0, "a", 2},
        {"upper case is another letter", 5, 0, "A", 1},
        {"the next one after the selection", 5, 2, "a", 4},
        {"round to the start", 5, 4, "a", 2},
        {"a character inside a name does not count", 5, 0, "n", 1},
        {"from the last entry the search starts at the first", 5, 4, ".", 0},
    };
    for (const Move &c : cases) {
        SCOPED_TRACE(c.name);
        int index = c.start;
        plain(c.keys + " ", &index);
        EXPECT_EQ(index, c.end);
    }
}

// Menu mode: the key made upper case, the next label holding it; Left and
// Right leave for the neighbouring menus; a click above the window leaves.
TEST_F(SelWin, MenuMode)
{
    const Move cases[] = {
        {"S: the next label holding an upper-case S", 16, 0, "S", 5},
        {"a lower-case letter is made upper case", 16, 0, "p", 11},
        {"round to the start", 16, 14, "o", 0},
        {"no label holds it: down one", 16, 3, "z", 4},
        {"a command key holds no character: down one", 16, 3, F5, 4},
    };
    for (const Move &c : cases) {
        SCOPED_TRACE(c.name);
        int index = c.start;
        EXPECT_EQ(items(File, c.keys + " ", &index), SELLEFT);
        EXPECT_EQ(index, c.end);
    }
    int index = 2;
    EXPECT_EQ(items(File, LEFT, &index), SELPREV);
    EXPECT_EQ(items(File, RIGHT, &index), SELNEXT);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(items(File, DOWN + RET, &index), SELCHOSEN);
    EXPECT_STREQ(buf, "Reload");
    EXPECT_EQ(items(File, mouse(32, 6, 5) + RET, &index), SELCHOSEN);  // window line 3 of page 0
    EXPECT_EQ(index, 2);
    EXPECT_EQ(items(File, mouse(32, 2, 30), &index), SELLEFT);  // above the window
    EXPECT_EQ(selclickline, 2);
    EXPECT_EQ(selclickcol, 30);
}

// The status line describes the highlighted entry's keys.
TEST_F(SelWin, MenuStatusLineShowsTheKeys)
{
    take();
    int index = 0;
    items(File, " ", &index);
    EXPECT_NE(take().find("Keymap:^K^L"), std::string::npos);
    index = 12;
    items(Values, " ", &index);  // "Mouse enable"
    EXPECT_NE(take().find("No key mapping"), std::string::npos);
    index = 0;
    static const MenuItem dup[] = {{"Window top", 1008}, {nullptr, 0}};
    items(dup, " ", &index);  // bound twice to ^Q^E: shown once
    std::string out = take();
    EXPECT_NE(out.find("Keymap:^Q^E"), std::string::npos);
    EXPECT_EQ(out.find("^Q^E:^Q^E"), std::string::npos);
}

// Tutor mode: a command's key finds its entry; '.' chooses, space leaves,
// RETURN is a key like the others; 'V' shows the long descriptions; 'F'
// finds a text.
TEST_F(SelWin, TutorMode)
{
    static const char search[] = "Forward search\0[F5 search]";
    static const char down[] = "Cursor down\0[down]";
    static const char enter[] = "Return\0[ret]";
    static const char title[] = "=== Moves\0";
    static const MenuItem tutor[] = {
        {title, 0}, {down, 1005}, {search, 1013}, {enter, 1002}, {nullptr, 0},
    };
    const Move cases[] = {
        {"F5 finds its command", 4, 0, F5, 2},
        {"RETURN finds its command", 4, 0, RET, 3},
        {"Down moves", 4, 0, DOWN + DOWN, 2},
        {"a letter: the next label holding it upper-cased", 4, 0, "r", 3},
        {"F: the next label holding the text", 4, 0, "Fsear\r", 2},
        {"F without a match stays", 4, 1, "Fzzz\r", 1},
        {"escape twice is only a key", 4, 0, ESCESC, 1},
    };
    for (const Move &c : cases) {
        SCOPED_TRACE(c.name);
        int index = c.start;
        EXPECT_EQ(items(tutor, c.keys + " ", &index, SELTUTOR), SELLEFT);
        EXPECT_EQ(index, c.end);
    }
    int index = 2;
    take();
    EXPECT_EQ(items(tutor, "V.", &index, SELTUTOR), SELCHOSEN);
    EXPECT_STREQ(buf, "Forward search");
    std::string out = take();
    EXPECT_NE(out.find(" Keymap:F5:"), std::string::npos);
    EXPECT_NE(out.find("[F5 search] Keymap:F5:"), std::string::npos);
    EXPECT_EQ(verbMode, 1);
    index = 0;
    items(tutor, " ", &index, SELTUTOR);
    EXPECT_NE(take().find("SPACEBAR quits"), std::string::npos);
}

}  // namespace
