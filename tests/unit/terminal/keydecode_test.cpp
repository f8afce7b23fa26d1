// Tests of key decoding: unbound and partial sequences, the sort order of
// the index, repetition, the recording special case, key descriptions and
// the readable and escaped renderings of sequences.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "keys/macros.h"
#include "support/sizes.h"
#include "terminal/input.h"
#include "terminal/keydecode.h"
#include "terminal/keytable.h"
#include "terminal/paste.h"
#include "terminal/termcap.h"
#include "terminal/tty.h"

namespace {

using namespace wej;

// Each test starts from the built-in table, sorted, with an empty
// type-ahead buffer and an empty pipe as the terminal: nothing waits, and
// bytes come only from what the test feeds into the type-ahead buffer or
// writes into the pipe.
class KeyDecode : public ::testing::Test {
protected:
    int savedin = -1;
    int fds[2] = {-1, -1};
    char recbuf[300] = {};
    std::vector<std::string> added;  // sequences bound by the test, kept alive

    void SetUp() override
    {
        savedin = dup(0);
        ASSERT_EQ(pipe(fds), 0);
        dup2(fds[0], 0);
        savcount = curchr = abortkeycount = 0;
        repeats = 1;
        repkey = 0;
        record = 0;
        macmax = 0;
        macbuf = nullptr;
        loadbuiltinkeys();
        sorttable();
    }
    void TearDown() override
    {
        record = 0;
        macbuf = nullptr;
        macmax = 0;
        repeats = 1;
        savcount = curchr = abortkeycount = 0;
        loadbuiltinkeys();
        sorttable();
        dup2(savedin, 0);
        close(savedin);
        close(fds[0]);
        close(fds[1]);
    }
    static void feed(const std::string &bytes)
    {
        for (unsigned char c : bytes)
            bufput(c);
    }
    // Bind seq to keycode in the first free slot.
    void bind(const std::string &seq, int keycode)
    {
        added.reserve(MAXKEYS);
        added.push_back(seq);
        for (int i = 0; i < MAXKEYS; i++) {
            if (ourkeys[i].keycode == -1) {
                ourkeys[i] = KeyEntry{keycode, added.back().c_str()};
                return;
            }
        }
        FAIL() << "table full";
    }
    // Decode keys until the type-ahead buffer is empty.
    static std::vector<int> decodeall()
    {
        std::vector<int> codes;
        while (savcount > 0 && codes.size() < 64)
            codes.push_back(getkey());
        return codes;
    }
};

std::string
decoded(const char *notation)
{
    char buf[512];
    EXPECT_GE(tcap_to_string(notation, buf, sizeof buf), 0) << notation;
    return buf;
}

// Input is written in key notation; the result is the list of keycodes
// the decoder hands out until the input is used up.
TEST_F(KeyDecode, InputDecodesToKeycodes)
{
    struct Case {
        const char *name, *input;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {"printable bytes are themselves", "a~ ", {97, 126, 32}},
        {"escape twice", "\\E\\E", {1015}},
        {"no binding starts with \\Eq: q goes with it", "\\Eqx", {1085, 120}},
        {"unknown CSI read to its final byte", "\\E[25~", {1085}},
        {"stops matching after a long prefix", "\\E[1;5Xa", {1085, 97}},
        {"NUL stand-in", "\\200", {1159}},
        {"byte 255 and ^Z are swallowed", "\\377^Z", {1085, 1085}},
        {"high byte that starts nothing", "\\351\\303", {1085, 1085}},
        {"control byte that starts nothing", "^A^H", {1085, 1085}},
        {"keys back to back", "^K^D\\EOA^Oz", {1049, 1004, 1159}},
        {"two-byte ^K key", "^Kwp", {1144}},
        {"^K prefix then a byte no key has: all consumed", "^Kwx", {1085}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        feed(decoded(c.input));
        EXPECT_EQ(decodeall(), c.codes);
    }
}

// Keys of real terminals that the built-in table does not bind: each is
// read whole (one 1085, no byte left to arrive as text), and the next key
// decodes normally.
TEST_F(KeyDecode, UnboundEscapeSequencesAreReadWhole)
{
    struct Case {
        const char *name, *seq;
    };
    const Case cases[] = {
        {"tmux/screen Home", "\x1b[1~"},        {"tmux/screen End", "\x1b[4~"},
        {"xterm Shift-Up", "\x1b[1;2A"},        {"xterm Alt-Shift-F5", "\x1b[15;4~"},
        {"xterm F1", "\x1bOP"},                 {"xterm Shift-F1", "\x1b[1;2P"},
        {"rxvt Shift-Up", "\x1b[a"},            {"rxvt Ctrl-Up", "\x1bOa"},
        {"rxvt Shift-F1", "\x1b[23$"},          {"rxvt Ctrl-Home", "\x1b[7^"},
        {"console F1", "\x1b[[A"},              {"console F5", "\x1b[[E"},
        {"focus in", "\x1b[I"},                 {"private mode report", "\x1b[?1;2c"},
        {"kitty key", "\x1b[97;5u"},            {"Alt-q", "\x1bq"},
        {"old xterm Ctrl-F1", "\x1bO5P"},
        {"bracketed paste end alone", "\x1b[201~"}, {"long parameters", "\x1b[1;2;3;4;5;6;7;8;9;10;11;12~"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        feed(std::string(c.seq) + "z");
        EXPECT_EQ(decodeall(), std::vector<int>({1085, 'z'}));
    }
}

// A bracketed paste is read whole as text: no key comes of its bytes, and
// the key after it is decoded as usual.
TEST_F(KeyDecode, BracketedPasteIsTextNotKeys)
{
    feed("\x1b[200~ab\x1b[A\r\n\x0b\x18" "cd\x1b[201~z");
    EXPECT_EQ(getkey(), 1085);
    EXPECT_EQ(pasteready, 1);
    EXPECT_EQ(std::string(pastetext, static_cast<size_t>(pastelen)), "ab\x1b[A\r\n\x0b\x18" "cd");
    EXPECT_EQ(getkey(), 'z');
    EXPECT_EQ(pasteready, 0);
}

TEST_F(KeyDecode, TypedNulByteArrivesAs128)
{
    bufput(0);
    EXPECT_EQ(getkey(), 1159);
    EXPECT_STREQ(getkeybuf, "\200");
}

// A prefix waits for its next byte however late it comes: here the rest
// of the sequence is still in the terminal when decoding starts.
TEST_F(KeyDecode, PrefixWaitsForTheRestFromTheTerminal)
{
    feed("\033[");
    ASSERT_EQ(write(fds[1], "6~", 2), 2);
    EXPECT_EQ(getkey(), 1016);
    EXPECT_EQ(savcount, 0);
}

// The decoder completes sequences of up to 19 bytes; at the 20th byte of
// a longer prefix it gives up, and what follows is decoded afresh.
TEST_F(KeyDecode, SequenceLengthLimit)
{
    std::string s19 = "\033" + std::string(18, 'a');
    std::string s21 = "\033" + std::string(19, 'b') + "c";
    bind(s19, 1500);
    bind(s21, 1501);
    sorttable();
    feed(s19);
    EXPECT_EQ(decodeall(), std::vector<int>({1500}));
    feed(s21);
    EXPECT_EQ(decodeall(), std::vector<int>({1085, 'c'}));
    EXPECT_EQ(getkeynchars, 20);
}

// The index orders sequences by unsigned bytes, so keys with bytes of
// 128 and above are found, and free slots sort first.
TEST_F(KeyDecode, SortOrderComparesBytesUnsigned)
{
    struct Key {
        const char *notation;
        int keycode;
    };
    const Key keys[] = {
        {"\\E\\200", 1600}, {"\\E\\377a", 1601}, {"\\E~", 1602},
        {"\\351", 1603},    {"\\E\\201\\202", 1604},
    };
    for (const Key &k : keys)
        bind(decoded(k.notation), k.keycode);
    sorttable();
    int used = BUILTINKEYS + static_cast<int>(sizeof keys / sizeof keys[0]);
    for (int i = 0; i < MAXKEYS; i++) {
        SCOPED_TRACE(testing::Message() << "index " << i);
        EXPECT_EQ(ourkeys[iSort[i]].seq[0] == 0, i < MAXKEYS - used);
        if (i > 0)
            EXPECT_LE(MYstrcmp(ourkeys[iSort[i - 1]].seq, ourkeys[iSort[i]].seq), 0);
    }
    std::vector<int> seen(MAXKEYS, 0);
    for (int i = 0; i < MAXKEYS; i++)
        seen[iSort[i]]++;
    EXPECT_EQ(seen, std::vector<int>(MAXKEYS, 1));
    for (const Key &k : keys) {
        SCOPED_TRACE(k.notation);
        feed(decoded(k.notation));
        EXPECT_EQ(decodeall(), std::vector<int>({k.keycode}));
    }
    EXPECT_NE(std::strchr(LeadinSTR, '\351'), nullptr);
}

TEST(KeyCompare, BytesCountAsUnsigned)
{
    struct Case {
        const char *a, *b;
        int n;     // 0: MYstrcmp, else MYstrncmp over n bytes
        int sign;  // expected sign of the result
    };
    const Case cases[] = {
        {"a", "a", 0, 0},         {"a", "b", 0, -1},        {"\200", "a", 0, 1},
        {"\377", "\200", 0, 1},   {"ab", "a", 0, 1},        {"a", "ab", 0, -1},
        {"", "", 0, 0},           {"abc", "abd", 2, 0},     {"abc", "abd", 3, -1},
        {"ab", "abc", 3, -1},     {"ab", "ab", 5, 0},       {"\351x", "a", 1, 1},
        {"", "\033", 1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.a << "\" \"" << c.b << "\" " << c.n);
        int r = c.n ? MYstrncmp(c.a, c.b, c.n) : MYstrcmp(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
    }
}

TEST_F(KeyDecode, RepetitionHandsOutTheKeyWithoutReading)
{
    repeats = 4;
    repkey = 1005;
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(getkey(), 1005) << "call " << i;
    EXPECT_EQ(repeats, 1);
    feed("a");
    EXPECT_EQ(getkey(), 'a');
}

// A key waiting when a repetition would go on cancels the rest; the key
// is decoded normally. Two cases: the key still in the terminal, and the
// key already taken into the type-ahead buffer.
TEST_F(KeyDecode, WaitingKeyCancelsRepetition)
{
    for (int intypeahead = 0; intypeahead < 2; intypeahead++) {
        SCOPED_TRACE(intypeahead ? "type-ahead" : "terminal");
        repeats = 4;
        repkey = 1005;
        EXPECT_EQ(getkey(), 1005);
        if (intypeahead)
            feed("\033OA");
        else
            ASSERT_EQ(write(fds[1], "\033OA", 3), 3);
        EXPECT_EQ(getkey(), 1004);
        EXPECT_EQ(repeats, 1);
        feed("b");
        EXPECT_EQ(getkey(), 'b');
    }
}

TEST_F(KeyDecode, PushedBackKeyComesOnce)
{
    repkey = 1088;
    repeats++;
    EXPECT_EQ(getkey(), 1088);
    EXPECT_EQ(repeats, 1);
    feed("z");
    EXPECT_EQ(getkey(), 'z');
}

// While recording, the keys bound to 1022 and 1041 end the recording
// (both give 1022) and their bytes do not stay in it; other keys are
// recorded and decoded as usual.
TEST_F(KeyDecode, RecordingDropsTheMacroKeys)
{
    struct Case {
        const char *name, *input;
        int keycode;
        const char *kept;
    };
    const Case cases[] = {
        {"F8 starts recording: stop", "\\E[19~", 1022, "abc"},
        {"F7 stop", "\\E[18~", 1022, "abc"},
        {"^Or start: stop", "^Or", 1022, "abc"},
        {"^Om stop", "^Om", 1022, "abc"},
        {"ordinary key", "\\EOA", 1004, "abc\\EOA"},
        {"character", "q", 'q', "abcq"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::strcpy(recbuf, "abc");
        macbuf = recbuf;
        macmax = 3;
        record = 1;
        feed(decoded(c.input));
        EXPECT_EQ(getkey(), c.keycode);
        EXPECT_EQ(std::string(macbuf), decoded(c.kept));
        EXPECT_EQ(macmax, static_cast<int>(std::strlen(macbuf)));
    }
    record = 0;
    feed("\033[19~");
    EXPECT_EQ(getkey(), 1041) << "not recording: the key keeps its code";
}

TEST_F(KeyDecode, IdentifyKeyDescribesEveryBinding)
{
    struct Case {
        int keycode;
        const char *text;
        int count, lastslot;
    };
    const Case cases[] = {
        {1088, "Keymap:KP_Begin:^_:^[[E", 3, 2},
        {1013, "Keymap:F5:^F:^[[228z:^Of", 4, 79},
        {1106, "Keymap:Home:^[[1;3D:^[[214z:^Q^S", 4, 130},
        {1008, "Keymap:^Q^E:^Q^E", 2, 137},
        {15000, "Keymap:^Os", 1, 127},
        {1999, "Keymap", 0, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keycode);
        char out[KEYDESCSIZE];
        EXPECT_EQ(identifykey(c.keycode, out), c.count);
        EXPECT_STREQ(out, c.text);
        EXPECT_EQ(lastidentifykey, c.lastslot);
    }
}

// A keycode with more keys than the description holds: the text stays
// within KEYDESCSIZE, ends in ":...", and the count covers every key.
TEST_F(KeyDecode, IdentifyKeyCutsALongDescription)
{
    for (int i = 0; i < 40; i++)
        bind("\033[" + std::to_string(100 + i) + "q", 1700);
    char out[KEYDESCSIZE + 16];
    std::memset(out, 'X', sizeof out);
    EXPECT_EQ(identifykey(1700, out), 40);
    std::string text(out);
    EXPECT_LT(text.size(), static_cast<size_t>(KEYDESCSIZE));
    EXPECT_EQ(text.substr(0, 15), "Keymap:^[[100q:");
    EXPECT_EQ(text.substr(text.size() - 4), ":...");
    EXPECT_EQ(out[KEYDESCSIZE], 'X');
}

TEST(PrintSeq, ReadableAndEscapedForms)
{
    struct Case {
        const char *prefix, *notation, *text;
    };
    const Case cases[] = {
        // Readable: key names, caret notation, PC key names in braces.
        {"", "\\E[18~", "F7"},
        {"", "^K^D", "^K^D"},
        {"", "\\E[230z", "^[[230z"},
        {"", "\\EOF", "End"},
        {"", "\\E[F", "{END}"},
        {"", "^H", "BackSpace"},
        {"", "a\\E[H", "a{HOME}"},
        {"", "\\E[5~x", "^[[5~x"},
        {"", "\\\\", "\\\\"},
        {"", "\\177\\061", "\\177\\061"},
        {"", "\\E1", "^[1"},
        {"", "\\200\\377", "\\200\\377"},
        {":", "^F", ":^F"},
        {"Key ", "", "Key "},
        {"", "", ""},
        // Escaped: octal escapes, digits after them escaped too.
        {" ", "^K0", " \\013\\060"},
        {" ", "\\E1", " \\033\\061"},
        {" ", "\\E12", " \\033\\061\\062"},
        {" ", "\\E[2~", " \\033[2~"},
        {" ", "\\E[18~", " \\033[18~"},
        {" ", "\\\\", " \\\\"},
        {" ", "\\\\1", " \\\\1"},
        {" ", "\\^A", " \\136A"},
        {" ", "\\040a b", " \\040a b"},
        {" ", "\\177\\200\\062", " \\177\\200\\062"},
        {" ", "", " "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.prefix << "\" " << c.notation);
        char out[256];
        printseq(c.prefix, decoded(c.notation).c_str(), out);
        EXPECT_STREQ(out, c.text);
    }
}

// The escaped form reads back as the same bytes, for every byte value, the
// built-in keys and the awkward neighbours (digits after escapes, carets,
// backslashes, blanks at either end); isSeqMatch agrees with printseq.
TEST(PrintSeq, EscapedFormReadsBack)
{
    std::vector<std::string> seqs;
    for (int b = 1; b < 256; b++) {
        seqs.push_back(std::string(1, static_cast<char>(b)));
        seqs.push_back(std::string(1, static_cast<char>(b)) + "7x");
    }
    for (int i = 0; i < BUILTINKEYS; i++)
        seqs.push_back(ourkeysLINUX[i].seq);
    for (const char *s : {"^^A", "\\\\\\", "  a  ", " ", "\033\0330", "\\0", "^", "a\\", "\001\0022\003"})
        seqs.push_back(s);
    for (const std::string &s : seqs) {
        SCOPED_TRACE(testing::PrintToString(s));
        char out[4 * 32 + 2];
        printseq(" ", s.c_str(), out);
        char back[64];
        EXPECT_EQ(tcap_to_string(out + 1, back, sizeof back), static_cast<int>(s.size()));
        EXPECT_EQ(std::string(back), s);
        EXPECT_EQ(isSeqMatch(s.c_str(), out + 1), 1);
        std::string longer = std::string(out + 1) + "x";
        EXPECT_EQ(isSeqMatch(s.c_str(), longer.c_str()), 0);
        EXPECT_EQ(isSeqMatch(s.c_str(), std::string(out + 1, std::strlen(out + 1) - 1).c_str()), 0);
    }
}

TEST(KeyNames, LookupsFindTheFirstEntry)
{
    struct Case {
        const char *notation;
        int index;       // findInTranslateTable
        const char *pc;  // functionkey text, "" for none
    };
    const Case cases[] = {
        {"\\E[H", 28, "{HOME}"}, {"\\EOH", 29, "{HOME}"}, {"\\E[F", -1, "{END}"},
        {"\\E[5~", 30, "{PgUP}"}, {"\\E[3~", 34, "{DEL}"}, {"\\Ex", 56, ""},
        {"\\E", 0, ""},          {"\\E[5~x", -1, ""},     {"", -1, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.notation);
        std::string s = decoded(c.notation);
        EXPECT_EQ(findInTranslateTable(s.c_str()), c.index);
        char out[32] = "untouched";
        int n = functionkey(s.c_str(), out);
        if (*c.pc) {
            EXPECT_EQ(n, static_cast<int>(s.size()));
            EXPECT_STREQ(out, c.pc);
        } else {
            EXPECT_EQ(n, 0);
            EXPECT_STREQ(out, "untouched");
        }
    }
}

}  // namespace
