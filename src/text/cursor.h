// cursor.h: cursor movement and scrolling of the text window through the
// line store. Only this module moves the window over the text (rotating
// the row pointers against the stacks) and shifts the view sideways, so
// row, col, curoff and lncount stay in step with the text shown.
#pragma once

namespace wej {

extern int bookline;  // bookmark line number, 0 none
extern int bookcol;   // bookmark screen column

// Vertical moves.
void edup();                 // cursor up one line; scrolls back on row 0
void eddn();                 // cursor down one line; scrolls on row ROWMAX
void lineup();               // scroll the window back one line (text moves down)
void linedn();               // scroll the window forward one line (text moves up)

// Horizontal moves by whole characters; at the window's edge the view
// shifts five columns (or as far as a wide character needs).
void edleft();               // cursor one character left
void edright();              // cursor one character right
void homeit();               // character 0, view back to offset 0
void endit();                // just past the last character of the cursor line

// The cursor's place in the text. col and curoff count display columns;
// on a row whose bytes are one cell each they equal byte positions.
int curpos();                // byte index of the character under the cursor
// The last column the cursor may take: COLMAX, or less in a window wider
// than a line can be, so that the cursor stays at position MAXLN - 1 or
// before.
int lastcol();
// Put the cursor on the first column of the character it is in (after a
// vertical move into a tab or a wide character). 1 when it moved.
int cursnap();

// Show character n - 1 (a byte index of the cursor row) under the cursor with at least m columns free to
// its right, shifting the view when needed. 1 done; 0 n < 1 (nothing).
int curfix(int n, int m);

// Jumps. refreshh brings line lncount + d to the top row and sets lncount
// to it: 1 done, 0 the window could not be packed (nothing moved), 2 the
// target lay past the end of the text and the cursor is on its last line.
int refreshh(int d);
int Crefreshh(int d);        // cursor d lines on, that line centred: 1 moved, 0 not
void Prefreshh(int k);       // page k (1, -1) times the number in sysv, keeping the row
void CenterRefresh();        // on the last row: centre the cursor line
void topfile();              // line 1, row 0, column 0
void eofile();               // the last line, centred when it can be, column 0
void startup();              // fill the window from the high side; cursor at line 1

// When keys are waiting (and no macro replays), owe a full redraw and
// silence output until the command loop's redraw test finds the input
// consumed. 1 when output is deferred.
int deferdisplay();

// Mouse reports: pressmouse acts on the press the key decoder read
// (mousereport): a left click moves the cursor to the place clicked, the
// wheel scrolls three lines; releasemouse swallows the release reports
// bound as keys.
void pressmouse();
void releasemouse();

void gototarget(int t);  // cursor to line t (not when t is 0 or the cursor line)

// Command handlers (the command table, core/dispatch.h): each takes the
// command code and returns 0 when done.
int windowtopcmd(int code);     // cursor to the top row of the window
int windowbottomcmd(int code);  // cursor to the bottom row of the window
int setbookmarkcmd(int code);   // set the bookmark at the cursor
int gotobookmarkcmd(int code);  // go to the bookmark
int scrollaheadcmd(int code);   // scroll the text up one line, cursor staying on its line
int scrollbackcmd(int code);    // scroll the text down one line, cursor staying on its line
int textendcmd(int code);       // cursor to the end of the text
int pagecmd(int code);          // page down or up by a window, or by the typed number

}  // namespace wej
