// supportfiles.h: where the support files live and which setup file is
// read. Owns the path globals below: they are heap strings (or the shared
// empty string) set at start-up by loadinifile and never freed; only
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

// The start-up search: support directory, then the setup file, read with
// loadrc. 1 a setup file was read, 0 none was found.
int loadinifile(int argc, char **argv);

// The value of a switch: leading blanks skipped, text starting with prefix
// and holding ':' plus at least one character gives the text after the
// first ':'; anything else gives an empty string. Points into text.
const char *fpick(const char *prefix, const char *text);
void getsetupsDIR(const char *text, int *flag);     // "-d" value becomes SRCDIR; *flag = 1
void getsetupsSET(const char *text, int *loaded);   // first loadable "-s" file becomes USERFILE
void setfiledefaults();                             // DUMPKEY, WEJMACROS, USERFILE, SRCDIR, support names
// The program's full path into buf (PATHBUFSIZE bytes): 1 found through
// progname or an installed copy, 0 the built-in fallback.
int getprogramname(char *buf);
constexpr int PATHBUFSIZE = 4096;

// Offer a copy of USERFILE in the current directory; 1 when the copy was
// made and became USERFILE, 0 otherwise.
int queryLocalWejSet();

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

// The two memory lines of the Internal info screen, each at most size - 1
// bytes: "File size max = %lu bytes" and the process's usage line.
void displaymemoryleft(char *first, char *second, size_t size);

void forgetsupportfiles();  // every path global but progname back to the empty string

}  // namespace wej
