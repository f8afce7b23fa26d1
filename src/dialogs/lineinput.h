// lineinput.h: the status-line line editor, the prompts built on it and the
// byte source that feeds key decoding from a running macro or the terminal.
// Every non-empty answer typed here goes into lastarg and the search
// history (and so becomes the search string). Only this module changes
// sysarg and showENTERmessage.
#pragma once

namespace wej {

extern int sysarg;            // the number typed at the last argument prefix ("ENTER:")
extern int showENTERmessage;  // 0: the argument prefix's help page shows when "ENTER:" opens

int getbyte();    // next input byte 0..255 (NUL as 128); -1 when a running macro was aborted
void macabort();  // stop macro replay and recording
int getupper();   // one byte from getbyte, ASCII upper case

// Before a question waits for the user: the full redraw owed since keys
// were typed ahead (which also silenced all output), even when more keys
// wait, unless a macro replays (screenready). 1 when the screen was redrawn.
int promptredraw();

// The status-line editor: prompt, then the editable text in buf (at least
// MAXLN + 1 bytes, holding the default); returns the keycode that ended it.
// The text never grows past MAXLN - 1 characters.
int ggetstr(const char *prompt, char *buf);
// ggetstr with buf's text shown marked as a default: a character typed
// first replaces it, an editing key first unmarks it, RETURN accepts it.
int ggetdefault(const char *prompt, char *buf);
int getquery(const char *prompt);  // ggetstr on an emptied sysv

// Prompt "%s [%u]: " with label and *value; a non-empty answer within
// lo..hi (no upper limit when hi < lo) is stored. Returns the ending keycode.
int getnumquery(const char *label, int *value, int lo, int hi);

// The argument prefix "ENTER:": sysarg from the text; returns the key that
// ended it (1088 for 1015 on an empty text, 1085 for RETURN).
int entkey();
void ggetstrEnterkeyMessage();  // the argument prefix's help page, while the command is 1015

int secondkill();  // the previous command was a line kill (1010, 1021, 1120, 1134)
int secondpush();  // the previous command was Copy line (1023)

// Show msg and " [y/n]? [N]: " on the status line; 1 only for y or Y.
int getyesno(const char *msg);

}  // namespace wej
