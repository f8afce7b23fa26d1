// editing.h: every change to the text at the cursor: characters in and
// out, joining and splitting lines, whole lines in and out of the window,
// strings, word wrap and case changes. Edits work on the cursor row's
// buffer; lines enter and leave the window only through the line store.
#pragma once

namespace wej {

// Put a character code in at the cursor (insert or overwrite, with word
// wrap), or edit with the codes 0 (delete under the cursor) and 127 or 8
// (backspace). Draws the change. 1 the text changed; 0 refused (bell) or
// nothing to do.
int editln(int code);

// The character under the cursor, after padding the cursor line with
// blanks up to the cursor.
char *curchar();

// Insert s as a new line at the cursor row (rows below move down, the
// bottom row goes onto the high stack), drawn when d. 1 done; 0 after
// "Out of room".
int addln(const char *s, int d);

// Remove the cursor row, copying its text to dst (MAXLN + 1 bytes; null
// skips the copy); the next line of the text enters at the bottom. 1.
int delln(char *dst);

// Put t into line s at the cursor position, inserting (f) or overwriting,
// drawn from the cursor when d (s must then be the cursor row). Returns
// the length of t; -1 with the bell when the line would reach MAXLN - 1
// characters (blanks added up to the cursor stay).
int addstring(const char *t, char *s, int d, int f);

// Insert n bytes at the cursor as lines: LF, CR LF and CR each end a
// line; no byte is taken as a command, and auto indent, hanging indent,
// word wrap and overwrite mode play no part. One change and one redraw;
// the cursor ends after the last byte put in. 1 done; 0 n is 0; -2 a line
// would reach MAXLN - 1 bytes (nothing inserted); -1 no room on the way
// (the lines before the failure are in, "Out of room" shown).
int insertTextLines(const char *p, long n);

int divide();          // split at the cursor; returns the new line's indentation
int join();            // cursor line onto the previous row: 1 joined; 0 refused (bell)

// Delete abs(n) lines from the cursor line down, first storing them as a
// NotePad record when v is set (n < 0 empties the NotePad first). 1
// deleted; 0 nothing (n is 0, v while the NotePad is current, or nothing
// could be stored).
int massdelete(int v, int n);

// Case commands 1081 to 1084 and 1128 at the cursor, then move on. 1 a
// character changed; 0 none.
int casechange(int c);
int makeupper(char *c);  // ASCII lower-case letter to upper case: 1 changed
int makelower(char *c);  // ASCII upper-case letter to lower case: 1 changed

int testindent();        // hanging indent applies: HangingIndent, INDENAUTO and insert mode
int wordwrapon();        // word wrap applies: WRDWRP with a margin above 0

}  // namespace wej
