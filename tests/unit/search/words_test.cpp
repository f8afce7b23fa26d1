// Tests of the word and character commands: moving by word, deleting
// words into the kill list (pasted back with their line breaks), the
// character and line transposes and the accent partners.
#include <string>
#include <vector>

#include "support/commands.h"
#include "notepad_fixture.h"
#include "search/words.h"
#include "support/setupvalues.h"
#include "terminal/keydecode.h"
#include "terminal/screen.h"
#include "text/cursor.h"
#include "text/linestore.h"

using namespace wej;
using notepadtest::NotepadTest;
using storetest::Lines;

namespace {

class Words : public NotepadTest {
protected:
    static std::pair<int, int> cursor() { return {lncount, curoff + col}; }
    static int deleteWord()
    {
        int r = nextword(1);
        lastkeycode = DELWORD;
        return r;
    }
    static Lines kills()
    {
        Lines out;
        for (int i = 0; i < killerlen; i++)
            out.emplace_back(killerlist[i]);
        return out;
    }
};

using Stops = std::vector<std::pair<int, int>>;

// Each press of "Next word" (or "Previous word") from the start lands on
// the next stop, given as line and character.
TEST_F(Words, MovingByWord)
{
    struct Case {
        const char *name;
        Lines text;
        int n, p;
        bool back;
        Stops stops;
    };
    const Case cases[] = {
        {"a word, its blank, the next word, the next line", {"foo bar", "x"}, 1, 0, false,
         {{1, 3}, {1, 4}, {2, 0}}},
        {"other characters are single steps", {"a-b.c", "x"}, 1, 0, false,
         {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 0}}},
        {"accented letters are not word characters", {"caf\xe9 x", "y"}, 1, 0, false,
         {{1, 3}, {1, 4}, {1, 5}, {2, 0}}},
        {"past the end of a line", {"ab", "x"}, 1, 5, false, {{2, 0}}},
        {"back: onto the blank, then the word start", {"foo bar"}, 1, 4, true, {{1, 3}, {1, 0}}},
        {"back from inside a word", {"foo bar"}, 1, 6, true, {{1, 4}, {1, 3}, {1, 0}}},
        {"back from column 0 to the end of the line above", {"foo bar", "x"}, 2, 0, true,
         {{1, 7}, {1, 4}}},
        {"back with no word before", {"  -- x"}, 1, 4, true, {{1, 0}}},
        {"back on the first line stays", {"foo"}, 1, 0, true, {{1, 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reload(c.text);
        place(c.n, c.p);
        for (const auto &stop : c.stops) {
            if (c.back)
                prevword();
            else
                EXPECT_EQ(nextword(0), 0);
            EXPECT_EQ(cursor(), stop);
        }
    }
}

// Three deletions on "foo bar" take the word, the blank and the word into
// one entry, which a paste brings back whole.
TEST_F(Words, DeleteWordRunPastesBack)
{
    reload({"foo bar", "next"});
    place(1, 0);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(deleteWord(), 1);
    EXPECT_EQ(text(), (Lines{"", "next"}));
    EXPECT_EQ(kills(), Lines{"foo bar"});
    lastkeycode = 0;
    EXPECT_EQ(poplist(0), 1);
    EXPECT_EQ(text(), (Lines{"foo bar", "", "next"}));
}

// At the end of a line the next line joins; the following word starts a
// new entry, so the paste splits the text there again.
TEST_F(Words, DeleteWordAcrossALineBreak)
{
    reload({"foo", "bar baz", "end"});
    place(1, 3);
    EXPECT_EQ(deleteWord(), 1);
    EXPECT_EQ(text(), (Lines{"foobar baz", "end"}));
    EXPECT_EQ(killedcrlf, 1);
    EXPECT_EQ(deleteWord(), 1);
    EXPECT_EQ(text(), (Lines{"foo baz", "end"}));
    EXPECT_EQ(kills(), (Lines{"", "bar"}));
    lastkeycode = 0;
    poplist(0);
    EXPECT_EQ(text(), (Lines{"foo", "bar", " baz", "end"}));
}

// Blanks with nothing after them go together with the line break.
TEST_F(Words, TrailingBlanksTakeTheLineBreak)
{
    reload({"ab  ", "cd"});
    place(1, 2);
    EXPECT_EQ(deleteWord(), 1);
    EXPECT_EQ(text(), Lines{"abcd"});
    EXPECT_EQ(kills(), Lines{"  "});
    EXPECT_EQ(cursor(), std::make_pair(1, 2));
}

TEST_F(Words, CharacterTranspose)
{
    struct Case {
        int p;
        int result;
        const char *after;
    };
    const Case cases[] = {{0, 0, "abcd"}, {1, 0, "abcd"}, {2, 1, "bacd"}, {4, 1, "abdc"}, {5, 0, "abcd"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.p);
        reload({"abcd"});
        place(1, c.p);
        EXPECT_EQ(chartranspose(), c.result);
        EXPECT_EQ(text(), Lines{c.after});
        EXPECT_EQ(curoff + col, c.p);
    }
}

TEST_F(Words, LineTranspose)
{
    reload({"L1", "L2", "L3", "L4"});
    place(3, 1);
    int r = row;
    linetranspose();
    EXPECT_EQ(text(), (Lines{"L1", "L3", "L2", "L4"}));
    EXPECT_EQ(lncount, 3);
    EXPECT_EQ(row, r);
    place(1, 0);
    linetranspose();  // nothing above the first line
    EXPECT_EQ(text(), (Lines{"L1", "L3", "L2", "L4"}));
}

TEST_F(Words, AccentPartners)
{
    char pairs[] = "e\xe9" "a\xe0" "e\xea";
    accentchars = pairs;
    NUMACCENT = 3;
    EXPECT_EQ(foreign('e'), 0xe9);      // the first pair for e
    EXPECT_EQ(foreign(0xe9), 'e');
    EXPECT_EQ(foreign(0xea), 'e');
    EXPECT_EQ(foreign('a'), 0xe0);
    EXPECT_EQ(foreign('x'), 0);
    EXPECT_EQ(foreign(0), 0);
    NUMACCENT = 0;
    EXPECT_EQ(foreign('e'), 0);
}

TEST_F(Words, WordCharacters)
{
    EXPECT_TRUE(MYisalpha('a') && MYisalpha('Z') && MYisalpha('0') && MYisalpha('9'));
    EXPECT_FALSE(MYisalpha('-') || MYisalpha(' ') || MYisalpha(0xe9) || MYisalpha(0x80));
    char s[] = "-- x9";
    EXPECT_EQ(sobl(s), s + 3);
    char none[] = " -";
    EXPECT_EQ(*sobl(none), 0);
}

}  // namespace
