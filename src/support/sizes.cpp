// sizes.cpp: defaults of the fixed sizes and the derivation of the others.
#include "support/sizes.h"

namespace wej {

int ROWMAX = 22;
int COLMAX = 79;
int MAXLN = 160;
int MAXROWS = 40;
int MAXFN = 256;
int SIZEKBLOCK = 16;
int MAXXMS = 1024;
int MACNUM = 100;
int MAXMB = 256;
int maxinfo = 100;
int INSMD = 1;

// These starting values equal what computeSizes derives from the defaults above: LNSIZE 161,
// HEADROOM 16384 + 322, and SCRSIZE max(40 * 161, HEADROOM).
int insmode = 1;
int SIZEBLOCK = 16 * 1024;
int HEADROOM = 16 * 1024 + 2 * 161;
int LINESIZE = 40 * static_cast<int>(sizeof(char *));
int SCRSIZE = 16 * 1024 + 2 * 161;
int FARSCROLL = 23;
int LNSIZE = 161;
int TXTSIZE = 256;

void
computeSizes()
{
    insmode = INSMD;
    // MAXLN must exceed COLMAX, so for example COLMAX 199 raises MAXLN to 209.
    if (COLMAX >= MAXLN)
        MAXLN = COLMAX + 10;
    if (ROWMAX >= MAXROWS)
        MAXROWS = ROWMAX + 1;
    LNSIZE = MAXLN + 1;
    TXTSIZE = LNSIZE > MAXFN ? LNSIZE : MAXFN;
    SIZEBLOCK = SIZEKBLOCK * 1024;
    HEADROOM = SIZEBLOCK + 2 * LNSIZE;
    LINESIZE = MAXROWS * static_cast<int>(sizeof(char *));
    // With the defaults, 40 * 161 = 6440 is below HEADROOM, so SCRSIZE becomes HEADROOM.
    SCRSIZE = MAXROWS * LNSIZE > HEADROOM ? MAXROWS * LNSIZE : HEADROOM;
    FARSCROLL = ROWMAX + 1;
}

}  // namespace wej
