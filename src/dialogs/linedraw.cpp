// linedraw.cpp: the line pieces, their glyphs in each style and the table
// that picks the piece joining the cursor's neighbours with the motion.
#include "dialogs/linedraw.h"

#include <cstring>

#include "dialogs/lineinput.h"
#include "support/commands.h"
#include "support/setupvalues.h"
#include "support/sizes.h"
#include "terminal/screen.h"
#include "terminal/utf8.h"
#include "text/linestore.h"
#include "text/status.h"

namespace wej {

// Piece i of a style: 0 none, 1 north-south, 2 west-east, 3 all four,
// 4 north-west-east, 5 south-west-east, 6 north-south-east,
// 7 north-south-west, 8 north-east, 9 north-west, 10 south-east,
// 11 south-west.
const char style[] = " |-+--||++++"
                     " |=+==||++++"
                     " |-+--||****"
                     " |=+==||****"
                     "            ";
const char *boxpiece = style;

// The same styles in UTF-8 mode, as code points of the box-drawing block:
// 1 single lines, 2 double, 3 single with rounded corners, 4 heavy (the
// families of the window box sets 1 to 4); the fifth erases.
const int ustyle[] = {
    ' ', 0x2502, 0x2500, 0x253C, 0x2534, 0x252C, 0x251C, 0x2524, 0x2514, 0x2518, 0x250C, 0x2510,
    ' ', 0x2551, 0x2550, 0x256C, 0x2569, 0x2566, 0x2560, 0x2563, 0x255A, 0x255D, 0x2554, 0x2557,
    ' ', 0x2502, 0x2500, 0x253C, 0x2534, 0x252C, 0x251C, 0x2524, 0x2570, 0x256F, 0x256D, 0x256E,
    ' ', 0x2503, 0x2501, 0x254B, 0x253B, 0x2533, 0x2523, 0x252B, 0x2517, 0x251B, 0x250F, 0x2513,
    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
};
const int *uboxpiece = ustyle;

// The glyph of piece p in the selected style: a byte, or in UTF-8 mode a
// code point.
static int
glyph(int p)
{
    return UTF8MODE ? uboxpiece[p] : static_cast<unsigned char>(boxpiece[p]);
}

const int NORTH[] = {1, 3, 5, 6, 7, 10, 11, -1};  // pieces with a south arm
const int SOUTH[] = {1, 3, 4, 6, 7, 8, 9, -1};    // pieces with a north arm
const int WEST[] = {2, 3, 4, 5, 6, 8, 10, -1};    // pieces with an east arm
const int EAST[] = {2, 3, 4, 5, 7, 9, 11, -1};    // pieces with a west arm

// The piece for each neighbour mask, by direction right, left, up, down:
// the arms towards every joining neighbour plus the one of the motion, a
// single arm drawn as the straight piece along it.
static const unsigned char transtable[16][4] = {
    {2, 2, 1, 1},   {2, 2, 9, 11},  {10, 11, 1, 1}, {5, 11, 7, 11},
    {2, 2, 8, 10},  {2, 2, 4, 5},   {10, 5, 6, 10}, {5, 5, 3, 5},
    {8, 9, 1, 1},   {4, 9, 9, 7},   {6, 7, 1, 1},   {3, 7, 7, 7},
    {8, 4, 8, 6},   {4, 4, 4, 3},   {6, 3, 6, 6},   {3, 3, 3, 3},
};

struct Motion {
    int code;
    int direction;
};

static const Motion motions[] = {
    {CURSORRIGHT, 1}, {CURSORLEFT, 2}, {CURSORUP, 3}, {CURSORDOWN, 4},
};

int
boxmatch(int c, const int *set)
{
    for (; *set >= 0; set++)
        if (glyph(*set) == c)
            return 1;
    return 0;
}

int
findnewchar(int mask, int direction)
{
    if (mask < 0 || mask > 15 || direction < 1 || direction > 4)
        return 0;
    return glyph(transtable[mask][direction - 1]);
}

// The character shown from display column c of window row r when it is a
// single cell starting there: its byte, or in UTF-8 mode its code point (a
// tab, a wide character, one with marks or an invalid byte is no piece:
// 0); -1 when c lies beyond the row's end. Columns, not bytes, line pieces
// up across rows holding tabs or UTF-8 text. *cells (may be null) gets the
// width of the character covering c (1 beyond the end).
static int
cell(int r, int c, int *cells)
{
    const char *ln = line[r];
    int len = static_cast<int>(std::strlen(ln)), start = 0;
    int b = c < 0 ? len : byteof(ln, c, &start);
    if (cells != nullptr)
        *cells = 1;
    if (b >= len)
        return -1;
    CellInfo ci = cellat(ln, b, start);
    if (cells != nullptr && ci.cells > 1)
        *cells = ci.cells;
    if (ci.cells != 1 || start != c)
        return 0;
    if (ci.kind == CELLBYTE && ci.len == 1)
        return static_cast<unsigned char>(ln[b]);
    int cp = 0;
    if (ci.kind == CELLUTF8 && u8decode(ln + b, &cp) == ci.len)
        return cp;
    return 0;
}

int
boxdraw(int code)
{
    int direction = 0;
    for (const Motion &m : motions)
        if (m.code == code)
            direction = m.direction;
    if (direction == 0)
        return 0;
    int c = col + curoff;
    int mask = 0, width = 1;
    cell(row, c, &width);  // the neighbour to the right is past the whole cursor character
    if (row > 0 && boxmatch(cell(row - 1, c, nullptr), NORTH))
        mask |= 8;
    if (boxmatch(cell(row, c + width, nullptr), EAST))
        mask |= 4;
    if (row < ROWMAX && boxmatch(cell(row + 1, c, nullptr), SOUTH))
        mask |= 2;
    if (c > 0 && boxmatch(cell(row, c - 1, nullptr), WEST))
        mask |= 1;
    return findnewchar(mask, direction);
}

// The style question in UTF-8 mode names the box-drawing styles.
static const char ustyleprompt[] = "1=Single,2=Double,3=Rounded,4=Heavy,5=Erase";

void
stylechange(int n)
{
    if (n == 0) {
        drawline = !drawline;
        if (drawline) {
            getnumquery(UTF8MODE ? ustyleprompt : "1=Ascii(+|-),2=Ascii(+|=),3=Ascii(+|-*),4=Ascii(+|=*),5=Erase",
                        &drawstyle, 1, stylesize);
            killstatus();
        }
        statblank = 1;  // the mode's flag on the status line changes
    } else if (n >= 1 && n <= stylesize) {
        drawstyle = n;
    }
    if (drawstyle < 1 || drawstyle > stylesize)
        drawstyle = 1;
    boxpiece = style + (drawstyle - 1) * NPIECES;
    uboxpiece = ustyle + (drawstyle - 1) * NPIECES;
}

// ---------------------------------------------------------------- commands

int
boxdrawcmd(int)
{
    stylechange(0);
    return 0;
}

}  // namespace wej
