// keysets_test.cpp: a session in each shipped key set, typed with that
// set's own keys only: moving by character, word, line and page, searching
// and searching again, replacing, a block copied and pasted, a line killed
// and yanked back, saving and leaving; the file on disk is checked.
#include <string>
#include <vector>

#include "harness.h"

namespace {

using e2e::ctrl;
using e2e::Options;
using e2e::Term;

const std::string META = "\x1b";  // Meta-x is escape, then x
const std::string TEXT = "alpha beta gamma\ndelta epsilon\nzeta eta theta\nlast line\n";

Options
editing(const std::string &set)
{
    Options o;
    o.setup = "act=0\nbac=0\nsel=" + set + "\n";
    o.args = {"a.txt"};
    o.files = {{"a.txt", TEXT}};
    return o;
}

::testing::AssertionResult
statusHas(Term &t, const std::string &text)
{
    return t.waitFor([&] { return t.row(0).find(text) != std::string::npos; },
                     "the status line to hold \"" + text + "\"");
}

// Leave with the set's quit key: the NotePad holds the copied lines, so
// the editor asks first.
::testing::AssertionResult
quitAnswered(Term &t, const std::string &quit)
{
    t.send(quit);
    ::testing::AssertionResult r = statusHas(t, "Quit Editor");
    if (!r)
        return r;
    t.send("y");
    return t.waitExit();
}

// The sessions split the last line and put the deleted line back above the
// new empty line, which stays the file's last line.
const std::string EDITED = "T2alpha1 beta gamma!\nz#eta eta THETA\nlast lineE\nT2alpha1 beta gamma!\n"
                           "z#eta eta THETA\ndeXlta epsilon\n\n";

TEST(KeySets, EmacsSession)
{
    Term t(editing("1"));
    ASSERT_TRUE(statusHas(t, "File 1: a.txt"));
    t.send(ctrl('n') + ctrl('f') + ctrl('f') + "X");  // down, right twice
    ASSERT_TRUE(t.waitRow(2, "deXlta epsilon"));
    t.send(ctrl('p') + ctrl('e') + "!");  // up, end of line
    ASSERT_TRUE(t.waitRow(1, "alpha beta gamma!"));
    t.send(ctrl('a') + META + "f" + "1");  // start of line, forward a word
    ASSERT_TRUE(t.waitRow(1, "alpha1 beta gamma!"));
    t.send(META + "b" + "2");  // back a word
    ASSERT_TRUE(t.waitRow(1, "2alpha1 beta gamma!"));
    t.send(META + ">" + "E" + META + "<" + "T");  // end and top of the text
    ASSERT_TRUE(t.waitRow(4, "last lineE"));
    ASSERT_TRUE(t.waitRow(1, "T2alpha1 beta gamma!"));
    t.send(ctrl('v') + META + "v");  // page down and back
    ASSERT_TRUE(t.waitCursor(1, 1));

    t.send(ctrl('s') + "eta" + e2e::KEY_ENTER);  // search, then C-s for the next
    ASSERT_TRUE(t.waitCursor(1, 10));
    t.send(ctrl('s'));
    ASSERT_TRUE(t.waitCursor(3, 1));
    t.send("#");
    ASSERT_TRUE(t.waitRow(3, "z#eta eta theta"));

    t.send(META + "%");  // query-replace: the shown search text gives way
    ASSERT_TRUE(t.waitRow(0, "Search for: ETA"));
    t.send("theta" + e2e::KEY_ENTER);
    ASSERT_TRUE(statusHas(t, "REPLACE:"));
    t.send("Y");
    ASSERT_TRUE(t.waitRow(0, "Replace with:"));
    t.send("THETA" + e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitRow(3, "z#eta eta THETA"));

    t.send(META + "<" + ctrl('n') + ctrl('k') + ctrl('k'));  // kill a line, then its end
    ASSERT_TRUE(t.waitRow(2, "z#eta eta THETA"));
    t.send(META + ">" + ctrl('e') + e2e::KEY_ENTER + ctrl('y'));  // yank it on a new last line
    ASSERT_TRUE(t.waitRow(4, "deXlta epsilon"));

    t.send(META + "<" + ctrl('@') + ctrl('n') + META + "w");  // mark, copy the region
    ASSERT_TRUE(statusHas(t, "Copy to NotePad"));
    t.send("y");
    t.send(META + ">" + META + "y");  // paste it as lines
    ASSERT_TRUE(statusHas(t, "Pasting method"));
    t.send("1");
    ASSERT_TRUE(statusHas(t, "Save it"));
    t.send("y");
    ASSERT_TRUE(t.waitRow(5, "z#eta eta THETA"));

    t.send(ctrl('x') + ctrl('s'));
    ASSERT_TRUE(t.waitFor([&] { return t.readFile("a.txt") == EDITED; }, "a.txt saved"));
    ASSERT_TRUE(quitAnswered(t, ctrl('x') + ctrl('c')));
    EXPECT_EQ(t.readFile("a.txt"), EDITED);
}

TEST(KeySets, WordStarSession)
{
    Term t(editing("2"));
    ASSERT_TRUE(statusHas(t, "File 1: a.txt"));
    t.send(ctrl('x') + ctrl('d') + ctrl('d') + "X");  // down, right twice
    ASSERT_TRUE(t.waitRow(2, "deXlta epsilon"));
    t.send(ctrl('e') + ctrl('q') + ctrl('d') + "!");  // up, end of line
    ASSERT_TRUE(t.waitRow(1, "alpha beta gamma!"));
    t.send(ctrl('q') + ctrl('s') + ctrl('f') + "1");  // start of line, next word
    ASSERT_TRUE(t.waitRow(1, "alpha1 beta gamma!"));
    t.send(ctrl('a') + "2");  // previous word
    ASSERT_TRUE(t.waitRow(1, "2alpha1 beta gamma!"));
    t.send(ctrl('q') + ctrl('c') + "E" + ctrl('q') + ctrl('r') + "T");  // end and top of the text
    ASSERT_TRUE(t.waitRow(4, "last lineE"));
    ASSERT_TRUE(t.waitRow(1, "T2alpha1 beta gamma!"));
    t.send(ctrl('c') + ctrl('r'));  // page down and back
    ASSERT_TRUE(t.waitCursor(1, 1));

    t.send(ctrl('q') + ctrl('f') + "eta" + e2e::KEY_ENTER);  // find, then find again
    ASSERT_TRUE(t.waitCursor(1, 10));
    t.send(ctrl('l'));
    ASSERT_TRUE(t.waitCursor(3, 1));
    t.send("#");
    ASSERT_TRUE(t.waitRow(3, "z#eta eta theta"));

    t.send(ctrl('q') + ctrl('a'));  // replace
    ASSERT_TRUE(t.waitRow(0, "Search for: ETA"));
    t.send("theta" + e2e::KEY_ENTER);
    ASSERT_TRUE(statusHas(t, "REPLACE:"));
    t.send("Y");
    ASSERT_TRUE(t.waitRow(0, "Replace with:"));
    t.send("THETA" + e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitRow(3, "z#eta eta THETA"));

    t.send(ctrl('q') + ctrl('r') + ctrl('x') + ctrl('y'));  // delete line 2
    ASSERT_TRUE(t.waitRow(2, "z#eta eta THETA"));
    t.send(ctrl('q') + ctrl('c') + ctrl('q') + ctrl('d') + ctrl('n') + ctrl('x') + ctrl('q') + ctrl('s') +
           e2e::KEY_F10);
    ASSERT_TRUE(t.waitRow(4, "deXlta epsilon"));  // split at the end, down, the deleted line back

    t.send(ctrl('q') + ctrl('r') + ctrl('k') + ctrl('b') + ctrl('x') + ctrl('k') + ctrl('c'));  // block, copy
    ASSERT_TRUE(statusHas(t, "Copy to NotePad"));
    t.send("y");
    t.send(ctrl('q') + ctrl('c') + ctrl('k') + ctrl('v'));  // paste it as lines
    ASSERT_TRUE(statusHas(t, "Pasting method"));
    t.send("1");
    ASSERT_TRUE(statusHas(t, "Save it"));
    t.send("y");
    ASSERT_TRUE(t.waitRow(5, "z#eta eta THETA"));

    t.send(ctrl('k') + ctrl('s'));
    ASSERT_TRUE(t.waitFor([&] { return t.readFile("a.txt") == EDITED; }, "a.txt saved"));
    ASSERT_TRUE(quitAnswered(t, ctrl('k') + ctrl('z')));
    EXPECT_EQ(t.readFile("a.txt"), EDITED);
}

TEST(KeySets, WordPerfectSession)
{
    const std::string CTRLPGUP = "\x1b[5;5~", CTRLPGDN = "\x1b[6;5~";
    Term t(editing("3"));
    ASSERT_TRUE(statusHas(t, "File 1: a.txt"));
    t.send(e2e::KEY_DOWN + e2e::KEY_RIGHT + e2e::KEY_RIGHT + "X");  // normal cursor mode
    ASSERT_TRUE(t.waitRow(2, "deXlta epsilon"));
    t.send(e2e::KEY_UP_APP + "\x1b[4~" + "!");  // up, End as tmux sends it
    ASSERT_TRUE(t.waitRow(1, "alpha beta gamma!"));
    t.send(std::string("\x1b[1~") + "\x1b[1;5C" + "1");  // Home, Ctrl-Right
    ASSERT_TRUE(t.waitRow(1, "alpha1 beta gamma!"));
    t.send(std::string("\x1b[1;5D") + "2");  // Ctrl-Left
    ASSERT_TRUE(t.waitRow(1, "2alpha1 beta gamma!"));
    t.send(CTRLPGDN + "E" + CTRLPGUP + "T");  // end and top of the text
    ASSERT_TRUE(t.waitRow(4, "last lineE"));
    ASSERT_TRUE(t.waitRow(1, "T2alpha1 beta gamma!"));
    t.send(e2e::KEY_PGDN + e2e::KEY_PGUP);
    ASSERT_TRUE(t.waitCursor(1, 1));

    t.send(e2e::KEY_F2 + "eta" + e2e::KEY_ENTER);  // search, then F2 for the next
    ASSERT_TRUE(t.waitCursor(1, 10));
    t.send(e2e::KEY_F2);
    ASSERT_TRUE(t.waitCursor(3, 1));
    t.send("#");
    ASSERT_TRUE(t.waitRow(3, "z#eta eta theta"));

    t.send("\x1b[1;3Q");  // Alt-F2: replace
    ASSERT_TRUE(t.waitRow(0, "Search for: ETA"));
    t.send("theta" + e2e::KEY_ENTER);
    ASSERT_TRUE(statusHas(t, "REPLACE:"));
    t.send("Y");
    ASSERT_TRUE(t.waitRow(0, "Replace with:"));
    t.send("THETA" + e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitRow(3, "z#eta eta THETA"));

    t.send(CTRLPGUP + e2e::KEY_DOWN + "\x1b[1;5F");  // Ctrl-End: delete to the end of the line
    ASSERT_TRUE(t.waitRow(2, ""));
    t.send(CTRLPGDN + "\x1b[4~" + e2e::KEY_ENTER + ctrl('k') + ctrl('v'));  // back on a new last line
    ASSERT_TRUE(t.waitRow(5, "deXlta epsilon"));

    t.send(CTRLPGUP + e2e::KEY_F12 + e2e::KEY_DOWN + "\x1b[1;2S");  // block, Shift-F4: copy
    ASSERT_TRUE(statusHas(t, "Copy to NotePad"));
    t.send("y");
    t.send(CTRLPGDN + ctrl('v'));  // paste it as lines
    ASSERT_TRUE(statusHas(t, "Pasting method"));
    t.send("1");
    ASSERT_TRUE(statusHas(t, "Save it"));
    t.send("y");
    const std::string edited = "T2alpha1 beta gamma!\n\nz#eta eta THETA\nlast lineE\nT2alpha1 beta gamma!\n\n"
                               "deXlta epsilon\n\n";
    t.send(e2e::KEY_F10);  // save
    ASSERT_TRUE(t.waitFor([&] { return t.readFile("a.txt") == edited; }, "a.txt saved"));
    ASSERT_TRUE(quitAnswered(t, e2e::KEY_F7));
    EXPECT_EQ(t.readFile("a.txt"), edited);
}

// Undo and redo with each set's own keys: a typed word goes in one step
// and comes back; every undo key of the set is tried; the redone text is
// saved with the set's save key.
TEST(KeySets, UndoAndRedoKeysOfEachSet)
{
    struct Case {
        const char *set;
        std::vector<std::string> undo;
        std::string redo, save;
    };
    const Case cases[] = {
        {"1", {ctrl('_'), ctrl('x') + "u"}, "\x1b" + ctrl('_'), ctrl('x') + ctrl('s')},
        {"2", {ctrl('q') + ctrl('u')}, ctrl('q') + ctrl('o'), ctrl('k') + ctrl('s')},
        {"3", {ctrl('z')}, ctrl('r'), e2e::KEY_F10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("key set ") + c.set);
        Term t(editing(c.set));
        ASSERT_TRUE(statusHas(t, "File 1: a.txt"));
        for (const std::string &undo : c.undo) {
            t.send("new ");
            ASSERT_TRUE(t.waitRow(1, "new alpha beta gamma"));
            t.send(undo);
            ASSERT_TRUE(t.waitRow(1, "alpha beta gamma"));
            ASSERT_TRUE(t.waitCursor(1, 0));
        }
        t.send(c.redo);
        ASSERT_TRUE(t.waitRow(1, "new alpha beta gamma"));
        t.send(c.save);
        ASSERT_TRUE(t.waitFor([&] { return t.readFile("a.txt") == "new " + TEXT; }, "a.txt saved"));
    }
}

// The menus and the key card show the keys of the set in use: in the
// Emacs set the File menu's "Save to disk" names C-x C-s, and the card
// (Help, "Brief manual") shows the set's keys on its one screen.
TEST(KeySets, MenuAndKeyCardShowTheSetsKeys)
{
    Term t(editing("1"));
    ASSERT_TRUE(statusHas(t, "File 1: a.txt"));
    t.send(META + "x");
    ASSERT_TRUE(t.waitText("File Menu"));
    for (int i = 0; i < 5; i++)
        t.send(e2e::KEY_DOWN_APP);
    ASSERT_TRUE(statusHas(t, ":^X^S"));
    t.send(e2e::KEY_LEFT_APP + e2e::KEY_DOWN_APP + e2e::KEY_ENTER);  // Help, Brief manual
    ASSERT_TRUE(t.waitText("Press [RETURN] to continue, [Q] to quit:"));
    EXPECT_NE(t.row(15).find("| Save") , std::string::npos) << t.screen();
    EXPECT_NE(t.row(15).find("^X^S"), std::string::npos) << t.screen();
    EXPECT_NE(t.row(20).find("^X^C"), std::string::npos) << t.screen();  // Quit editor
    EXPECT_NE(t.row(7).find("^K"), std::string::npos) << t.screen();     // Kill to end of line
    EXPECT_EQ(t.row(7).find("^Q^T"), std::string::npos) << t.screen();
    t.send("\r");  // the set's card has one screen
    ASSERT_TRUE(statusHas(t, "File 1: a.txt"));
    EXPECT_TRUE(t.waitRow(1, "alpha beta gamma"));
}

}  // namespace
