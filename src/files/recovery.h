// recovery.h: keeping the typed text when the editor ends without being
// asked to (the terminal went away, or a termination signal came). Every
// buffer with unsaved changes is written to a recovery file of its own: the
// file's name with ".wejsave" appended, in its directory, else in $HOME,
// else in /tmp (an untitled buffer and the NotePad start at $HOME), numbered
// like a backup when the name is taken. Nothing existing is ever replaced.
// Only this module changes the list of recovery files written.
#pragma once
#include <cstdio>

namespace wej {

extern const char RECOVERYSUFFIX[];  // ".wejsave"

int recoverall();                 // write every changed buffer; returns the files written
int recoveredcount();             // files written so far
const char *recoveredname(int i); // the i-th file's path (i below recoveredcount)
void reportrecovered(std::FILE *f);  // one line per file: "Unsaved changes saved in PATH"

// After a termination signal: recover, restore the terminal, print the
// recovery files' names and exit with status 0.
[[noreturn]] void terminalEnd();

}  // namespace wej
