// undo.h: the undo and redo history of every open file. Only this module
// keeps the history: a list of steps per file slot, each step the lines a
// command (or a group of commands) replaced and the lines it put in their
// place, with the cursor before and after. The history lives in its own
// heap memory, never in the block pool, so it can never make an edit or a
// save fail; when memory runs short the history is dropped, not the edit.
//
// Recording works around whole commands: undoPre notes the lines a command
// may touch, undoPost compares them with what is there afterwards and keeps
// only the lines that differ. A scope says how far a command may reach:
// UTYPE the cursor line and the one above (typing, with its wrap and join),
// ULOCAL a bounded stretch of lines from the line above the cursor, UGLOBAL
// the whole text. Lines are numbered from 1; the window's top row is line
// lncount - row.
#pragma once

namespace wej {

extern int UNDOMB;       // history bound per file in MiB (setting "und", default 64)

constexpr int UNONE = 0;    // the command does not change the text
constexpr int UTYPE = 1;    // typing: the cursor line, the line above, a wrap or a join
constexpr int ULOCAL = 2;   // lines from the one above the cursor to a given count below
constexpr int UGLOBAL = 3;  // anywhere in the text

// Kinds of typing runs: consecutive steps of one run kind become one step
// until undoBreak (any other command, a cursor move among them).
constexpr int RUNNONE = 0;   // never merged
constexpr int RUNINSERT = 1; // typed characters
constexpr int RUNDELETE = 2; // deleted characters

// Before a command that may change the text: note what scope can reach
// (for ULOCAL, span lines from the cursor line down). Inside an open group
// (undoBegin) nothing is noted. 1 noted; 0 not recording (a group is open,
// or memory ran short and the history was dropped).
int undoPre(int scope, int span);
// After it: keep the difference as one step of run kind run (merged into
// the previous step when that is of the same run kind and no break came
// between). A different current file afterwards keeps nothing.
void undoPost(int run);
void undoBreak();        // the typing run ends (cursor moves and every other command)

// Groups: everything between an outermost undoBegin and its undoEnd is
// one step. Groups nest; only the outermost notes the whole text and
// records. Both return the depth after the call.
int undoBegin();
int undoEnd();

// Undo the last step of the current file, or redo the last one undone.
// The cursor goes to where the step's command started (undo) or ended
// (redo), shown in the window. 1 done; 0 nothing to undo or redo; -1 the
// text no longer holds what the step left there (the history is dropped);
// -2 no room in the text store (the history is dropped).
int undo();
int redo();

// The saved state: undoSaved marks the current text as the one on disk
// (call after every command with the changes flag clear); undoAtSaved is 1
// when the current file's text is back at that state.
void undoSaved();
int undoAtSaved();

void undoForget(int slot);  // drop a slot's history (closed, reloaded or reused)
long undoBytes(int slot);   // bytes the slot's history holds
int undoCount(int slot, int redo);  // steps to undo (redo 0) or to redo (1)

}  // namespace wej
