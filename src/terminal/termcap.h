// termcap.h: the terminal description: the editor's own termcap reader,
// cursor-addressing expander and built-in "vt100internal" entry. Only this
// module sets the capability strings and flags below (once, at start-up).
#pragma once

namespace wej {

constexpr int TCBUFSIZE = 1536;   // entry buffer; entry text at most 1535 bytes
constexpr int TCVALSIZE = 512;    // one decoded capability value, at most 511 bytes
constexpr int TCNAMESIZE = 128;   // terminal or entry name, at most 127 bytes
constexpr int TGOTOSIZE = 88;     // tgoto's result area, at most 87 bytes
constexpr int TCMAXDIM = 1000;    // co or li above this is taken as missing

// The entry buffer and the description file.
extern char mybuf[TCBUFSIZE];     // text of the chosen entry, continuations joined
extern char *eebuf;               // where every lookup reads the entry (mybuf)
extern const char *termcapfile;   // description file, "/etc/termcap" (tests change it)
extern char *termtype;            // name the description was found under (heap)
extern const char *tcapbad;       // "Bad TERMCAP ..." message shown at start-up, or null

// Capability strings: heap copies decoded to raw bytes, delay prefix removed,
// or the shared empty string when the terminal lacks them.
extern char *cm_termcap;          // cm: cursor motion, expanded by tgoto
extern char *al_termcap;          // al: insert a line at the cursor
extern char *dl_termcap;          // dl: delete the line at the cursor
extern char *ce_termcap;          // ce: erase to end of line
extern char *cd_termcap;          // cd: erase to end of screen
extern char *cs_termcap;          // cs: set scroll region, expanded by tgoto
extern char *sf_termcap;          // sf: scroll forward ("\n" when missing)
extern char *sr_termcap;          // sr: scroll reverse
extern char *bl_termcap;          // bl: bell (BEL when missing)
extern char *rs_termcap;          // rs: reset string
extern char *ks_termcap;          // ks: keypad transmit mode
extern char *ke_termcap;          // ke: keypad local mode
extern char *ti_termcap;          // ti: start of cursor-addressing mode (alternate screen)
extern char *te_termcap;          // te: end of it (the shell's screen comes back)
extern char *REVVIDEO;            // so: standout (reverse video)
extern char *NORMVIDEO;           // me, else se: end of attributes
extern char *BOLDF;               // md: bold
extern const char *ERACHR;        // "\b \b": rubs out the character left of the cursor

// Capability flags, 0 or 1.
extern int HASINSERTLINE;         // al is not empty
extern int HASDELETELINE;         // dl is not empty
extern int HASSCROLL;             // cs, sf and sr are all not empty

// Start-up: choose the name, load and decode the description (a termcap
// entry from TERMCAP or the termcap file; else the system's compiled
// terminfo entry, terminal/terminfo.h; else the built-in one), then let the
// terminal correct ROWMAX and COLMAX (resetWinSize).
void loadtcap(int argc, char **argv);
// The terminal name by the command line, ZUDAZEDA, TERMCAP, TERM; writes at
// most 127 bytes and a NUL into name (size TCNAMESIZE). 1 found, 0 none (empty).
int tcapName(int argc, char **argv, char *name);
// Find the entry of name into buf (size TCBUFSIZE). 1 found; 0 not in the file;
// -1 empty name, file unreadable, file ends inside the entry or tc= unresolved.
int tgetent(char *buf, const char *name);
// Fetch every capability from eebuf (built-in entry when result is not 1 or the
// entry lacks cm or both ce and cd). 1 entry used, -1 built-in after "Bad TERMCAP
// cursor motion CM.", -2 built-in after "Bad TERMCAP CE and CD.", 0 built-in.
int decodetermcap(int result, const char *name);
void tcapBuiltin(char *buf);      // copy the built-in entry text into buf (TCBUFSIZE)

// Field search: sep '|' matches a whole name and returns its start; sep ':'
// matches a capability field by its code and returns the byte after the code.
char *findName(const char *text, const char *name, int sep);
int tgetnum(const char *id);      // number of id#n, -1 when absent (saturates)
// Decode string capability id into *area (at most room - 1 bytes and a NUL),
// advance *area past the NUL and return where it started; null when absent.
char *tgetstr(const char *id, char **area, int room);
// Fetch id without its delay prefix into *var (freeing the old value): 1 present
// (a heap copy, or the shared empty string for an empty value), 0 absent.
int egetstr(const char *id, char **var);
const char *skipdelay(const char *s);     // past a leading delay prefix ("20*", "3.5")
void etputs(const char *s, int lines);    // etype s without its delay prefix
const char *tgoto(const char *cm, int col, int line);  // expanded cursor motion (static)
const char *edigits(int value, int width);  // decimal, zero-filled to width <= 10 (static)

// Key-sequence notation to bytes ("\E", "^X", "\nnn" ...), shared with the key,
// keymap and NotePad files. Writes at most size - 1 bytes and a NUL. Returns
// the number of bytes, or -1 when the destination was too small (output cut).
int tcap_to_string(const char *src, char *dst, int size);

}  // namespace wej
