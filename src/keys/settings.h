// settings.h: the settings read from setup files. Owns the table that pairs
// each three-letter settings key with its integer, the line reader shared by
// every setup and keymap file reader, and loadrc, which applies the settings
// lines of one file. Only loadrc and settingsDefaults change the settings
// through the table; the dialogs change the same integers directly.
#pragma once
#include <cstdio>

namespace wej {

// One settings key: a line whose first three characters are key and that
// holds "=" sets *value to the number after the first "=". A number outside
// lo..hi (or beyond an int) is refused and the setting keeps its value.
struct SetupEntry {
    const char *key;  // three characters, compared case-sensitively
    int *value;       // the setting
    int init;         // its default
    int lo, hi;       // accepted range
};

constexpr int NSETUP = 53;            // settings keys
constexpr int LNBUFSIZE = 512;        // room fgetLN needs: 511 bytes and a NUL
extern const SetupEntry setuptab[NSETUP];  // every settings key, in file order

// Settings read from setup files whose owning modules are not written yet;
// each is documented with the command or module that uses it. The others
// live with their owners (sizes.h, linestore.h, tty.h, startup.h, filetable.h).
extern int KEYMODE;             // key set: 1 Emacs, 2 WordStar, 3 WordPerfect
extern int INDENAUTO;           // auto indent when a line is split
extern int HangingIndent;       // hanging indent
extern int WRDWRP;              // word wrap at margin
extern int margin;              // right margin; 0 turns word wrap off
extern int FOLDCASE;            // searches fold case
extern int BACKUPS;             // backup mode: 0 off, 1 home directory, 2 current directory
extern int DOSTATUS;            // status line mode 0..3
extern int TSTOPS;              // tab-key stop
extern int drawstyle;           // line-drawing style 1..5
extern int ReportExportImport;  // report the file kind after every load
extern int SYSATT;              // screen attribute
extern int titlattr;            // window title attribute
extern int windattr;            // window interior attribute
extern int bordattr;            // window border attribute
extern int EMACSMODE;           // RETURN splits the line in insert mode
extern int _egavga;             // colour display
extern int PRTlpp;              // printed lines per page
extern int PRTleft;             // print left margin
extern int PRTtop;              // print top margin
extern int PRTbot;              // print bottom margin
extern int PRTff;               // print form feed
extern int TABINSERT;           // the tab key inserts
extern int zero;                // the byte that anchors a search at a line end
extern int MAXKILLER;           // kill list entries
extern int SUSPENDexit;         // leaving commands suspend
extern int boxcharset;          // menu box character set 0..4

// Read one line of f into buf (LNBUFSIZE bytes): up to a line feed, at most
// 511 bytes at a time, a CR just before the line feed dropped. Returns the
// length plus 1, or -1 at the end of the file (buf emptied). A last line
// without a line feed is not read (of a longer one, only the full 511-byte
// pieces before its end are).
int fgetLN(char *buf, FILE *f);
int isacommentline(const char *line);  // 1 when it starts with ';' or '#'

// The number after the first '=' of line: blanks skipped, optional sign,
// decimal digits, none gives 0. 1 with *out set; 0 no '='; -1 too large.
int setupnumber(const char *line, int *out);

// Apply the settings lines of the file at path. 1 read, 0 cannot be opened
// (nothing changed).
int loadrc(const char *path);

// Which of the settings a key set also decides the setup files have set
// (they then win): NAMEDTAB "tab", NAMEDRET "ret". Cleared by settingsDefaults.
constexpr int NAMEDTAB = 1, NAMEDRET = 2;
extern int modesnamed;

void settingsDefaults();  // every setting of the table back to its default

}  // namespace wej
