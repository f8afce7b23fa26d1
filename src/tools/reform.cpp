// reform.cpp: paragraph reform and centring. A reform step reads the
// cursor line and the line below it from the window's row buffers, builds
// the new cursor line in sysvv and any carried-over text in a scratch line,
// and changes the text only through fixline, addln and delln, after every
// check that could refuse the step has passed, so no word is ever lost or
// doubled.
#include "tools/reform.h"

#include <cstdio>
#include <cstring>

#include "keys/settings.h"
#include "support/buffers.h"
#include "support/memory.h"
#include "support/setupvalues.h"
#include "support/sizes.h"
#include "support/strutil.h"
#include "terminal/draw.h"
#include "terminal/screen.h"
#include "text/cursor.h"
#include "text/editing.h"
#include "text/filetable.h"
#include "text/linestore.h"

namespace wej {

// ---------------------------------------------------------------- words

int
firstnonblank(const char *text)
{
    int n = 0;
    while (text[n] == ' ')
        n++;
    return n;
}

void
fillfront(char *target, int n, const char *text)
{
    size_t len = std::strlen(text);
    std::memmove(target + n, text, len + 1);
    fillchr(target, ' ', n);
}

const char *
sob(const char *text)
{
    while (*text == ' ')
        text++;
    return text;
}

const char *
fnb(const char *text)
{
    while (*text && *text != ' ')
        text++;
    return text;
}

static int
isblankline(const char *s)
{
    return *sob(s) == 0;
}

// A sentence end followed by two blanks keeps them: c ends the target and
// after points just past the word that comes before the next one.
static int
twoblanks(int c, const char *after)
{
    return (c == '.' || c == '!' || c == '?') && after[0] == ' ' && after[1] == ' ';
}

// ju with the place to look for the two blanks before the first word: the
// end of the word before source when it is known (source continues the
// same line), else just past the first word.
static const char *
justify(char *target, const char *source, int width, const char *firstafter)
{
    int i = static_cast<int>(std::strlen(target));
    const char *s = sob(source);
    const char *prevend = firstafter;
    while (*s) {
        const char *e = fnb(s);
        int len = static_cast<int>(e - s);
        int sep = i > 0 && target[i - 1] != ' ';
        // The extra blank is only added while it stays within the width.
        if (sep && i < width && twoblanks(target[i - 1], prevend ? prevend : e))
            target[i++] = ' ';
        if (i + len + sep > width)
            break;
        if (sep)
            target[i++] = ' ';
        std::memcpy(target + i, s, static_cast<size_t>(len));
        i += len;
        prevend = e;
        s = sob(e);
    }
    target[i] = 0;
    return s;
}

const char *
ju(char *target, const char *source, int width)
{
    return justify(target, source, width, nullptr);
}

// ---------------------------------------------------------------- window

void
fixline()
{
    strncpy(line[row], sysvv, static_cast<size_t>(MAXLN));
    xPrintPad(toprint(line[row]), COLMAX + 1, row, 0);
    col = 0;
}

// Moves that report whether the cursor's line changed (a scroll can fail
// for want of room, which the store has already reported).
static int
down()
{
    int before = lncount;
    eddn();
    return lncount != before;
}

static int
up()
{
    int before = lncount;
    edup();
    return lncount != before;
}

// Cursor to character p of the cursor line.
static void
gotochar(int p)
{
    curfix(p + 1, 0);
}

// The end of a step: the cursor at the end of its line, not beyond the
// margin; on the last row the window is centred on it.
static void
finish()
{
    int len = static_cast<int>(std::strlen(line[row]));
    gotochar(MYmax(0, MYmin(len, margin)));
    CenterRefresh();
}

static void
downfinish()
{
    down();
    finish();
}

// A step that cannot keep the line limit or break a word: the text stays.
static void
refuse()
{
    bell();
    downfinish();
}

// Length of the text without its trailing blanks.
static int
textlength(const char *s)
{
    int n = static_cast<int>(std::strlen(s));
    while (n > 0 && s[n - 1] == ' ')
        n--;
    return n;
}

// ---------------------------------------------------------------- one step

static Scratch carrybuf = {nullptr, 0};

// The indent for carried-over text; may move the cursor up and back down so
// that the line above is in the window.
static int
reformindent()
{
    int indent = col == 0 && line[row][0] == ' ' ? TSTOPS : 0;
    if (!INDENAUTO)
        return MYmax(indent, 0);
    if (col != 0)
        return firstnonblank(line[row]);
    if (lncount > 1 && up()) {
        down();
        if (row > 0 && !isblankline(line[row - 1]))
            indent = firstnonblank(line[row - 1]);
    }
    return MYmax(indent, 0);
}

// Where the cursor line breaks: after the word at the cursor, or before the
// word that crosses the margin. -1 when that word starts the line.
static int
breakcolumn(const char *s, int start, int width)
{
    int b = start;
    while (b < width && s[b] && s[b] != ' ')
        b++;
    if (s[b] == 0 || s[b] == ' ')
        return b;
    while (b > 0 && s[b - 1] != ' ')
        b--;
    while (b > 0 && s[b - 1] == ' ')
        b--;
    return b > 0 ? b : -1;
}

// The carried-over line: the indent's blanks (with auto indent) and the
// words from rest. 0 when it would reach the line limit.
static int
carryline(char *out, int indent, const char *rest)
{
    int n = INDENAUTO ? indent : 0;
    if (n + static_cast<int>(std::strlen(rest)) >= MAXLN - 1)
        return 0;
    std::strcpy(out + n, rest);
    fillchr(out, ' ', n);
    return 1;
}

// The words that did not fit go to a new line below.
static void
carrydown(int indent, const char *rest)
{
    char *carry = scratch(carrybuf, static_cast<size_t>(LNSIZE));
    if (!carryline(carry, indent, rest)) {
        refuse();
        return;
    }
    if (!stillroom())
        return;
    fixline();
    down();
    addln(carry, 1);
    gotochar(firstnonblank(line[row]));
}

// The whole cursor line fits: pull words up from the line below.
static void
pullup(int indent, int start, int width)
{
    const char *below = line[row + 1];
    if (isblankline(below) || (!INDENAUTO && below[0] == ' ')) {
        if (start < textlength(line[row])) {
            fixline();
            finish();
        } else {
            downfinish();
        }
        return;
    }
    char *carry = scratch(carrybuf, static_cast<size_t>(LNSIZE));
    const char *rest = ju(sysvv, below, width);
    if (*rest && !carryline(carry, indent, rest)) {
        refuse();
        return;
    }
    fixline();
    down();
    if (*rest) {
        std::strcpy(sysvv, carry);
        fixline();
        gotochar(firstnonblank(line[row]));
        return;
    }
    delln(nullptr);
    up();
    finish();
}

void
reform()
{
    if (ROWMAX < 2)
        return;
    if (curoff != 0) {
        col = MYmin(curoff + col, COLMAX);
        curoff = 0;
        setoffset(0);
        drawall();
    }
    int width = MYmin(margin, MAXLN - 2);
    int start = MYmin(col, MAXLN - 1);
    int indent = reformindent();
    if (row == ROWMAX && down())
        up();
    if (row >= ROWMAX)
        return;
    // Padded after the moves: a line that went through the store may have
    // lost its trailing blanks.
    curchar();
    const char *s = line[row];
    if (isblankline(s)) {
        down();
        gotochar(firstnonblank(line[row]));
        return;
    }
    if ((isblankline(line[row + 1]) && isblankline(s + start)) || indent >= width) {
        downfinish();
        return;
    }
    int b = breakcolumn(s, start, width);
    if (b < 0) {
        refuse();
        return;
    }
    if (b == 0)
        fillfront(sysvv, indent, "");
    else
        strnzcpy(sysvv, s, b);
    // The cursor line's own sentence ends keep their two blanks: the
    // break column is just past the word before it.
    const char *rest = justify(sysvv, s + b, width, b > 0 ? s + b : nullptr);
    if (b == 0 && rest == sob(s)) {
        refuse();  // the line's first word is longer than the margin
        return;
    }
    if (*rest)
        carrydown(indent, rest);
    else
        pullup(indent, start, width);
}

// ---------------------------------------------------------------- centring

// The margin centring works to: the line limit stands in for a margin
// beyond it, and the user is told.
static int
centrewidth()
{
    int width = MYmin(margin, MAXLN - 2);
    if (width < margin) {
        char msg[96];
        std::snprintf(msg, sizeof msg, "Margin %d is beyond the line limit: centred within %d", margin,
                      width);
        keepbanner(msg);
    }
    return width;
}

void
textcenter()
{
    char *s = line[row];
    strip(s);
    const char *t = sob(s);
    int len = static_cast<int>(std::strlen(t));
    int width = centrewidth();
    if (len > width) {
        bell();
        return;
    }
    // A blank line becomes half the margin of blanks, like any other text.
    int n = (width - len) / 2;
    std::memmove(s + n, t, static_cast<size_t>(len) + 1);
    fillchr(s, ' ', n);
    xPrintPad(toprint(s), COLMAX + 1, row, 0);
    eddn();
}

}  // namespace wej
