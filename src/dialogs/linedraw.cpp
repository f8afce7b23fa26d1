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
        if (static_cast<unsigned char>(boxpiece[*set]) == static_cast<unsigned char>(c))
            return 1;
    return 0;
}

int
findnewchar(int mask, int direction)
{
    if (mask < 0 || mask > 15 || direction < 1 || direction > 4)
        return 0;
    return boxpiece[transtable[mask][direction - 1]];
}

// The byte shown at display column c of window row r (a tab or a
// character of several bytes or cells is no piece: 0), or -1 when c lies
// beyond the row's end. Columns, not bytes, line pieces up across rows
// holding tabs or UTF-8 text.
static int
cell(int r, int c)
{
    const char *ln = line[r];
    int len = static_cast<int>(std::strlen(ln)), start = 0;
    int b = c < 0 ? len : byteof(ln, c, &start);
    if (b >= len)
        return -1;
    CellInfo ci = cellat(ln, b, start);
    return ci.len == 1 && ci.cells == 1 && start == c ? static_cast<unsigned char>(ln[b]) : 0;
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
    int mask = 0;
    if (row > 0 && boxmatch(cell(row - 1, c), NORTH))
        mask |= 8;
    if (boxmatch(cell(row, c + 1), EAST))
        mask |= 4;
    if (row < ROWMAX && boxmatch(cell(row + 1, c), SOUTH))
        mask |= 2;
    if (c > 0 && boxmatch(cell(row, c - 1), WEST))
        mask |= 1;
    return findnewchar(mask, direction);
}

void
stylechange(int n)
{
    if (n == 0) {
        drawline = !drawline;
        if (drawline) {
            getnumquery("1=Ascii(+|-),2=Ascii(+|=),3=Ascii(+|-*),4=Ascii(+|=*),5=Erase", &drawstyle, 1,
                        stylesize);
            killstatus();
        }
        statblank = 1;  // the mode's flag on the status line changes
    } else if (n >= 1 && n <= stylesize) {
        drawstyle = n;
    }
    if (drawstyle < 1 || drawstyle > stylesize)
        drawstyle = 1;
    boxpiece = style + (drawstyle - 1) * NPIECES;
}

}  // namespace wej
