// saver.h: writing the current file back to disk without ever leaving a
// half-written file under its name: the text goes to a temporary file
// beside the target, which is renamed into place only after the whole
// write (and its flush to the disk) succeeded; the old version then moves
// to a numbered backup or is deleted. Also the overwrite question and the
// writer shared with the recovery files. Owns no state between saves.
#pragma once

namespace wej {

extern const char WEJBACKUPS[];  // "WEJbackups", the backup directory's name
extern const char OUTGOING[];    // ".mm-outgoing": a save under such a name returns 2
constexpr int PATHSIZE = 4096;   // room for a path built from a name
extern long savedlines;          // lines the last writeslot wrote

// Save the current file under name (the caller's MAXFN-byte buffer; a
// placeholder or empty name is asked for first and stored there).
// 1 saved; 2 saved under a name containing ".mm-outgoing"; 0 cancelled
// (no name, or overwriting declined); -1 failed, the messages shown and
// acknowledged and the screen redrawn (the target is unchanged).
int closef(char *name);

// Write the current file in text order (the window rows packed into the
// store) in the current output kind to fd, flush it to the disk and close
// it. 1 done; 0 a write, the flush or the close failed.
int FILEtoDISK(int fd);

// Write slot's text in kind to fd and close it; for the current file the
// window rows are written in their place when they are not packed. 1 done,
// 0 failed.
int writeslot(int fd, int slot, int kind);

// Write slot's text into a new file at target (a temporary file beside it,
// then linked to the name, so an existing file is never replaced).
// 1 written; -1 no temporary file can be made there; -2 the write failed;
// -3 target exists (nothing left behind in the last three cases).
int writenew(const char *target, int slot, int kind);

// Turn path into the first free numbered name: a leading "." of its base
// name becomes "#", the path is cut to 246 characters, then "." and four
// upper-case hexadecimal digits, 0000 to FFFE (FFFE when all are taken).
// path needs room for 252 bytes.
void maketempfilename(char *path);

// The overwrite question for an existing readable file: 0 go ahead (Y, or
// nothing there); 1 declined (path emptied).
int exists(char *path);
int classify(const char *path);  // 0 cannot be read; 2 a terminal; 1 otherwise
void getbackupfname(char *buf);  // the backup directory of the mode in BACKUPS ("" for 0)

}  // namespace wej
