// undocmds.h: the Undo and Redo commands and which commands change the
// text how far (the scope the undo recorder notes before each of them).
// The history itself belongs to text/undo.h.
#pragma once

namespace wej {

// The recording scope of a command code as dispatched (an argument form
// keeps its 5000): UNONE, UTYPE, ULOCAL or UGLOBAL of text/undo.h; *span
// the lines below the cursor a ULOCAL command may reach, *run its typing
// run kind. Codes not listed change no text.
int undoscope(int code, int *span, int *run);

// Run a dispatched command code through its handler with the recording
// around it. Returns the handler's result.
int recorded(int code, int (*run)(int));

// A character code for line editing, recorded as typing.
void typedcode(int code);

// After each loop iteration: a clear changes flag marks the saved state.
void undoiteration();

int undocmd(int code);  // UNDO, REDO: 0 (the command made its own screen update)

}  // namespace wej
