// Widths from the generated table, decoding, and the byte/column mapping
// on a table of lines in both modes.
#include "terminal/utf8.h"

#include <gtest/gtest.h>

#include <string>

using namespace wej;

namespace {

// Sets UTF8MODE and tabcellshook for one scope and restores both when it goes out of scope; the
// member initialisers run before the constructor body, so saved and hook hold the previous values.
struct Mode {
    int saved = UTF8MODE;
    int (*hook)() = tabcellshook;
    Mode(int utf8, int (*tabs)())
    {
        UTF8MODE = utf8;
        tabcellshook = tabs;
    }
    ~Mode()
    {
        UTF8MODE = saved;
        tabcellshook = hook;
    }
};

// Tab hook giving eight-column tab stops. Cases that pass nullptr instead show a tab as a single
// cell, as "tab shown as letter" expects.
int
eight()
{
    return 8;
}

// Each case gives a code point, its expected display width (0, 1 or 2) and whether cpword counts
// it as part of a word.
TEST(Utf8Widths, KnownCodePoints)
{
    struct Case {
        int cp, width, word;
    };
    const Case cases[] = {
        {'a', 1, 1},     {'Z', 1, 1},     {'5', 1, 1},      {'-', 1, 0},     {' ', 1, 0},
        {0xE9, 1, 1},    {0xDF, 1, 1},    {0xD7, 1, 0},     {0x0301, 0, 1},  {0x0308, 0, 1},
        {0x20AC, 1, 0},  {0x03B1, 1, 1},  {0x0416, 1, 1},   {0x05D0, 1, 1},  {0x0627, 1, 1},
        {0x0915, 1, 1},  {0x0E01, 1, 1},  {0x4E00, 2, 1},   {0x4E2D, 2, 1},  {0x3042, 2, 1},
        {0x30A2, 2, 1},  {0xAC00, 2, 1},  {0xFF21, 2, 1},   {0x3000, 2, 0},  {0x1F600, 2, 0},
        {0x1F680, 2, 0}, {0x2764, 1, 0},  {0x200B, 0, 0},   {0x200D, 0, 0},  {0xFE0F, 0, 1},
        {0x1160, 0, 1},  {0x2500, 1, 0},  {0x0660, 1, 1},   {0x20000, 2, 1}, {0xAD, 1, 0},
        {0x2028, 1, 0},  {0x00A0, 1, 0},  {0x1F1E6, 2, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cp);
        EXPECT_EQ(cpwidth(c.cp), c.width);
        EXPECT_EQ(cpword(c.cp), c.word);
    }
}

// Valid sequences must decode to the listed length and code point, then re-encode to the same
// bytes. Every malformed sequence, including the empty string, must decode to length 0.
TEST(Utf8Decode, ValidAndInvalid)
{
    struct Case {
        const char *in;
        int len, cp;
    };
    const Case cases[] = {
        {"A", 1, 'A'},
        {"\xC3\xA9", 2, 0xE9},
        {"\xE4\xB8\xAD", 3, 0x4E2D},
        {"\xF0\x9F\x98\x80", 4, 0x1F600},
        {"\xC0\xAF", 0, 0},          // overlong
        {"\xE0\x80\xAF", 0, 0},      // overlong
        {"\xED\xA0\x80", 0, 0},      // surrogate
        {"\xF4\x90\x80\x80", 0, 0},  // past U+10FFFF
        {"\xE4\xB8", 0, 0},          // cut short
        {"\x80", 0, 0},              // stray continuation
        {"\xFF", 0, 0},
        {"", 0, 0},
    };
    // Invalid cases check only the returned length, since cp is only compared when c.len is
    // nonzero.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in);
        int cp = 0;
        EXPECT_EQ(u8decode(c.in, &cp), c.len);
        if (c.len) {
            EXPECT_EQ(cp, c.cp);
            char out[4];
            EXPECT_EQ(u8encode(cp, out), c.len);
            EXPECT_EQ(std::string(out, static_cast<size_t>(c.len)), std::string(c.in));
        }
    }
}

// The expected results make the first non-empty variable among LC_ALL, LC_CTYPE and LANG decide.
// In the "", "", "C.UTF8" case, empty values fall through to LANG.
TEST(Utf8Locale, FirstSetVariableDecides)
{
    struct Case {
        const char *all, *ctype, *lang;
        int utf8;
    };
    const Case cases[] = {
        {nullptr, nullptr, "en_US.UTF-8", 1}, {nullptr, nullptr, "C.utf8", 1},
        {nullptr, nullptr, "C", 0},           {"C", nullptr, "en_US.UTF-8", 0},
        {nullptr, "de_DE.UTF-8", "C", 1},     {"", "", "C.UTF8", 1},
        {nullptr, nullptr, nullptr, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.all << "," << c.ctype << "," << c.lang);
        const char *names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
        const char *vals[] = {c.all, c.ctype, c.lang};
        // Every case sets or unsets all three variables, so no value carries over from the
        // previous case.
        for (int i = 0; i < 3; i++)
            if (vals[i])
                setenv(names[i], vals[i], 1);
            else
                unsetenv(names[i]);
        EXPECT_EQ(localeutf8(), c.utf8);
    }
    // Leaves a fixed environment (only LANG=C) rather than the one the test started with.
    unsetenv("LC_ALL");
    unsetenv("LC_CTYPE");
    setenv("LANG", "C", 1);
}

// For each line: the display column of every byte index from 0 to the
// end plus two, and the character starts.
struct MapCase {
    const char *name;
    // utf8 and tabs select the Mode for the case; plain is the value plainline must return.
    int utf8, tabs, plain;
    const char *text;
    std::vector<int> cols;    // colof at byte 0, 1, ... len + 2
    std::vector<int> starts;  // character starts, then the end
};

// In "cjk" each three-byte character spans two columns, so bytes 1 to 3 give column 2. Past the
// end each byte adds one column: byte 7 gives 5. In "invalid" the stray byte takes two columns (1
// to 3). In "tab after cjk" the tab starts at column 2 and reaches the stop at 8.
const MapCase mapcases[] = {
    {"ascii", 1, 1, 1, "ab", {0, 1, 2, 3, 4}, {0, 1, 2}},
    {"accent", 1, 0, 0, "\xC3\xA9x", {0, 1, 1, 2, 3, 4}, {0, 2, 3}},
    {"cjk", 1, 0, 0, "\xE4\xB8\xAD\xE6\x96\x87", {0, 2, 2, 2, 4, 4, 4, 5, 6}, {0, 3, 6}},
    {"emoji", 1, 0, 0, "\xF0\x9F\x98\x80!", {0, 2, 2, 2, 2, 3, 4, 5}, {0, 4, 5}},
    {"combining", 1, 0, 0, "e\xCC\x81z", {0, 1, 1, 1, 2, 3, 4}, {0, 3, 4}},
    {"lone mark", 1, 0, 0, "\xCC\x81z", {0, 1, 1, 2, 3, 4}, {0, 2, 3}},
    {"invalid", 1, 0, 0, "a\xE9z", {0, 1, 3, 4, 5, 6}, {0, 1, 2, 3}},
    {"c1", 1, 0, 0, "\xC2\x85", {0, 2, 4, 5, 6}, {0, 1, 2}},
    {"byte mode", 0, 0, 1, "\xC3\xA9", {0, 1, 2, 3, 4}, {0, 1, 2}},
    {"tab", 0, 1, 0, "a\tb", {0, 1, 8, 9, 10, 11}, {0, 1, 2, 3}},
    {"tab shown as letter", 0, 0, 1, "a\tb", {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3}},
    {"tab after cjk", 1, 1, 0, "\xE4\xB8\xAD\tx", {0, 2, 2, 2, 8, 9, 10, 11}, {0, 3, 4, 5}},
};

TEST(Utf8Mapping, ColumnsAndCharacters)
{
    for (const MapCase &m : mapcases) {
        SCOPED_TRACE(m.name);
        // A nonzero tabs flag installs the eight-column hook.
        Mode mode(m.utf8, m.tabs ? eight : nullptr);
        const char *s = m.text;
        for (size_t p = 0; p < m.cols.size(); p++)
            EXPECT_EQ(colof(s, static_cast<int>(p)), m.cols[p]) << "byte " << p;
        // Every column maps back to the character covering it.
        for (size_t k = 0; k + 1 < m.starts.size(); k++) {
            // b is the k-th character's first byte, and c0 and c1 bound the columns it covers.
            int b = m.starts[k], c0 = colof(s, b), c1 = colof(s, m.starts[k + 1]);
            for (int c = c0; c < c1; c++) {
                int start = -1;
                // byteof must give the character's first byte for any column inside it and report
                // that character's starting column through start.
                EXPECT_EQ(byteof(s, c, &start), b) << "column " << c;
                EXPECT_EQ(start, c0);
            }
            EXPECT_EQ(nextchar(s, b), m.starts[k + 1]);
            EXPECT_EQ(prevchar(s, m.starts[k + 1]), b);
            EXPECT_EQ(charcount(s, b), static_cast<int>(k));
        }
        // Past the end, bytes and columns advance one to one. Column end+3 maps to byte len+3, and
        // nextchar and prevchar step by single bytes.
        int len = m.starts.back(), end = colof(s, len);
        int start = -1;
        EXPECT_EQ(byteof(s, end + 3, &start), len + 3);
        EXPECT_EQ(start, end + 3);
        EXPECT_EQ(nextchar(s, len), len + 1);
        EXPECT_EQ(prevchar(s, len + 2), len + 1);
        EXPECT_EQ(plainline(s), m.plain);
    }
}

TEST(Utf8Mapping, CellKinds)
{
    Mode mode(1, eight);
    // With the tab at column 3 and stops every 8, the tab fills 5 cells to reach column 8.
    EXPECT_EQ(cellat("\t", 0, 3).cells, 5);
    EXPECT_EQ(cellat("\t", 0, 3).kind, CELLTAB);
    // The expected kinds are: a control byte is CELLBYTE, an invalid byte CELLHEX, a combining
    // mark with no base CELLLONE, and a base with its mark one CELLUTF8 cell of 3 bytes.
    EXPECT_EQ(cellat("\x01", 0, 0).kind, CELLBYTE);
    EXPECT_EQ(cellat("\xE9", 0, 0).kind, CELLHEX);
    EXPECT_EQ(cellat("\xCC\x81", 0, 0).kind, CELLLONE);
    EXPECT_EQ(cellat("e\xCC\x81", 0, 0).kind, CELLUTF8);
    EXPECT_EQ(cellat("e\xCC\x81", 0, 0).len, 3);
    EXPECT_EQ(cellat("", 0, 0).len, 0);
}

}  // namespace
