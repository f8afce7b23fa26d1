// Tests of key table editing: the overlap test, the conflict test and its
// descriptions, defining and removing keys (each change in the table and in
// the user's setup file), capturing a key's bytes, and the conflict report.
#include <gtest/gtest.h>

#include <set>

#include "support/commands.h"
#include "terminal/keydecode.h"
#include "keyfiles_fixture.h"

namespace {

using namespace wej;
using keystest::KeyFiles;
using keystest::Table;

// The built-in slot of a binding.
int
slotof(const char *seq, int keycode)
{
    // Looks for a binding by exact keycode and sequence among the first BUILTINKEYS entries only,
    // so keys added later are never matched, and gives -1 when none fits; the tests use it to
    // predict the slot keyconflict reports and the report line (18 + slot).
    for (int i = 0; i < BUILTINKEYS; i++)
        if (ourkeysLINUX[i].keycode == keycode && std::strcmp(ourkeysLINUX[i].seq, seq) == 0)
            return i;
    return -1;
}

TEST(KeyEdit, IsInside)
{
    // r is what isinside should give: 2 for equal sequences, 1 when either one is a proper prefix
    // of the other, 0 when a byte differs or either side is empty.
    struct Case {
        const char *a, *b;
        int r;
    };
    const Case cases[] = {
        {"\x0b\x04", "\x0b\x04", 2}, {"\x0b", "\x0b\x04", 1}, {"\x0b\x04", "\x0b", 1},
        {"\x0b" "a", "\x0b" "b", 0}, {"", "\x0b", 0},         {"\x0b", "", 0},
        {"", "", 0},                 {"\xff", "\xff\x01", 1}, {"\x80", "\x81", 0},
    };
    for (const Case &c : cases) {
        // PrintToString escapes the control bytes, so a failing pair shows which sequences were
        // compared.
        SCOPED_TRACE(::testing::PrintToString(c.a) + " " + ::testing::PrintToString(c.b));
        EXPECT_EQ(isinside(c.a, c.b), c.r);
    }
}

TEST_F(KeyFiles, ConflictTestOnTheBuiltInTable)
{
    struct Case {
        const char *name, *seq;
        int result, keycode, slot;
        const char *desc;
    };
    // A free sequence reports keycode 0 and slot BUILTINKEYS, the first slot past the built-in
    // entries; a sequence that is a prefix of several keys, or extends one, names the one binding
    // it found, e.g. ^K overlaps many keys but the ^K^C binding of COPYLINE is reported.
    const Case cases[] = {
        {"free", "\x0bq", KEYFREE, 0, BUILTINKEYS, "keycode=0, no key assigned."},
        {"prefix of many", "\x0b", KEYOVERLAP, COPYLINE, slotof("\x0b\x03", COPYLINE), "keycode=1023, two keys overlap. Keymap:F9:^[[232z:^K^C"},
        {"extends F5", "\x1b[15~x", KEYOVERLAP, SEARCHFWD, slotof("\x1b[15~", SEARCHFWD), "keycode=1013, two keys overlap. Keymap:F5:^F:^[[228z:^Of"},
        {"only key", "\x0b\x04", KEYONLY, SAVECLOSE, slotof("\x0b\x04", SAVECLOSE), "keycode=1049 has one key. Keymap:^K^D"},
        {"^F, first held by 1013", "\x06", KEYSHARED, SEARCHFWD, slotof("\x06", SEARCHFWD),
         "keycode=1013 has multiple keys. Keymap:F5:^F:^[[228z:^Of"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Starting at -9 shows whether keyconflict really stores both outputs in every case.
        int kc = -9, slot = -9;
        char desc[KEYCONFSIZE];
        EXPECT_EQ(keyconflict(c.seq, &kc, &slot, desc), c.result);
        EXPECT_EQ(kc, c.keycode);
        EXPECT_EQ(slot, c.slot);
        EXPECT_STREQ(desc, c.desc);
    }
    EXPECT_STREQ(errmsg(KEYFREE), "Key sequence OK, no conflict.");
    EXPECT_STREQ(errmsg(KEYFULL), "Can't define key. Key table full");
    EXPECT_STREQ(errmsg(KEYOVERLAP), "Can't define key. Key conflict");
    EXPECT_STREQ(errmsg(KEYONLY), "Can't define key. Key sequence already used.");
    EXPECT_STREQ(errmsg(KEYSHARED), "Can't define key. Key sequence already used.");
    // An unknown code such as -7 gets the same text as KEYFREE.
    EXPECT_STREQ(errmsg(-7), "Key sequence OK, no conflict.");
}

TEST_F(KeyFiles, DefiningAKeyBindsItAndRecordsIt)
{
    ASSERT_EQ(keyinsert("\x0bq", KEYDEFINE, SEARCHFWD), 0);
    EXPECT_EQ(decode("\x0bq"), SEARCHFWD);
    // A defined key adds three lines to the setup file: keycode with its name, the sequence with
    // control bytes as octal escapes (^K is \013), and a #decoded comment in caret form.
    EXPECT_EQ(readFile(userfile), "1013 Forward search [SEARCHFWD]\n key=\\013q\n#decoded=^Kq\n");
    Table before = table();
    // Refused here: a prefix of existing keys, a sequence already bound, and the key just defined
    // asked for another command; each gives -1 and the table stays as it was.
    withReturns([&] {
        EXPECT_EQ(keyinsert("\x0b", KEYDEFINE, SEARCHFWD), -1);
        EXPECT_EQ(keyinsert("\x0b\x04", KEYDEFINE, SEARCHFWD), -1);
        EXPECT_EQ(keyinsert("\x0bq", KEYDEFINE, SEARCHREV), -1);
    });
    EXPECT_EQ(table(), before);
}

TEST_F(KeyFiles, FullTableRefusesANewKey)
{
    char seq[4] = {'\x0b', 'a', 'a', 0};
    // Fills every free slot with distinct sequences ^Kaa, ^Kab, ..., ^Kaz, ^Kba, ... (the third
    // byte wraps from z back to a and the second advances) until getkeyslot finds none.
    for (int i = getkeyslot(); i >= 0; i = getkeyslot()) {
        ASSERT_EQ(putkeyslot(i, SEARCHFWD, seq), 1);
        if (++seq[2] > 'z') {
            seq[2] = 'a';
            seq[1]++;
        }
    }
    int kc, slot;
    char desc[KEYCONFSIZE];
    // With the table full, keyconflict gives KEYFULL and slot -1 instead of a free slot, and the
    // refused insert never creates the setup file.
    EXPECT_EQ(keyconflict("\x0bzz", &kc, &slot, desc), KEYFULL);
    EXPECT_EQ(slot, -1);
    Table before = table();
    withReturns([&] { EXPECT_EQ(keyinsert("\x0bzz", KEYDEFINE, SEARCHREV), -1); });
    EXPECT_EQ(table(), before);
    EXPECT_FALSE(std::filesystem::exists(userfile));
}

// A key added at the keyboard is in the table and in the setup file, and
// the setup file read into a fresh table binds it again.
TEST_F(KeyFiles, AddedKeyComesBackFromTheSetupFile)
{
    writeFile(userfile, "rig=60\n");
    // The queued bytes are what addkey captures: ^K q, then Return ends the capture.
    type("\x0bq\r");
    ASSERT_EQ(addkey(GOTOLINE), 0);
    EXPECT_EQ(decode("\x0bq"), GOTOLINE);
    // The new record goes after the file's existing lines, which are kept.
    EXPECT_EQ(readFile(userfile), "rig=60\n1087 Goto line number [GOTOLINE]\n key=\\013q\n#decoded=^Kq\n");
    freshtable();
    ASSERT_EQ(loadkeymap(userfile.c_str()), 1);
    sorttable();
    EXPECT_EQ(decode("\x0bq"), GOTOLINE);
    type("\r");
    // A capture of Return alone binds nothing, and keycode 0 is refused too.
    EXPECT_EQ(addkey(GOTOLINE), -1);  // nothing captured
    EXPECT_EQ(addkey(0), -1);
}

TEST_F(KeyFiles, CapturingAKey)
{
    struct Case {
        const char *name;
        std::string typed, captured;
    };
    // Each typed string ends with the Return that closes the capture; ^P takes the next byte as it
    // is (so a Return or ^P can be captured), Backspace after a byte removes it, and bytes past
    // KEYCAPSIZE - 1 are dropped while one byte is left for the terminator.
    const Case cases[] = {
        {"Backspace first is captured, a second takes it back", "\x08\x08\x10\r\r", "\r"},
        {"DEL first is captured", "\x7f\r", "\x7f"},
        {"^P takes ^P", "\x10\x10\r", "\x10"},
        {"escape sequence", "\x1b[15;2~\r", "\x1b[15;2~"},
        {"nothing", "\r", ""},
        {"beyond the buffer", std::string(300, 'a') + "\r", std::string(KEYCAPSIZE - 1, 'a')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        char buf[KEYCAPSIZE];
        type(c.typed);
        // getkeyseq gives 1 when something was captured and 0 for an empty capture.
        EXPECT_EQ(getkeyseq("New key", buf), !c.captured.empty());
        EXPECT_EQ(std::string(buf), c.captured);
        // Even the dropped bytes past the buffer are read, so none stay queued for the next case.
        EXPECT_EQ(pending(), 0);
    }
}

TEST_F(KeyFiles, RemovingKeys)
{
    // The only key of a keycode goes at once, and the setup file kills it.
    ASSERT_EQ(killkey("\x0b\x04"), 0);
    EXPECT_EQ(decode("\x0b\x04"), NOKEY);
    EXPECT_EQ(readFile(userfile), "1049 Save then close [SAVECLOSE]\n kill=\\013\\004\n#decoded=^K^D\n");
    // One of several keys: the key to remove is asked for.
    type("\x1b[228z\r");
    ASSERT_EQ(killkey("\x1b[15~"), 0);
    EXPECT_EQ(decode("\x1b[228z"), NOKEY);
    EXPECT_EQ(decode("\x1b[15~"), SEARCHFWD);
    // A key of another command only after "Kill this key".
    type("n");
    EXPECT_EQ(keyinsert("\x1b[17~", KEYREMOVE, SEARCHFWD), -1);
    EXPECT_EQ(decode("\x1b[17~"), SEARCHREV);
    type("y");
    EXPECT_EQ(keyinsert("\x1b[17~", KEYREMOVE, SEARCHFWD), 0);
    EXPECT_EQ(decode("\x1b[17~"), NOKEY);
    Table before = table();
    withReturns([&] {
        EXPECT_EQ(keyinsert("\x0bq", KEYREMOVE, SEARCHFWD), -1);  // not a key
        EXPECT_EQ(killkey("\x0b"), -1);                           // a prefix
    });
    EXPECT_EQ(table(), before);
}

TEST_F(KeyFiles, RemovingAnAddedKeyLeavesNoTrace)
{
    ASSERT_EQ(keyinsert("\x0bq", KEYDEFINE, SEARCHFWD), 0);
    // Removing a key the user added takes its key= and #decoded lines out of the file and writes
    // no kill record, leaving only the keycode line.
    type("\x0bq\r");  // 1013 has several keys: which one goes is asked
    ASSERT_EQ(killkey("\x0bq"), 0);
    EXPECT_EQ(decode("\x0bq"), NOKEY);
    EXPECT_EQ(readFile(userfile), "1013 Forward search [SEARCHFWD]\n");
}

static std::vector<std::string>
reportLines(const std::string &path)
{
    std::vector<std::string> lines;
    std::string text = KeyFiles::readFile(path);
    size_t at = 0;
    // Splits on CR LF; text after the last CR LF is left out of the lines and keeps at short of
    // the size, which fails the check below.
    for (size_t e; (e = text.find("\r\n", at)) != std::string::npos; at = e + 2)
        lines.push_back(text.substr(at, e - at));
    EXPECT_EQ(at, text.size()) << "every line ends in CR LF";
    return lines;
}

TEST_F(KeyFiles, ConflictReport)
{
    char path[4096];
    ASSERT_EQ(testKeymapsONLY(path), 1);
    ASSERT_EQ(std::string(path).rfind("/tmp/wej", 0), 0u) << path;
    std::vector<std::string> l = reportLines(path);
    std::filesystem::remove(path);
    // The report has 18 heading lines (0 to 17), one line per built-in slot, then three count
    // lines.
    ASSERT_GT(l.size(), 21u);
    EXPECT_EQ(l[0], "Check key conflicts, verbose.");
    EXPECT_EQ(l[17], "Checking key array 1: ourkeys[]");
    std::set<int> codes;
    for (const KeyEntry &e : ourkeysLINUX)
        codes.insert(e.keycode);
    EXPECT_EQ(l.size(), 18u + BUILTINKEYS + 3);
    // The flag in each line follows keyconflict's codes as the descriptions show: -4 for a shared
    // sequence, -3 for a keycode's only key, -2 for an overlap.
    EXPECT_EQ(l[18 + slotof("\x06", QUERYREPLACE)], "1: flag=-4, key=^F, keycode=1013 has multiple keys. Keymap:F5:^F:^[[228z:^Of");
    EXPECT_EQ(l[18 + slotof("\x0b\x04", SAVECLOSE)], "1: flag=-3, key=^K^D, keycode=1049 has one key. Keymap:^K^D");
    EXPECT_EQ(l[l.size() - 3], "Key array 1: ourkeys[] key seq count = 181");
    EXPECT_EQ(l[l.size() - 2], "Key array 1: ourkeys[] key code count = " + std::to_string(codes.size()));
    EXPECT_EQ(l[l.size() - 1], "Key array 1: key conflict count (flag=-2) = 0");

    // A prefix put in by hand (as a hand-edited file could before the
    // readers refused it) is the one key reported as overlapping.
    ASSERT_EQ(putkeyslot(getkeyslot(), UNUSEDKEY, "\x0b"), 1);
    ASSERT_EQ(testKeymapsONLY(path), 1);
    l = reportLines(path);
    std::filesystem::remove(path);
    EXPECT_EQ(l[18 + BUILTINKEYS], "1: flag=-2, key=^K, keycode=1023, two keys overlap. Keymap:F9:^[[232z:^K^C");
    EXPECT_EQ(l[l.size() - 1], "Key array 1: key conflict count (flag=-2) = 1");
}

}  // namespace
