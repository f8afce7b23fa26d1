// lineinput.h: the status-line line editor and the prompts built on it.
// Every non-empty answer typed here goes into lastarg and the search
// history (and so becomes the search string). Only this module changes
// sysarg and showENTERmessage.
#pragma once

namespace wej {

// Handed in by the layers above at start-up; null hooks make their keys
// ring the bell (completion) or do nothing (conversions).
// completehook completes a file name in place through the file
// lister: 1 completed, anything else not.
extern int (*completehook)(char *fspec);
// convhook replaces text by the result of the number conversion bound to
// keycode code (INTMATH, FLOATMATH, SCICALC, HEXTODEC, OCTTODEC); any other
// code leaves it.
extern void (*convhook)(int code, char *text);

extern int sysarg;            // the number typed at the last argument prefix ("ENTER:")
extern int showENTERmessage;  // 0: the argument prefix's help page shows when "ENTER:" opens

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
