// Tests of the kill list and the recover stack: runs of line kills and
// kills to the end of the line pasted back with their line breaks, the
// ten saved lists, "Recover lines" with its answers, and the overflow into
// the NotePad when the list is full or memory for an entry runs out.
#include <cstring>
#include <string>

#include "dialogs/lineinput.h"
#include "support/commands.h"
#include "notepad_fixture.h"
#include "dialogs/history.h"
#include "support/memory.h"
#include "support/setupvalues.h"
#include "terminal/input.h"
#include "terminal/keydecode.h"
#include "terminal/screen.h"
#include "text/cursor.h"
#include "text/editing.h"
#include "text/filetable.h"
#include "text/linestore.h"

using namespace wej;
using notepadtest::NotepadTest;
using storetest::Lines;

namespace {

const std::string S = "\001";

class KillList : public NotepadTest {
protected:
    // "Delete line" as the command loop carries it out.
    static int deleteLine()
    {
        int r = addtolist(line[row], secondkill(), 1);
        if (r)
            delln(nullptr);
        lastkeycode = DELLINE;
        return r;
    }
    static void killToEnd()
    {
        killline();
        lastkeycode = KILLTOEND;
    }
    static Lines kills()
    {
        Lines out;
        for (int i = 0; i < killerlen; i++)
            out.emplace_back(killerlist[i]);
        return out;
    }
    static Lines saved(int i)
    {
        Lines out;
        for (int k = 0; k < blocklist[i].count; k++)
            out.emplace_back(blocklist[i].list[k]);
        return out;
    }
    static void setKills(const Lines &entries)
    {
        lastkeycode = 0;
        for (size_t i = 0; i < entries.size(); i++)
            ASSERT_EQ(addtolist(entries[i].c_str(), i > 0, 1), 1);
    }
};

TEST_F(KillList, DeleteLineRunPastesBackInOrder)
{
    load({"one", "two", "three", "X"});
    place(1, 0);
    for (int i = 0; i < 3; i++)
        ASSERT_EQ(deleteLine(), 1);
    EXPECT_EQ(text(), Lines{"X"});
    EXPECT_EQ(kills(), (Lines{"one", "two", "three"}));
    lastkeycode = 0;
    EXPECT_EQ(poplist(0), 3);
    EXPECT_EQ(text(), (Lines{"one", "two", "three", "X"}));
    EXPECT_EQ(std::make_pair(lncount, curoff + col), std::make_pair(1, 0));
    EXPECT_EQ(poplist(0), 3);  // the list is not used up
    EXPECT_EQ(text(), (Lines{"one", "two", "three", "one", "two", "three", "X"}));
}

// The text rebuilt by a paste: the line up to the cursor and the first
// entry, the other entries as lines, then the rest of the split line.
TEST_F(KillList, PasteRebuildsTheTextWithItsLineBreaks)
{
    struct Case {
        const char *name;
        Lines entries;
        Lines text;
        int n, p;  // cursor line and character
        Lines after;
    };
    const Case cases[] = {
        {"lines at column 0", {"a", "b"}, {"XY"}, 1, 0, {"a", "b", "XY"}},
        {"text within a line", {"foo bar"}, {"XYZ"}, 1, 2, {"XYfoo bar", "Z"}},
        {"two parts within a line", {"abc", "def"}, {"XYZ"}, 1, 1, {"Xabc", "def", "YZ"}},
        {"at the end of a line", {"", "def"}, {"abc", "ghi"}, 1, 3, {"abc", "def", "ghi"}},
        {"past the end of a line", {"a", "b"}, {"XY", "Z"}, 1, 4, {"XY  a", "b", "Z"}},
        {"on an empty line", {"a"}, {"", "Z"}, 1, 0, {"a", "", "Z"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        emptykilllist();
        reload(c.text);
        setKills(c.entries);
        place(c.n, c.p);
        EXPECT_EQ(poplist(0), static_cast<int>(c.entries.size()));
        EXPECT_EQ(text(), c.after);
        EXPECT_EQ(lncount, c.n);
    }
}

// At column 0: the first kill takes the text, the second (at the end of
// the now empty line) joins the next line, the third takes that; the
// paste brings the line break back. Starting at the end of a line, the
// join comes first and the paste begins with the line break.
TEST_F(KillList, KillToEndRuns)
{
    load({"abc", "def", "ghi"});
    place(1, 0);
    for (int i = 0; i < 3; i++)
        killToEnd();
    EXPECT_EQ(text(), (Lines{"", "ghi"}));
    EXPECT_EQ(kills(), (Lines{"abc", "def"}));
    lastkeycode = 0;
    poplist(0);
    EXPECT_EQ(text(), (Lines{"abc", "def", "", "ghi"}));

    place(1, 3);
    lastkeycode = 0;
    killToEnd();
    EXPECT_EQ(text(), (Lines{"abcdef", "", "ghi"}));
    EXPECT_EQ(killedcrlf, 1);
    killToEnd();
    EXPECT_EQ(text(), (Lines{"abc", "", "ghi"}));
    EXPECT_EQ(kills(), (Lines{"", "def"}));
    EXPECT_EQ(saved(0), (Lines{"abc", "def"}));
    lastkeycode = 0;
    poplist(0);
    EXPECT_EQ(text(), (Lines{"abc", "def", "", "ghi"}));

    // An empty line at column 0 goes, and an empty entry stands for it.
    place(3, 0);
    lastkeycode = 0;
    killToEnd();
    EXPECT_EQ(text(), (Lines{"abc", "def", "ghi"}));
    EXPECT_EQ(kills(), Lines{""});
}

// Each new run saves the list before it; the stack keeps ten, dropping
// the oldest.
TEST_F(KillList, RecoverStackKeepsTenLists)
{
    for (int i = 1; i <= 12; i++) {
        std::string s = "kill " + std::to_string(i);
        ASSERT_EQ(addtolist(s.c_str(), 0, 1), 1);
        ASSERT_EQ(addtolist((s + "b").c_str(), 1, 1), 1);
    }
    EXPECT_EQ(kills(), (Lines{"kill 12", "kill 12b"}));
    for (int i = 0; i < RECOVERDEPTH; i++) {
        std::string s = "kill " + std::to_string(11 - i);
        EXPECT_EQ(saved(i), (Lines{s, s + "b"}));
    }
}

// Newest saved list first: Y keeps it, N removes it and goes on, Q
// removes it and stops; RETURN counts as N and a blank only turns the view.
TEST_F(KillList, RecoverLinesAnswers)
{
    struct Case {
        const char *name;
        std::string keys;
        Lines after;
        int kept;
    };
    const Case cases[] = {
        {"Y N Y", "yny", {"a1", "c1", "c2", "X"}, 3},
        {"N Q", "nq", {"X"}, 0},
        {"RETURN, view toggled twice, Y", "\r  y\r", {"b1", "X"}, 1},
        {"other keys ring and wait", "zy\ty", {"a1", "c1", "c2", "X"}, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        purgelist2notepad(0);
        emptykilllist();
        for (const char *k : {"a1", "b1", "c1"})
            addtolist(k, 0, 1);
        addtolist("c2", 1, 1);
        savelist();  // c1 c2 newest, then b1, then a1
        reload({"X"});
        place(1, 0);
        take();
        keys(c.keys);
        EXPECT_EQ(yanklist(), c.kept);
        EXPECT_EQ(text(), c.after);
        EXPECT_EQ(markset, 0);
        std::string out = take();
        EXPECT_NE(out.find("Region: 2 lines. SPACE toggles view. Recover? [YNQ]: "), std::string::npos);
        clrcon();
    }
}

// The kill after a full list sends the recover stack (oldest first) and the
// list to the NotePad, empties both and the search history, and is itself
// refused, so its line stays.
TEST_F(KillList, FullListPurgesToTheNotePad)
{
    MAXKILLER = 5;
    getkillercore();
    Lines file = {"p1", "p2", "k1", "k2", "k3", "k4", "k5", "k6", "end"};
    load(file);
    place(1, 0);
    deleteLine();
    lastkeycode = 0;
    deleteLine();
    lastkeycode = 0;
    for (int i = 0; i < 5; i++)
        ASSERT_EQ(deleteLine(), 1);
    copysrcharg("needle");
    ASSERT_EQ(srchlistSize(), 1);
    take();
    withReturns([] { EXPECT_EQ(deleteLine(), 0); });
    EXPECT_NE(take().find("Purging strings to NotePad"), std::string::npos);
    EXPECT_EQ(text(), (Lines{"k6", "end"}));
    EXPECT_EQ(notepad(), (Lines{"p1", "p2", S, "k1", "k2", "k3", "k4", "k5", S}));
    EXPECT_EQ(killerlen, 0);
    for (const SavedList &b : blocklist)
        EXPECT_EQ(b.list, nullptr);
    EXPECT_EQ(srchlistSize(), 0);
    EXPECT_EQ(deleteLine(), 1);  // the next kill starts afresh
    EXPECT_EQ(kills(), Lines{"k6"});
}

int failures = 0;  // copies still to fail

int
failingdup(char **p, const char *text)
{
    if (failures > 0) {
        failures--;
        *p = nullptr;
        return 0;
    }
    return safecore(p, text);
}

// A copy that fails for memory: a consecutive kill tries once more on a
// fresh list (the old one saved); when that fails too, or the kill was not
// consecutive, the lists go to the NotePad.
TEST_F(KillList, NoMemoryForAnEntry)
{
    killdup = failingdup;
    setKills({"a", "b"});
    failures = 1;
    EXPECT_EQ(addtolist("c", 1, 1), 1);
    EXPECT_EQ(kills(), Lines{"c"});
    EXPECT_EQ(saved(0), (Lines{"a", "b"}));

    failures = 2;
    withReturns([] { EXPECT_EQ(addtolist("d", 1, 1), 0); });
    EXPECT_EQ(notepad(), (Lines{"a", "b", "c", S}));  // the single line joins
    EXPECT_EQ(killerlen, 0);

    failures = 1;
    withReturns([] { EXPECT_EQ(addtolist("e", 0, 1), 0); });
    EXPECT_EQ(killerlen, 0);
    failures = 0;
    EXPECT_EQ(addtolist("f", 0, 1), 1);
}

TEST_F(KillList, MemoryPurgeDropsTheStackOnly)
{
    setKills({"a"});
    addtolist("b", 0, 1);
    copysrcharg("needle");
    purgelist2notepad(0);
    for (const SavedList &b : blocklist)
        EXPECT_EQ(b.list, nullptr);
    EXPECT_EQ(kills(), Lines{"b"});
    EXPECT_EQ(notepad(), Lines{});
    EXPECT_EQ(srchlistSize(), 0);
}

TEST_F(KillList, TooSmallASettingTakesTheDefault)
{
    MAXKILLER = 0;
    getkillercore();
    EXPECT_EQ(killercap, 400);
}

}  // namespace
