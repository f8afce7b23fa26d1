// status.cpp: the status line. The file part is rewritten only when
// statblank asks for it and the line-number field only from its first
// changed character, so a cursor move costs a few bytes; nothing is
// written while keys are waiting or a macro or repetition runs.
#include "text/status.h"

#include <cstdio>
#include <cstring>

#include "support/buffers.h"
#include "support/commands.h"
#include "support/setupvalues.h"
#include "support/sizes.h"
#include "terminal/draw.h"
#include "terminal/input.h"
#include "terminal/keydecode.h"
#include "terminal/screen.h"
#include "terminal/tty.h"
#include "terminal/utf8.h"
#include "text/cursor.h"
#include "text/filetable.h"
#include "text/linestore.h"

namespace wej {

int drawline = 0;

char old[OLDSIZE] = "";

const char HELPSTR[] = " [Menu=four ESC]";
const char INSERTMODESTR[] = " [NoInsert]";
const char LINEDRAWMODE[] = "[Line Drawing]";
const char UNTITLED[] = "UnTitled";

// Suffixes of an untitled file's name by KEYMODE 1, 2 and 3.
static const char *const keymodename[] = {"", " (Emacs)", " (RUVuriv)", " (WDperf)"};

constexpr int STATUSMAX = 4096;  // widest status line composed (COLMAX is at most 3990)

// ---------------------------------------------------------------- file part

// Append the part of piece that falls into the last w characters of a text
// of total length len, of which `at` characters came before piece.
static void
tailpiece(char *out, int *at, int len, int w, const char *piece)
{
    int from = len - w;
    for (const char *p = piece; *p; p++, (*at)++)
        if (*at >= from)
            out[*at - from] = *p;
}

// A text shorter than w is shown whole; otherwise its last w characters,
// the first three of them replaced by ".. ".
int
statustext(char *out, int w)
{
    const char *pieces[4] = {sysfile, "", HELPSTR, insmode ? "" : INSERTMODESTR};
    if (std::strcmp(sysfile, UNTITLED) == 0 && KEYMODE >= 1 && KEYMODE <= 3)
        pieces[1] = keymodename[KEYMODE];
    int len = 0;
    for (const char *p : pieces)
        len += static_cast<int>(std::strlen(p));
    int cut = len >= w;
    if (w < 0)
        w = 0;
    if (!cut)
        w = len;
    int at = 0;
    for (const char *p : pieces)
        tailpiece(out, &at, len, w, p);
    out[w] = 0;
    if (cut)
        std::memcpy(out, ".. ", static_cast<size_t>(w < 3 ? w : 3));
    return w;
}

// "File n" in inverse video, then the recording banner, the line-drawing
// banner or the file part's text; the rest of the line erased.
static void
filepart()
{
    home();
    char head[32];
    std::snprintf(head, sizeof head, "File %u", static_cast<unsigned>(curfile));
    strinvvideo(head);
    ePrint(": ");
    if (record) {
        recordbanner();
        return;
    }
    if (drawline) {
        strinvvideo(LINEDRAWMODE);
    } else {
        int w = COLMAX - 29;
        if (w > STATUSMAX - 1)
            w = STATUSMAX - 1;
        if (w > 0) {
            char text[STATUSMAX];
            statustext(text, w);
            ePrint(text);
        }
    }
    eraseol();
}

// ---------------------------------------------------------------- updates

void
lnumcount()
{
    if (nodisp || DOSTATUS != 1 || msgkeep)
        return;
    char now[OLDSIZE];
    std::snprintf(now, sizeof now, "Line %u [%u,%u]     ", static_cast<unsigned>(lncount),
                  static_cast<unsigned>(row + 1),
                  static_cast<unsigned>(charcount(line[row], curpos()) + 1));
    int i = 0;
    if (!statblank)
        while (now[i] && now[i] == old[i])
            i++;
    if (now[i] == 0)
        return;
    std::memcpy(old, now, sizeof old);
    int c = i + COLMAX - 20;
    xPrint(now + i, -1, c < 0 ? 0 : c);
}

void
lcount()
{
    cursnap();  // a vertical move may have left the cursor inside a wide character
    if (macrun || savcount || repeats > 1) {
        curses();
        return;
    }
    if (nodisp)
        return;
    if (syscolor != 1)
        setcolorsUNIX(1);
    if (testkey() || DOSTATUS == 0 || msgkeep) {
        curses();
        return;
    }
    if (DOSTATUS == 3) {
        if (makeasciistatus()) {
            curses();
            return;
        }
        statblank = 1;
    }
    if (statblank)
        filepart();
    lnumcount();
    statblank = 0;
    curses();
}

void
recordbanner()
{
    if (!record) {
        record = 1;
        banner("Recording Started ");
    }
    ePrint("Stop memorize ");
    char desc[KEYDESCSIZE];
    identifykey(MACROSTOP, desc);
    strinvvideo(desc);
    eraseol();
    lnumcount();
}

// ---------------------------------------------------------------- ASCII

// The byte under the cursor is read without padding the line: a status
// display must not add blanks to the text.
// A UTF-8 character: its code point and its bytes.
static void
codepointstatus(const char *s, int n, int cp)
{
    char t[80];
    int k = std::snprintf(t, sizeof t, "Char='%.*s' U+%04X Bytes=", n, s, static_cast<unsigned>(cp));
    for (int i = 0; i < n; i++)
        k += std::snprintf(t + k, sizeof t - static_cast<size_t>(k), "%s%02X", i ? " " : "",
                           static_cast<unsigned char>(s[i]));
    banner(t);
}

int
makeasciistatus()
{
    const char *s = line[row];
    int p = curpos();
    if (p < 0 || static_cast<int>(strnlen(s, static_cast<size_t>(p) + 1)) <= p)
        return 0;
    int cp = 0, n = UTF8MODE ? u8decode(s + p, &cp) : 0;
    if (n > 1 && cp >= 0xA0) {
        codepointstatus(s + p, n, cp);
        return 1;
    }
    int b = static_cast<unsigned char>(s[p]);
    char t[] = "Char=' ' Oct=777 Hex=FF Bin=11111111 Dec=    ";
    t[6] = static_cast<char>(b);
    char2asciiBASE(b, t + 13, 8, ' ');
    char2asciiBASE(b, t + 21, 16, ' ');
    char2asciiBASE(b, t + 28, 2, ' ');
    char2asciiBASE(b, t + 41, 10, ' ');
    banner(t);
    return 1;
}

char *
char2asciiBASE(int b, char *out, int base, int term)
{
    static const char digits[] = "0123456789ABCDEF";
    unsigned v = static_cast<unsigned>(b) & 0xFFu;
    unsigned div;
    if (base == 2) {
        div = 128;
    } else if (base == 8) {
        div = 64;
    } else if (base == 16) {
        div = 16;
    } else {
        base = 10;
        div = 100;
        while (div > 1 && v / div == 0)
            div /= 10;
    }
    while (div != 0) {
        *out++ = digits[v / div];
        v %= div;
        div /= static_cast<unsigned>(base);
    }
    *out++ = static_cast<char>(term);
    return out;
}

}  // namespace wej
