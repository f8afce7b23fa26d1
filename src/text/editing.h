// editing.h: every change to the text at the cursor: characters in and
// out, joining and splitting lines, whole lines in and out of the window,
// strings, word wrap and case changes. Edits work on the cursor row's
// buffer; lines enter and leave the window only through the line store.
#pragma once

namespace wej {

// Set by the search layer at start-up: store lines about to be deleted as
// a NotePad record (pushlines in notepad.h); returns how many it stored.
// Null: nothing is kept.
extern int (*killhook)(int column, int width, char **list, int count);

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

// Insert a run of n bytes at the cursor as text: LF, CR LF and CR end a
// line; no auto indent, hanging indent, word wrap or overwrite applies.
// The first line joins the text before the cursor, the last the text after
// it; the cursor ends after the run and the window is redrawn. 1 done; 0
// nothing to insert; -2 a line would reach the line limit or holds a NUL
// byte (nothing inserted); -4 the store has no room for them (nothing
// inserted); -3 the store ran out of room part way all the same ("Out of
// room" shown; the lines before stay).
int insertTextLines(const char *p, long n);

int testindent();        // hanging indent applies: HangingIndent, INDENAUTO and insert mode
int wordwrapon();        // word wrap applies: WRDWRP with a margin above 0

// Command handlers (the command table, core/dispatch.h): each takes the
// command code and returns 0 when done.
int tabcmd(int code);         // tab key: to the next stop, or insert a tab or blanks
int backtabcmd(int code);     // back-tab: back to the previous stop, eating blanks when tabs insert
int linefeedcmd(int code);    // line feed: split the line, cursor on the new line under the indent
int returncmd(int code);      // RETURN: column 0 of the next line (splits with EMACSMODE in insert mode)
int literalcmd(int code);     // put the next byte read into the text as it is
int insertlinecmd(int code);  // insert an empty line at the cursor
int editcmd(int code);        // delete character, backspace and the zero byte
int casecmd(int code);        // the case commands
int splitcmd(int code);       // split the line at the cursor, cursor staying

}  // namespace wej
