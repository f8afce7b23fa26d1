// mouse.cpp: decoding mouse reports into mousereport.
#include "terminal/mouse.h"

#include "support/commands.h"
#include "terminal/input.h"
#include "terminal/screen.h"

namespace wej {

MouseReport mousereport = {MOUSELEFT, 0, 0};

constexpr int MODIFIERS = 4 | 8 | 16;  // shift, meta, control
constexpr int MOTION = 32;              // the pointer moved with a button held
constexpr int WHEEL = 64;               // wheel and further buttons
constexpr int RELEASED = 3;             // X10 button bits of a release
constexpr int SGRMAX = 32;              // bytes a sane SGR report's parameters take at most
constexpr int NUMBERMAX = 99999;        // larger coordinates are held at this

// Button code b at 1-based column x, line y; release as the form says.
static int
deliver(int b, int x, int y, int release)
{
    b &= ~MODIFIERS;
    if (release || (b & MOTION) || x < 1 || y < 1)
        return MOUSESKIP;
    mousereport = {b, y - 1, x - 1};
    return MOUSEPRESS;
}

int
readsgrreport()
{
    int n[3] = {0, 0, 0};
    int k = 0, digits = 0;
    for (int i = 0; i < SGRMAX; i++) {
        int c = getbyte();
        if (c < 0)
            return NOKEY;
        if (c >= '0' && c <= '9') {
            n[k] = n[k] >= NUMBERMAX / 10 ? NUMBERMAX : n[k] * 10 + c - '0';
            digits++;
        } else if (c == ';' && k < 2 && digits > 0) {
            k++;
            digits = 0;
        } else if ((c == 'M' || c == 'm') && k == 2 && digits > 0) {
            return deliver(n[0], n[1], n[2], c == 'm');
        } else {
            bell();  // not a report: its bytes are dropped up to this one
            return NOKEY;
        }
    }
    bell();
    return NOKEY;
}

int
readx10report()
{
    int b = getbyte();
    int x = getbyte();
    int y = getbyte();
    if (b < 0 || x < 0 || y < 0)
        return NOKEY;
    b -= 32;
    int release = (b & WHEEL) == 0 && (b & RELEASED) == RELEASED;
    return deliver(b, x - 32, y - 32, release);
}

}  // namespace wej
