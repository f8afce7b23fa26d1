// filetable.h: the open-file table finfo and the block list meminfo. Only
// this module inserts or removes meminfo records; the block operations and
// the loader change a slot's lowblocks and nblocks around those calls.
// meminfo holds every file's records packed at the front, slot 0's first,
// each file's in text order (its low blocks, then its high blocks).
#pragma once

namespace wej {

// What a file on disk was when it was loaded or last saved, so a save can
// tell whether something else changed it since.
struct DiskStamp {
    int valid;          // 1 when the fields describe a file
    long long size;
    long long mtimesec;
    long mtimensec;
    unsigned long long ino, dev;
};

// One slot of the open-file table. The cursor, mark and kind fields are the
// slot's copy of the globals of the same names, stored when it stops being
// current.
struct FileInfo {
    int status;       // 0 free, 1 open (text in blocks), 2 current
    char *fname;      // heap copy of the file name; null when free
    int lowblocks;    // blocks holding text before the edit buffer
    int nblocks;      // all of the file's blocks
    int row;          // cursor window row when stored
    int col;          // cursor column when stored
    int lncount;      // cursor line number when stored
    int dirty;        // unsaved changes
    int curoff;       // horizontal offset when stored
    int markset;      // a block mark is set
    int markcol;      // column of the mark
    int markline;     // line number of the mark
    int intexttype;   // kind as read, 1 to 4
    int outtexttype;  // kind to write, 1 to 4
    long lastline;    // the file's last line. The store drops empty lines
                      // at the end of the text; the empty lines between the
                      // last line holding text and this one are the file's
                      // own, written back at a save. It moves with the lines
                      // put in and taken out above it (linesadded, linesremoved).
    int noeol;        // the file's last line had no line end: none is written
    int nulbytes;     // NUL bytes inside lines: never written back under its name
    DiskStamp stamp;  // the file on disk as loaded or last saved
};

// One memory block of one file.
struct BlockInfo {
    int block;   // block slot number in the pool
    int lines;   // NUL-ended lines in the block; while raw, the lines it will
                 // convert to, -1 when not known (a line there will be cut)
    int length;  // bytes used
    int raw;     // non-zero while the block holds unconverted file bytes
};

// The current file's block mark (stored per slot like the cursor). The
// mark commands (region.h) and restoring a slot set it; edits that clear
// the mark set markset 0.
extern int markset;   // a mark is set
extern int markcol;   // the mark's column within its line
extern int markline;  // the mark's line number

extern int changeflag;  // the current file has unsaved changes
extern int changecount; // calls of changed and edited so far
// Mark the current file changed; edited also clears the block mark.
void changed();
void edited();

// Set by the files layer at start-up: convert the record at index, still
// holding a file's raw bytes, to lines (cvblk in loader.h); position is the
// block's place within its file.
extern void (*converthook)(int index, int position);

extern FileInfo *finfo;    // maxinfo slots; slot 0 is the NotePad
extern int curfile;        // index of the current slot
extern BlockInfo *meminfo; // POOLSLOTS records (text/blocks.h), the live ones packed at the front
extern int meminfocount;   // live records in meminfo (the sum of every nblocks)
extern int intexttype;     // current file's kind as read, 1 to 4 (default 3, UNIX)
extern int outtexttype;    // current file's kind to write, 1 to 4 (default 3)

void initfinfo();                 // allocate finfo with maxinfo zeroed slots; curfile 0
int startindex(int slot);         // index of the slot's first record; -1 bad slot
int getmeminfoindex(int slot, int position);  // record index of a block, converted
                                              // first if raw; -1 bad slot or position
int peekmeminfoindex(int slot, int position);  // the same without converting
int blocklines(int slot, int position);  // lines of a block, converting a raw one only
                                         // when its count is not known; -1 bad position
int addinfo(int block, int lines, int length, int raw, int index);  // insert at index:
                                  // 0 done; -1 index past the live records, table at the
                                  // cap MAXBLOCK or no memory to grow it (meminfo may move)
int killinfo(int index);          // remove the record: 0 done; -1 no such record

extern const char NOTEPAD[];     // "NotePad", slot 0's name
extern int packed;               // the window rows are in the line store (between
                                 // PackScreenBuffer and UnPackScreenBuffer)

// Slot operations.
int getslot();                    // lowest free slot, reset and nameless; -1 none free
void setfinfo(FileInfo *f);       // counters, marks and dirty 0; kinds from slot 0
void killfinfo(FileInfo *f);      // setfinfo, name freed, status 0
int corefinfo(int slot, const char *name);  // name = heap copy: 1; 0 no memory (slot freed)
void scrapfile(int slot);         // give back its blocks and free it (slot 0 only emptied)
void savefinfo(int changes);      // changes flag, marks and kinds into the current slot
void getfinfo(int *changes);      // the same out of the current slot
void setfile(int slot);           // the slot becomes current; its cursor counters and name load
int isinfo(const char *name);     // 1 + index of the open slot named exactly name; 0 none
int usedfiles();                  // slots in use, the NotePad included
// The first open slot from |n| on, upward for n >= 0 and downward for
// n < 0, wrapping at both ends (a start past the table counts as 0); 0 when
// the search comes back to its start empty-handed.
int nextfile(int n);
int nextslot(int start, int dir); // the same from start (any int, wrapped) in direction dir (1, -1)
int isdirty();                    // 1 when any slot has unsaved changes

// Current-file operations.
// The current file's lastline keeps its place in the text like a mark.
// n lines put in so that the first of them is line at (a split puts its
// second half in at the line after it): they count as the file's when they
// go in at or above the line after its last, which is first raised to
// at - 1 when above is set (line at - 1 holds text: text typed past the
// end is the file's too).
void linesadded(long at, long n, int above);
// 1 when the line above the cursor row holds text: the window row above
// it, or, with the window packed at the cursor row or the cursor on row 0,
// the low stack's top line (0 when that is not in the edit buffer).
int textabove();
void linesremoved(long at, long n);  // the n lines from line at taken out
void setoffset(int off);          // the current slot's copy of curoff
void deFRAG();                    // pull and push back the top line of each stack
// Push the window rows into the line store around row r: rows 0..r-1 onto
// the low stack, rows ROWMAX..r onto the high stack. 0 done; -1 no room
// (every push undone, the rows still hold the window).
int PackScreenBuffer(int r);
// Pull rows r-1..0 from the low stack and r..ROWMAX from the high stack. 0.
int UnPackScreenBuffer(int r);
// Store the current file wholly in blocks, recording its cursor counters;
// status 1. 0 done; -1 no block (what moved stays in blocks, consistent).
int stowaway();
// Switch to slot: rows packed, file stowed, slot current, stacks empty; the
// caller refills the window. 0 done; -1 bad slot, no room or "No more
// blocks" (shown; the current file stays, its window refilled).
int newedit(int slot);

// The buffer list: one heap entry "%s%u. %s" per open slot (a name, its
// NUL and a status byte ' '), at most max entries; *cur = the current
// slot's entry. Returns the number of entries (fewer when memory runs out).
int getbufferlist(char **list, int max, int *cur);

// Messages that wait for Return: msg (when not empty) and " - ", then
// "Press return: " until CR or LF; bellpressany rings the bell first.
void pressany(const char *msg);
void bellpressany(const char *msg);

// The directory part of name (up to and including the last '/', empty
// when there is none) into dir (CDSIZE bytes); an empty name, "NotePad" or
// "UnTitled", or a directory part too long for dir, leaves dir unchanged.
void dirsplit(const char *name, char *dir);

}  // namespace wej
