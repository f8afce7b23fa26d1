// region.h: the block mark and the region between it and the cursor, seen
// as whole lines or as a rectangle of columns, with the block question
// that shows it. Only this module and the file switches (which save and
// restore the mark per file) set the mark (markset, markcol and markline
// live in filetable.h); edits that clear it set markset 0.
#pragma once

namespace wej {

extern int regdef;    // the view last chosen: 0 lines, 1 columns

void markblock(int column);  // mark the cursor line at column
int getoffset();             // markline - lncount
void swapmarker();           // exchange the mark and the cursor
void setcorner();            // cursor to the top-left corner, mark to the bottom-right
// Draw the part of the region inside the window, as columns or as lines,
// in reverse video when highlight is set, normally otherwise.
void showregion(int colview, int highlight);
// Show the region and ask question (with keys, or none); returns the key
// given, upper-cased (or CR, LF, Tab), and leaves the view chosen in regdef.
int regionbanner(const char *question, const char *keys);
void badregion();            // "Block not marked. ..." on the status line
int zap(const char *text);   // delete text where it stands at the cursor: 1 deleted
void dozap(int count, int width);  // delete width columns at the cursor in count lines

// Command handlers (the command table, core/dispatch.h): each takes the
// command code and returns 0 when done.
int blocknotecmd(int code);  // move or copy the block to the NotePad
int phrasecmd(int code);     // fill, paste or kill the phrase
int setmarkcmd(int code);    // set the block mark at the cursor
int showblockcmd(int code);  // show the block, or swap the mark and the cursor

}  // namespace wej
