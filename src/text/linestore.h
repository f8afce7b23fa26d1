// linestore.h: the current file's text around the window. The edit buffer
// holds two stacks growing toward each other: the low stack (lines above the
// window, bufbase..lbuf) and the high stack (lines below it, hbuf..ebuf);
// the window rows sit in the row buffers that line[] (screen.h) points at. Only this
// module and the block operations (blocks.h) move lbuf and hbuf.
//
// Layout: bufbase[-1] is a NUL sentinel; each stored line is its bytes and
// one NUL; lbuf points at the NUL ending the line just above row 0
// (bufbase - 1 when the low stack is empty); hbuf points at the first byte
// of the line just below the last row (ebuf when the high stack is empty);
// *ebuf is always NUL and holds no text.
#pragma once

namespace wej {

extern char *bufbase;  // first byte of the low stack
extern char *lbuf;     // NUL ending the low stack's top line
extern char *hbuf;     // first byte of the high stack's top line
extern char *ebuf;     // last byte of the edit buffer, always NUL
extern char *scrbuf;   // the row buffers, SCRSIZE bytes (scratch when packed)
// Counts every change below the window: a push or pull on the high side, a
// whole-stack move, a block record added, removed or converted. The undo
// recorder keeps what it counted there while this stays the same.
extern long hiserial;
// Empty lines that went past the end of the text: up by one for each empty
// line a push onto an empty high side drops, down by one for each empty
// line a pull finds nothing to deliver for. With it the undo recorder
// counts the text as followed by empty lines, as the window shows it.
extern long hipadding;

// Cursor counters of the current file (row, col and curoff are screen.h's).
extern int lncount;    // 1-based line number of the cursor row

// Flags shaping stored text; they act only when curfile is not the NotePad.
extern int BLANKSTRIP; // strip trailing blanks when a line is pushed
extern int DETABBER;   // expand tabs when a line is pulled
extern int BITSTRIP;   // clear bit 7 (but keep byte 0x80) when a line is pulled

// Start-up, once the sizes are fixed: allocate the line array (LINESIZE),
// scrbuf (SCRSIZE) with line[i] at row buffer i, and the edit buffer
// (3 * HEADROOM) with both stacks empty.
void getlinestorecore();
void emptystore();     // both stacks empty (the text they held is dropped)
// At least n row buffers for a taller window: MAXROWS and LINESIZE grow,
// the existing buffers stay where they are (and keep their text), the new
// ones hold empty lines. 1 done or enough already; 0 no memory (nothing
// changed).
int growrows(int n);

int stillroom();       // 1 the gap takes one more line; 0 after "Out of room"
char *loPush(char *s); // push below (onto the low stack): s, or null when no room
char *hiPush(char *s); // push above (onto the high stack): s, or null when no room
char *loPut(char *s);  // loPush without the room test: s, or null when it cannot fit
int loPull(char *dst); // pull the line above the window: 1 done, 0 at the top
int hiPull(char *dst); // pull the line below the window: always 1 (empty past the end)
void hiloPACK();       // append the whole high stack to the low stack
void lohiPACK();       // prepend the whole low stack to the high stack
void incrROW();        // row and lncount up by one
void decrROW();        // row and lncount down by one

}  // namespace wej
