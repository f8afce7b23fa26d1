// words.cpp: word and character commands. A step at the cursor is a run
// of blanks, a word (ASCII letters and digits) or one other character;
// "Delete word" puts what it deletes into the kill list first and deletes
// only what the list took.
#include "search/words.h"

#include <cstdlib>
#include <cstring>

#include "dialogs/lineinput.h"
#include "search/killlist.h"
#include "search/region.h"
#include "support/commands.h"
#include "support/memory.h"
#include "support/setupvalues.h"
#include "support/sizes.h"
#include "support/strutil.h"
#include "terminal/draw.h"
#include "terminal/screen.h"
#include "terminal/utf8.h"
#include "text/cursor.h"
#include "text/editing.h"
#include "text/filetable.h"
#include "text/linestore.h"

namespace wej {

int
MYisalpha(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

char *
sobl(char *s)
{
    while (*s && !MYisalpha(static_cast<unsigned char>(*s)))
        s++;
    return s;
}

static int
charat(const char *s, int i)
{
    return static_cast<unsigned char>(s[i]);
}

// A byte of a word character: an ASCII letter or digit, or in UTF-8 mode
// any byte of a letter, mark or digit of another script, so a step never
// ends inside a sequence.
static int
wordbyte(const char *s, int i)
{
    unsigned char b = static_cast<unsigned char>(s[i]);
    if (b < 0x80 || !UTF8MODE)
        return MYisalpha(b);
    int k = i;
    while (k > 0 && i - k < 3 && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80)
        k--;
    int cp = 0, n = u8decode(s + k, &cp);
    return n > 0 && k + n > i && cpword(cp);
}

// Where the step that starts at c (before the end of s) ends.
static int
stepend(const char *s, int c)
{
    if (s[c] == ' ') {
        while (s[c] == ' ')
            c++;
        return c;
    }
    if (!wordbyte(s, c))
        return nextchar(s, c);
    while (wordbyte(s, c))
        c++;
    return c;
}

static char *
wordbuf()
{
    static Scratch buf;
    return scratch(buf, static_cast<size_t>(LNSIZE));
}

int
joinnext()
{
    int c = curpos();
    eddn();
    homeit();
    if (join())
        return 1;
    edup();
    curfix(c + 1, 0);
    return 0;
}

// The step's text goes to the kill list (on a new line of it after a
// line break) and then out of the line; trailing blanks or the end of the
// line take the line break with them.
static int
delword()
{
    if (!secondkill() && !addtolist("", 0, 0))
        return 0;
    char *s = line[row];
    int c = curpos(), len = static_cast<int>(std::strlen(s));
    if (c < len) {
        int e = stepend(s, c);
        int more = s[c] != ' ' || e < len;
        char *w = wordbuf();
        std::memcpy(w, s + c, static_cast<size_t>(e - c));
        w[e - c] = 0;
        if (killedcrlf && !addtolist("", 1, 0))
            return 0;
        if (!appendtolast(w))
            return 0;
        zap(w);
        if (more)
            return 1;
    }
    if (!joinnext())
        return 0;
    killedcrlf = 1;
    return 1;
}

int
nextword(int del)
{
    if (del)
        return delword();
    const char *s = line[row];
    int c = curpos(), len = static_cast<int>(std::strlen(s));
    if (c < len) {
        int e = stepend(s, c);
        if (e < len) {
            curfix(e + 1, 0);
            return 0;
        }
    }
    homeit();
    eddn();
    return 0;
}

void
prevword()
{
    const char *s = line[row];
    int len = static_cast<int>(std::strlen(s));
    int h = MYmin(curpos(), len);
    if (len == 0 || h == 0) {
        if (lncount <= 1) {
            homeit();
        } else {
            edup();
            endit();
        }
        return;
    }
    if (wordbyte(s, h) && !wordbyte(s, h - 1)) {
        edleft();
        return;
    }
    int i = h - 1;
    while (i >= 0 && !wordbyte(s, i))
        i--;
    while (i > 0 && wordbyte(s, i - 1))
        i--;
    curfix(MYmax(i, 0) + 1, 0);
}

// The two characters before the cursor change places, whole, on a row of
// mapped cells; the row is drawn again.
static int
celltranspose(char *s, int c)
{
    int a = prevchar(s, c), b = prevchar(s, a);
    if (a == 0 || c > static_cast<int>(std::strlen(s)))
        return 0;
    char *t = wordbuf();
    std::memcpy(t, s + a, static_cast<size_t>(c - a));
    std::memmove(s + b + (c - a), s + b, static_cast<size_t>(a - b));
    std::memcpy(s + b, t, static_cast<size_t>(c - a));
    xPrint(s, row, 0);
    curses();
    return 1;
}

int
chartranspose()
{
    char *s = line[row];
    int c = curpos();
    if (!plainline(s))
        return celltranspose(s, c);
    if (c < 2 || c > static_cast<int>(std::strlen(s)))
        return 0;
    char t = s[c - 2];
    s[c - 2] = s[c - 1];
    s[c - 1] = t;
    for (int p = c - 2; p < c; p++) {
        if (p >= curoff) {
            char one[2] = {s[p], 0};
            xPrint(one, row, p - curoff);
        }
    }
    curses();
    return 1;
}

// The first line has nothing above it to change places with. Two lines
// changing places leave the file's last line where it was (taken out and
// put back past the end they would count as one more line).
void
linetranspose()
{
    if (lncount <= 1 || !stillroom())
        return;
    long last = finfo[curfile].lastline;
    char *keep = wordbuf();
    delln(keep);
    edup();
    addln(keep, 1);
    eddn();
    finfo[curfile].lastline = last;
}

int
foreign(int c)
{
    c &= 0xFF;
    if (!accentchars || c == 0)
        return 0;
    int n = MYmin(NUMACCENT, static_cast<int>(std::strlen(accentchars)) / 2);
    for (int i = 0; i < n; i++)
        if (charat(accentchars, 2 * i) == c)
            return charat(accentchars, 2 * i + 1);
    for (int i = 0; i < n; i++)
        if (charat(accentchars, 2 * i + 1) == c)
            return charat(accentchars, 2 * i);
    return 0;
}

// ---------------------------------------------------------------- commands

// 1050 and 1123: the character left of the cursor, overwritten by its
// bit-7 twin or its accent partner. A twin that would be the NUL byte, or
// no partner, leaves it alone.
int
overleftcmd(int code)
{
    int p = curpos();
    if (col <= 0 || p > static_cast<int>(std::strlen(line[row])))
        return 0;
    int c = static_cast<unsigned char>(line[row][p - 1]);
    int nc = (code == FLIPBIT7 ? c ^ 0x80 : foreign(c)) & 0xFF;
    if (nc == 0)
        return 0;
    int ins = insmode;
    insmode = 0;
    edleft();
    editln(LITERALBASE + nc);
    insmode = ins;
    changed();
    return 0;
}

int
wordcmd(int code)
{
    if (code == NEXTWORD)
        nextword(0);
    else if (code == PREVWORD)
        prevword();
    else if (code == DELWORD ? nextword(1) : chartranspose())
        changed();
    return 0;
}

int
swaplinescmd(int)
{
    linetranspose();
    changed();
    return 0;
}

}  // namespace wej
