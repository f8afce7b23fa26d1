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

// Mouse (xterm X10 reports).
constexpr char MOUSEREPORTON[] = "\x1b[?9h";   // reporting of presses on
constexpr char MOUSEREPORTOFF[] = "\x1b[?9l";  // and off
int mouseexists();                // mouseswitch
int mousekeys();                  // 1 when a key is bound to the mouse-press command
void setmouse(int on);            // reporting on or off, "ON"/"OFF" on the status line

}  // namespace wej
