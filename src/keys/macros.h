// macros.h: the macro slots, recording and replay state.
#pragma once

#include "dialogs/menutables.h"

namespace wej {

extern int macrun;  // a macro is being replayed
extern int record;  // key bytes are being recorded into macbuf
extern int macmax;  // bytes in macbuf
extern char *macbuf;  // the macro being recorded or replayed, NUL-terminated
extern int macind;    // next byte of macbuf to replay
extern int macrep;    // replays left, counting the one running
extern char **macrobuf;  // MACNUM + 1 slots; slot 0 is the default macro, null for an empty slot
extern int *macromax;    // bytes in each slot

// The Tools menu while its box is open: the built-in tools, then one entry
// per "tool=" line of the user setup file, ended by a null label.
extern MenuItem *UserTools;
extern int UserToolsSize;  // entries including the terminator; 0 when there is no list
void getUserTools();       // rebuild UserTools (left empty when memory runs out)
void killUserTools();      // release UserTools

// Ask for a key and bind the default macro to it (saved in the setup file).
void copymacro();

// Allocate the macro slot table and lengths (MACNUM + 1 entries) and the
// default macro buffer (MAXMB + 1 bytes), which becomes slot 0 and macbuf.
void getmacrocore();

}  // namespace wej
