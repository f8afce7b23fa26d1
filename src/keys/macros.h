// macros.h: the macro slots (replay and recording state is input.h's),
// saving the default macro under a key, macro and tool titles, and the Tools menu's entries.
// Slots 1..MACNUM change only here (setmacro, the macro save); replay and
// recording run in getbyte and the loop's macro control.
#pragma once

#include <cstdio>

#include "dialogs/menutables.h"
#include "terminal/keydecode.h"

namespace wej {

extern char **macrobuf;  // MACNUM + 1 slots; slot 0 is the default macro, null for an empty slot
extern int *macromax;    // bytes in each slot

constexpr int TOOLSCAPACITY = 1024;  // entries the Tools list has room for
constexpr int TOOLSMAX = 1021;       // entries it may hold, the built-in ones included

// The Tools menu while its box is open: the built-in tools, then one entry
// per "tool=" line of the user setup file, ended by a null label.
extern MenuItem *UserTools;
extern int UserToolsSize;  // entries including the terminator; 0 when there is no list
void getUserTools();       // rebuild UserTools (left empty when memory runs out)
void killUserTools();      // release UserTools
MenuItem *openUserTools(); // getUserTools, then UserTools (the Tools menu's hook)

// Allocate the macro slot table and lengths (MACNUM + 1 entries) and the
// default macro buffer (MAXMB + 1 bytes), which becomes slot 0 and macbuf.
void getmacrocore();

int slotused(int i);  // 1 when slot i (1..MACNUM) holds a macro
// Slot i (1..MACNUM) becomes a copy of the n bytes at bytes (n 0 empties
// it). A replay in progress is stopped first, since it may be reading the
// old copy. 1 done, 0 no memory (the slot is left empty).
int setmacro(int i, const char *bytes, int n);

// The slot for the default macro (macbuf, macmax bytes) being saved, into
// *slot: 0 a slot already holds the same macro, 1 a free slot, -1 none.
int getmacroslot(int *slot);

// Ask for a key and bind the default macro to it (saved in the setup file).
void copymacro();
// Bind seq to the default macro (keyinsert's macro mode): 0 done, -1
// refused (the reason shown).
int macrokeyinsert(const char *seq);

// Titles from the user setup file, into out (TITLESIZE bytes): a macro's
// from its header line ("Untitled" without one), a tool's from the first
// "tool=" line of the keycode's block (empty without one).
void getMacroTitle(int keycode, char *out);
void getToolTitle(int keycode, char *out);
int newmacrotitle(int keycode);  // edit a macro keycode's title: 1 changed, 0 not
int newtooltitle(int keycode);   // edit a keycode's tool title: 1 changed, 0 not
// Let the user edit the title (kind 0 macro, 1 tool) and store it in the
// user setup file: 0 unchanged, 1 otherwise.
int getTitle(int keycode, int kind);
// Copy a setup file from in to out with keycode's title (kind 0 its macro
// header lines, kind 1 its first tool line, dropped for an empty title, or
// one added to its block). 1 done, 0 the keycode has no block, -1 write error.
int copytitle(int keycode, int kind, const char *title, FILE *in, FILE *out);

}  // namespace wej
