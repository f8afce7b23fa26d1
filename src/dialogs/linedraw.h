// linedraw.h: the line-drawing mode. Each arrow key first puts the line
// piece that joins the lines around the cursor under it, then moves. Only
// this module changes drawline (status.h), drawstyle's effect (boxpiece) and the style.
#pragma once

namespace wej {

constexpr int NPIECES = 12;      // line pieces 0..11, by their arms
constexpr int stylesize = 5;     // styles 1..5; the fifth erases
extern const char style[];       // the styles' glyphs, NPIECES per style
extern const char *boxpiece;     // the NPIECES glyphs of the selected style
// In UTF-8 mode the glyphs are box-drawing code points: the styles, and
// the NPIECES of the selected one. boxmatch, findnewchar and boxdraw then
// deal in code points.
extern const int ustyle[];
extern const int *uboxpiece;

// Connection sets: the pieces whose glyph, found in the cell above, to the
// right, below or to the left, joins the cursor's cell (ended by -1).
extern const int NORTH[], EAST[], SOUTH[], WEST[];

// The drawing character an arrow code (1004 to 1007) puts under the cursor
// in the current style, read from the screen image around it (a byte, or
// in UTF-8 mode a code point); 0 for any other code.
int boxdraw(int code);

// 1 when c is the current style's glyph of a piece of set.
int boxmatch(int c, const int *set);

// The glyph transtable gives for a neighbour mask (8 above, 4 right,
// 2 below, 1 left) and a direction (1 right, 2 left, 3 up, 4 down).
int findnewchar(int mask, int direction);

// 0 switches line-drawing mode (asking for the style when it comes on);
// 1..stylesize selects that style; other values change nothing.
void stylechange(int n);

// Command handlers (the command table, core/dispatch.h): each takes the
// command code and returns 0 when done.
int boxdrawcmd(int code);  // line-drawing mode on or off

}  // namespace wej
