// loader.h: reading files into memory blocks and converting their raw bytes
// to the line form on first touch; the four file kinds and their reports;
// inserting a whole file at the cursor; the Export-import dialog. Only this
// module changes filekind, splitlines, blockflag and loadedslot.
//
// Kinds: 1 MSDOS (CR LF), 2 MAC (CR), 3 UNIX (LF), 4 BINARY (NUL). The
// current file's kinds are intexttype and outtexttype (filetable.h).
#pragma once

struct stat;

namespace wej {

struct DiskStamp;

extern const char *const KindofFile[4];  // "MSDOS", "MAC", "UNIX", "BINARY"
extern int filekind;     // kind seen at block boundaries of the last read, 0 none
extern int splitlines;   // ^B continuations inserted since the last report
extern int blockflag;    // ask for a start block and a count before every read
extern int loadedslot;   // the open copy's slot when getfile answers -3
extern int exactname;    // set while command-line names load: a name without
                         // wildcards is taken as it is, never completed

// Bytes kept free at the end of every raw block for what conversion adds.
int loadreserve();

// Resolve the name (the caller's MAXFN-byte buffer, rewritten with the
// resolved path; repeated slashes count as one) and load it into a new
// slot, asking before loading a file
// that is already open. The slot; -1 no free slot, empty name or no memory;
// -2 cannot open for reading; -3 already open and not loaded again
// (loadedslot names it); -4 blocks ran out and the user gave up; -5 not a
// regular file (a FIFO, socket or device is never read).
int getfile(char *name);

// Read the file into a new slot as raw blocks, no resolution and no
// duplicate check. Results as getfile but -3. After "Partial Read" the name
// buffer is emptied, after running out of blocks it becomes "UnTitled".
// The slot records the file's stamp, its trailing empty lines, a missing
// last line end and NUL bytes inside lines (filetable.h). A signal that
// ends the editor stops the read: the new slot is dropped and the editor
// ends through the recovery path.
int getafile(char *name);

// Reading on later. With readlater set (by the open command around
// getfile), a regular file of readlatersizes.from bytes or more whose
// blocks the pool can hold is read only far enough for its first screen
// (readlatersizes.first bytes and .lines lines); the rest is read by
// readpiece, a piece per call while the command loop waits for a key, and
// all of it by readrest, which must run before any key is carried out and
// before anything but the first screen looks at the text. readrest does
// what getafile does after a read (notes, kind and split reports, the "No
// blocks" question) and returns -4 when the user gave up the file then (the
// caller closes it), else 0. readpiece returns 1 while more remains.
extern int readlater;
struct ReadLaterSizes {
    long long from;   // files of this many bytes or more (32 MB)
    long long first;  // bytes read before the first screen (4 MB)
    long lines;       // and at least this many lines (2000)
};
extern ReadLaterSizes readlatersizes;
int readpending();
int readpiece();
int readrest();

void stampof(DiskStamp *d, const struct stat &st);  // d describes the file of st

// Insert the file's text before the cursor line; the cursor row then shows
// its first line. 0 done; -1 failed (the text is unchanged).
int inject(char *name);

// Convert the meminfo record at index to lines if it still holds raw file
// bytes; position is the block's place within its file (0 = first block,
// whose bytes decide the file's kind).
void cvblk(int index, int position);

// Convert *length raw bytes at in to NUL-ended lines at out (out may lie
// below in within one block as long as it never overtakes it). Stores the
// new length and the line count, and adds the cuts of long lines to
// *splits. Reads nothing past the raw bytes.
void slowkillcrlf(char *out, const char *in, int *lines, int *length, int *splits);

// The kind of a file from its first line end: CR LF 1, lone CR 2, LF 3;
// 4 when no CR or LF comes but a NUL does; 0 when the bytes hold neither
// (the default kind, slot 0's, applies). Other bytes, high ones included,
// are passed over.
int kindof(const char *bytes, int length);
void determineFtype(const char *bytes, int length);  // both kinds = kindof, or the default

int getfilekind();       // KindofFile index to report; consumes filekind
void reportfilekind();   // the "Detected file type" sheet, when there is news
void reportsplit();      // the "Long lines split" sheet, when lines were cut
void convertall(int slot);  // convert the blocks with lines to cut (a waiting key stops it), then reportsplit
void setinputoutput();   // the Export-import dialog

}  // namespace wej
