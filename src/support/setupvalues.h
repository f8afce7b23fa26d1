// setupvalues.h: the settings read from setup files that have no module of
// their own, and the line reader shared by every setup and keymap file
// reader. The settings table (settings.h) points at these integers; the
// dialogs change them directly.
#pragma once
#include <cstdio>

namespace wej {

constexpr int LNBUFSIZE = 512;        // room fgetLN needs: 511 bytes and a NUL

// Settings used by several modules, each documented with the command or
// module that uses it. The others live with their owners (sizes.h,
// strutil.h, linestore.h, tty.h, input.h, startup.h, filetable.h).
extern int ACTIONSTART;         // with no file named, open the menu at once (else a new file)
extern int KEYMODE;             // key set: 0 built-in, 1 Emacs, 2 WordStar, 3 WordPerfect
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

// The foreign-character pairs of the setup file (keyfiles.h reads them).
extern char *accentchars;  // foreign pairs: plain byte, partner byte, ... ("foreign=" lines)
extern int NUMACCENT;      // pairs in accentchars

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

}  // namespace wej
