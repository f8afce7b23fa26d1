// window.h: boxed windows over the text window, drawing relative to the
// current window, and the help sheet. Nothing is saved when a window
// opens: closing it redraws the covered rows from the screen image. Only
// this module changes the current window and the help sheet's state.
//
// Coordinates are 1-based: screen line 1 is the status line, line L shows
// text row L - 2; column 1 is screen column 0.
#pragma once

namespace wej {

// A boxed window: corners inclusive, title centred on the top border,
// footer centred on the bottom border (empty strings for none).
struct Window {
    const char *title;
    int toprow, topcol, botrow, botcol;
    int oldtopcol, oldtoprow, oldbotcol, oldbotrow;  // current window saved by winopen
    const char *footer;
};

constexpr int NBOXSETS = 5;      // box character sets 0..4
// Box characters of each set: horizontal, vertical, top left, top right,
// bottom left, bottom right. Set 0 is text; 1 and 2 single and double lines.
extern const unsigned char boxchars[NBOXSETS][6];

extern Window mainwind;          // the menu bar
extern Window tmpwin;            // pull-down menus and the selection window
extern Window DirList;           // the file list
extern Window HelpList;          // the key tutor's key list
extern Window helpsheet;         // the help sheet, corners computed per sheet

// The current window: relative position (x, y) is screen line
// toprow + y - 1, column topcol + x - 1.
extern int topcol, toprow, botcol, botrow;
extern int ishelpsheetopen;      // a help sheet is on the screen

void setwindow(int tc, int tr, int bc, int br);  // make that rectangle current
void mygotoxy(int x, int y);                     // cursor to (x, y) of the current window
void mycputs(int x, int y, const char *text);   // text unchanged at (x, y); not while suppressed
void aputc(int c, int n);        // n copies of byte c at the cursor (at most COLMAX + 1)
void setattribute(int a);        // 0 text, 7 window, 112 reverse, 128 bold, else nothing
void draw_box(const Window *w);  // its border in the current box set
int winopen(Window *w);          // 1 opened (inner area now current), 0 does not fit
void winclose(Window *w);        // redraw what it covered, restore the current window
void windraw(const Window *w);   // border, title and footer again; inner area current
extern int winsopen;             // windows winopen opened that winclose has not closed
void wintextreplace(const Window *w);    // redraw the rows under the window
void winrestorewindow(const Window *w);  // the saved current window again
// Redraw screen lines tr..br, columns tc..bc + 1 from the screen image.
void textreplace(int tc, int tr, int bc, int br);

// Show lines (ending with a null entry) in the help sheet in the lower right
// corner; it stays until closehelpsheet. A sheet already open first waits
// for a key. Lines that do not fit are not shown.
void WarningMessage(const char *const *lines);
int loadInfoText(Window *w, const char *const *lines);  // corners for lines; 1 fits, 0 not
void closehelpsheet();           // remove an open sheet

}  // namespace wej
