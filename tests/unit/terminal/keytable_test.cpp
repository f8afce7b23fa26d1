// Tests of the built-in key table: its contents in the key-file notation,
// the decoder's answer for every binding, and the table's invariants.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "terminal/input.h"
#include "terminal/keydecode.h"
#include "terminal/keytable.h"
#include "terminal/termcap.h"
#include "terminal/tty.h"

namespace {

using namespace wej;

// The built-in bindings in slot order, written as the key files write them.
struct Binding {
    // Key-file notation for the binding; tcap_to_string turns it into bytes before any comparison
    // with the built-in table.
    const char *notation;
    // Code stored with the binding. For a sequence bound twice with different codes, getkey may
    // return the other slot's code (see EveryBindingDecodes).
    int keycode;
};
// Must hold exactly BUILTINKEYS entries, in the same order as ourkeysLINUX; the trailing numbers
// mark every tenth slot. Slots 32 and 43 share \E[3z and slots 45 and 50 share ^F, each pair with
// different codes. ^Q^E and ^Q^X each appear twice with the same code.
const Binding listing[] = {
    {"\\EOE", 1088},  // 0
    {"^_", 1088},
    {"\\E[E", 1088},
    {"\\E[24~", 1015},
    {"\\EOM", 1015},
    {"\\E\\E", 1015},
    {"^I", 1001},
    {"^M", 1002},
    {"^J", 1145},
    {"\\E[1;5C", 1129},
    {"\\E[1;5D", 1130},  // 10
    {"\\EOA", 1004},
    {"\\EOB", 1005},
    {"\\EOD", 1006},
    {"\\EOC", 1007},
    {"\\EOF", 1105},
    {"\\E[1;3C", 1105},
    {"\\E[220z", 1105},
    {"\\EOH", 1106},
    {"\\E[1;3D", 1106},
    {"\\E[214z", 1106},  // 20
    {"\\E[1;5H", 1018},
    {"\\E[1;5F", 1113},
    {"\\E[1;5B", 1017},
    {"\\E[1;5A", 1019},
    {"\\E[6~", 1016},
    {"\\E[222z", 1016},
    {"\\E[5~", 1020},
    {"\\E[216z", 1020},
    {"^N", 1009},
    {"^Y", 1010},  // 30
    {"\\E[3~", 1011},
    {"\\E[3z", 1011},
    {"\\177", 1185},
    {"\\E[2~", 1012},
    {"\\E[2z", 1012},
    {"^X", 1033},
    {"\\E[20~", 1023},
    {"\\E[232z", 1023},
    {"\\E[21~", 1024},
    {"\\E[233z", 1024},  // 40
    {"^\\", 1123},
    {"\\E[3;5~", 1134},
    {"\\E[3z", 1134},
    {"\\E[15~", 1013},
    {"^F", 1013},
    {"\\E[228z", 1013},
    {"\\E[17~", 1014},
    {"\\Eg", 1014},
    {"\\E[229z", 1014},
    {"^F", 1110},  // 50
    {"\\E[19~", 1041},
    {"\\E[231z", 1041},
    {"\\E[18~", 1022},
    {"\\E[230z", 1022},
    {"\\E[23~", 1100},
    {"^P", 1040},
    {"\\Ex", 1080},
    {"^L", 1048},
    {"\\200", 1159},
    {"^U^U", 1034},  // 60
    {"\\E[M", 1148},
    {"\\E[t", 1149},
    {"\\E[T", 1150},
    {"\\E[B", 1042},
    {"\\E[12~", 1042},
    {"^Oh", 1147},
    {"^OH", 1172},
    {"^OO", 1173},
    {"^Oe", 1171},
    {"^O^G", 1087},  // 70
    {"^Op", 1166},
    {"^O^Y", 1104},
    {"^O^N", 1031},
    {"^O&", 1139},
    {"^OX", 1140},
    {"^Oc", 1090},
    {"^Ot", 1132},
    {"^OT", 1133},
    {"^Of", 1013},
    {"^Ob", 1014},  // 80
    {"^Or", 1041},
    {"^Om", 1022},
    {"^O^J", 1095},
    {"^O0", 1127},
    {"^O+", 1108},
    {"^O@", 1111},
    {"^O^X", 1092},
    {"^O^A", 1091},
    {"^O^K", 1036},
    {"^O^C", 1100},  // 90
    {"^O^V", 1101},
    {"^O^Z", 1103},
    {"^O^P", 1102},
    {"\\E[21;5~", 1035},
    {"^Oi", 1153},
    {"^O^T", 1037},
    {"^O^D", 1051},
    {"^O^H", 1043},
    {"^O^S", 1038},
    {"^O^I", 1039},  // 100
    {"^O^U", 1174},
    {"^O^W", 1044},
    {"^O^E", 1050},
    {"^O^F", 1054},
    {"^O^B", 1141},
    {"^Oa", 1136},
    {"^OF", 1157},
    {"^OB", 1158},
    {"^Oj", 1160},
    {"^OM", 1161},  // 110
    {"^Oz", 1159},
    {"^Ok", 1162},
    {"^OP", 1137},
    {"^Ol", 1081},
    {"^OL", 1082},
    {"^Ou", 1083},
    {"^OU", 1084},
    {"^OC", 1128},
    {"^O^R", 1042},
    {"^OR", 1122},  // 120
    {"^O^Q", 1169},
    {"^O^O", 1053},
    {"^O^L", 1096},
    {"^O-", 1109},
    {"^Ov", 1167},
    {"^OW", 1168},
    {"^Os", 15000},
    {"^Q^I", 1003},
    {"^Q^D", 1105},
    {"^Q^S", 1106},  // 130
    {"^Q^E", 1008},
    {"^Q^X", 1112},
    {"^Q^R", 1018},
    {"^Q^C", 1113},
    {"^Q^T", 1021},
    {"^Q^Y", 1120},
    {"^Q^E", 1008},
    {"^Q^X", 1112},
    {"^Q0", 1165},
    {"^Q^F", 1089},  // 140
    {"^Q^A", 1110},
    {"^Q^Q", 1138},
    {"^Q^H", 1094},
    {"^Qk", 1180},
    {"^Q^L", 1121},
    {"^Q^P", 1177},
    {"^Qb", 1178},
    {"^K^C", 1023},
    {"^K^V", 1024},
    {"^K0", 1164},  // 150
    {"^Kem", 1142},
    {"^Kws", 1143},
    {"^Kwp", 1144},
    {"^K^B", 1124},
    {"^K^K", 1126},
    {"^Ks", 1125},
    {"^Kc", 1118},
    {"^Km", 1116},
    {"^Kp", 1114},
    {"^K^T", 1098},  // 160
    {"^K^L", 1028},
    {"^K^Z", 1080},
    {"^K^X", 1026},
    {"^K^D", 1049},
    {"^K^S", 1032},
    {"^K^W", 1086},
    {"^K^N", 1099},
    {"^K^U", 1093},
    {"^K^E", 1170},
    {"^K^R", 1029},  // 170
    {"^K^F", 1027},
    {"^KC", 1182},
    {"^KR", 1183},
    {"^K^G", 1181},
    {"^K^Q", 1055},
    {"^K^A", 1156},
    {"^K^P", 1135},
    {"\\377", 1085},
    {"^Z", 1085},
    {"^K^J", 1184},  // 180
};

// Converts key-file notation into the bytes it stands for. A negative count from tcap_to_string,
// as when the result does not fit the 128-byte buffer, fails the current test without stopping it,
// and the buffer still holds a terminated prefix.
std::string
decoded(const char *notation)
{
    char buf[128];
    EXPECT_GE(tcap_to_string(notation, buf, sizeof buf), 0) << notation;
    return buf;
}

// Each test starts from the built-in table, sorted, with an empty
// type-ahead buffer and an empty pipe as the terminal, so nothing is
// waiting and bytes come only from what the test feeds.
class BuiltinKeys : public ::testing::Test {
protected:
    int savedin = -1;
    int fds[2] = {-1, -1};

    void SetUp() override
    {
        // Keeps the real standard input so TearDown can restore it. Fd 0 is then replaced by the
        // read end of a pipe whose write end stays open.
        savedin = dup(0);
        ASSERT_EQ(pipe(fds), 0);
        dup2(fds[0], 0);
        // These counters are globals shared by every test, so each test resets them itself rather
        // than counting on the previous test to leave them at zero.
        savcount = curchr = abortkeycount = 0;
        repeats = 1;
        // Loading comes first and sorting after. ActiveTableHoldsTheBindingsThenFreeSlots still
        // expects ourkeys in slot order once the table is sorted.
        loadbuiltinkeys();
        sorttable();
    }
    void TearDown() override
    {
        // Zeroing again means bytes left by a failed expectation cannot reach the next test.
        savcount = curchr = abortkeycount = 0;
        // dup2 must run before close(savedin); closing first would drop the only copy of the
        // original descriptor.
        dup2(savedin, 0);
        close(savedin);
        close(fds[0]);
        close(fds[1]);
    }
    // Queues the bytes of a NUL-terminated string in the type-ahead buffer. Where char is signed,
    // the cast stops bytes such as \200 and \377 from reaching bufput as negative values. A
    // sequence that contains a zero byte cannot be fed this way.
    static void feed(const char *bytes)
    {
        for (const char *p = bytes; *p; p++)
            bufput(static_cast<unsigned char>(*p));
    }
};

TEST(BuiltinTable, MatchesListingInKeyNotation)
{
    // The listing and the built-in table must be the same length, or the slot loop would read past
    // the end of one of them.
    ASSERT_EQ(sizeof listing / sizeof listing[0], static_cast<size_t>(BUILTINKEYS));
    for (int i = 0; i < BUILTINKEYS; i++) {
        SCOPED_TRACE(testing::Message() << "slot " << i << " " << listing[i].notation);
        EXPECT_EQ(ourkeysLINUX[i].keycode, listing[i].keycode);
        // Compares bytes rather than notation, so any spelling that decodes to the same bytes
        // passes.
        EXPECT_EQ(std::string(ourkeysLINUX[i].seq), decoded(listing[i].notation));
    }
}

// No sequence of the built-in table is a proper prefix of another: the
// decoder could never complete the longer one.
TEST(BuiltinTable, NoSequenceIsAPrefixOfAnother)
{
    for (int i = 0; i < BUILTINKEYS; i++) {
        size_t n = std::strlen(ourkeysLINUX[i].seq);
        // An empty sequence would be a prefix of every other, so it is rejected outright.
        ASSERT_GT(n, 0u) << "slot " << i;
        for (int j = 0; j < BUILTINKEYS; j++) {
            size_t m = std::strlen(ourkeysLINUX[j].seq);
            // n < m leaves out the sequence itself and equal-length duplicates such as the two ^F
            // slots. Only a strictly shorter sequence that matches the start of a longer one
            // fails.
            if (j != i && n < m)
                EXPECT_NE(std::strncmp(ourkeysLINUX[i].seq, ourkeysLINUX[j].seq, n), 0)
                    << "slot " << i << " is a prefix of slot " << j;
        }
    }
}

TEST_F(BuiltinKeys, ActiveTableHoldsTheBindingsThenFreeSlots)
{
    // Runs to MAXKEYS inclusive, so ourkeys must have at least MAXKEYS + 1 entries. Every slot
    // past the built-ins must be free, marked by keycode -1 and an empty sequence.
    for (int i = 0; i <= MAXKEYS; i++) {
        SCOPED_TRACE(testing::Message() << "slot " << i);
        if (i < BUILTINKEYS) {
            EXPECT_EQ(ourkeys[i].keycode, ourkeysLINUX[i].keycode);
            EXPECT_STREQ(ourkeys[i].seq, ourkeysLINUX[i].seq);
        } else {
            EXPECT_EQ(ourkeys[i].keycode, -1);
            EXPECT_STREQ(ourkeys[i].seq, "");
        }
    }
}

// Every binding decodes to its keycode and takes exactly its own bytes;
// of a sequence bound twice the decoder delivers the documented winner.
TEST_F(BuiltinKeys, EveryBindingDecodes)
{
    struct Winner {
        int slot, keycode;
    };
    // For both sequences bound twice with different codes, getkey gives the later slot's code.
    // Slot 32 feeds \E[3z and gets 1134 from slot 43; slot 45 feeds ^F and gets 1110 from slot 50.
    // Duplicates with equal codes need no entry here.
    const Winner winners[] = {
        {32, 1134},  // \E[3z: 1011 here, 1134 in slot 43
        {45, 1110},  // ^F: 1013 here, 1110 in slot 50
    };
    for (int i = 0; i < BUILTINKEYS; i++) {
        SCOPED_TRACE(testing::Message() << "slot " << i << " " << listing[i].notation);
        int want = ourkeysLINUX[i].keycode;
        for (const Winner &w : winners)
            if (w.slot == i)
                want = w.keycode;
        // Every slot is fed into the same buffer in turn, so each getkey must consume exactly its
        // own bytes. The savcount check catches leftovers that would otherwise be read as the
        // start of the next slot's sequence.
        feed(ourkeysLINUX[i].seq);
        EXPECT_EQ(getkey(), want);
        EXPECT_EQ(savcount, 0) << "bytes left over";
        // getkeybuf and getkeynchars record the bytes the decoder took for this key and how many
        // there were.
        EXPECT_STREQ(getkeybuf, ourkeysLINUX[i].seq);
        EXPECT_EQ(getkeynchars, static_cast<int>(std::strlen(ourkeysLINUX[i].seq)));
    }
}

TEST_F(BuiltinKeys, DuplicateSequencesDecodeToTheDocumentedCodes)
{
    struct Case {
        const char *notation;
        int keycode;
    };
    // These are all four sequences that are bound twice. ^Q^E and ^Q^X carry the same code in both
    // slots, so their answer does not depend on which slot wins.
    const Case cases[] = {
        {"^F", 1110}, {"\\E[3z", 1134}, {"^Q^E", 1008}, {"^Q^X", 1112},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.notation);
        feed(decoded(c.notation).c_str());
        EXPECT_EQ(getkey(), c.keycode);
        EXPECT_EQ(savcount, 0);
    }
}

TEST_F(BuiltinKeys, LeadinSetHoldsEveryFirstByteInSlotOrder)
{
    EXPECT_EQ(std::string(LeadinSTR),
              decoded("\\E^_^I^M^J^N^Y\\177^X^\\^F^P^L\\200^U^O^Q^K\\377^Z"));
}

}  // namespace
