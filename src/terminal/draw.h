// draw.h: turning text into terminal output. One display rule for every
// writer of text: at most as many characters as the room allows, control
// characters shown as reverse-video letters; in UTF-8 mode characters take
// their cells and bytes that are not UTF-8 text show as reverse-video hex
// pairs. Text handed over from inside a window row whose bytes are not one
// cell each (tabs shown, UTF-8) is drawn as that row's cells from the
// view's offset, the whole row (xPrint, ePrint) or the columns asked for
// (xPrintPad). Owns the output areas of the full redraw and of single
// lines, and the redraw owed while keys wait.
#pragma once

namespace wej {

extern char *drawbuff;     // the full redraw, assembled and sent with one write
extern int drawbuffsize;   // bytes of drawbuff
extern char *linebuff;     // one line of output with its cursor motion
extern int linebuffsize;   // bytes of linebuff
extern int halfdone;       // a full redraw is owed (skipped while keys were waiting)

// Bytes the display rule may need for one shown character, and for one
// full row of the redraw ("\r\n", COLMAX + 1 characters, erase to end).
int drawcellmax();
int drawrowmax();

// The display rule: a byte that could drive the terminal (controls 0..31,
// DEL and the C1 controls 0x80..0x9F) never goes out raw; it is shown as a
// reverse-video letter (controlletter: the byte's low five bits plus 64,
// '?' for DEL). Every writer of text, names and messages applies it.
int showsplain(int c);     // 1: byte c goes out as it is
int controlletter(int c);  // the letter a control byte is shown as

// Write text by the display rule at the cursor, at most COLMAX + 1 characters.
void ePrint(const char *text);
// At most n characters of text by the display rule at the cursor, inside
// an attribute: after a shown control character (which ends in normal
// video or the text colours) resume is sent to restore it (null: nothing).
// In UTF-8 mode a whole printable sequence within the n bytes is sent as
// it is.
void ePrintAttr(const char *text, int n, const char *resume);
// The same at (r, c), at most COLMAX + 1 - c characters; c beyond
// COLMAX + 1 counts as COLMAX + 1 (no characters), one below 0 as 0.
void xPrint(const char *text, int r, int c);
// The same as xPrint, padded with blanks to width characters (both cut to
// the room left on the row); one write.
void xPrintPad(const char *text, int width, int r, int c);
// Write text by the display rule at the cursor, cut or padded with blanks
// to width.
void padPrint(const char *text, int width);
// n copies of byte ch by the display rule at the cursor (at most COLMAX + 1).
void ePrintRep(int ch, int n);
// Append "\r\n", text by the display rule and the erase string to out,
// NUL-terminated; returns the bytes added without the NUL. out must have
// drawrowmax() + 1 bytes free.
int eePrint(const char *text, char *out);
// Reverse video, the text by the display rule, then the text colours or
// normal video.
void strinvvideo(const char *text);
// The visible part of a line: from character curoff on, or "" when
// shorter; a line whose bytes are not one cell each comes back whole (the
// writers then draw its cells from the view's offset).
const char *toprint(const char *ln);

void drawall();            // redraw the window and the status line, or defer while keys wait
void testdraw();           // do an owed redraw (unless a macro replays)
// A prompt, question, window or menu is about to be shown and wait for a
// key: an owed redraw (or suppressed output) is brought up to date now,
// even with keys waiting, so nothing is answered unseen. 1 redrawn.
int screenready();
void setdrawbuff();        // size drawbuff and linebuff for the window and the strings

}  // namespace wej
