// keys_test.cpp: key sets and keymap files end to end: the Emacs keys the
// editor starts with, switching between the three key sets, reading a
// keymap file at the prompt and with -key:, a key line the table cannot
// take, the key dump read back by a new editor, and the conflict report.
#include <filesystem>
#include <string>

#include "harness.h"

namespace {

using e2e::ctrl;
using e2e::Options;
using e2e::Term;
using e2e::statusStarts;

const std::string META = "\x1b";  // Meta-x is escape, then x

Options
untitled(const std::string &setup = "")
{
    Options o;
    o.setup = "act=0\nbac=0\nsel=1\n" + setup;
    return o;
}

// The editor ready on its untitled file, in key set name.
::testing::AssertionResult
ready(Term &t, const std::string &name = " (Emacs)")
{
    return statusStarts(t, "File 1: UnTitled" + name);
}

// The default key set adds Emacs keys to the editor's own.
TEST(Keys, EmacsKeysAtStart)
{
    Term t(untitled());
    ASSERT_TRUE(ready(t));
    t.send("hello world");
    ASSERT_TRUE(t.waitRow(1, "hello world"));
    t.send(ctrl('a') + "X");
    ASSERT_TRUE(t.waitRow(1, "Xhello world"));
    t.send(ctrl('e') + "Y");
    ASSERT_TRUE(t.waitRow(1, "Xhello worldY"));
    t.send(META + "bZ");  // Meta-b: back a word
    ASSERT_TRUE(t.waitRow(1, "Xhello ZworldY"));
    t.send(ctrl('b') + ctrl('b') + ctrl('d'));  // back two, delete
    ASSERT_TRUE(t.waitRow(1, "XhelloZworldY"));
    t.send(ctrl('@'));  // C-SPC: the mark
    ASSERT_TRUE(t.waitText("Block start."));
}

// C-x C-k w p, ^Kws and ^Kem switch sets: F10 saves with WordPerfect keys;
// ^A goes back a word with WordStar keys and to the line start with Emacs
// keys.
TEST(Keys, SwitchingKeySets)
{
    Options o = untitled();
    o.args = {"a.txt"};
    o.files = {{"a.txt", "abc\n"}};
    Term t(o);
    ASSERT_TRUE(statusStarts(t, "File 1: a.txt"));
    t.send(ctrl('x') + ctrl('k') + "wp");
    t.send("z" + e2e::KEY_F10);
    ASSERT_TRUE(t.waitFor([&] { return t.readFile("a.txt") == "zabc\n"; }, "a.txt saved by F10"));
    t.send(ctrl('k') + "ws");
    t.send(ctrl('a') + "Q");
    ASSERT_TRUE(t.waitRow(1, "Qzabc"));
    t.send(ctrl('k') + "em");
    t.send(ctrl('e') + ctrl('a') + "R");
    ASSERT_TRUE(t.waitRow(1, "RQzabc"));
}

TEST(Keys, ReadAKeymapFileAtThePrompt)
{
    Options o = untitled();
    o.files = {{"my.keys", "1087 Goto line\n key=^Oq\n"}};
    Term t(o);
    ASSERT_TRUE(ready(t));
    t.send(ctrl('o') + "@");
    ASSERT_TRUE(t.waitText("Key map file: "));
    t.send("my.keys\r");
    ASSERT_TRUE(ready(t));
    t.send(ctrl('o') + "q");
    ASSERT_TRUE(t.waitRow(0, "GOTO line number:"));
}

TEST(Keys, KeyOptionLoadsAFileInsteadOfTheKeySet)
{
    Options o = untitled();
    o.files = {{"my.keys", "1087 Goto line\n key=^Oq\n"}};
    o.args = {"-key:my.keys"};
    Term t(o);
    ASSERT_TRUE(ready(t));
    t.send("ab" + ctrl('a'));  // no Emacs keys: ^A does nothing
    t.send(ctrl('o') + "q");
    ASSERT_TRUE(t.waitRow(0, "GOTO line number:"));
    t.send("\r");
    ASSERT_TRUE(t.waitRow(1, "ab"));
}

// A key line the table cannot take is reported at start-up and skipped.
TEST(Keys, BadKeyLineIsReportedAndSkipped)
{
    Term t(untitled("1087\n key=^O\n key=^Oq\n"));
    ASSERT_TRUE(t.waitText("Bad key ignored: ^O - Press return:"));
    t.send("\r");
    ASSERT_TRUE(ready(t));
    t.send(ctrl('o') + "q");
    ASSERT_TRUE(t.waitRow(0, "GOTO line number:"));
}

// The dump written in one editor, given with -key: to another, binds the
// same keys: the setup file's key and the Emacs keys come back with it.
TEST(Keys, KeyDumpReadBackByANewEditor)
{
    std::string dump;
    {
        Term t(untitled("1087 Goto line\n key=^Oq\n"));
        ASSERT_TRUE(ready(t));
        t.send(ctrl('o') + "+");
        ASSERT_TRUE(t.waitRow(1, "# wej-dump.key: every key binding and saved macro of the editor, written"));
        dump = t.readFile(t.home + "/wej-dump.key");
    }
    EXPECT_NE(dump.find("\n kill=*all\n"), std::string::npos) << dump;
    size_t at = dump.find("\n1087 Goto line number [GOTOLINE]\n");
    ASSERT_NE(at, std::string::npos) << dump;
    EXPECT_NE(dump.substr(at, dump.find("\n1", at + 1) - at).find("\n key=\\017q\n#decoded=^Oq"), std::string::npos)
        << dump;
    Options o;
    o.setup = "act=0\nsel=1\n";
    o.files = {{"dump.key", dump}};
    o.args = {"-key:dump.key"};
    Term t(o);
    ASSERT_TRUE(ready(t));
    t.send("ab" + ctrl('a') + "X");
    ASSERT_TRUE(t.waitRow(1, "Xab"));
    t.send(ctrl('o') + "q");
    ASSERT_TRUE(t.waitRow(0, "GOTO line number:"));
}

// The conflict report opens as a file: the set's keys are there with the
// others, and no key overlaps another.
TEST(Keys, ConflictReportOpens)
{
    Term t(untitled());
    ASSERT_TRUE(ready(t));
    t.send(ctrl('x') + ctrl('k') + "ws" + ctrl('k') + ctrl('j'));  // the WordStar set keeps ^K^J
    ASSERT_TRUE(t.waitRow(1, "Check key conflicts, verbose."));
    std::string st = t.row(0);
    size_t at = st.find("/tmp/wej");
    ASSERT_NE(at, std::string::npos) << st;
    std::string path = st.substr(at, st.find(' ', at) - at);
    std::string report = t.readFile(path);
    std::filesystem::remove(path);
    EXPECT_NE(report.find("Key array 1: key conflict count (flag=-2) = 0\r\n"), std::string::npos);
    EXPECT_NE(report.find("1: flag=-4, key=^A, keycode=1130 has multiple keys."), std::string::npos);
}

// Keys the table does not know, as real terminals send them, are read
// whole: none of their bytes arrives in the text.
TEST(Keys, UnboundSequencesNeverTypeText)
{
    Term t(untitled());
    ASSERT_TRUE(ready(t));
    t.send("a");
    for (const char *seq : {"\x1b[99~", "\x1b[1;2Q", "\x1b[97;5u", "\x1b[[Z", "\x1bO5z", "\x1b[23$"})
        t.send(seq);
    t.send("b");
    ASSERT_TRUE(t.waitRow(1, "ab"));
    t.send(e2e::KEY_ENTER + "c");
    ASSERT_TRUE(t.waitRow(2, "c"));
    EXPECT_EQ(t.row(1), "ab");
}

// A terminal description without keypad mode ("ks"): its arrows send the
// normal cursor mode, which the key sets bind, and its own Home and End,
// which no table has, are added as further keys of Home's and End's
// commands. Down never asks for a shell.
TEST(Keys, KeysOfTheTerminalDescription)
{
    Options o = untitled();
    o.term = "oddterm";
    o.env = {{"TERMCAP", "oddterm|a terminal without keypad mode:co#80:li#24:cm=\\E[%i%d;%dH:ce=\\E[K:"
                         "cl=\\E[H\\E[J:ku=\\E[A:kd=\\E[B:kr=\\E[C:kl=\\E[D:kh=\\E[9~:@7=\\E[10~:"}};
    Term t(o);
    ASSERT_TRUE(ready(t));
    t.send("abc" + e2e::KEY_ENTER + "def" + e2e::KEY_UP + "\x1b[9~" + "X");
    ASSERT_TRUE(t.waitRow(1, "Xabc"));
    t.send("\x1b[10~" + std::string("Y") + e2e::KEY_DOWN + "\x1b[9~" + "Z");
    ASSERT_TRUE(t.waitRow(2, "Zdef"));
    EXPECT_EQ(t.row(1), "XabcY");
    EXPECT_EQ(t.screen().find("hell"), std::string::npos);
}

}  // namespace
