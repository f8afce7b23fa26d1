// input.h: the key bytes coming in. Owns the type-ahead buffer filled from
// the terminal, the abort gesture, the macro replay and recording state that
// getbyte serves bytes from, and switching mouse reports. Only this module
// reads descriptor 0; the macro commands start and stop replay and
// recording through the state below.
#pragma once

namespace wej {

constexpr int SAVBUFSIZE = 1024;  // type-ahead buffer; holds at most 1023 bytes

// Type-ahead buffer.
extern unsigned char savbuf[SAVBUFSIZE];  // key bytes read but not yet handed out
extern int savcount;              // bytes stored
extern int curchr;                // index of the next byte to hand out
extern int abortkeycount;         // consecutive abort-key bytes stored

// Settings read from setup files (the settings table points at them).
extern int abortkey;              // byte that, typed three times in a row, empties all input
extern int mouseswitch;           // the user wants xterm mouse reporting

// Macro replay and recording.
extern int macrun;    // a macro is being replayed
extern int record;    // key bytes are being recorded into macbuf
extern int macmax;    // bytes in macbuf
extern char *macbuf;  // the macro being recorded or replayed, NUL-terminated
extern int macind;    // next byte of macbuf to replay
extern int macrep;    // replays left, counting the one running
constexpr int MACROLEVELS = 10;  // macros may nest this deep
extern int macrolevel;      // macros started from a running or recording macro, 0..MACROLEVELS

// Key bytes.
int ccBIOS(int fn);               // 0 read a byte, 2 bytes waiting in the driver, 3 bufget
int bufget();                     // next type-ahead byte 0..255, reading as needed
void bufput(int b);               // store one byte; the third abort key in a row empties input
int testkey();                    // take in waiting bytes; returns savcount (nonzero: keys pending)
void clrcon();                    // discard the type-ahead and everything waiting

int getbyte();    // next input byte 0..255 (NUL as 128); -1 when a running macro was aborted
void macabort();  // stop macro replay and recording
int getupper();   // one byte from getbyte, ASCII upper case

// Mouse reporting: button events (1000) in the SGR form (1006); a terminal
// without them keeps the X10 presses (9) asked for first.
constexpr char MOUSEREPORTON[] = "\x1b[?9h\x1b[?1000h\x1b[?1006h";
constexpr char MOUSEREPORTOFF[] = "\x1b[?1006l\x1b[?1000l\x1b[?9l";
extern int mouseon;               // reporting is switched on in the terminal
int mouseexists();                // mouseswitch
int mousekeys();                  // 1 when a key is bound to the mouse-press command
void setmouse(int on);            // reporting on or off, "ON"/"OFF" on the status line
void mouseoff();                  // reporting off if on, nothing shown (every way out)

// Views: what is on the screen while a key is awaited and can be drawn
// again at a new window size, innermost last, each with the boxed windows
// it may hold open. A screen that cannot be drawn again pushes a null
// redraw. A new size that arrives while the read waits is applied at once
// through resizehook; the hook decides from the views whether it can be
// (otherwise the command loop applies it after the dialog).
constexpr int VIEWMAX = 16;
struct View {
    void (*redraw)();  // draws the view again over a freshly drawn text window
    int windows;       // boxed windows it may have open
};
extern View views[VIEWMAX];
extern int viewcount;             // views pushed, also beyond VIEWMAX
void viewPush(void (*redraw)(), int windows);
void viewPop();
// Set by the core at start-up; called while the read waits and the size
// flag is up. Null: a new size waits for the command loop.
extern void (*resizehook)();
// Set by the core at start-up: work done while the read waits with nothing
// typed, one short piece per call; 1 while more remains. Null: none.
extern int (*idlehook)();

}  // namespace wej
