// keydecode.cpp: the active key table, its sorted index and lead-in set,
// the decoder getkey, and the readable and escaped renderings of key
// sequences. Nothing about a terminal's sequences is built into the
// decoder: every sequence it knows comes from the table.
#include "terminal/keydecode.h"

#include <cstring>

#include "support/commands.h"
#include "support/memory.h"
#include "terminal/input.h"
#include "terminal/keytable.h"
#include "terminal/paste.h"
#include "terminal/screen.h"
#include "terminal/tty.h"
#include "terminal/utf8.h"

namespace wej {

int keycode = 0;
int lastkeycode = 0;
int currentkeycode = 0;

KeyEntry ourkeys[MAXKEYS + 1];
int iSort[MAXKEYS];
char *LeadinSTR = nullptr;
char getkeybuf[KEYBUFSIZE];
int getkeynchars = 0;
int repeats = 1;
int repkey = 0;
int lastidentifykey = -1;

// The table is in effect from the program's start, before anything reads it.
[[maybe_unused]] static const int builtinloaded = (loadbuiltinkeys(), 1);

const KeyName translateTable[NTRANSLATE] = {
    {"Esc", "\033"},
    {"F1", "\033OP"},
    {"F2", "\033OQ"},
    {"F3", "\033OR"},
    {"F4", "\033OS"},
    {"F5", "\033[15~"},
    {"F6", "\033[17~"},
    {"F7", "\033[18~"},
    {"F8", "\033[19~"},
    {"F9", "\033[20~"},
    {"F10", "\033[21~"},
    {"F11", "\033[23~"},
    {"F12", "\033[24~"},
    {"^F1", "\033[1;5P"},
    {"^F2", "\033[1;5Q"},
    {"^F3", "\033[1;5R"},
    {"^F4", "\033[1;5S"},
    {"^F5", "\033[15;5~"},
    {"^F6", "\033[17;5~"},
    {"^F7", "\033[18;5~"},
    {"^F8", "\033[19;5~"},
    {"^F9", "\033[20;5~"},
    {"^F10", "\033[21;5~"},
    {"^F11", "\033[23;5~"},
    {"^F12", "\033[24;5~"},
    {"Tab", "\011"},
    {"BackSpace", "\010"},
    {"Insert", "\033[2~"},
    {"Home", "\033[H"},
    {"Home", "\033OH"},
    {"PageUp", "\033[5~"},
    {"KP_Div", "\033Oo"},
    {"KP_Mult", "\033Oj"},
    {"KP_Subt", "\033Om"},
    {"Delete", "\033[3~"},
    {"End", "\033OF"},
    {"PageDn", "\033[6~"},
    {"KP_Add", "\033[k"},
    {"KP_Begin", "\033OE"},
    {"Up", "\033OA"},
    {"^Left", "\033[1;5D"},
    {"^Down", "\033[1;5B"},
    {"^Right", "\033[1;5C"},
    {"^Home", "\033[1;5H"},
    {"^PageUp", "\033[5;5~"},
    {"^KP_Div", "\033[O5o"},
    {"^KP_Mult", "\033[O5j"},
    {"^Delete", "\033[3;5~"},
    {"^End", "\033[1;5F"},
    {"^PageDn", "\033[6;5~"},
    {"^KP_Begin", "\033[1;5E"},
    {"^Up", "\033[1;5A"},
    {"^KP_Enter", "\033[O5M"},
    {"Left", "\033OD"},
    {"Down", "\033OB"},
    {"Right", "\033OC"},
    {"Alt-x", "\033x"},
};

const KeyName pcterminal[NPCTERMINAL] = {
    {"HOME", "\033[H"},
    {"END", "\033[F"},
    {"HOME", "\033OH"},
    {"END", "\033OF"},
    {"INS", "\033[2~"},
    {"DEL", "\033[3~"},
    {"PgUP", "\033[5~"},
    {"PgDn", "\033[6~"},
};

// ---------------------------------------------------------------------------
// The table, its index and the lead-in set.

void
loadbuiltinkeys()
{
    for (int i = 0; i <= MAXKEYS; i++)
        ourkeys[i] = i < BUILTINKEYS ? ourkeysLINUX[i] : KeyEntry{-1, ""};
}

int
MYstrcmp(const char *a, const char *b)
{
    const unsigned char *p = reinterpret_cast<const unsigned char *>(a);
    const unsigned char *q = reinterpret_cast<const unsigned char *>(b);
    while (*p && *p == *q) {
        p++;
        q++;
    }
    return *p - *q;
}

int
MYstrncmp(const char *a, const char *b, int n)
{
    const unsigned char *p = reinterpret_cast<const unsigned char *>(a);
    const unsigned char *q = reinterpret_cast<const unsigned char *>(b);
    for (int i = 0; i < n; i++) {
        if (p[i] != q[i] || !p[i])
            return p[i] - q[i];
    }
    return 0;
}

// Shell sort over every slot, used or free, so the index always names all
// MAXKEYS slots. Free slots (empty sequence) come first.
void
sorttable()
{
    for (int i = 0; i < MAXKEYS; i++)
        iSort[i] = i;
    for (int gap = MAXKEYS / 2; gap > 0; gap /= 2) {
        for (int i = gap; i < MAXKEYS; i++) {
            for (int j = i - gap; j >= 0; j -= gap) {
                if (MYstrcmp(ourkeys[iSort[j]].seq, ourkeys[iSort[j + gap]].seq) <= 0)
                    break;
                int t = iSort[j];
                iSort[j] = iSort[j + gap];
                iSort[j + gap] = t;
            }
        }
    }
    makeLeadinCharString();
}

void
makeLeadinCharString()
{
    if (!LeadinSTR)
        LeadinSTR = static_cast<char *>(core(MAXKEYS + 1));
    int n = 0;
    for (int i = 0; i < MAXKEYS; i++) {
        char c = ourkeys[i].seq[0];
        if (c && !std::memchr(LeadinSTR, c, n))
            LeadinSTR[n++] = c;
    }
    LeadinSTR[n] = 0;
}

// ---------------------------------------------------------------------------
// Decoding.

// 1 when byte c can begin a sequence of the table (-1 and 0 never do).
static int
isleadin(int c)
{
    if (c <= 0 || c > 255 || !LeadinSTR)
        return 0;
    return std::strchr(LeadinSTR, static_cast<char>(c)) != nullptr;
}

// The slot whose sequence begins with the bytes collected in getkeybuf,
// by binary search over the sorted index; -1 when there is none.
static int
findprefix()
{
    int lo = 0, hi = MAXKEYS - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        int r = MYstrncmp(ourkeys[iSort[mid]].seq, getkeybuf, getkeynchars);
        if (r == 0)
            return iSort[mid];
        if (r < 0)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return -1;
}

// The keycode of a completed sequence. While recording, the keys that
// start and stop recording take their own bytes back off the recording
// and both stop it.
static int
keyresult(int slot)
{
    int k = ourkeys[slot].keycode;
    if (record && (k == MACROSTOP || k == MACROSTART)) {
        macmax = macmax > getkeynchars ? macmax - getkeynchars : 0;
        if (macbuf)
            macbuf[macmax] = 0;
        return MACROSTOP;
    }
    return k;
}

// Keep byte c of an unknown sequence in getkeybuf while there is room, so
// the key tutor can show what the key sent.
static void
keepbyte(int c)
{
    if (getkeynchars < KEYBUFSIZE - 2) {
        getkeybuf[getkeynchars++] = static_cast<char>(c);
        getkeybuf[getkeynchars] = 0;
    }
}

// A byte that ends a control sequence: a final byte, rxvt's "$" of its
// shifted keys, or one that cannot be part of one (parameters and
// intermediates are 0x20..0x3F).
static int
csiend(int c)
{
    return c < 0x20 || c >= 0x40 || c == '$';
}

// An escape sequence no binding knows has begun in getkeybuf: read the
// rest of it, so none of its bytes arrives as typed text. Escape "[" (a
// control sequence) and escape "O" run to their final byte; the console's
// escape "[" "[" takes one letter more; escape with any other byte is
// complete. At most MAXSKIP bytes are read.
static void
skipescape()
{
    constexpr int MAXSKIP = 64;
    const unsigned char *b = reinterpret_cast<const unsigned char *>(getkeybuf);
    int n = getkeynchars;
    if (n < 2 || (b[1] != '[' && b[1] != 'O'))
        return;
    int console = b[1] == '[' && n >= 3 && b[2] == '[';
    if (n >= 3 && !console && csiend(b[n - 1]))
        return;
    if (console && n >= 4)
        return;
    for (int i = n; i < MAXSKIP; i++) {
        int c = getbyte();
        if (c <= 0)
            return;
        keepbyte(c);
        if (c == '[' && i == 2 && b[1] == '[') {
            console = 1;
            continue;  // the console's function keys: one letter follows
        }
        if (console || csiend(c))
            return;
    }
}

// No binding starts with the bytes read: an escape sequence is read to
// its end and rings the bell; 1085 either way.
static int
unbound()
{
    if (getkeybuf[0] == '\033') {
        skipescape();
        bell();
    }
    return NOKEY;
}

// Collect bytes from c on until they name one binding (its keycode) or no
// binding starts with them (1085). A prefix waits for its next byte as
// long as it takes.
static int
matchsequence(int c)
{
    getkeynchars = 0;
    for (;;) {
        if (c <= 0)
            return NOKEY;
        getkeybuf[getkeynchars++] = static_cast<char>(c);
        getkeybuf[getkeynchars] = 0;
        if (getkeynchars > MAXKEYSEQ)
            return unbound();
        int slot = findprefix();
        if (slot < 0)
            return unbound();
        if (static_cast<int>(std::strlen(ourkeys[slot].seq)) == getkeynchars)
            return keyresult(slot);
        c = getbyte();
    }
}

int
keyusable(const char *seq)
{
    unsigned char first = static_cast<unsigned char>(seq[0]);
    if (first == 0 || (first >= 32 && first <= 126))
        return -1;
    return std::strlen(seq) > static_cast<size_t>(MAXKEYSEQ) ? -2 : 1;
}

int
getkey()
{
    if (repeats > 1) {
        repeats--;
        if (!testkey())
            return repkey;
        repeats = 1;
    }
    pasteready = 0;  // a paste no command loop took (a prompt's) is dropped
    int c = getbyte();
    if (c == 0x1b && !macrun && pastefollows()) {
        readpaste();  // text, never keys: the command loop inserts it
        pasteready = 1;
        return NOKEY;
    }
    if (!isleadin(c))  // in UTF-8 mode the bytes of typed characters are text
        return (c >= 32 && c <= 126) || (UTF8MODE && c >= 0x80 && c <= 0xFF) ? c : NOKEY;
    return matchsequence(c);
}

// ---------------------------------------------------------------------------
// Showing sequences.

// Byte b as a backslash and three octal digits; returns the length.
static int
octalpiece(int b, char *piece)
{
    piece[0] = '\\';
    piece[1] = static_cast<char>('0' + ((b >> 6) & 3));
    piece[2] = static_cast<char>('0' + ((b >> 3) & 7));
    piece[3] = static_cast<char>('0' + (b & 7));
    piece[4] = 0;
    return 4;
}

// Render the byte at s[i] into piece (at most KEYNAMEMAX + 3 characters and
// a NUL), escaped or readable. *octal says whether the piece before was an
// octal escape and is set for the next one: a digit after an octal escape
// is itself escaped, so the reader cannot run the two together. In the
// escaped form a caret is escaped (the reader takes "^X" for a control
// byte) and so is a leading blank (the reader skips leading blanks).
// Returns the bytes used: 1, or the rest of s when it is a PC key.
static int
seqpiece(const unsigned char *s, int i, int escaped, int *octal, char *piece)
{
    int b = s[i];
    int afteroctal = *octal;
    *octal = 0;
    if (b >= 32 && b <= 126) {
        int quote = (afteroctal && b >= '0' && b <= '9') ||
                    (escaped && (b == '^' || (b == ' ' && i == 0)));
        if (quote) {
            *octal = 1;
            octalpiece(b, piece);
        } else if (b == '\\') {
            std::memcpy(piece, "\\\\", 3);
        } else {
            piece[0] = static_cast<char>(b);
            piece[1] = 0;
        }
        return 1;
    }
    if (b < 32 && b != 27 && !escaped) {
        piece[0] = '^';
        piece[1] = static_cast<char>(b + 64);
        piece[2] = 0;
        return 1;
    }
    if (!escaped && b >= 27) {
        int n = functionkey(reinterpret_cast<const char *>(s + i), piece);
        if (n > 0)
            return n;
        if (b == 27) {
            std::memcpy(piece, "^[", 3);
            return 1;
        }
    }
    *octal = 1;
    octalpiece(b, piece);
    return 1;
}

void
printseq(const char *prefix, const char *seq, char *out)
{
    char *p = out;
    if (prefix)
        for (const char *q = prefix; *q; q++)
            *p++ = *q;
    *p = 0;
    int escaped = prefix && prefix[0] == ' ';
    if (!escaped) {
        int t = findInTranslateTable(seq);
        if (t >= 0) {
            std::strcpy(p, translateTable[t].name);
            return;
        }
    }
    const unsigned char *s = reinterpret_cast<const unsigned char *>(seq);
    int octal = 0;
    for (int i = 0; s[i];) {
        i += seqpiece(s, i, escaped, &octal, p);
        p += std::strlen(p);
    }
}

int
findInTranslateTable(const char *seq)
{
    for (int i = 0; i < NTRANSLATE; i++)
        if (std::strcmp(translateTable[i].seq, seq) == 0)
            return i;
    return -1;
}

int
functionkey(const char *seq, char *out)
{
    for (int i = 0; i < NPCTERMINAL; i++) {
        if (std::strcmp(pcterminal[i].seq, seq) == 0) {
            out[0] = '{';
            std::strcpy(out + 1, pcterminal[i].name);
            std::strcat(out, "}");
            return static_cast<int>(std::strlen(seq));
        }
    }
    return 0;
}

// Rendered piece by piece, so a sequence of any length (a long macro) is
// compared without a buffer of its own.
int
isSeqMatch(const char *seq, const char *text)
{
    const unsigned char *s = reinterpret_cast<const unsigned char *>(seq);
    char piece[KEYNAMEMAX + 4];
    int octal = 0;
    size_t at = 0;
    for (int i = 0; s[i];) {
        i += seqpiece(s, i, 1, &octal, piece);
        size_t n = std::strlen(piece);
        if (std::strncmp(text + at, piece, n) != 0)
            return 0;
        at += n;
    }
    return text[at] == 0;
}

// ---------------------------------------------------------------------------
// Describing a keycode.

int
identifykey(int keycode, char *out)
{
    static const char more[] = ":...";
    constexpr int room = KEYDESCSIZE - 1 - (sizeof more - 1);
    char one[4 * KEYDESCSIZE + KEYNAMEMAX + 2];
    std::strcpy(out, "Keymap");
    int len = 6, found = 0, cut = 0;
    lastidentifykey = -1;
    for (int i = 0; i < MAXKEYS; i++) {
        if (ourkeys[i].keycode != keycode)
            continue;
        found++;
        lastidentifykey = i;
        if (cut)
            continue;
        int n = -1;
        if (std::strlen(ourkeys[i].seq) < KEYDESCSIZE) {
            printseq(":", ourkeys[i].seq, one);
            n = static_cast<int>(std::strlen(one));
        }
        if (n < 0 || len + n > room) {
            cut = 1;
            std::strcpy(out + len, more);
            continue;
        }
        std::strcpy(out + len, one);
        len += n;
    }
    return found;
}

// Repeated key names blanked out from the second on, then every blank
// removed: "Keymap:^Q^E:^Q^E" becomes "Keymap:^Q^E".
void
killduplicates(char *description)
{
    for (char *item = std::strchr(description, ':'); item != nullptr; item = std::strchr(item + 1, ':')) {
        char *next = std::strchr(item + 1, ':');
        if (next == nullptr)
            break;
        size_t n = static_cast<size_t>(next - item);
        for (char *p = next; *p; p++)
            if (std::strncmp(p, item, n) == 0)
                std::memset(p, ' ', n);
    }
    char *out = description;
    for (const char *in = description; *in; in++)
        if (*in != ' ')
            *out++ = *in;
    *out = 0;
}

}  // namespace wej
