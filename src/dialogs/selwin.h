// selwin.h: the scrolling selection window: one page of a list inside the
// current window, a highlighted entry, and the keys that move it, choose
// it or leave. It serves the pull-down menus (menu mode), the file browser
// and the buffer list (plain mode, entries with a status byte) and the key
// tutor (tutor mode). Only this module changes verbMode and statwidth.
#pragma once

#include "dialogs/menutables.h"

namespace wej {

// Modes.
constexpr int SELPLAIN = 0;  // an array of strings, each with a status byte
constexpr int SELMENU = 1;   // MenuItem entries; Left and Right leave for the neighbours
constexpr int SELTUTOR = 2;  // MenuItem entries; a key finds its command's entry

// Results.
constexpr int SELCHOSEN = 2;    // RETURN (tutor mode: '.'); the text is in the buffer
constexpr int SELLEFT = -1;     // space, 1015, 1034 or 1088 (tutor mode: space only)
constexpr int SELPREV = 3;      // menu mode: Left
constexpr int SELNEXT = 4;      // menu mode: Right
constexpr int SELREBUILD = -2;  // tutor mode: key bindings or titles changed

constexpr int STATUSMARK = 'D';  // status byte of an entry marked for deletion
char *statbyte(char *entry);      // an entry's status byte: the one after its NUL

extern int verbMode;   // tutor mode shows the entries' long descriptions (kept for the run)
extern int statwidth;  // text width of a line of the list being shown
extern int statflag;   // the list being shown has status marks to show and set

// A click outside the box while a menu was shown (screen line and column,
// 1-based as in the window's coordinates), which ended it with SELLEFT so
// the bar can take it; 0 when there was none. The menu bar clears it.
extern int selclickline, selclickcol;

// Let the user pick an entry: list (plain mode) or items (the other modes)
// holds count entries, shown height lines at a time, width characters
// wide, in the current window, which is at least width + 1 columns wide.
// In tutor mode every label is followed, after its NUL, by a second
// string (its long description, possibly empty). *index is the entry
// selected first and, on return, the entry selected last. The chosen
// entry's text goes into buf (bufsize bytes, cut to fit); in menu and
// tutor modes buf also receives the status line's key description. A
// mouse click on a line of the list selects its entry in every mode (in
// menu mode it chooses it); the wheel moves the selection.
// Returns one of the results above; SELLEFT for an empty list.
int scrollingwindow(char **list, const MenuItem *items, int count, int width, int height,
                    int *index, char *buf, int bufsize, int mode, int statflagon);

// A new window size while a selection window waits: its page again,
// height lines of width characters in the current window (the caller drew
// the box). height 0: it cannot be shown, and the next key leaves it
// (SELLEFT). Nothing when no selection window runs.
void selredraw(int width, int height);

// text at (1, line) of the current window by the display rule, padded to
// statwidth, then its status byte when statflag is set, else a blank.
void scrollcputs(int line, const char *text);

// Show prompt and the escaped form of the bytes of the keys pressed
// (bytes, size bytes of room, holds the start) until RETURN: DEL takes the
// last byte back (or is itself added when there is none), Backspace takes
// all back. Bytes beyond the room are not added.
void DisplayKeySeq(const char *prompt, char *bytes, int size);

// Set by the keys layer at start-up: the key tutor's own keys ('+', '-',
// 'M', 'T', 'S') pressed on the entry of keycode; 1 when the list must be
// built again. Without it those keys do nothing.
extern int (*tutorkeyhook)(int key, int keycode);
// Set likewise: a note on keycode for the tutor's status line, after its
// keys (out, size bytes); 1 written, 0 none.
extern int (*tutornotehook)(int keycode, char *out, int size);

}  // namespace wej
