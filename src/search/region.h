// region.h: the block mark and the region between it and the cursor, seen
// as whole lines or as a rectangle of columns.
#pragma once

namespace wej {

extern int markset;   // a mark is set
extern int markcol;   // the mark's column within its line
extern int markline;  // the mark's line number
extern int regdef;    // the view last chosen: 0 lines, 1 columns

void markblock(int column);  // mark the cursor line at column
int getoffset();             // markline - lncount
void swapmarker();           // exchange the mark and the cursor
void setcorner();            // cursor to the top-left corner, mark to the bottom-right
// Show the region and ask question (with keys, or none); returns the key
// given, upper-cased, and leaves the view chosen in regdef.
int regionbanner(const char *question, const char *keys);
void badregion();            // "Block not marked. ..." on the status line
int zap(const char *text);   // delete text where it stands at the cursor: 1 deleted
void dozap(int count, int width);  // delete width columns at the cursor in count lines

}  // namespace wej
