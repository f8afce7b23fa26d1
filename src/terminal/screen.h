// screen.h: the small operations every screen change is made of: cursor
// placement, erasing, status-line messages and shifting the rows of the
// text window with the best capability the terminal has, down to redrawing
// rows from the screen image. Callers keep the screen image (line) in step.
#pragma once

namespace wej {

// The screen image and the cursor on it. The line store fills the rows and
// the cursor commands move the cursor; the drawing code shows them.
extern char **line;    // MAXROWS row buffer pointers; row r shows line[r]
extern int row;        // cursor window row, 0..ROWMAX
extern int col;        // cursor screen column, 0..COLMAX
extern int curoff;     // character index shown in screen column 0
extern int statblank;  // the whole status line must be rewritten at the next update

// Set by the text layer at start-up: bring the status line up to date
// after a screen operation disturbed it (null: nothing is done).
extern void (*statushook)();
void showstatus();     // run statushook when it is set

// Cursor. Row -1 is the status line, rows 0..ROWMAX the text window.
void putcursor(int r, int c);  // move the terminal cursor to row r, column c
void home();                   // start of the status line
void curses();                 // back to the text cursor (row, col)

// Erasing.
void eraseol();                // erase to end of line (nothing without ce)
void erachar();                // rub out the character left of the cursor
void clearlines(int first);    // erase from row first (-1 or 0) to the end, text colours
void clearscreen();            // clearlines(-1): everything
void cleardisplay();           // clearlines(0): the text window
void killstatus();             // erase the status line, leave the cursor on it

// Messages. A kept message stays on the status line until the next key:
// status updates leave it alone until a key is read (msgseen), the status
// line is erased or the screen cleared.
extern int msgkeep;            // the status line holds a kept message
void banner(const char *s);                   // s alone on the status line
void keepbanner(const char *s);               // banner(s), kept until the next key
void keepmessage();            // keep what the status line shows now
void msgseen();                // a key was read: a kept message may be replaced
void bbanner(const char *a, const char *b);   // a then b on the status line
int noroom();                  // "Out of room", bell, cursor back; returns 0
void bell();                   // ring the bell
void crlf();                   // "\r\n"

// Rows of the text window; the cursor is on row `row` for the first two.
void setscroll(int top);       // scroll region from screen line top to the window's bottom
void linedelete();             // remove row `row`; rows below move up, the last is empty
void lineinsert();             // open an empty row at `row`; the last row is lost
void fwdindex();               // whole window up one row; the last row is empty
void revindex();               // whole window down one row; row 0 is empty

}  // namespace wej
