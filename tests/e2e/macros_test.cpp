// macros_test.cpp: saved macros end to end: a recorded macro bound to a key
// of its own, replayed, kept in the setup file and replayed by the next
// editor; a macro that runs itself stopping after ten levels; a tool of the
// setup file in the Tools menu; and the macro file written on request.
#include <string>

#include "harness.h"

namespace {

using e2e::ctrl;
using e2e::Options;
using e2e::Term;

const std::string MENU = ctrl('_');
const std::string RIGHT = e2e::KEY_RIGHT_APP, DOWN = e2e::KEY_DOWN_APP;
const std::string RECORD = e2e::KEY_F8, STOP = e2e::KEY_F7;
const std::string SAVEMACRO = ctrl('o') + "s";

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

// The macro holds "=" and a marker; it is written so that it reads back as
// the same bytes, and the next editor replays it from the setup file.
TEST(Macros, RecordSaveReplayAndKeep)
{
    std::string setup;
    {
        Term t(plain());
        ASSERT_TRUE(ready(t));
        t.send(RECORD);
        ASSERT_TRUE(t.waitText("Recording Started"));
        t.send("a=b key=c");
        t.send(STOP);
        ASSERT_TRUE(t.waitText("Stopped Recording"));
        t.send(SAVEMACRO);
        ASSERT_TRUE(t.waitRow(0, "Macro key:"));
        t.send(ctrl('k') + "q");
        ASSERT_TRUE(t.waitRow(0, "End with RETURN: ^Kq"));
        t.send("\r");
        ASSERT_TRUE(t.waitText("Create local .wejrc [y/n]? [N]:"));
        t.send("n");
        ASSERT_TRUE(ready(t));
        t.send(e2e::KEY_ENTER + ctrl('k') + "q");
        ASSERT_TRUE(t.waitRow(2, "a=b key=c"));
        setup = t.readFile(t.home + "/.wejrc");
        EXPECT_FALSE(t.fileExists(".wejrc"));
    }
    EXPECT_EQ(setup, "sel=0\nact=0\nbac=0\n15001 Untitled [MACROKEY+1]\n key=\\013q\n#decoded=^Kq\n"
                     " macro=a\\075b key\\075c\n#decoded=a=b key=c\n");
    Options o;
    o.setup = setup;
    Term t(o);
    ASSERT_TRUE(ready(t));
    t.send(ctrl('k') + "q");
    ASSERT_TRUE(t.waitRow(1, "a=b key=c"));
}

// Each replay of the macro starts it again one level deeper; the start at
// the tenth level stops everything and empties the default macro.
TEST(Macros, SelfStartingMacroStopsAfterTenLevels)
{
    Term t(plain("15001 Loop [MACROKEY+1]\n key=^Kq\n macro=a^Kq\n"));
    ASSERT_TRUE(ready(t));
    t.send(RECORD + "x" + STOP);
    ASSERT_TRUE(t.waitText("Stopped Recording"));
    t.send(ctrl('k') + "q");
    ASSERT_TRUE(t.waitRow(1, "x" + std::string(11, 'a')));
    t.send(STOP + "z");  // the default macro is empty; the keyboard is read again
    ASSERT_TRUE(t.waitRow(1, "x" + std::string(11, 'a') + "z"));
}

// A tool line of the setup file adds an entry after the five built-in
// tools; choosing it runs its macro.
TEST(Macros, ToolOfTheSetupFileInTheToolsMenu)
{
    Term t(plain("15002 Typist [MACROKEY+2]\n key=^Kq\n macro=abc\n tool=Type abc\n"));
    ASSERT_TRUE(ready(t));
    t.send(MENU);
    ASSERT_TRUE(t.waitText("Open"));
    t.send(RIGHT + RIGHT);
    ASSERT_TRUE(t.waitFor([&] { return t.row(10).find("Type abc") != std::string::npos; }, "Type abc in the Tools box"));
    EXPECT_NE(t.row(5).find("Execute program"), std::string::npos);
    for (int i = 0; i < 5; i++)
        t.send(DOWN);
    t.send("\r");
    ASSERT_TRUE(t.waitRow(1, "abc"));
}

TEST(Macros, MacroFileWrittenAndOpened)
{
    Term t(plain("15002 Typist [MACROKEY+2]\n key=^Kq\n macro=abc\n"));
    ASSERT_TRUE(ready(t));
    t.send(ctrl('o') + "0");
    ASSERT_TRUE(t.waitRow(1, "# wej-macro.key: the saved macros and their keys, written by"));
    std::string f = t.readFile("wej-macro.key");
    EXPECT_NE(f.find("\n15002 Typist [MACROKEY+2]\n macro=abc\n key=\\013q\n#decoded=^Kq\n"), std::string::npos) << f;
}

}  // namespace
