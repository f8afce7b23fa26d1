// history.cpp: the search history and the two stepping operations.
#include "dialogs/history.h"

#include <cstdlib>
#include <cstring>

#include "support/buffers.h"
#include "support/memory.h"
#include "support/setupvalues.h"
#include "support/sizes.h"

namespace wej {

// Keeps the search history as a ring of heap strings. histadd stores a new text at firstone and
// moves firstone up with wraparound, or moves a repeated text to the newest place. copysrcharg
// feeds the ring and sets the search string with its anchor flags. The stepping functions read the
// places next to lastoneGlobal, which the prompt sets.
int zeroleft = 0;
int zeroright = 0;

char *srchlist[HISTSIZE] = {};
int firstone = 0;
int gotfirstone = 0;
int lastoneGlobal = 0;

// A negative direction steps upward: 49 with -1 gives 0, and 0 with 1 gives 49.
int
circularlist(int place, int direction)
{
    if (direction < 0)
        return place + 1 >= HISTSIZE ? 0 : place + 1;
    return place - 1 < 0 ? HISTSIZE - 1 : place - 1;
}

// Move the string at place i to the most recent place (just before
// firstone); the strings between close up by one place.
static void
movetotop(int i)
{
    // top is the place just before firstone, the newest one; each string from i + 1 through top
    // moves down one place.
    int top = circularlist(firstone, 1);
    char *found = srchlist[i];
    for (int p = i; p != top; p = circularlist(p, -1))
        srchlist[p] = srchlist[circularlist(p, -1)];
    srchlist[top] = found;
}

static void
histadd(const char *text)
{
    gotfirstone = 1;
    for (int i = 0; i < HISTSIZE; i++) {
        if (srchlist[i] && std::strcmp(srchlist[i], text) == 0) {
            movetotop(i);
            return;
        }
    }
    // The oldest string is freed before its place is reused; if the copy fails the place stays
    // empty, but firstone still moves on.
    freeup(srchlist[firstone]);
    srchlist[firstone] = nullptr;
    char *copy = nullptr;
    if (safecore(&copy, text))
        srchlist[firstone] = copy;
    firstone = circularlist(firstone, -1);
}

void
copysrcharg(const char *text)
{
    if (*text)
        histadd(text);
    size_t n = std::strlen(text);
    char anchor = static_cast<char>(zero);
    zeroleft = n > 0 && text[0] == anchor;
    // A single anchor byte counts only as a left anchor, since zeroright needs n > 1.
    zeroright = n > 1 && text[n - 1] == anchor;
    // Skipping the copy when text is srcharg avoids an overlapping strncpy.
    if (text != srcharg)
        strncpy(srcharg, text, static_cast<size_t>(MAXLN - 1));
}

int
srchlistSize()
{
    int n = 0;
    for (char *s : srchlist)
        n += s != nullptr;
    return n;
}

static void
histcopy(char *out, int place)
{
    const char *s = place >= 0 && place < HISTSIZE && srchlist[place] ? srchlist[place] : "";
    strncpy(out, s, static_cast<size_t>(MAXLN - 1));
}

int
getsrchargNewer(char *out)
{
    int count = srchlistSize();
    if (count == 0) {
        *out = 0;
        return -1;
    }
    if (lastoneGlobal + 1 >= count) {
        histcopy(out, lastoneGlobal);
        return -2;
    }
    histcopy(out, lastoneGlobal + 1);
    return lastoneGlobal + 1;
}

int
getsrchargOlder(char *out)
{
    if (srchlistSize() == 0) {
        *out = 0;
        return -1;
    }
    if (lastoneGlobal <= 0) {
        histcopy(out, 0);
        return -2;
    }
    histcopy(out, lastoneGlobal - 1);
    return lastoneGlobal - 1;
}

void
clearhistory()
{
    for (char *&s : srchlist) {
        freeup(s);
        s = nullptr;
    }
    firstone = gotfirstone = lastoneGlobal = 0;
}

}  // namespace wej
