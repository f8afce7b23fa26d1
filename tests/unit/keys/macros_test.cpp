// Tests of the macro slots: saving the default macro under a key (slot
// choice, refusals, the setup file), macros whose bytes look like markers,
// replacing a slot while it replays, titles and the Tools menu's entries.
#include <gtest/gtest.h>

#include "../search/search_fixture.h"
#include "core/loop.h"
#include "dialogs/menutables.h"
#include "support/commands.h"
#include "support/setupvalues.h"
#include "terminal/input.h"
#include "terminal/keydecode.h"
#include "keyfiles_fixture.h"

namespace {

using namespace wej;
using keystest::KeyFiles;
using keystest::Table;

// The default macro as the save command finds it.
void
setdefault(const std::string &bytes)
{
    // ASSERT_LE in a helper returns only from the helper. A test handing over more than MAXMB
    // bytes therefore fails before anything is copied into slot 0.
    ASSERT_LE(bytes.size(), static_cast<size_t>(MAXMB));
    std::memcpy(macrobuf[0], bytes.data(), bytes.size());
    // Slot 0 gets both a terminating zero and a stored length, because its bytes are later read by
    // length and may hold any value.
    macrobuf[0][bytes.size()] = 0;
    macromax[0] = static_cast<int>(bytes.size());
    // The save command reads macbuf and macmax rather than slot 0 itself, so both are pointed at
    // slot 0 to agree with what was just stored.
    macbuf = macrobuf[0];
    macmax = macromax[0];
}

std::string
slot(int i)
{
    // An unused slot reads as "<empty>", so EXPECT_EQ can tell it apart from any stored bytes.
    return slotused(i) ? std::string(macrobuf[i], static_cast<size_t>(macromax[i])) : std::string("<empty>");
}

TEST_F(KeyFiles, SavingTheDefaultMacroChoosesItsSlot)
{
    setdefault("abc");
    // Slot 1 is the first free one. Slot i is reached through keycode MACROKEY + i, as the decode
    // checks show.
    ASSERT_EQ(macrokeyinsert("\x0bq"), 0);
    EXPECT_EQ(slot(1), "abc");
    EXPECT_EQ(decode("\x0bq"), MACROKEY + 1);
    // The same macro under a second key shares the slot.
    ASSERT_EQ(macrokeyinsert("\x0br"), 0);
    EXPECT_EQ(decode("\x0br"), MACROKEY + 1);
    EXPECT_EQ(slot(2), "<empty>");
    // Another macro takes the next free slot, passing over one that keys
    // still point at.
    setmacro(3, nullptr, 0);
    ASSERT_EQ(putkeyslot(getkeyslot(), MACROKEY + 2, "\x0bx"), 1);
    // The table is sorted again after the direct insertion and before any lookup, as is done after
    // loadkeymap further down.
    sorttable();
    setdefault("xyz");
    ASSERT_EQ(macrokeyinsert("\x0bt"), 0);
    EXPECT_EQ(slot(3), "xyz");
    EXPECT_EQ(decode("\x0bt"), MACROKEY + 3);
    // The second key of slot 1 goes under that slot's existing header rather than a new block. Key
    // bytes are written as octal escapes, each followed by a #decoded comment in caret form.
    EXPECT_EQ(readFile(userfile),
              "15001 Untitled [MACROKEY+1]\n key=\\013q\n#decoded=^Kq\n macro=abc\n key=\\013r\n#decoded=^Kr\n"
              "15003 Untitled [MACROKEY+3]\n key=\\013t\n#decoded=^Kt\n macro=xyz\n");
}

TEST_F(KeyFiles, SavingUnderAMacrosOnlyKeyReplacesThatMacro)
{
    setdefault("abc");
    ASSERT_EQ(macrokeyinsert("\x0bq"), 0);
    setdefault("abc");
    ASSERT_EQ(macrokeyinsert("\x0bq"), 0);  // the same macro: nothing changes
    setdefault("zz");
    ASSERT_EQ(macrokeyinsert("\x0bq"), 0);
    EXPECT_EQ(slot(1), "zz");
    // A key that only this macro uses is replaced in place, so slot 2 is never taken.
    EXPECT_EQ(slot(2), "<empty>");
    // The key's line is written again after the new macro.
    EXPECT_EQ(readFile(userfile), "15001 Untitled [MACROKEY+1]\n#macro=abc\n macro=zz\n key=\\013q\n#decoded=^Kq\n");
}

TEST_F(KeyFiles, SavingTheDefaultMacroIsRefused)
{
    struct Case {
        const char *name;
        std::string macro;
        const char *seq;
    };
    std::string longmacro(64, '\x01');
    // Each case must return -1. ^K^D belongs to a command, and ^K alone is a prefix of other keys.
    // ^Kq shares slot 1 with ^Kr, so changing it would change ^Kr too. An empty recording has
    // nothing to save. "sixth" matches no slot while none is free.
    const Case cases[] = {
        {"a command's key", "abc", "\x0b\x04"},
        {"a prefix of keys", "abc", "\x0b"},
        {"one of a macro's two keys", "new", "\x0bq"},
        {"nothing recorded", "", "\x0bz"},
        {"no free slot", "sixth", "\x0bz"},
    };
    setdefault("abc");
    ASSERT_EQ(macrokeyinsert("\x0bq"), 0);
    ASSERT_EQ(macrokeyinsert("\x0br"), 0);
    // Lengths alternate between 5 and 4: slot 2 gets "other", slot 3 "othe", slot 4 would get
    // "other" again. Neighbouring slots differ, and none equals a case's macro.
    for (int i = 2; i <= MACNUM; i++)
        setmacro(i, "other", 5 - (i % 2));
    setmacro(4, "else", 4);
    // The table and the file are snapshotted here, after the setup, so each refusal can be checked
    // to leave both untouched.
    Table before = table();
    std::string file = readFile(userfile);
    withReturns([&] {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            setdefault(c.macro);
            EXPECT_EQ(macrokeyinsert(c.seq), -1);
            EXPECT_EQ(table(), before);
            EXPECT_EQ(readFile(userfile), file);
        }
    });
    // Slot 1 still holds "abc" after all five refusals.
    EXPECT_EQ(slot(1), "abc");
}

// A macro needing more than one setup line would not come back: refused.
TEST_F(KeyFiles, TooLongMacroIsNotSaved)
{
    std::string bytes(200, '\x01');
    std::string buf = bytes;
    // macbuf points at a local copy instead of slot 0, so the save reads from outside the slots.
    macbuf = buf.data();
    macmax = static_cast<int>(buf.size());
    Table before = table();
    withReturns([&] { EXPECT_EQ(macrokeyinsert("\x0bq"), -1); });
    EXPECT_EQ(table(), before);
    EXPECT_EQ(slot(1), "<empty>");
    // buf is freed when the test ends, so macbuf and macmax are pointed back at slot 0 rather than
    // left on a dead buffer.
    macbuf = macrobuf[0];
    macmax = 0;
}

// Bytes that spell markers, escapes or a header come back from the setup
// file as the same macro, and nothing else in the file changes the table.
TEST_F(KeyFiles, MacroLookingLikeOtherLinesReadsBack)
{
    const std::string macros[] = {
        "key=x", " kill=*all", "macro=key=kill=", "foreign=ab browser=x tool=y", "^K\\E\\\\=", "15002 x [", "\x1b" "1\x7f",
    };
    int i = 0;
    for (const std::string &m : macros) {
        // PrintToString shows the control bytes of the later macros escaped in the trace.
        SCOPED_TRACE(::testing::PrintToString(m));
        std::filesystem::remove(userfile);
        // Each round starts with no setup file, a fresh table and an empty slot 1, so the save
        // writes a single block and lands in slot 1.
        freshtable();
        setmacro(1, nullptr, 0);
        setdefault(m);
        ASSERT_EQ(macrokeyinsert("\x0bq"), 0);
        Table saved = table();
        std::string f = readFile(userfile);
        // The table and slot 1 are emptied again, so whatever follows comes from the file alone.
        freshtable();
        setmacro(1, nullptr, 0);
        // loadkeymap returns 1 once the file is read.
        ASSERT_EQ(loadkeymap(userfile.c_str()), 1);
        sorttable();
        // On a mismatch the file's text is printed beside it.
        EXPECT_EQ(slot(1), m) << f;
        EXPECT_EQ(table(), saved) << f;
        // No line of the file was taken as an accent entry.
        EXPECT_EQ(NUMACCENT, 0);
        i++;
    }
    EXPECT_EQ(i, 7);
}

TEST_F(KeyFiles, GetMacroSlot)
{
    // -9 is no slot number, so a call that left s unwritten would show.
    int s = -9;
    setdefault("abc");
    // "abc" matches no stored slot, so the result is 1 with the first free slot.
    EXPECT_EQ(getmacroslot(&s), 1);
    EXPECT_EQ(s, 1);
    setmacro(1, "abd", 3);
    setmacro(2, "abc", 3);
    // Slot 1's "abd" differs in its last byte, so only slot 2 matches: the result is 0 and s
    // becomes 2.
    EXPECT_EQ(getmacroslot(&s), 0);
    EXPECT_EQ(s, 2);
    setdefault("ab");
    // "ab" is a prefix of both stored macros but equals neither, so a free slot is offered: 3, the
    // first one after the two in use.
    EXPECT_EQ(getmacroslot(&s), 1);
    EXPECT_EQ(s, 3);
    for (int i = 1; i <= MACNUM; i++)
        setmacro(i, "zz", 2);
    // With every slot holding "zz" there is neither a match nor a free slot.
    EXPECT_EQ(getmacroslot(&s), -1);
}

// A slot replaced while it replays (a macro that reads a keymap file) must
// not leave the replay reading the freed copy: all replay stops.
TEST_F(KeyFiles, ReplacingAReplayingSlotStopsTheReplay)
{
    // These lines fake a replay of slot 2: macind 2 is the position inside "abcdef", and macrep 3
    // asks for further repetitions.
    setmacro(2, "abcdef", 6);
    macbuf = macrobuf[2];
    macmax = 6;
    macind = 2;
    macrun = 1;
    macrep = 3;
    ASSERT_EQ(setmacro(2, "xy", 2), 1);
    // After the replacement the replay is off and the repeat count is back to 1. The live pointer
    // is back on slot 0, and no macro level remains open.
    EXPECT_EQ(macrun, 0);
    EXPECT_EQ(macrep, 1);
    EXPECT_EQ(macbuf, macrobuf[0]);
    EXPECT_EQ(macrolevel, 0);
}

TEST_F(KeyFiles, MacroTitles)
{
    struct Case {
        const char *name, *file;
        int keycode;
        const char *title;
    };
    const std::string fortyfive(45, 't');
    // The title here is 45 bytes long, three more than a title keeps.
    const std::string longfile = "15001 " + fortyfive + " [MACROKEY+1]\n";
    // The title is the text between the number and " [". A header whose title is only blanks is
    // passed over for a later one. The "#" line is not read, and a header with a leading blank
    // still counts. A keycode with no header of its own reads as "Untitled", as does a missing
    // file. MACROKEY + 9 also reads as "Untitled" despite its header.
    const Case cases[] = {
        {"header line", "15003 Fix indent [MACROKEY+3]\n", MACROKEY + 3, "Fix indent"},
        {"blank title passed over", "15002   [MACROKEY+2]\n#15002 No\n 15002 Second [MACROKEY+2]\n", MACROKEY + 2,
         "Second"},
        {"other slot", "15003 Fix indent [MACROKEY+3]\n", MACROKEY + 2, "Untitled"},
        {"beyond the slots", "15009 Far [MACROKEY+9]\n", MACROKEY + 9, "Untitled"},
        {"cut at 42", longfile.c_str(), MACROKEY + 1, "tttttttttttttttttttttttttttttttttttttttttt"},
        {"no file", nullptr, MACROKEY + 1, "Untitled"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(userfile);
        if (c.file)
            writeFile(userfile, c.file);
        char out[TITLESIZE];
        getMacroTitle(c.keycode, out);
        EXPECT_STREQ(out, c.title);
    }
}

TEST_F(KeyFiles, ToolTitles)
{
    // Only tool lines inside a block count. The line before any header is ignored, as is the
    // "#tool" comment. Of two tool lines in one block, the first gives the title.
    writeFile(userfile, " tool=Before any header\n15003 Mine [MACROKEY+3]\n key=^Kq\n#tool=comment\n"
                        " tool=Word count\n tool=Second\n1013\n tool=key=x\n1014\n tool=Find back\n");
    char out[TITLESIZE];
    getToolTitle(MACROKEY + 3, out);
    EXPECT_STREQ(out, "Word count");
    getToolTitle(SEARCHFWD, out);
    EXPECT_STREQ(out, "");  // a line holding "key=" is a key line
    getToolTitle(SEARCHREV, out);
    EXPECT_STREQ(out, "Find back");
    getToolTitle(MACROKEY + 1, out);
    // With no block for the keycode the title is empty, not "Untitled" as for macro titles.
    EXPECT_STREQ(out, "");
}

// Kind 0 rewrites the title in the macro header; kind 1 rewrites the block's first tool line. The
// result is 1 when the keycode's block was found, and 0 with the input copied unchanged.
struct Retitle {
    const char *name, *before;
    int keycode, kind;
    const char *title;
    int result;
    const char *after;
};

// A missing tool line is added as the block's last line, before the next header or at the end of
// the file. An empty tool title removes the line. Comments and other tool lines are copied as they
// are.
const Retitle retitles[] = {
    {"macro header", "rig=60\n15003 Old [MACROKEY+3]\n macro=x\n", MACROKEY + 3, 0, "Fix indent", 1,
     "rig=60\n15003 Fix indent [MACROKEY+3]\n macro=x\n"},
    {"macro without a block", "rig=60\n", MACROKEY + 3, 0, "Fix indent", 0, "rig=60\n"},
    {"tool replaced", "15003 x\n# c\n tool=Old\n tool=Other\n1013\n", MACROKEY + 3, 1, "New", 1,
     "15003 x\n# c\n tool=New\n tool=Other\n1013\n"},
    {"tool added before the next block", "15003 x\n macro=a\n1013\n tool=T\n", MACROKEY + 3, 1, "New", 1,
     "15003 x\n macro=a\n tool=New\n1013\n tool=T\n"},
    {"tool added at the end", "1013\n15003 x\n", MACROKEY + 3, 1, "New", 1, "1013\n15003 x\n tool=New\n"},
    {"empty tool title drops the line", "1013 y\n tool=Old\n key=a\n", SEARCHFWD, 1, "", 1, "1013 y\n key=a\n"},
    {"tool for a keycode without a block", "1013\n", SEARCHREV, 1, "New", 0, "1013\n"},
};

TEST_F(KeyFiles, TitlesRewriteTheirBlock)
{
    for (const Retitle &c : retitles) {
        SCOPED_TRACE(c.name);
        std::string in = dir + "/in", out = dir + "/out";
        writeFile(in, c.before);
        FILE *fi = std::fopen(in.c_str(), "r");
        FILE *fo = std::fopen(out.c_str(), "w");
        ASSERT_TRUE(fi && fo);
        EXPECT_EQ(copytitle(c.keycode, c.kind, c.title, fi, fo), c.result);
        // Closing fo flushes what copytitle wrote, before readFile looks at it.
        std::fclose(fi);
        std::fclose(fo);
        EXPECT_EQ(readFile(out), c.after);
    }
}

std::vector<std::pair<std::string, int>>
tools()
{
    std::vector<std::pair<std::string, int>> v;
    // The list ends at the first entry with a null label. A null UserTools counts as no entries.
    for (int i = 0; UserTools != nullptr && UserTools[i].label != nullptr; i++)
        v.push_back({UserTools[i].label, UserTools[i].keycode});
    // UserToolsSize counts the terminating entry too, so it is one more than the labels, or 0 with
    // no list.
    EXPECT_EQ(UserToolsSize, static_cast<int>(v.size()) + (UserTools ? 1 : 0));
    return v;
}

TEST_F(KeyFiles, ToolsMenuEntries)
{
    std::vector<std::pair<std::string, int>> builtins;
    for (int i = 0; i < NBUILTINTOOLS; i++)
        builtins.push_back({Tools[i].label, Tools[i].keycode});

    // Without a setup file the list holds only the built-in tools.
    getUserTools();
    EXPECT_EQ(tools(), builtins);  // no setup file
    killUserTools();

    std::string longtitle(60, 'L');
    // Some lines give no entry: the tool line before any header, the comment line, and the tool
    // lines of the 6028 and -1 blocks. Listed tools follow the built-ins in file order.
    writeFile(userfile, " tool=No keycode\n15003 Mine [MACROKEY+3]\n tool=Word count\n#tool=Comment\n"
                        "1013\n tool=Search on\n tool=" + longtitle + "\n6028\n tool=Argument form\n"
                        "-1\n tool=Free slot\n");
    getUserTools();
    auto expect = builtins;
    expect.push_back({"Word count", MACROKEY + 3});
    expect.push_back({"Search on", SEARCHFWD});
    // The 60-byte title is cut to TITLEMAX.
    expect.push_back({std::string(TITLEMAX, 'L'), SEARCHFWD});
    EXPECT_EQ(tools(), expect);
    killUserTools();
    // killUserTools leaves neither a pointer nor a size behind.
    EXPECT_EQ(UserTools, nullptr);
    EXPECT_EQ(UserToolsSize, 0);

    // More entries than the list holds: no list at all.
    std::string many = "1013\n";
    // TOOLSMAX tool lines plus the built-ins exceed the list, so getUserTools builds nothing
    // rather than a shortened list.
    for (int i = 0; i < TOOLSMAX; i++)
        many += " tool=t" + std::to_string(i) + "\n";
    writeFile(userfile, many);
    withReturns([&] { getUserTools(); });
    EXPECT_EQ(UserTools, nullptr);
    EXPECT_EQ(UserToolsSize, 0);
}

// Editing a title at the prompt line: the small editor of the search
// tests, with a setup file of its own.
class TitleEdit : public searchtest::SearchTest {
protected:
    void SetUp() override
    {
        searchtest::SearchTest::SetUp();
        // These three globals are changed below and restored in TearDown, so later tests see their
        // earlier values.
        keepuser = USERFILE;
        keepoffered = localoffered;
        keepbackups = BACKUPS;
        char tmpl[] = "/tmp/wejtitleXXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
        path = dir + "/.wejrc";
        // USERFILE points into path's buffer, so path must stay unchanged until TearDown puts the
        // old pointer back.
        USERFILE = const_cast<char *>(path.c_str());
        localoffered = 1;
        BACKUPS = 0;
        load({"text"});
    }
    void TearDown() override
    {
        USERFILE = keepuser;
        localoffered = keepoffered;
        BACKUPS = keepbackups;
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        searchtest::SearchTest::TearDown();
    }
    std::string dir, path;
    char *keepuser = nullptr;
    int keepoffered = 0, keepbackups = 0;
};

TEST_F(TitleEdit, TitlesEditedAtThePromptLine)
{
    const std::string BS = "\x7f", RET = "\r";
    struct Case {
        const char *name, *before;
        int keycode, kind;
        std::string typed;
        int result;
        const char *after;
    };
    // The prompt starts with the current title, which the three backspaces erase. RET alone keeps
    // it: 0, no write. Escape then q leaves with nothing saved. A keycode that is no macro returns
    // 0 without prompting. A typed "key=" or "macro=" is stored with '-' for '=', so the line
    // cannot read as a key line. With no block for the keycode the title is accepted but the file
    // is unchanged.
    const Case cases[] = {
        {"macro title", "15003 Old [MACROKEY+3]\n macro=x\n", MACROKEY + 3, 0, BS + BS + BS + "Fix indent" + RET, 1,
         "15003 Fix indent [MACROKEY+3]\n macro=x\n"},
        {"unchanged", "15003 Old [MACROKEY+3]\n", MACROKEY + 3, 0, RET, 0, "15003 Old [MACROKEY+3]\n"},
        {"left with a key that is no text", "15003 Old [MACROKEY+3]\n", MACROKEY + 3, 0, "New\x1bq", 0,
         "15003 Old [MACROKEY+3]\n"},
        {"not a macro", "1013 x\n", SEARCHFWD, 0, "", 0, "1013 x\n"},
        {"tool title added", "15003 x\n1013\n", MACROKEY + 3, 1, "Word count" + RET, 1,
         "15003 x\n tool=Word count\n1013\n"},
        {"tool title that holds a marker", "1013\n tool=Old\n", SEARCHFWD, 1,
         BS + BS + BS + "a key=b macro=c" + RET, 1, "1013\n tool=a key-b macro-c\n"},
        {"no block for the keycode", "1013\n", SEARCHREV, 1, "T" + RET, 1, "1013\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KeyFiles::writeFile(path, c.before);
        // Cases that must not read a key get no input queued.
        if (!c.typed.empty())
            type(c.typed);
        EXPECT_EQ(c.kind ? newtooltitle(c.keycode) : newmacrotitle(c.keycode), c.result);
        EXPECT_EQ(KeyFiles::readFile(path), c.after);
        // Every queued key was consumed, so none carries over into the next case.
        EXPECT_EQ(pending(), 0);
    }
    char out[TITLESIZE];
    KeyFiles::writeFile(path, "1013\n tool=a key-b macro-c\n");
    // The stored title reads back with its dashes.
    getToolTitle(SEARCHFWD, out);
    EXPECT_STREQ(out, "a key-b macro-c");
}

}  // namespace
