// Tests of the key file readers and writers: the shipped key sets against
// what they bind, switching between them, key, kill, macro and foreign
// lines, refused and hostile input, the escaped form of written values,
// the key dump read back, and the rewriting of the user's setup file.
#include <gtest/gtest.h>

#include <random>

#include "support/buffers.h"
#include "support/commands.h"
#include "support/setupvalues.h"
#include "terminal/keydecode.h"
#include "terminal/screen.h"
#include "keyfiles_fixture.h"

namespace {

using namespace wej;
using keystest::KeyFiles;
using keystest::Table;

// Returns slot 1's macro text, or the marker "<empty>" when slotused(1) reports the slot empty, so
// a failed comparison prints a readable value and macrobuf[1] is read only when the slot is in
// use.
std::string
slot1()
{
    return slotused(1) ? std::string(macrobuf[1]) : std::string("<empty>");
}

// One expected decode: a name for the failure trace, the raw bytes as typed, and the keycode the
// decoder should deliver for them, NOKEY where nothing is bound.
struct Sample {
    const char *name;
    const char *bytes;
    int keycode;
};

// A sample of each key set: the editor's own keys it keeps, the keys it
// adds or takes away, and keys no set binds.
const Sample builtin[] = {
    {"^F bound twice, the decoder's one", "\x06", QUERYREPLACE},
    {"Sun delete bound twice", "\x1b[3z", DELWORD},
    {"^K^D", "\x0b\x04", SAVECLOSE},
    {"F5", "\x1b[15~", SEARCHFWD},
    {"F7", "\x1b[18~", MACROSTOP},
    {"F10", "\x1b[21~", PASTELINE},
    {"^Os", "\x0fs", MACROKEY},
    {"^A unbound", "\x01", NOKEY},
    {"Meta-f unbound", "\x1b" "f", NOKEY},
    {"F2 unbound", "\x1bOQ", NOKEY},
};
// What setEmacs should leave bound. The set rebinds many control and Meta keys, but keys it does
// not touch, such as F7 and ^Oh, keep their built-in commands.
const Sample emacsset[] = {
    {"^A line start", "\x01", LINESTART},
    {"^E line end", "\x05", LINEEND},
    {"^F right", "\x06", CURSORRIGHT},
    {"^B left", "\x02", CURSORLEFT},
    {"^N down", "\x0e", CURSORDOWN},
    {"^P up", "\x10", CURSORUP},
    {"^D delete", "\x04", DELCHAR},
    {"^K kill to end", "\x0b", KILLTOEND},
    {"^Y yank", "\x19", PASTELINE},
    {"C-SPC mark", "\x80", SETMARK},
    {"^V page down", "\x16", PAGEDOWN},
    {"Meta-v page up", "\x1bv", PAGEUP},
    {"Meta-f word", "\x1b" "f", NEXTWORD},
    {"Meta-%", "\x1b%", QUERYREPLACE},
    {"^S search", "\x13", PROMPTSEARCHFWD},
    {"^W cut", "\x17", MOVEBLOCK},
    {"C-x C-s", "\x18\x13", SAVEFILE},
    {"C-x C-c", "\x18\x03", QUITEDITOR},
    {"Meta-x menu", "\x1bx", OPENMENU},
    {"F10 menu", "\x1b[21~", OPENMENU},
    {"F7 kept", "\x1b[18~", MACROSTOP},
    {"normal-mode Down", "\x1b[B", CURSORDOWN},
    {"tmux End", "\x1b[4~", LINEEND},
    {"console F1", "\x1b[[A", BRIEFMANUAL},
    {"^Oh kept", "\x0fh", KEYTUTOR},
};

// Checked last, after emacs and wdperf were loaded before it. ^E decoding to CURSORUP rather than
// emacs's LINEEND shows that the earlier set's bindings do not survive the switch.
const Sample wdstarset[] = {
    {"^E up", "\x05", CURSORUP},
    {"^X down", "\x18", CURSORDOWN},
    {"^S left", "\x13", CURSORLEFT},
    {"^D right", "\x04", CURSORRIGHT},
    {"^R page up", "\x12", PAGEUP},
    {"^C page down", "\x03", PAGEDOWN},
    {"^Q^Y kill to end", "\x11\x19", KILLTOEND},
    {"^Q^F find", "\x11\x06", PROMPTSEARCHFWD},
    {"^L find again", "\x0c", SEARCHFWD},
    {"^K^C copy block", "\x0b\x03", COPYBLOCK},
    {"^K^D kept", "\x0b\x04", SAVECLOSE},
    {"F7 kept", "\x1b[18~", MACROSTOP},
    {"normal-mode Up", "\x1b[A", CURSORUP},
    {"rxvt Home", "\x1b[7~", LINESTART},
};

// Loaded on top of the emacs set. "^A unbound" shows that emacs's LINESTART is gone, and "^F kept"
// shows that the built-in QUERYREPLACE comes back instead of emacs's CURSORRIGHT.
const Sample wdperfset[] = {
    {"F1 cancel", "\x1bOP", NOKEY},
    {"F7 exit", "\x1b[18~", QUITEDITOR},
    {"F10 save", "\x1b[21~", SAVEFILE},
    {"F2 search", "\x1bOQ", PROMPTSEARCHFWD},
    {"Shift-F2", "\x1b[1;2Q", PROMPTSEARCHREV},
    {"Alt-F2", "\x1b[1;3Q", QUERYREPLACE},
    {"Ctrl-End", "\x1b[1;5F", KILLTOEND},
    {"Ctrl-BackSpace", "\x08", DELWORD},
    {"F12 block", "\x1b[24~", SETMARK},
    {"F8 still records", "\x1b[19~", MACROSTART},
    {"^K^D kept", "\x0b\x04", SAVECLOSE},
    {"^A unbound", "\x01", NOKEY},
    {"^F kept", "\x06", QUERYREPLACE},
};

// Runs each sample through KeyFiles::decode. That call also fails the test if a bound key leaves
// bytes behind, and SCOPED_TRACE tags each failure with the sample's name.
void
checkSamples(const Sample *s, size_t n)
{
    for (size_t i = 0; i < n; i++) {
        SCOPED_TRACE(s[i].name);
        EXPECT_EQ(KeyFiles::decode(s[i].bytes), s[i].keycode);
    }
}

// The order matters. The built-in table is checked before any set is loaded, and each set is then
// loaded on top of the previous one (emacs, wdperf, wdstar), so each sample list also shows what
// the prior set no longer binds.
TEST_F(KeyFiles, EachKeySetBindsWhatItSays)
{
    checkSamples(builtin, std::size(builtin));
    // setEmacs records the set's path in INIFILE and sets KEYMODE 1, TABINSERT 1 and EMACSMODE 1.
    // The wdstar step below checks that the last two go back to 0.
    setEmacs();
    EXPECT_STREQ(INIFILE, SETEMACS);
    EXPECT_EQ(KEYMODE, 1);
    EXPECT_EQ(TABINSERT, 1);
    EXPECT_EQ(EMACSMODE, 1);
    checkSamples(emacsset, std::size(emacsset));
    setWdperf();
    EXPECT_EQ(KEYMODE, 3);
    checkSamples(wdperfset, std::size(wdperfset));
    setWdstar();
    EXPECT_EQ(TABINSERT, 0);
    EXPECT_EQ(EMACSMODE, 0);
    checkSamples(wdstarset, std::size(wdstarset));
}

// Whatever set was in use before, switching to a set gives the same table,
// and no key line of a set is refused (no "Bad key ignored" to answer).
TEST_F(KeyFiles, SwitchingGivesTheSameTableFromAnySet)
{
    // Function pointers, so the nested loops below can pair every set with every other set and
    // with itself.
    void (*const sets[])() = {setEmacs, setWdstar, setWdperf};
    const char *names[] = {"emacs", "wdstar", "wdperf"};
    Table alone[3];
    // All loading runs under withReturns, so any prompt shown while a set loads is answered
    // instead of blocking on descriptor 0.
    withReturns([&] {
        // First pass: each set is loaded alone onto a fresh built-in table, giving the reference
        // table alone[x].
        for (int x = 0; x < 3; x++) {
            freshtable();
            sets[x]();
            alone[x] = table();
        }
        // Nine pairs, including each set loaded twice. Loading x after y must give exactly
        // alone[x], so nothing y bound may remain and nothing may be doubled.
        for (int y = 0; y < 3; y++) {
            for (int x = 0; x < 3; x++) {
                SCOPED_TRACE(std::string(names[y]) + " then " + names[x]);
                freshtable();
                sets[y]();
                sets[x]();
                EXPECT_EQ(table(), alone[x]);
            }
        }
    });
    // Every key a set file lists is bound to its command: none was refused.
    const std::string files[] = {emacs, wdstar, wdperf};
    // Reads each set file directly. A line starting with a digit is a header, and std::stoi stops
    // at the first non-digit, so "1013 Search forward" gives 1013. The value of a " key=" line
    // starts 5 characters in.
    for (int x = 0; x < 3; x++) {
        SCOPED_TRACE(names[x]);
        std::istringstream in(readFile(files[x]));
        int keycode = 0, keys = 0;
        for (std::string ln; std::getline(in, ln);) {
            if (!ln.empty() && ln[0] >= '0' && ln[0] <= '9')
                keycode = std::stoi(ln);
            if (ln.rfind(" key=", 0) != 0)
                continue;
            char bytes[KEYVALSIZE];
            // The notation must decode to at least one byte; a non-positive result means the set
            // file holds a value the reader cannot parse.
            ASSERT_GT(tcap_to_string(ln.c_str() + 5, bytes, KEYVALSIZE), 0) << ln;
            // A count of exactly 1 confirms that the key is bound to the header's keycode once:
            // not refused and not inserted twice.
            EXPECT_EQ(alone[x].count({keycode, bytes}), 1u) << ln;
            keys++;
        }
        // A floor on the number of key lines found, so the loop cannot pass by matching no lines
        // at all.
        EXPECT_GT(keys, 150);
    }
}

TEST_F(KeyFiles, KeyLinesDecodeTheNotation)
{
    // Three notations for one keycode. "^K\0130" is ^K followed by octal 0130 = 1*64 + 3*8 + 0 =
    // 88, which is 'X', and "\013\061" is ^K followed by '1'.
    loadText("1013 Search forward [SEARCHFWD]\n key=^Kq\n key=^K\\0130\n key=\\013\\061\n");
    EXPECT_EQ(decode("\x0bq"), SEARCHFWD);
    EXPECT_EQ(decode("\x0bX"), SEARCHFWD);  // \0130 is one byte
    EXPECT_EQ(decode("\x0b" "1"), SEARCHFWD);
}

TEST_F(KeyFiles, KillLines)
{
    struct Case {
        const char *name, *text;
        int f5, kq;  // what F5 and ^Kq decode to afterwards
    };
    // Each case starts from the built-in table, where F5 decodes to SEARCHFWD (keycode 1013).
    // "kill=*" frees only the keys of the current header's keycode, so F5 goes. A kill under 1014
    // leaves F5, because F5 belongs to 1013.
    const Case cases[] = {
        {"*all then keys", " kill=*all\n1013\n key=^Kq\n", NOKEY, SEARCHFWD},
        {"* frees every key of 1013", "1013\n kill=*\n", NOKEY, NOKEY},
        {"one key of 1013", "1013\n kill=\\E[15~\n", NOKEY, NOKEY},
        {"a key of another keycode stays", "1014\n kill=\\E[15~\n", SEARCHFWD, NOKEY},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshtable();
        loadText(c.text);
        EXPECT_EQ(decode("\x1b[15~"), c.f5);
        EXPECT_EQ(decode("\x0bq"), c.kq);
    }
    freshtable();
    // After "*all" the table holds exactly the two added bindings, so "*all" removed the built-in
    // keys of every keycode, not only those of 1013.
    loadText(" kill=*all\n1013\n key=^Kq\n1014\n key=^Kr\n");
    EXPECT_EQ(table(), (Table{{SEARCHFWD, "\x0bq"}, {SEARCHREV, "\x0br"}}));
    freshtable();
    // ^F is bound to both SEARCHFWD and QUERYREPLACE in the built-in table. A kill under 1013
    // removes only the SEARCHFWD binding and leaves the QUERYREPLACE one.
    loadText("1013\n kill=^F\n");
    Table t = table();
    EXPECT_EQ(t.count({SEARCHFWD, "\x06"}), 0u);
    EXPECT_EQ(t.count({QUERYREPLACE, "\x06"}), 1u);
}

// Refused lines leave the table as it was; the same key twice for one
// keycode is silently redundant.
TEST_F(KeyFiles, KeyLinesThatWouldBreakTheTableAreRefused)
{
    // The value is in file notation and is passed straight to tblinsert. result is the expected
    // return: -1 for a refusal, 0 where nothing is inserted and nothing is refused.
    struct Case {
        const char *name, *value;
        int keycode, result;
    };
    const Case cases[] = {
        {"another keycode's key", "^K^D", SEARCHFWD, -1},
        {"prefix of keys", "^K", SEARCHFWD, -1},
        {"extends a key", "^K^Dx", SEARCHFWD, -1},
        {"same key again", "^K^D", SAVECLOSE, 0},
        {"empty", "", SEARCHFWD, 0},
        {"free slot marker", "^Kq", -1, -1},
        {"argument form", "^Kq", 6028, -1},
        {"huge", "^Kq", 2000000000, -1},
        {"past the macro slots", "^Kq", MACROKEY + 6, -1},
        {"starts with a typed character", "q^K", SEARCHFWD, -1},
        {"starts with ~", "~", SEARCHFWD, -1},
        {"longer than the decoder completes", "\\E[11111111111111111~", SEARCHFWD, -1},
        {"too long", "\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001"
                     "\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001"
                     "\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001"
                     "\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001"
                     "\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001"
                     "\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001"
                     "\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001"
                     "\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001\\001",
         SEARCHFWD, -1},
    };
    // One snapshot taken before all cases. Every case, including those returning 0, must leave the
    // table equal to it.
    Table before = table();
    // Refusals show a message that waits for RETURN, hence withReturns around the whole loop.
    withReturns([&] {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(tblinsert(c.keycode, c.value), c.result);
            EXPECT_EQ(table(), before);
        }
    });
}

TEST_F(KeyFiles, FullTableRefusesWithoutChange)
{
    // Fills every free slot with a distinct two-letter sequence, ^Kaa, ^Kab, ... ^Kaz, ^Kba and so
    // on: the third byte runs from a to z, then the second byte steps on. The loop ends when
    // getkeyslot returns a negative value.
    char seq[4] = {'\x0b', 'a', 'a', 0};
    for (int i = getkeyslot(); i >= 0; i = getkeyslot()) {
        ASSERT_EQ(putkeyslot(i, SEARCHFWD, seq), 1);
        if (++seq[2] > 'z') {
            seq[2] = 'a';
            seq[1]++;
        }
    }
    Table before = table();
    // A full table gives -2, a code apart from the -1 of a refused key, and the bindings must stay
    // as they were.
    withReturns([&] { EXPECT_EQ(tblinsert(SEARCHFWD, "^Kzz"), -2); });
    EXPECT_EQ(table(), before);
}

TEST_F(KeyFiles, ValueLinesBeforeAnyHeaderAreIgnored)
{
    Table expect = table();
    expect.insert({SEARCHFWD, "\x0br"});
    // The abortkey, key, macro and foreign lines all come before the first header. Only the ^Kr
    // under 1013 is expected in the table.
    loadText("abortkey=21\n key=^Kq\n macro=abc\n foreign=ab\n1013\n key=^Kr\n");
    EXPECT_EQ(table(), expect);
    // "ab" makes one foreign pair, so the foreign line before any header is still taken.
    EXPECT_EQ(NUMACCENT, 1);  // foreign pairs need no keycode
}

TEST_F(KeyFiles, MacroAndForeignLines)
{
    // 15002 is MACROKEY+2, so its macro fills slot 2 and ^Kq is bound to that slot's keycode.
    // 15009 would be slot 9, past MACNUM 5, and 1013 is not a macro keycode, so both macro lines
    // are dropped.
    loadText("15002 Two [MACROKEY+2]\n macro=ab^Kc\n key=^Kq\n"
             "15009 beyond the slots\n macro=zz\n"
             "1013\n macro=not a slot\n");
    ASSERT_TRUE(slotused(2));
    // The comparison uses macromax[2] as the stored length, so "ab\x0bc" (4 bytes) is checked
    // exactly.
    EXPECT_EQ(std::string(macrobuf[2], static_cast<size_t>(macromax[2])), "ab\x0b" "c");
    EXPECT_EQ(decode("\x0bq"), MACROKEY + 2);
    for (int i = 1; i <= MACNUM; i++)
        EXPECT_EQ(slotused(i), i == 2) << i;
    // A later macro line replaces the slot's text, and an empty one empties the slot.
    loadText("15002\n macro=xyz\n");
    EXPECT_EQ(std::string(macrobuf[2]), "xyz");
    loadText("15002\n macro=\n");
    EXPECT_FALSE(slotused(2));

    // Foreign values are read in pairs: "abcd" gives 2. A later value is placed in front of the
    // existing pairs ("xy" + "abcd", 3 pairs), and an empty value clears them all, leaving
    // accentchars null.
    loadText("1013\n foreign=abcd\n");
    ASSERT_EQ(NUMACCENT, 2);
    EXPECT_EQ(std::string(accentchars), "abcd");
    loadText("1013\n foreign=xy\n");
    EXPECT_EQ(std::string(accentchars), "xyabcd");
    EXPECT_EQ(NUMACCENT, 3);
    loadText("1013\n foreign=\n");
    EXPECT_EQ(NUMACCENT, 0);
    EXPECT_EQ(accentchars, nullptr);
}

// A line longer than 511 bytes is read in pieces; a piece that happens to
// hold a marker is a line of its own.
TEST_F(KeyFiles, LongLinesAreReadInPieces)
{
    // The 511 '#' characters fill the first piece exactly, so the second piece starts with "
    // key=^Kq" and binds ^Kq under 1013.
    std::string line = "1013\n" + std::string(511, '#') + " key=^Kq\n";
    loadText(line);
    EXPECT_EQ(decode("\x0bq"), SEARCHFWD);
}

// Random junk, markers, escapes and headers: whatever is read, the table
// keeps its invariant and every slot a binding a key can deliver.
TEST_F(KeyFiles, HostileFilesKeepTheTableSound)
{
    // The markers, escapes and headers include negative, overflowing and macro keycodes, CR LF and
    // ^@. "\n" is listed twice so that line breaks come up more often.
    const char *pieces[] = {"key=", "kill=", "macro=", "foreign=", "browser=", "tool=", "^", "\\", "\\E",
                            "\\0", "\\377", "*all", "*", "15001", "-1", "99999999999", "1013", "\n", "\n",
                            " ", "=", "#", ";", "\r\n", "^@"};
    // A fixed seed makes every round repeatable, and the trace names the round that failed.
    std::mt19937 rng(4711);
    for (int round = 0; round < 40; round++) {
        SCOPED_TRACE("seed 4711 round " + std::to_string(round));
        std::string text;
        while (text.size() < 3000) {
            // About one addition in three is a random byte and the rest are pieces, until the text
            // reaches at least 3000 bytes.
            if (rng() % 3 == 0)
                text += static_cast<char>(rng() & 0xff);
            else
                text += pieces[rng() % std::size(pieces)];
        }
        freshtable();
        loadText(text);
        // Slot invariants. A free slot has keycode -1 and an empty sequence. A used slot has a
        // bindable keycode and a non-empty sequence shorter than KEYVALSIZE, and no sequence lies
        // inside another.
        for (int i = 0; i < MAXKEYS; i++) {
            const KeyEntry &a = ourkeys[i];
            if (a.keycode == -1) {
                EXPECT_STREQ(a.seq, "");
                continue;
            }
            EXPECT_TRUE(bindablecode(a.keycode)) << a.keycode;
            ASSERT_GT(std::strlen(a.seq), 0u);
            EXPECT_LT(std::strlen(a.seq), static_cast<size_t>(KEYVALSIZE));
            // Pairs of built-in entries still matching ourkeysLINUX are passed over, since the
            // built-in table itself binds some sequences twice (^F and Sun delete in the samples).
            for (int j = i + 1; j < MAXKEYS; j++) {
                const KeyEntry &b = ourkeys[j];
                if (b.keycode == -1 || (i < BUILTINKEYS && j < BUILTINKEYS && a.seq == ourkeysLINUX[i].seq
                                        && b.seq == ourkeysLINUX[j].seq))
                    continue;
                EXPECT_EQ(isinside(a.seq, b.seq), 0) << i << " " << j;
            }
        }
        // A used macro slot's recorded length must equal its string length.
        for (int i = 1; i <= MACNUM; i++)
            if (slotused(i))
                EXPECT_EQ(static_cast<int>(std::strlen(macrobuf[i])), macromax[i]);
    }
}

// Every value written reads back as the same bytes and the line stays of
// its own kind, markers and escapes in the value notwithstanding.
TEST_F(KeyFiles, WrittenValuesReadBackUnchanged)
{
    // Values built to confuse the reader: markers, caret and backslash notation, leading and
    // trailing spaces, comment leaders, a header look-alike, and high bytes.
    std::vector<std::string> values = {
        "key=", "a=b", "kill=*all", "macro=key=x", "tool=x", "browser=y", "^", "^K", "\\", "\\E",
        "\x1b" "1", "\x0b" "0", " lead", "trail ", " ", "#x", ";x", "15001 x", "\x80\xff\x7f", "^@",
    };
    // 300 random values of 1 to 40 bytes. NUL is skipped, because values are handled as C strings.
    std::mt19937 rng(99);
    for (int i = 0; i < 300; i++) {
        std::string v;
        int n = 1 + static_cast<int>(rng() % 40);
        while (static_cast<int>(v.size()) < n) {
            char c = static_cast<char>(rng() & 0xff);
            if (c)
                v += c;
        }
        values.push_back(v);
    }
    std::string all;
    // One value holding every byte from 1 to 255.
    for (int b = 1; b < 256; b++)
        all += static_cast<char>(b);
    values.push_back(all);
    for (const std::string &v : values) {
        SCOPED_TRACE("value " + ::testing::PrintToString(v));
        struct Kind {
            const char *prefix;
            int kind;
        };
        // Each value is escaped and placed after each of the three value markers, then parsed
        // back.
        for (Kind k : {Kind{" key=", KINDKEY}, Kind{" kill=", KINDKILL}, Kind{" macro=", KINDMACRO}}) {
            char esc[2048];
            ASSERT_GE(escapevalue(v.c_str(), esc, sizeof esc), 0);
            std::string line = std::string(k.prefix) + esc;
            const char *value;
            // valueline must classify the line by its own prefix and point value at the escaped
            // text.
            EXPECT_EQ(valueline(line.c_str(), &value), k.kind);
            EXPECT_EQ(bytes(value), v);
            // The first '=' must be the marker's, so escaping has to encode any '=' in the value
            // (the setup-file tests below show it written as \075).
            EXPECT_EQ(line.find('='), std::strlen(k.prefix) - 1);
            int code;
            // Even a value starting with digits, such as "15001 x", must not turn the line into a
            // header.
            EXPECT_FALSE(isaheaderline(line.c_str(), &code));
        }
    }
}

// A macro needing more than one line is written as a comment, so nothing
// reads back different; one that fits is written whole.
TEST_F(KeyFiles, TooLongMacrosAreNotStored)
{
    // Each \x01 is written as the four-character escape \001, so 127 of them take 508 characters,
    // against 504 for the plain letters; only the latter is expected to fit.
    std::string fits(504, 'a');
    std::string toolong(127, '\x01');
    EXPECT_TRUE(macrofits(fits.c_str()));
    EXPECT_FALSE(macrofits(toolong.c_str()));
    std::string path = dir + "/m.keys";
    FILE *f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("15001\n", f);
    // putMacroLines returns 0 for a macro it does not store as a value line and 1 for one it
    // writes whole. The file is then read back.
    EXPECT_EQ(putMacroLines(toolong.c_str(), f), 0);
    std::fputs("15002\n", f);
    EXPECT_EQ(putMacroLines(fits.c_str(), f), 1);
    std::fclose(f);
    ASSERT_EQ(loadkeymap(path.c_str()), 1);
    EXPECT_FALSE(slotused(1));
    ASSERT_TRUE(slotused(2));
    EXPECT_EQ(std::string(macrobuf[2]), fits);
    std::ifstream in(path);
    for (std::string l; std::getline(in, l);)
        EXPECT_LE(l.size(), static_cast<size_t>(LINEMAX));
}

// The dump read back into any other table gives the same bindings, but
// for the binding of a twice-bound sequence the decoder never delivers,
// and the same macros.
TEST_F(KeyFiles, KeyDumpReadsBackAsTheSameTable)
{
    // The extra bindings include two keys for one macro and Meta-f. The macro text in slot 1 holds
    // '=', "key=" and a backslash, which the dump must escape; "a=b key=\^x" is 11 bytes.
    loadText("1999\n key=^Kq\n15001\n key=^Ku\n key=^Kv\n15004\n key=^Kx\n1129\n key=\\Ef\n");
    setmacro(1, "a=b key=\\^x", 11);
    setmacro(3, "xyz", 3);
    Table before = table();
    // Records which keycode the decoder delivers for each bound sequence before dumping. For a
    // twice-bound sequence such as ^F this is only one of its keycodes.
    std::vector<std::pair<std::string, int>> decodes;
    for (int i = 0; i < MAXKEYS; i++)
        if (ourkeys[i].keycode != -1)
            decodes.push_back({ourkeys[i].seq, decode(ourkeys[i].seq)});
    std::string m1 = macrobuf[1], m3 = macrobuf[3];
    ASSERT_EQ(wejdumpkey(), 1);
    std::string dump = readFile(dumpkey);
    // The dump contains " kill=*all", so reading it clears whatever table it is loaded into before
    // its keys are added.
    EXPECT_NE(dump.find(" kill=*all"), std::string::npos);
    char shadow[64];
    // The binding of ^F that the decoder does not deliver is written as a comment naming the
    // keycode that does win.
    int ctrlf = decode("\x06");
    std::snprintf(shadow, sizeof shadow, "#shadowed by %d: key=\\006", ctrlf);
    EXPECT_NE(dump.find(shadow), std::string::npos) << shadow;
    // Loads into a different state, with the wdperf set, other text in slot 1 and slot 3 emptied,
    // so only the dump can restore the bindings and macros.
    freshtable();
    withReturns([&] { setWdperf(); });
    setmacro(1, "old", 3);
    setmacro(3, nullptr, 0);
    ASSERT_EQ(loadkeymap(dumpkey.c_str()), 1);
    sorttable();
    // Bound twice to one keycode is one binding; of a sequence bound to two
    // keycodes only the one the decoder delivers comes back.
    Table tb = table();
    // Compared as a set, because one sequence bound twice to the same keycode counts as one
    // binding.
    std::set<keystest::Binding> after(tb.begin(), tb.end());
    std::set<keystest::Binding> expect;
    for (const auto &d : decodes)
        expect.insert({d.second, d.first});
    EXPECT_EQ(after, expect);
    for (const auto &d : decodes)
        EXPECT_EQ(decode(d.first), d.second) << ::testing::PrintToString(d.first);
    EXPECT_EQ(std::string(macrobuf[1]), m1);
    EXPECT_EQ(std::string(macrobuf[3]), m3);
}

TEST_F(KeyFiles, MacroDumpListsMacrosWithTheirKeys)
{
    // The title in the user's file becomes the header text of the dumped block.
    writeFile(userfile, "15002 Fix indent [MACROKEY+2]\n");
    loadText("15002\n macro=^Ah\n key=^Kq\n key=^Kr\n");
    ASSERT_EQ(wejmacrodump(), 1);
    std::string d = readFile(wejmacros);
    // Block layout: the header, the escaped macro and its #decoded caret form, each key with its
    // #decoded line, then a "#Multiple Keymap" line listing both keys.
    EXPECT_NE(d.find("15002 Fix indent [MACROKEY+2]\n macro=\\001h\n#decoded=^Ah\n key=\\013q\n#decoded=^Kq\n"
                     " key=\\013r\n#decoded=^Kr\n#Multiple Keymap:^Kq:^Kr\n"),
              std::string::npos)
        << d;
    EXPECT_NE(d.find("# Defined 2 key sequences [MAXKEYS=298,MACNUM=5]\n# LeadinSTR=^["), std::string::npos) << d;
}

// The start-up order: -key: files (else ZUDAZEDA's, else the set of
// KEYMODE), then the user's setup file, then ./wej-macro.key, each on top
// of what came before.
TEST_F(KeyFiles, StartUpOrderOfKeyFiles)
{
    // Each key file binds a different ^O key, and the user file moves ^Oq from 1087 to 1090. Every
    // case expects the user file's binding of ^Oq, so that file is read after the key files.
    writeFile(dir + "/k1.keys", "1087\n key=^Oq\n");
    writeFile(dir + "/k2.keys", "1088\n key=^Oy\n");
    writeFile(userfile, "1087\n kill=^Oq\n1090\n key=^Oq\n");
    writeFile(dir + "/wej-macro.key", "15001\n macro=m\n key=^Og\n");
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    // The macro file is looked up in the current directory, so the test moves into dir and changes
    // back at the end.
    ASSERT_EQ(::chdir(dir.c_str()), 0);
    const char *z = std::getenv("ZUDAZEDA");
    std::string oldz = z ? z : "";
    struct Case {
        const char *name;
        std::vector<std::string> args;
        const char *zudazeda;
        int keymode;
        int kq, kr, ctrla, f7;  // what ^Oq, ^Oy, ^A and F7 decode to
        std::string inifile;
    };
    // Case 1: -key: and -k: arguments win over ZUDAZEDA, both files load, and INIFILE names the
    // last one. Case 2: an unreadable -key: file falls back to ZUDAZEDA's -k:. Cases 3 to 5: an
    // empty or unset ZUDAZEDA selects the set of KEYMODE 1, 2 or 3.
    const Case cases[] = {
        {"-key: files", {"wej", "-key:k1.keys", "x.txt", "-k:k2.keys"}, "-k:k1.keys", 1, CENTERLINE, OPENMENU, NOKEY,
         MACROSTOP, "k2.keys"},
        {"-key: that cannot be read, ZUDAZEDA", {"wej", "-key:none"}, "-x -k:k2.keys", 1, CENTERLINE, OPENMENU, NOKEY,
         MACROSTOP, "k2.keys"},
        {"Emacs set", {"wej"}, "", 1, CENTERLINE, NOKEY, LINESTART, MACROSTOP, emacs},
        {"WordStar set", {"wej"}, nullptr, 2, CENTERLINE, NOKEY, PREVWORD, MACROSTOP, wdstar},
        {"WordPerfect set", {"wej"}, nullptr, 3, CENTERLINE, NOKEY, NOKEY, QUITEDITOR, wdperf},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshtable();
        // Slot 1 is emptied before each case, so slot1() giving "m" proves that wej-macro.key was
        // read every time.
        setmacro(1, nullptr, 0);
        KEYMODE = c.keymode;
        if (c.zudazeda)
            ::setenv("ZUDAZEDA", c.zudazeda, 1);
        else
            ::unsetenv("ZUDAZEDA");
        std::vector<char *> argv;
        for (const std::string &a : c.args)
            argv.push_back(const_cast<char *>(a.c_str()));
        withReturns([&] { loadkeys(static_cast<int>(argv.size()), argv.data()); });
        sorttable();
        EXPECT_EQ(decode("\x0fq"), c.kq);
        EXPECT_EQ(decode("\x0fy"), c.kr);
        EXPECT_EQ(decode("\x01"), c.ctrla);
        EXPECT_EQ(decode("\x1b[18~"), c.f7);
        EXPECT_EQ(decode("\x0fg"), MACROKEY + 1);
        EXPECT_EQ(slot1(), "m");
        EXPECT_EQ(std::string(INIFILE), c.inifile);
    }
    if (oldz.empty())
        ::unsetenv("ZUDAZEDA");
    else
        ::setenv("ZUDAZEDA", oldz.c_str(), 1);
    ASSERT_EQ(::chdir(cwd), 0);
}

// ---------------------------------------------------------------- the user's setup file

struct Change {
    // mode 2 adds the key and mode 1 removes it, as the cases use them. after is the whole
    // expected file.
    const char *name;
    const char *before;  // the setup file, null for none
    int keycode;
    const char *seq;
    int mode;
    const char *after;
};

// A new block takes its title from keymap.dat and goes at the end of the file. A key goes at the
// end of an existing block. A removed built-in key becomes a kill line, and adding a killed key
// back replaces that kill line. Two blocks for one keycode merge into the first. A keycode
// keymap.dat lacks leaves the file unchanged.
const Change changes[] = {
    {"new block from keymap.dat", "rig=60\n", 1013, "\x0bq", 2,
     "rig=60\n1013 Forward search [SEARCHFWD]\n key=\\013q\n#decoded=^Kq\n"},
    {"no setup file yet", nullptr, 1013, "\x0bq", 2, "1013 Forward search [SEARCHFWD]\n key=\\013q\n#decoded=^Kq\n"},
    {"into the existing block", "1013 x\n key=\\013r\n1014 y\n", 1013, "\x0bq", 2,
     "1013 x\n key=\\013r\n key=\\013q\n#decoded=^Kq\n1014 y\n"},
    {"removing what the file added", "1013 x\n key=\\013q\n#decoded=^Kq\n# mine\n1014 y\n", 1013, "\x0bq", 1,
     "1013 x\n# mine\n1014 y\n"},
    {"removing a built-in key", "", 1013, "\x1b[15~", 1, "1013 Forward search [SEARCHFWD]\n kill=\\033[15~\n#decoded=F5\n"},
    {"adding back a killed key", "1013 x\n kill=\\033[15~\n", 1013, "\x1b[15~", 2, "1013 x\n key=\\033[15~\n#decoded=F5\n"},
    {"two blocks merge", "1013 x\n key=a\n1013 again\n key=b\n", 1013, "\x0bq", 2,
     "1013 x\n key=a\n key=b\n key=\\013q\n#decoded=^Kq\n"},
    {"keycode keymap.dat does not list", "rig=60\n", 1999, "\x0bq", 2, "rig=60\n"},
};

TEST_F(KeyFiles, KeyChangesRewriteTheSetupFileInPlace)
{
    for (const Change &c : changes) {
        SCOPED_TRACE(c.name);
        // Each case starts without a setup file, and a null before keeps it that way.
        std::filesystem::remove(userfile);
        if (c.before)
            writeFile(userfile, c.before);
        ASSERT_EQ(macrosfile(c.keycode, c.seq, c.mode), 1);
        EXPECT_EQ(readFile(userfile), c.after);
        int left = 0;
        // Counts entries starting with "wej" other than wej-dump.key. The rewrite must leave no
        // temporary file of that kind in HOME.
        for (const auto &e : std::filesystem::directory_iterator(dir))
            left += e.path().filename().string().rfind("wej", 0) == 0 && e.path().filename() != "wej-dump.key";
        EXPECT_EQ(left, 0) << "a temporary file was left behind";
    }
}

// Lines the rewrite does not change come back byte for byte, whatever
// they hold; new lines take the file's line end.
TEST_F(KeyFiles, SetupFileRewriteKeepsOddLinesExactly)
{
    // The 700-character comment is longer than one 511-byte piece, and the " key=^Kz" near its end
    // must not be taken as a key line.
    const std::string longcomment = "#" + std::string(700, 'c') + " key=^Kz\n";
    const std::string added = "1013 Forward search [SEARCHFWD]\n key=\\013q\n#decoded=^Kq\n";
    std::string crlfadded = added;
    // Turns each LF of the added block into CR LF. Stepping by 2 skips the CR LF just inserted.
    for (size_t i = 0; (i = crlfadded.find('\n', i)) != std::string::npos; i += 2)
        crlfadded.replace(i, 1, "\r\n");
    struct Case {
        const char *name;
        std::string before;
        int mode;
        std::string after;
    };
    const Case cases[] = {
        {"CR LF lines", "rig=60\r\n# note\r\n", 2, "rig=60\r\n# note\r\n" + crlfadded},
        {"comment longer than a piece", longcomment, 2, longcomment + added},
        {"NUL bytes", std::string("# a\0b\nrig=60\n", 13), 2, std::string("# a\0b\nrig=60\n", 13) + added},
        {"last line without a line end", "rig=60", 2, "rig=60\n" + added},
        {"last line without end, nothing after it", "1013 x\n key=\\013q\n# end", 1,
         "1013 x\n# end"},
        {"key added to a CR LF block, a long line after", "1013 x\r\n key=^Kr\r\n1014 y\r\n" + longcomment, 2,
         "1013 x\r\n key=^Kr\r\n key=\\013q\r\n#decoded=^Kq\r\n1014 y\r\n" + longcomment},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(userfile, c.before);
        ASSERT_EQ(macrosfile(SEARCHFWD, "\x0bq", c.mode), 1);
        EXPECT_EQ(readFile(userfile), c.after);
    }
}

// The macro and tool titles rewrite only their own lines.
TEST_F(KeyFiles, TitleRewriteKeepsOtherLinesExactly)
{
    // The explicit length of 41 keeps the NUL. The title line ends in CR LF and "; tail" has no
    // line end, and both must come out unchanged.
    const std::string before = std::string("# \0x\r\n15001 Old [MACROKEY+1]\r\n macro=ab\r\n", 41) + "; tail";
    writeFile(userfile, before);
    FILE *in = std::fopen(userfile.c_str(), "rb");
    std::string outname = dir + "/out";
    FILE *out = std::fopen(outname.c_str(), "wb");
    ASSERT_EQ(copytitle(MACROKEY + 1, 0, "New", in, out), 1);
    std::fclose(in);
    std::fclose(out);
    EXPECT_EQ(readFile(outname), std::string("# \0x\r\n15001 New [MACROKEY+1]\r\n macro=ab\r\n", 41) + "; tail");
}

TEST_F(KeyFiles, SavedMacroBlockAndItsChanges)
{
    // "ab=c" is 4 bytes. The first key for a macro keycode writes an "Untitled" header, the key
    // and the macro line, with '=' escaped as \075.
    setmacro(1, "ab=c", 4);
    ASSERT_EQ(macrosfile(MACROKEY + 1, "\x0bq", 2), 1);
    EXPECT_EQ(readFile(userfile), "15001 Untitled [MACROKEY+1]\n key=\\013q\n#decoded=^Kq\n macro=ab\\075c\n#decoded=ab=c\n");
    // A second key for the same macro: the macro is not written twice.
    ASSERT_EQ(macrosfile(MACROKEY + 1, "\x0br", 2), 1);
    EXPECT_EQ(readFile(userfile), "15001 Untitled [MACROKEY+1]\n key=\\013q\n#decoded=^Kq\n macro=ab\\075c\n"
                                  "#decoded=ab=c\n key=\\013r\n#decoded=^Kr\n");
    // A new macro in the slot: the old line stays as a comment.
    setmacro(1, "xy", 2);
    ASSERT_EQ(macrosfile(MACROKEY + 1, "\x0bq", 2), 1);
    EXPECT_EQ(readFile(userfile), "15001 Untitled [MACROKEY+1]\n#macro=ab\\075c\n macro=xy\n"
                                  " key=\\013r\n#decoded=^Kr\n key=\\013q\n#decoded=^Kq\n");
    // Reading the rewritten file back binds both keys and gives slot 1 "xy"; the commented old
    // macro line is not read as a macro.
    freshtable();
    ASSERT_EQ(loadkeymap(userfile.c_str()), 1);
    sorttable();
    EXPECT_EQ(decode("\x0bq"), MACROKEY + 1);
    EXPECT_EQ(decode("\x0br"), MACROKEY + 1);
    EXPECT_EQ(std::string(macrobuf[1]), "xy");
}

TEST_F(KeyFiles, OldSetupFileGoesToTheBackupDirectory)
{
    // With BACKUPS on, each rewrite first copies the current file into WEJbackups under HOME.
    // .0000 holds the original, and .0001 holds the file after the first change.
    BACKUPS = 1;
    writeFile(userfile, "rig=60\n");
    ASSERT_EQ(macrosfile(1013, "\x0bq", 2), 1);
    ASSERT_EQ(macrosfile(1013, "\x0br", 2), 1);
    EXPECT_EQ(readFile(dir + "/WEJbackups/#wejrc.0000"), "rig=60\n");
    EXPECT_EQ(readFile(dir + "/WEJbackups/#wejrc.0001"), "rig=60\n1013 Forward search [SEARCHFWD]\n key=\\013q\n#decoded=^Kq\n");
}

TEST_F(KeyFiles, UnwritableSetupFileIsReportedAndLeftAlone)
{
    // The directory does not exist, so the file cannot be written.
    std::string missing = dir + "/no/such/dir/.wejrc";
    USERFILE = const_cast<char *>(missing.c_str());
    // -9 shows whether macrosfile ran at all. Its error message is answered by withReturns, and
    // the expected result is 0 with no file created.
    int r = -9;
    withReturns([&] { r = macrosfile(1013, "\x0bq", 2); });
    EXPECT_EQ(r, 0);
    EXPECT_FALSE(std::filesystem::exists(missing));
}

}  // namespace
