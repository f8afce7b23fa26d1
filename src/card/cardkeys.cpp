// cardkeys.cpp: the first screen of the card filled in with the keys of
// the editor that started it.
#include "cardkeys.h"

#include <cstdlib>
#include <cstring>

#include "cardtext.h"

namespace wej {

// One command of the first screen: its line, its column (0 left, 1 middle,
// 2 right), its keycode and the keys the card's text gives it.
struct CardCell {
    int line;
    int col;
    int keycode;
    const char *keys;
};

static const CardCell cells[] = {
    {1, 0, 1147, "^Oh"},   {1, 1, 1006, "LeftArrow"},  {1, 2, 1011, "DEL"},
    {2, 0, 1043, "^O^H"},  {2, 1, 1007, "RightArrow"}, {2, 2, 1185, "BS"},
    {3, 0, 1087, "^O^G"},  {3, 1, 1004, "UpArrow"},    {3, 2, 1012, "INS"},
    {4, 0, 1166, "^Op"},   {4, 1, 1005, "DownArrow"},  {4, 2, 1134, "^DEL"},
    {5, 0, 1031, "^O^N"},  {5, 1, 1106, "Home"},       {5, 2, 1010, "^Y"},
    {6, 0, 1090, "^Oc"},   {6, 1, 1105, "End"},        {6, 2, 1009, "^N"},
    {7, 0, 1104, "^O^Y"},  {7, 1, 1020, "PgUp"},       {7, 2, 1021, "^Q^T"},
    {8, 0, 1139, "^O&"},   {8, 1, 1016, "PgDn"},       {8, 2, 1023, "F9"},
    {9, 0, 1132, "^Ot"},   {9, 1, 1018, "^Home"},      {9, 2, 1024, "F10"},
    {10, 0, 1133, "^OT"},  {10, 1, 1113, "^End"},      {10, 2, 1033, "^X"},
    {11, 0, 1084, "^OU"},  {11, 1, 1129, "^Right"},    {11, 2, 1013, "F5"},
    {12, 0, 1082, "^OL"},  {12, 1, 1130, "^Left"},     {12, 2, 1014, "F6"},
    {13, 0, 1128, "^OC"},  {13, 2, 1089, "^Q^F"},
    {14, 0, 1100, "^O^C"}, {14, 1, 1028, "^K^L"},      {14, 2, 1110, "^F"},
    {15, 0, 1101, "^O^V"}, {15, 1, 1032, "^K^S"},      {15, 2, 1041, "F8"},
    {16, 0, 1153, "^Oi"},  {16, 1, 1086, "^K^W"},      {16, 2, 1022, "F7"},
    {17, 0, 1160, "^Oj"},  {17, 1, 1048, "^L"},        {17, 2, 1040, "^P"},
    {18, 0, 1037, "^O^T"}, {18, 1, 1121, "^Q^L"},      {18, 2, 1015, "F12"},
    {19, 0, 1044, "^O^W"}, {19, 1, 1055, "^K^Q"},      {19, 2, 1002, "ENTER"},
    {20, 0, 1039, "^O^I"}, {20, 1, 1093, "^K^U"},      {20, 2, 1080, "^K^Z Alt-x"},
    {21, 0, 1171, "^Oe"},  {21, 1, 1029, "^K^R"},      {21, 2, 1026, "^K^X"},
    {22, 0, 1042, "^O^R"}, {22, 1, 1156, "^K^A"},      {22, 2, 1088, "^_ or KP5"},
};

// Where each column's cell lies on its line (after "  |", between the
// bars) and the blanks its key text leaves before the closing bar.
static const int cellstart[3] = {3, 23, 48};
static const int cellwidth[3] = {19, 24, 29};
static const int celltrail[3] = {0, 0, 1};

constexpr int KEYTEXTMAX = 16384;   // the editor's key list the card takes
constexpr int NAMESHOWN = 2;        // keys shown for one command at most

static char keytext[KEYTEXTMAX];    // WEJCARDKEYS as read, empty when absent
static int haskeys = 0;             // the editor handed its keys over
static int keyset = 0;              // its key set
static char firstscreen[PAGELINES][CARDLINEMAX + 1];

// The start of keycode's names in keytext (up to the line's end), or null.
static const char *
namesof(int keycode)
{
    for (const char *p = std::strchr(keytext, '\n'); p != nullptr; p = std::strchr(p, '\n')) {
        p++;
        char *end;
        long k = std::strtol(p, &end, 10);
        if (end != p && *end == '=' && k == keycode)
            return end + 1;
    }
    return nullptr;
}

// A name shows only printable bytes other than the blank.
static int
showable(const char *name, int n)
{
    for (int i = 0; i < n; i++)
        if (name[i] < 0x21 || name[i] > 0x7E)
            return 0;
    return n > 0;
}

// 1 when the editor binds the key named word (n bytes) to keycode.
static int
hasname(int keycode, const char *word, int n)
{
    const char *p = namesof(keycode);
    while (p != nullptr && *p && *p != '\n') {
        int len = static_cast<int>(std::strcspn(p, "\t\n"));
        if (len == n && std::strncmp(p, word, static_cast<size_t>(n)) == 0)
            return 1;
        p += len;
        if (*p == '\t')
            p++;
    }
    return 0;
}

// 1 when every key the card's text names for the cell is still bound.
static int
stillbound(const CardCell &c)
{
    for (const char *p = c.keys; *p;) {
        int n = static_cast<int>(std::strcspn(p, " "));
        if (!(n == 2 && std::strncmp(p, "or", 2) == 0) && !hasname(c.keycode, p, n))
            return 0;
        p += n;
        p += std::strspn(p, " ");
    }
    return 1;
}

// The keys the editor binds to keycode, as many as fit in room bytes
// (at most NAMESHOWN), joined by blanks; "-" for none.
static void
currentkeys(int keycode, char *out, int room)
{
    int len = 0, shown = 0;
    out[0] = 0;
    const char *p = namesof(keycode);
    while (p != nullptr && *p && *p != '\n' && shown < NAMESHOWN) {
        int n = static_cast<int>(std::strcspn(p, "\t\n"));
        int need = n + (shown ? 1 : 0);
        if (showable(p, n) && len + need <= room) {
            if (shown)
                out[len++] = ' ';
            std::memcpy(out + len, p, static_cast<size_t>(n));
            len += n;
            out[len] = 0;
            shown++;
        }
        p += n;
        if (*p == '\t')
            p++;
    }
    if (shown == 0)
        std::strcpy(out, "-");
}

// Write the cell anew into line: its label, then the editor's keys at its
// right end.
static void
fillcell(char *line, const CardCell &c)
{
    char *cell = line + cellstart[c.col];
    int width = cellwidth[c.col], trail = celltrail[c.col];
    char old[CARDLINEMAX + 1];
    std::memcpy(old, cell, static_cast<size_t>(width));
    old[width] = 0;
    const char *at = nullptr;  // the card's keys: their last place in the cell
    for (const char *p = std::strstr(old, c.keys); p != nullptr; p = std::strstr(p + 1, c.keys))
        at = p;
    int labellen = at != nullptr ? static_cast<int>(at - old) : width;
    while (labellen > 0 && old[labellen - 1] == ' ')
        labellen--;  // " Label" without the blanks after it
    char keys[CARDLINEMAX + 1];
    currentkeys(c.keycode, keys, width - trail - labellen - 1);  // beside the whole label
    if (std::strcmp(keys, "-") == 0)
        currentkeys(c.keycode, keys, width - trail - 2);  // else a key at the label's cost
    int keylen = static_cast<int>(std::strlen(keys));
    if (labellen > width - trail - keylen - 1)
        labellen = width - trail - keylen - 1;
    std::memset(cell + labellen, ' ', static_cast<size_t>(width - labellen));
    std::memcpy(cell + width - trail - keylen, keys, static_cast<size_t>(keylen));
}

void
cardkeys(const char *text)
{
    if (text == nullptr)
        text = std::getenv("WEJCARDKEYS");
    haskeys = text != nullptr && text[0] >= '0' && text[0] <= '9';
    keytext[0] = 0;
    keyset = 0;
    if (haskeys) {
        std::strncpy(keytext, text, KEYTEXTMAX - 1);
        keytext[KEYTEXTMAX - 1] = 0;
        keyset = keytext[0] - '0';
    }
    for (int i = 0; i < PAGELINES; i++) {
        std::strncpy(firstscreen[i], hlp[i], CARDLINEMAX);
        firstscreen[i][CARDLINEMAX] = 0;
    }
    if (!haskeys)
        return;
    // A key set's card shows the set's keys; the built-in table's keeps
    // the card's own where they are still bound.
    for (const CardCell &c : cells)
        if (keyset != 0 || !stillbound(c))
            fillcell(firstscreen[c.line], c);
}

const char *
cardline(int i)
{
    return i < PAGELINES ? firstscreen[i] : hlp[i];
}

int
cardlines()
{
    return haskeys && keyset != 0 ? PAGELINES : HLPLINES;
}

}  // namespace wej
