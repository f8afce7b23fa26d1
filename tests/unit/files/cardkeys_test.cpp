// cardkeys_test.cpp: the key names handed to the key card, and the text of
// WEJCARDKEYS built from a small key table.
#include <gtest/gtest.h>

#include <string>

#include "files/cardkeys.h"
#include "terminal/keydecode.h"

namespace {

// What terminals send, by the name the card gives it (1 named, 2 typed);
// keys the card cannot name give 0.
TEST(CardKeys, NamesOfTheKeysTerminalsSend)
{
    struct Case {
        const char *seq, *name;
        int kind;
    };
    const Case cases[] = {
        {"\033OA", "UpArrow", 1},    {"\033[D", "LeftArrow", 1}, {"\033[1~", "Home", 1},
        {"\033[8~", "End", 1},       {"\033[3;5~", "^DEL", 1},   {"\177", "BS", 1},
        {"\r", "ENTER", 1},          {"\033[1;5H", "^Home", 1},  {"\033OP", "F1", 1},
        {"\033[[E", "F5", 1},        {"\033[24~", "F12", 1},     {"\033[1;2Q", "S-F2", 1},
        {"\033[1;3Q", "Alt-F2", 1},  {"\033[21;2~", "S-F10", 1}, {"\033[18;5~", "^F7", 1},
        {"\x0b\x13", "^K^S", 2},     {"\x18u", "^Xu", 2},        {"\033x", "Alt-x", 2},
        {"\033\x1f", "Alt-^_", 2},   {"\x1f", "^_", 2},          {"\033[228z", "", 0},
        {"\033[200~", "", 0},        {"\xc3\xa9", "", 0},        {"\x0f\x0f\x0f\x0f\x0f\x0f\x0f", "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        char out[wej::CARDNAMEMAX + 1];
        EXPECT_EQ(wej::cardkeyname(c.seq, out), c.kind);
        if (c.kind)
            EXPECT_STREQ(out, c.name);
    }
}

// One line per keycode: typed keys first, a name given by two forms once,
// keys without a name left out, keycodes without a named key left out.
TEST(CardKeys, TextHoldsEachKeycodeOnce)
{
    wej::KeyEntry saved[wej::MAXKEYS + 1];
    for (int i = 0; i <= wej::MAXKEYS; i++) {
        saved[i] = wej::ourkeys[i];
        wej::ourkeys[i] = {-1, nullptr};
    }
    char f2a[] = "\033OQ", f2b[] = "\033[12~", save[] = "\x18\x13", odd[] = "\033[228z", left[] = "\033OD";
    wej::ourkeys[0] = {1032, f2a};
    wej::ourkeys[1] = {1032, f2b};
    wej::ourkeys[2] = {1032, save};
    wej::ourkeys[3] = {1013, odd};
    wej::ourkeys[4] = {1006, left};
    char text[wej::CARDKEYTEXTSIZE];
    int n = wej::cardkeytext(1, text, static_cast<int>(sizeof text));
    for (int i = 0; i <= wej::MAXKEYS; i++)
        wej::ourkeys[i] = saved[i];
    EXPECT_EQ(std::string(text, static_cast<size_t>(n)), "1\n1032=^X^S\tF2\n1006=LeftArrow");
}

}  // namespace
