// sizes.h: the editor's fixed and derived sizes. The settings reader and
// the terminal size query set the fixed ones; computeSizes derives the rest
// once at start-up, before any buffer is allocated. Afterwards only a new
// window size changes ROWMAX, COLMAX and FARSCROLL, and growing the row
// buffers MAXROWS and LINESIZE; the line capacity MAXLN stays.
#pragma once

namespace wej {

// The largest window drawn: a bigger terminal or setting is used only
// this far (the rows and columns beyond stay blank).
constexpr int ROWLIMIT = 999;   // most ROWMAX
constexpr int COLLIMIT = 3990;  // most COLMAX

// Fixed sizes, defaults overridden by the setup file and the terminal.
extern int ROWMAX;      // last window row (rows 0..ROWMAX on screen lines 1..ROWMAX+1)
extern int COLMAX;      // last window column
extern int MAXLN;       // line capacity; a row buffer holds MAXLN + 1 bytes
extern int MAXROWS;     // number of row buffers
extern int MAXFN;       // bytes of a file-name buffer
extern int SIZEKBLOCK;  // memory block size in KiB
extern int MAXXMS;      // requested number of memory blocks
extern int MACNUM;      // macro slots besides the default macro
extern int MAXMB;       // bytes of the default macro buffer
extern int maxinfo;     // number of file slots
extern int INSMD;       // insert mode at start

// Derived sizes, set by computeSizes.
extern int insmode;     // insert (1) or overwrite (0) mode now
extern int SIZEBLOCK;   // bytes per memory block
extern int HEADROOM;    // minimum free gap between the two stacks
extern int LINESIZE;    // bytes of the row pointer array
extern int SCRSIZE;     // bytes of the row buffer area
extern int FARSCROLL;   // distance from which moves redraw instead of scrolling
extern int LNSIZE;      // MAXLN + 1, one row buffer
extern int TXTSIZE;     // max(LNSIZE, MAXFN), the shared text buffers

// Derive every size from the fixed ones, in the fixed order.
void computeSizes();

}  // namespace wej
