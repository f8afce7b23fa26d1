// tutor_test.cpp: the key tutor end to end with the built-in keys: a key
// pressed finds its command, '+' adds a key and '-' removes one (both kept
// in the setup file and read by the next editor), an unbound key shows its
// bytes, '.' runs the command after a confirmation, and the tutor opens
// again where it was left; the macro library editor and the keypress
// display.
#include <string>

#include "harness.h"

namespace {

using e2e::ctrl;
using e2e::Options;
using e2e::Term;

const std::string TUTOR = ctrl('o') + "h";

// Backups off: the tests look at the files they leave.
Options
plain(const std::string &setup = "")
{
    return e2e::untitled("bac=0\n" + setup);
}

::testing::AssertionResult
ready(Term &t)
{
    return e2e::statusStarts(t, "File 1: UnTitled");
}

TEST(Tutor, KeysFindCommandsAndAreAddedAndRemoved)
{
    std::string setup;
    {
        Term t(plain());
        ASSERT_TRUE(ready(t));
        t.send(TUTOR);
        ASSERT_TRUE(t.waitText("Key Tutor and Key Editor"));
        t.send(e2e::KEY_F5);
        // ^[Ot is the vt100 description's F5, added at start.
        ASSERT_TRUE(t.waitRow(0, " Keymap:F5:^F:^[[228z:^Of:^[Ot"));
        t.send("V");  // verbose: the command's name and keycode first
        t.send(e2e::KEY_F6 + e2e::KEY_F5);
        ASSERT_TRUE(t.waitRow(0, "[SEARCHFWD]{1013} Keymap:F5:^F:^[[228z:^Of:^[Ot"));
        t.send("V");
        t.send("\x1bq");  // unbound: its bytes are shown
        ASSERT_TRUE(t.waitRow(0, " Press RETURN. Unmapped: \\033q"));
        t.send(e2e::KEY_ENTER);
        t.send("+");
        ASSERT_TRUE(t.waitText("New key"));
        t.send(ctrl('k') + "q" + e2e::KEY_ENTER);
        ASSERT_TRUE(t.waitText("Create local .wejrc"));  // the first change of the setup file asks
        t.send("n");
        ASSERT_TRUE(t.waitRow(0, " Keymap:F5:^F:^[[228z:^Of:^[Ot:^Kq"));
        setup = t.readFile(t.home + "/.wejrc");
        EXPECT_NE(setup.find("1013 Forward search [SEARCHFWD]\n key=\\013q\n"), std::string::npos) << setup;
        t.send(" ");  // leave; the next opening starts on the same entry
        ASSERT_TRUE(t.waitFor([&] { return t.screen().find("Key Tutor") == std::string::npos; }, "tutor closed"));
        t.send(TUTOR);
        ASSERT_TRUE(t.waitRow(0, " Keymap:F5:^F:^[[228z:^Of:^[Ot:^Kq"));
        t.send("-");  // several keys: asks which
        ASSERT_TRUE(t.waitText("Delete which"));
        t.send(ctrl('k') + "q" + e2e::KEY_ENTER);
        ASSERT_TRUE(t.waitRow(0, " Keymap:F5:^F:^[[228z:^Of:^[Ot"));
        EXPECT_EQ(t.readFile(t.home + "/.wejrc").find("key=\\013q"), std::string::npos);
    }
    Options o = plain();
    o.setup = setup;  // the file as it was after '+'
    Term t(o);
    ASSERT_TRUE(ready(t));
    t.send(TUTOR + ctrl('k') + "q");
    // The setup file's key is read before the description's keys are added.
    ASSERT_TRUE(t.waitRow(0, " Keymap:F5:^F:^[[228z:^Of:^Kq:^[Ot"));
    t.send(ctrl('o') + ctrl('g'));  // Goto line's entry, chosen with '.' and confirmed
    t.send(".");
    ASSERT_TRUE(t.waitText("Confirm key execution"));
    t.send("y");
    ASSERT_TRUE(t.waitRow(0, "GOTO line number:"));
}

// A key the setup file holds but the table refused at start-up is named on
// its command's status line in the tutor; '-' removes its line from the
// file (the other lines stay), and the next editor starts without the
// message.
TEST(Tutor, BadKeyOfTheSetupFileIsRemoved)
{
    const std::string lines = "1013 Forward search [SEARCHFWD]\n key=qq\n key=^Kq\n";
    {
        Term t(plain(lines));
        ASSERT_TRUE(t.waitText("Bad key ignored: qq - Press return:"));
        t.send("\r");
        ASSERT_TRUE(ready(t));
        t.send(TUTOR + e2e::KEY_F5);
        ASSERT_TRUE(t.waitRow(0, " Keymap:F5:^F:^[[228z:^Of:^Kq:^[Ot Bad key qq: - removes it"));
        t.send("-");
        ASSERT_TRUE(t.waitText("Remove bad key qq"));
        t.send("y");
        ASSERT_TRUE(t.waitText("Create local .wejrc"));  // the first change of the setup file asks
        t.send("n");
        ASSERT_TRUE(t.waitRow(0, " Keymap:F5:^F:^[[228z:^Of:^Kq:^[Ot"));
        EXPECT_EQ(t.readFile(t.home + "/.wejrc"), "sel=0\nact=0\nbac=0\n1013 Forward search [SEARCHFWD]\n key=^Kq\n");
    }
    Options o = plain();
    o.setup = "act=0\nbac=0\n1013 Forward search [SEARCHFWD]\n key=^Kq\n";
    Term t(o);
    ASSERT_TRUE(ready(t));
    EXPECT_EQ(t.screen().find("Bad key"), std::string::npos);
}

TEST(Tutor, MacroEditorAndKeypressDisplay)
{
    Term t(plain("15002 Fix indent [MACROKEY+2]\n key=^Kq\n macro=ab\n"));
    ASSERT_TRUE(ready(t));
    t.send(ctrl('o') + "e");
    ASSERT_TRUE(t.waitText("Macro Library Editor"));
    ASSERT_TRUE(t.waitText("Macro2: Fix indent"));
    ASSERT_TRUE(t.waitText(" macro=ab"));
    t.send("S");  // the keypress display inside the editor
    ASSERT_TRUE(t.waitRow(0, " RETURN quits:"));
    t.send(e2e::KEY_F5);
    ASSERT_TRUE(t.waitRow(0, " RETURN quits: \\033[15~"));
    t.send(e2e::KEY_BACKSPACE + e2e::KEY_ENTER);
    t.send(e2e::KEY_DOWN_APP + ".");  // the macro= row runs the macro
    ASSERT_TRUE(t.waitRow(1, "ab"));
    t.send(ctrl('q') + "k");  // Show keypress from the editor
    ASSERT_TRUE(t.waitText("= Show keypress ="));
    t.send("x" + e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitFor([&] { return t.screen().find("Show keypress") == std::string::npos; }, "closed"));
}

}  // namespace
