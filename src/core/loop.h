// loop.h: the command loop: reads keycodes, resolves the codes that stand
// for others (argument prefix, menus, key tutor), hands characters to line
// editing and dispatches commands (dispatch.h) until the editor leaves
// through quit. Owns the state kept between keystrokes: the argument flag,
// the pending repeat count, the code queued for the next iteration and the
// macro nesting levels. Only this module changes that state.
#pragma once

namespace wej {

extern int entered;         // this code came after the argument prefix (text in sysv, number in sysarg)
extern int pendingrepeat;   // count set by the repeat-count command for the next code; 0 none

// Run the loop; firstkey, when not 0, is handled first as if typed (start-up
// passes the menu key when no file was named). Never returns normally.
void commandloop(int firstkey);

// While the loop waits for a key (and nothing is open over it), a file
// still being read is read on, a piece at a time (terminal/input.h's
// idlehook); 1 while more remains.
int loopidle();

// Handle code next, before anything is read (a key read ahead of time).
void queuecode(int code);

// Macro control (the loop decides when recording and replay start and
// stop; the macro module records and replays).
void setlevel(int i, int save);  // save (nonzero) or restore level-stack entry i
void startrecording();           // empty the default macro and record into it
void stoprecording(int discard); // end recording; discard empties the default macro
void startslot(int n);           // replay macro slot n (0 the default macro)
void runslotcode(int n);         // the code MACROKEY + n: run slot n, nesting if needed
void macrostop();                // 1022: stop recording, end a nested macro, or replay
void macrotimes();               // 1095: replay the default macro n times
void savemacrokey();             // 15000: bind the default macro to a key

// Command handlers (the command table, core/dispatch.h): each takes the
// command code and returns 0 when done.
int repeatcmd(int code);       // a repeat count for the next code
int searchcmd(int code);       // search on; the match stays shown until the next key
int macroeditorcmd(int code);  // the key tutor: returns the code it ended with, to handle afresh

}  // namespace wej
