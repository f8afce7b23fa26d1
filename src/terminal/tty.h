// tty.h: the terminal's modes, signals and the one write path to it. Only
// this module changes the terminal's settings and writes to its
// descriptor; it also leaves the editor cleanly when the terminal goes
// away. Reading key bytes is input.h's job.
#pragma once
#include <cstdio>
#include <csignal>

namespace wej {

// Output.
extern FILE *termout;             // "/dev/tty" opened "wb", unbuffered; null before setup
extern int nodisp;                // nonzero: nothing at all is written to the terminal
extern long termbytes;            // bytes written to the terminal so far (measurements)

// Window size and terminal state.
extern volatile std::sig_atomic_t updateWinsize;  // set by the SIGWINCH handler
extern volatile std::sig_atomic_t hangupseen;     // set by the SIGHUP handler
extern volatile std::sig_atomic_t termseen;       // set by the SIGTERM handler
extern int ttygone;               // the terminal has gone away: write nothing more
extern int ttylines;              // the terminal's line count at the last size query, 0 unknown

// Settings read from setup files (the settings table points at them).
extern int ansimode;              // colour escape strings are used at all
extern int textfgcolor;           // text window colours, ANSI graphic rendition numbers
extern int textbgcolor;
extern int menufgcolor;           // menu and box colours
extern int menubgcolor;

// Colours.
extern char *UNIXtextfgbg;        // text colour escape, empty when ansimode is 0
extern char *UNIXmenufgbg;        // menu colour escape, empty when ansimode is 0
extern int syscolor;              // colour set selected last: 1 text, 3 menu, 4 exit

// Terminal modes.
void setup();                     // take over the terminal: save modes, raw, handlers, open output
void termSetup();                 // same as setup
void termraw();                   // put the raw settings into effect
void termcanon();                 // put the settings found at setup back into effect
void termDoExit();                // close output, cooked modes, default SIGWINCH
void initterminal();              // the terminal's start strings, colours, clear screen
void exitterminal();              // mouse off, plain colours, clear screen, end strings

// Leave the editor: 1 restore and exit 0, 2 restore and stop (suspend),
// 100 fatal: restore only the terminal modes and exit 0. Once the terminal
// has gone away nothing more is written to it and the exit status is 1.
void quit(int how);

// Hooks the files layer sets at start-up (null: nothing is recovered).
// recoverhook writes every buffer with unsaved changes to a recovery file
// and returns the files written; endhook recovers, restores the terminal
// and exits after a termination signal.
extern int (*recoverhook)();
extern void (*endhook)();

// The terminal went away (hang-up, end of file or a read error): every
// buffer with unsaved changes goes to a recovery file (recoverhook), then the editor leaves through quit without writing to the dead
// terminal. Never returns. A termination signal, noticed at the next read,
// ends the editor the same way through endhook, with the terminal
// restored.
[[noreturn]] void terminalGone();

// Write s (up to its NUL) to the terminal in one write; nothing while nodisp.
void etype(const char *s);
void etypen(const char *s, int n);  // the same for n bytes
// Output is gathered and written in one piece when the editor is about to
// wait (for a key, a program or a pause), changes the terminal's modes or
// leaves: one write per key instead of one per drawing call.
void termflush();
void PUSHnodisp();                // save nodisp in the single slot
void POPnodisp();                 // restore it from the slot

// Window size.
void win_change(int sig);         // SIGWINCH handler: only sets updateWinsize
int doWinUpdate();                // updateWinsize
// Work out the last text row and column from the terminal's size; both are
// in-out (the current ROWMAX and COLMAX go in). A terminal larger than
// ROWLIMIT + 2 lines or COLLIMIT + 2 columns is used only that far. At
// start-up (started 0), before any buffer exists, a terminal wider than
// the line capacity raises MAXLN to its width + 10; later the capacity
// stays and the window may be wider than a line can be.
void resetWinSize(int *rows, int *cols, int started);

// Colours.
void setansicolors();             // rebuild UNIXtextfgbg and UNIXmenufgbg
void setcolorsUNIX(int n);        // 1 text, 3 menu, 4 plain text colours for the way out

}  // namespace wej
