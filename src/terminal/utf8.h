// utf8.h: how the bytes of a line become screen cells. Owns the UTF-8
// switch, the code point tables and the one mapping between a byte index
// in a line and its display column; every other module asks here how wide
// a character is and where it starts, so the cursor, the drawing, the view
// offset and the status line agree.
//
// A character is what the cursor steps over: a byte in byte mode; in UTF-8
// mode a valid sequence together with the sequences of no width that
// follow it (combining marks), or one byte that is not valid UTF-8. A tab
// is shown as blanks to the next stop when tabs are shown (tab expansion
// off); otherwise as a control letter, one cell.
#pragma once

namespace wej {

struct UnicodeRange {
    int lo, hi;  // first and last code point
};

// Generated tables (utf8table.cpp, by scripts/mkwidths), sorted ranges.
extern const UnicodeRange widecells[];  // two cells wide (East Asian wide, emoji)
extern const int widecellscount;
extern const UnicodeRange zerocells[];  // no cell of their own (combining marks, format)
extern const int zerocellscount;
extern const UnicodeRange wordchars[];  // letters, marks and digits of any script
extern const int wordcharscount;

extern int UTF8MODE;   // 1: the text is UTF-8; 0: one byte, one character
extern int UTF8SET;    // the setting: 0 follow the locale, 1 on, 2 off
// Tab stops for showing a tab as blanks; null or a result of 0 shows a
// tab as a control letter. Set by the text layer at start-up.
extern int (*tabcellshook)();

int localeutf8();      // 1 when LC_ALL, else LC_CTYPE, else LANG names UTF-8
void utf8start();      // UTF8MODE from UTF8SET and the locale

// The valid UTF-8 sequence at s: its bytes (1 to 4) with the code point in
// *cp; 0 when s does not start one (a NUL, a stray byte, an overlong or
// surrogate form, a code point past U+10FFFF, a cut sequence).
int u8decode(const char *s, int *cp);
int u8encode(int cp, char *out);  // the sequence of cp (< 0x110000) in out: its bytes
int cpwidth(int cp);              // cells of a printable code point: 0, 1 or 2
int cpword(int cp);               // 1 for a letter, mark or digit of any script

// How a character is shown.
enum CellKind {
    CELLBYTE,  // one byte by the byte display rule (controls as letters)
    CELLTAB,   // a tab: blanks to the next stop
    CELLUTF8,  // bytes sent as they are (a sequence and its marks)
    CELLHEX,   // one byte that is not UTF-8 text: a reverse-video hex pair
    CELLLONE,  // a mark with nothing to sit on: a blank, then its bytes
};

struct CellInfo {
    int len;    // bytes of the character (0 at the end of the text)
    int cells;  // its width on screen
    int kind;   // a CellKind
};

// The character at byte i of s, which starts at display column c.
CellInfo cellat(const char *s, int i, int c);
int plainline(const char *s);     // 1 when every byte is one character of one cell
int colof(const char *s, int p);  // display column of byte p; past the end one per byte
// Byte index of the character covering display column c, its first
// column in *start (may be null); past the end one byte per column.
int byteof(const char *s, int c, int *start);
int nextchar(const char *s, int p);  // the byte after the character at p (p + 1 past the end)
int prevchar(const char *s, int p);  // the start of the character before p (0 at 0)
int charcount(const char *s, int p); // characters before byte p

}  // namespace wej
