// supportfiles.h: where the support files live and which setup file is
// read (settings.h reads it). Owns the path globals below: they are heap strings (or the shared
// empty string) set at start-up by loadinifile (settings.h) and never freed; only
// queryLocalWejSet changes USERFILE afterwards.
#pragma once
#include <cstddef>
#include <cstdio>

namespace wej {

extern char *progname;     // the program's argv[0]
extern char *SRCDIR;       // support directory: the -dir: value or the program's directory
extern char *USERFILE;     // the user's setup file, ./.wejrc or $HOME/.wejrc
extern char *SYSUSERFILE;  // SRCDIR + "SYSwej.rc", the system setup file
extern char *SETEMACS;     // SRCDIR + "emacs.keys"
extern char *SETWDSTAR;    // SRCDIR + "wdstar.keys"
extern char *SETWDPERF;    // SRCDIR + "wdperf.keys"
extern char *KEYMAP;       // SRCDIR + "keymap.dat", the key list
extern char *WEJHLPDOC;    // SRCDIR + "wejhelp.htm", the manual
extern char *DUMPKEY;      // $HOME + "/wej-dump.key"
extern char *WEJMACROS;    // "./wej-macro.key"

// The value of a switch: leading blanks skipped, text starting with prefix
// and holding ':' plus at least one character gives the text after the
// first ':'; anything else gives an empty string. Points into text.
const char *fpick(const char *prefix, const char *text);
int namedfile(const char *path);  // a switch's file: 1 readable; else a start note, 0
void setcopy(char **var, const char *text);  // *var freed, then a heap copy of text
const char *basenameof(const char *path);  // the part after the last '/'
// Apply fn to each blank-separated word of $ZUDAZEDA, left to right.
void zudazedawords(void (*fn)(const char *, int *), int *flag);
void getsetupsDIR(const char *text, int *flag);     // "-d" value becomes SRCDIR; *flag = 1
void setfiledefaults();                             // DUMPKEY, WEJMACROS, USERFILE, SRCDIR, support names
// The program's full path into buf (PATHBUFSIZE bytes): 1 found through
// progname or an installed copy, 0 the built-in fallback.
int getprogramname(char *buf);
constexpr int PATHBUFSIZE = 4096;

// Copy a text file line by line (pieces of at most 511 bytes, a CR before
// LF dropped, each written with one LF, a last line without LF left out).
// 1 created; 0 same names or source unreadable; -1 the destination exists or
// cannot be created (an existing file is never overwritten); -2 write error
// (the partial copy is removed).
int CreateFILEcopy(const char *src, const char *dst);

// Open a setup or text file for reading. Null when it cannot be opened or is
// not a regular file: reading a directory, a FIFO, a terminal or a device
// such as /dev/zero would give nothing useful or never end.
FILE *fopenrc(const char *path);
int isrcfile(const char *path);  // 1 when fopenrc would open it
// Why a file named by -set: or -key: cannot be read: 1 with "%s not found",
// "%s is not a regular file" or "Can't read %s" in msg, 0 when it can.
int rcproblem(const char *path, char *msg, size_t size);

// Messages of the start-up files (a named file that cannot be read), kept
// until the screen is up: startnote keeps one (at most STARTNOTES),
// takestartnote hands them out in order, then null.
constexpr int STARTNOTES = 8;
void startnote(const char *msg);
const char *takestartnote();

void forgetsupportfiles();  // every path global but progname back to the empty string

}  // namespace wej
