// notepad.h: the NotePad, file slot 0, as a list of text records. A record
// is a run of lines ended by a line holding only ^A (RECMARK); the NotePad
// normally ends with one. Only this module adds records to it (the user
// may also edit it like any file). The kill list and the recover stack,
// which empty into the NotePad, are declared in killlist.h.
#pragma once

#include "search/killlist.h"

namespace wej {

extern const char RECMARK[];  // the record separator line: ^A

// Add one record to the NotePad and return the lines added (0 on failure).
// list[0] not null: the first |count| strings of list; null: |count| lines
// of the current file from the cursor line (whole lines when width is 0,
// else width characters from column). 0 counts as 1; a negative count
// empties the NotePad first. A single whole line joins the last record.
int pushlines(int column, int width, char **list, int count);

// Paste record n from the end (1 the last) at the cursor, as lines or as a
// matrix, inserting or painting over. Returns the lines pasted (0 when the
// record does not exist or is empty); *width the widest, *mismatch -1 when
// a matrix insert met lines of unequal length. The pasted block is marked,
// the cursor on its first line, on the row where the paste started.
int poplines(int matrix, int insert, int n, int *width, int *mismatch);

// Where record n from the end starts: 1 with its block position and byte
// offset; 0 when the NotePad has no such record. Reads only slot 0's blocks.
int findrecord(int n, int *pos, int *off);

long notepadlines();  // lines in the NotePad's blocks

// Command handlers (the command table, core/dispatch.h): each takes the
// command code and returns 0 when done.
int deletelinecmd(int code);  // delete the cursor line (or n lines) onto the NotePad
int copylinecmd(int code);    // copy the cursor line to the NotePad, then down
int noterecordcmd(int code);  // the cursor line, the phrase or n lines as one NotePad record
int pasteblockcmd(int code);  // paste from the NotePad, asking the method
int notepadcmd(int code);     // kill to end, paste line, recover lines, memory purge, whole-line kill
int eraselinescmd(int code);  // delete the number of lines asked for

}  // namespace wej
