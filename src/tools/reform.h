// reform.h: paragraph reform to the right margin, one line per step, and
// centring a line. Both work on the window's row buffers through the
// cursor and line operations, so the line store stays consistent; only
// blanks separate words.
#pragma once

namespace wej {

// One step of reform (command 1040): break the cursor line at the margin,
// carrying the words that do not fit onto a new line below, or fill it with
// words pulled up from the next line. The cursor ends where the next step
// continues. Lines never reach MAXLN - 1 characters; a step that cannot
// keep that rings the bell, leaves the text and moves down.
void reform();

// Centre the cursor line between column 0 and the margin (command 1090)
// and move down; a line longer than the margin only rings the bell. A
// blank line becomes margin / 2 blanks. A margin beyond the line limit is
// replaced by the limit (MAXLN - 2), with a message saying so.
void textcenter();

// Append the words of source to target while it stays within width
// characters (single blanks between words, two after a sentence end that
// had two). Returns where the first word not taken begins in source (its
// end when all were taken). target must hold width + 1 bytes at least.
const char *ju(char *target, const char *source, int width);

void fixline();                          // sysvv becomes the cursor line, redrawn; col 0
int firstnonblank(const char *text);     // number of leading blanks
void fillfront(char *target, int n, const char *text);  // n blanks, then text
const char *sob(const char *text);       // first non-blank position (the end when none)
const char *fnb(const char *text);       // first blank position (the end when none)

}  // namespace wej
