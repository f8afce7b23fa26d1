// cardkeys.cpp: the key table in the card's notation.
#include "files/cardkeys.h"

#include <cstdio>
#include <cstring>

#include "terminal/keydecode.h"

namespace wej {

// Whole keys by the name the card gives them.
struct CardName {
    const char *name;
    const char *seq;
};

static const CardName named[] = {
    {"UpArrow", "\033OA"},   {"UpArrow", "\033[A"},    {"DownArrow", "\033OB"}, {"DownArrow", "\033[B"},
    {"RightArrow", "\033OC"}, {"RightArrow", "\033[C"}, {"LeftArrow", "\033OD"}, {"LeftArrow", "\033[D"},
    {"Home", "\033OH"},      {"Home", "\033[H"},       {"Home", "\033[1~"},     {"Home", "\033[7~"},
    {"End", "\033OF"},       {"End", "\033[F"},        {"End", "\033[4~"},      {"End", "\033[8~"},
    {"PgUp", "\033[5~"},     {"PgDn", "\033[6~"},      {"INS", "\033[2~"},      {"DEL", "\033[3~"},
    {"^DEL", "\033[3;5~"},   {"BS", "\177"},           {"ENTER", "\r"},         {"Tab", "\t"},
    {"S-Tab", "\033[Z"},     {"KP5", "\033OE"},        {"KP5", "\033[E"},       {"Esc Esc", "\033\033"},
    {"^Right", "\033[1;5C"}, {"^Left", "\033[1;5D"},   {"^Up", "\033[1;5A"},    {"^Down", "\033[1;5B"},
    {"^Home", "\033[1;5H"},  {"^End", "\033[1;5F"},    {"^PgUp", "\033[5;5~"},  {"^PgDn", "\033[6;5~"},
    {"^Home", "\033[7^"},    {"^End", "\033[8^"},      {"^Up", "\033Oa"},       {"^Down", "\033Ob"},
    {"^Right", "\033Oc"},    {"^Left", "\033Od"},      {"F1", "\033[11~"},      {"F2", "\033[12~"},
    {"F3", "\033[13~"},      {"F4", "\033[14~"},       {"F1", "\033[[A"},       {"F2", "\033[[B"},
    {"F3", "\033[[C"},       {"F4", "\033[[D"},        {"F5", "\033[[E"},
};

// F1..F4 end "\E[1;mP".."S" (or "\EOP".."S" plain), F5..F12 are "\E[n;m~"
// (or "\E[n~" plain); m is 2 for Shift, 3 for Alt, 5 for Ctrl.
static const int fnumbers[] = {15, 17, 18, 19, 20, 21, 23, 24};

static int
fkeyname(const char *seq, char *out)
{
    static const struct {
        int mod;
        const char *prefix;
    } mods[] = {{0, ""}, {2, "S-"}, {3, "Alt-"}, {5, "^"}};
    char form[16];
    for (const auto &m : mods) {
        for (int f = 1; f <= 12; f++) {
            if (f <= 4 && m.mod == 0)
                std::snprintf(form, sizeof form, "\033O%c", 'P' + f - 1);
            else if (f <= 4)
                std::snprintf(form, sizeof form, "\033[1;%d%c", m.mod, 'P' + f - 1);
            else if (m.mod == 0)
                std::snprintf(form, sizeof form, "\033[%d~", fnumbers[f - 5]);
            else
                std::snprintf(form, sizeof form, "\033[%d;%d~", fnumbers[f - 5], m.mod);
            if (std::strcmp(form, seq) == 0) {
                std::snprintf(out, CARDNAMEMAX + 1, "%sF%d", m.prefix, f);
                return 1;
            }
        }
    }
    return 0;
}

// Control bytes as "^X", other typed bytes as they are, after "Alt-" when
// the key starts with escape and a typed or control byte.
static int
typedkey(const unsigned char *s, char *out)
{
    int n = 0, i = 0;
    if (s[0] == 033) {
        if (s[1] == 0 || s[1] == '[' || s[1] == 'O' || s[1] == 033)
            return 0;  // an escape sequence of no known key
        std::strcpy(out, "Alt-");
        n = 4;
        i = 1;
    }
    for (; s[i]; i++) {
        if (n + 2 > CARDNAMEMAX || s[i] > 126 || s[i] == ' ')
            return 0;
        if (s[i] < 32 || s[i] == 127) {
            out[n++] = '^';
            out[n++] = static_cast<char>(s[i] == 127 ? '?' : s[i] + 64);
        } else {
            out[n++] = static_cast<char>(s[i]);
        }
    }
    out[n] = 0;
    return n > 0;
}

int
cardkeyname(const char *seq, char *out)
{
    out[0] = 0;
    for (const CardName &k : named) {
        if (std::strcmp(k.seq, seq) == 0) {
            std::snprintf(out, CARDNAMEMAX + 1, "%s", k.name);
            return 1;
        }
    }
    if (fkeyname(seq, out))
        return 1;
    return typedkey(reinterpret_cast<const unsigned char *>(seq), out) ? 2 : 0;
}

// 1 when name is among the names (tab-separated) after the '=' of line.
static int
listed(const char *line, const char *name)
{
    size_t n = std::strlen(name);
    for (const char *p = std::strchr(line, '='); p != nullptr; p = std::strchr(p + 1, '\t'))
        if (std::strncmp(p + 1, name, n) == 0 && (p[1 + n] == '\t' || p[1 + n] == 0))
            return 1;
    return 0;
}

// Append keycode's line ("\nkeycode=names") to out when it has a named key
// and fits; the new length.
static int
keycodeline(int keycode, char *out, int len, int size)
{
    char line[1024];
    int n = std::snprintf(line, sizeof line, "\n%d=", keycode), names = 0;
    for (int i = 0; i < 2 * MAXKEYS; i++) {  // typed keys first, then the named ones
        char name[CARDNAMEMAX + 1];
        const KeyEntry &k = ourkeys[i % MAXKEYS];
        if (k.keycode != keycode || k.seq == nullptr || cardkeyname(k.seq, name) != (i < MAXKEYS ? 2 : 1))
            continue;
        if (listed(line, name))  // the same key in another terminal's form
            continue;
        int e = static_cast<int>(std::strlen(name)) + (names ? 1 : 0);
        if (n + e >= static_cast<int>(sizeof line))
            break;
        std::snprintf(line + n, sizeof line - static_cast<size_t>(n), "%s%s", names ? "\t" : "", name);
        n += e;
        names++;
    }
    if (names == 0 || len + n >= size)
        return len;
    std::memcpy(out + len, line, static_cast<size_t>(n) + 1);
    return len + n;
}

int
cardkeytext(int keyset, char *out, int size)
{
    int len = std::snprintf(out, static_cast<size_t>(size), "%d", keyset);
    if (len >= size)
        return 0;
    int done[MAXKEYS];  // keycodes written, so each gets one line
    int ndone = 0;
    for (int i = 0; i < MAXKEYS; i++) {
        int k = ourkeys[i].keycode;
        if (k < 0)
            continue;
        int seen = 0;
        for (int j = 0; j < ndone && !seen; j++)
            seen = done[j] == k;
        if (seen)
            continue;
        done[ndone++] = k;
        len = keycodeline(k, out, len, size);
    }
    return len;
}

}  // namespace wej
