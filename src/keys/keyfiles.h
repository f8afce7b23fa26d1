// keyfiles.h: reading keymap files and the key lines of setup files into
// the key table and macro slots, switching key sets, writing the key and
// macro dumps, and keeping the user's setup file up to date when keys,
// macros and titles change. Only this module writes the user's setup file
// and the dumps, and every such file is written to a temporary file beside
// it and renamed into place only when the whole write succeeded.
#pragma once
#include <cstdio>

#include "support/supportfiles.h"
#include "terminal/keydecode.h"

namespace wej {

extern char *INIFILE;      // name of the key set in use, for the Internal info screen

constexpr int LINEMAX = 511;     // longest line the readers take in one piece
constexpr int KEYVALSIZE = 128;  // a decoded key or kill value: 127 bytes and the NUL
constexpr int TITLEMAX = 42;     // longest macro or tool title
constexpr int TITLESIZE = TITLEMAX + 1;

// The kinds of value line, in their order of precedence: a line holding
// "key=" is a key line whatever else it holds.
enum ValueKind { KINDNONE = -1, KINDKEY, KINDKILL, KINDMACRO, KINDFOREIGN, KINDBROWSER, KINDTOOL };

// The kind of line and, through *value, the text after its marker.
int valueline(const char *line, const char **value);
int isaheaderline(const char *line, int *keycode);  // 1 with *keycode set when it opens a block
const char *skipto(const char *set, const char *text);  // first character of set, or the end
// Text and a line end: 0 done, -1 write error. The line end is that of
// the last line rawgetline read in this write ("\n" or "\r\n"; "\n" in a new
// file), after the one a copied last line lacked, if any.
int fputsline(const char *text, FILE *f);

// One line of a file being rewritten: its bytes exactly as read (any
// length, NUL bytes and the line end included), so an unchanged line is
// written back byte for byte, and the view the readers parse.
struct RawLine {
    const char *raw;        // the bytes read, line end included (kept until the next read)
    long len;               // how many
    int ended;              // the line ended with a line feed (the last may not)
    char view[LINEMAX + 1];  // its first 511 bytes up to a NUL, the line end removed
};
int rawgetline(RawLine *l, FILE *f);        // 1 a line, 0 the end of the file
int rawputline(const RawLine *l, FILE *f);  // the bytes unchanged: 0 done, -1 write error

// 1 when keycode may be delivered by a key: a character or command
// (1..1999, EXTRAFIRST..EXTRALAST) or a macro slot (MACROKEY + 1 ..
// MACROKEY + MACNUM).
int bindablecode(int keycode);

// Readers. loadkeymap applies the header, key, kill, macro, foreign and
// browser lines of a file; it does not sort the table. 1 read, 0 cannot
// be opened. Value lines before the first header line are ignored, except
// "kill=*all", "foreign=" and "browser=", which name no keycode.
int loadkeymap(const char *path);
// One key line: 1 bound, 0 already bound (or empty), -1 refused ("Bad key
// ignored: " shown), -2 table full ("Key table full" shown), -3 no memory.
int tblinsert(int keycode, const char *value);
// One kill line ("*all" every key, "*" every key of keycode, else the first
// key of keycode equal to the value): the number of keys removed.
int tblkill(int keycode, const char *value);

// Keys of the user's setup file refused when it was last read, kept so
// that the key tutor can show them and remove their lines from the file.
constexpr int MAXREFUSED = 16;
struct RefusedKey {
    int keycode;           // the block the key line stands in
    char seq[LINEMAX + 1];  // its bytes, as the line decodes
};
extern RefusedKey refusedkeys[MAXREFUSED];
extern int refusedcount;
int refusedkey(int keycode);  // index of keycode's first refused key, -1 for none
// Remove refused key i's line from the user's setup file and forget it:
// 1 done, 0 the file could not be rewritten (the message is shown).
int removerefused(int i);

// Read the key files at start-up: -key: files, ZUDAZEDA, the key set of
// KEYMODE, the user's setup file and the macro file. The caller sorts.
void loadkeys(int argc, char **argv);

int readkeymap();  // "Key map file: ", load it and sort the table; 1 a name was given
void setEmacs();   // switch to the Emacs key set
void setWdstar();  // switch to the WordStar key set
void setWdperf();  // switch to the WordPerfect key set
const char *setkeydefault();  // the key set file of KEYMODE
void setMode();               // load that file and sort the table

// Writers. The escaped form of a value as the files store it: the key
// notation with every '=' and '^' escaped, so the line can only be read as
// its own kind. Returns its length, or -1 when it needs more than room - 1
// characters (out then holds a cut text).
int escapevalue(const char *seq, char *out, int room);
// " key=" / " kill=" (prefix) or " macro=" line with its "#decoded=" line:
// 1 written, 0 too long for one line (a comment saying so is written), -1
// write error.
int putKeyLines(const char *seq, const char *prefix, FILE *f);
int putMacroLines(const char *macro, FILE *f);
int macrofits(const char *macro);  // 1 when a " macro=" line can hold it

int wejdumpkey();    // write every key and macro to DUMPKEY: 1 written, 0 not
int wejmacrodump();  // write every macro to WEJMACROS: 1 written, 0 not
int macrodump(FILE *f);  // every saved macro with its keys: 0 done, -1 write error

// A file written in full to a temporary file beside its target, which
// takes the target's place only when everything was written.
struct SafeFile {
    FILE *out;                      // the temporary file, open for writing
    char tmp[PATHBUFSIZE];          // its name
    char target[PATHBUFSIZE];       // the file it will replace (symbolic links followed)
};
int safeopen(SafeFile *sf, const char *target);  // 1 open; 0 no temporary file
// Finish: flush and close; on success move the old target to the backup
// directory (backup set) and rename the temporary file onto the target.
// 1 replaced; 0 a write failed (temporary file removed, target untouched).
int safecommit(SafeFile *sf, int backup);
void safediscard(SafeFile *sf);  // close and remove the temporary file

// Open the user's setup file for rewriting: its lines through *in (null
// when it does not exist) and the new copy through sf. The first call in a
// run offers the local copy first (localoffered). 1 open; 0 the new copy
// cannot be created (nothing shown).
extern int localoffered;  // the local copy of the setup file was offered in this run
int userrewrite(SafeFile *sf, FILE **in);

// Record a key change in the user's setup file: mode 2 seq was bound to
// keycode, mode 1 it was removed. 1 written, 0 not (the file is unchanged).
int macrosfile(int keycode, const char *seq, int mode);
// Copy the user's setup file (in, may be null) to out with the change
// made. 0 done, -1 write error.
int documentAddKill(int keycode, const char *seq, int mode, FILE *in, FILE *out);
// The header line of keycode's block (room LINEMAX + 1): 1 made, 0 none.
int getHeaderLine(int keycode, char *out);
// Move path into the backup directory under a numbered form of name's base
// name: 0 moved, -1 failed, 0 also when backups are off (nothing moved).
int moveFileToWEJbackups(const char *path, const char *name);

// Command handlers (the command table, core/dispatch.h): each takes the
// command code and returns 0 when done.
int keysetcmd(int code);  // read a keymap or switch the key set

}  // namespace wej
