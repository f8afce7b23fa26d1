// recovery.h: keeping the typed text when the editor ends without being
// asked to (the terminal went away, or a termination signal came). Every
// buffer with unsaved changes is written to a recovery file of its own: the
// file's name with ".wejsave" appended, in its directory, else in $HOME,
// else in /tmp (an untitled buffer and the NotePad start at $HOME), numbered
// like a backup when the name is taken; a base name too long for the
// suffix is shortened first. Nothing existing is ever replaced. At the
// next start a recovery file newer than its file is offered.
// Only this module changes the list of recovery files written.
#pragma once
#include <cstdio>

namespace wej {

extern const char RECOVERYSUFFIX[];  // ".wejsave"

int recoverall();                 // write every changed buffer; returns the files written
int recoveredcount();             // files written so far
const char *recoveredname(int i); // the i-th file's path (i below recoveredcount)
void reportrecovered(std::FILE *f);  // one line per file: "Unsaved changes saved in PATH"

// A recovery file of the file named name that is newer than the file:
// its path in out (size bytes), 1; 0 none.
int findrecovery(const char *name, char *out, int size);
// Tell the user about the recovery file at path and ask whether to open
// it as a buffer of its own: 1 yes.
int offerrecovery(const char *path);

// After a termination signal: recover, restore the terminal, print the
// recovery files' names and exit with status 0.
[[noreturn]] void terminalEnd();

}  // namespace wej
