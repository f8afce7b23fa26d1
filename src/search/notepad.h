// notepad.h: the NotePad, the kill list and the recover stack.
#pragma once

namespace wej {

void getkillercore();  // allocate the kill list of MAXKILLER entries at start-up

// Paste record n from the end (1 the last) at the cursor, as lines or as a
// matrix, inserting or painting over. Returns the lines pasted; *width the
// widest, *mismatch -1 when a matrix insert met lines of unequal length.
int poplines(int matrix, int insert, int n, int *width, int *mismatch);
// Add text to the kill list, continuing the last kill when consecutive;
// crlf says a line break was removed. 1 added; 0 overflow handled.
int addtolist(const char *text, int consecutive, int crlf);
int poplist(int tonotepad);       // 0 paste the kill list; 1 move it to the NotePad
int yanklist();                   // "Recover lines": the lines kept
void purgelist2notepad(int tonotepad);  // the recover stack out (to the NotePad with 1)
void killline();                  // kill from the cursor to the end of the line

// Add one record to the NotePad and return the lines added (0 on failure).
// list[0] not null: the first |count| strings of list; null: |count| lines
// of the current file from the cursor line (whole lines when width is 0,
// else width characters from column). 0 counts as 1; a negative count
// empties the NotePad first.
int pushlines(int column, int width, char **list, int count);

}  // namespace wej
