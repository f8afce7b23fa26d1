// browser.h: the file browser and the buffer list, the file-name prompt
// that opens the browser, the current-directory string that follows the
// edited file, and the last spot chosen in the browser. Only this module
// changes LastDir and LastFile; cd changes here and when a loaded file
// becomes current (dirsplit).
#pragma once

#include "files/dirlist.h"
#include "support/buffers.h"

namespace wej {

extern char LastDir[WORKSIZE];   // directory shown when the browser last closed with a choice
extern char LastFile[WORKSIZE];  // the entry under the cursor then

// The current-directory string cd, filled on first use from $PWD, else
// from the working directory, and ending in "/".


// The file-name prompt: buf (at least MAXLN + 1 and MAXFN bytes) starts
// as the current directory; the answer stays only when the input ended
// with RETURN or line feed. An answer that names a directory or holds "*"
// or "?" opens the browser on it, whose choice becomes the answer (empty
// when it is left without one). Returns the answer's first character, 0
// for none.
int getfname(const char *prompt, char *buf);

// The browser (mode 0) or the buffer list (mode 1). fspec (mode 0) is what
// to list; it is not changed. With a choice: 1, answer (at least TXTSIZE
// bytes) holding the chosen file's full path, or for the buffer list the
// chosen entry, whose slot number also goes into sysarg. Without: 0.
// Entries marked for deletion are offered for removal when the list closes.
int FindFile(char *fspec, char *answer, int mode);

// Turn the entry chosen in directory (ending in "/") into a path, in entry
// (WORKSIZE bytes): 2 a directory to show next ("../" the parent, "./" the
// directory itself), 3 a file; -1 the path does not fit.
int buildspec(const char *directory, char *entry);

// Delete the marked entry of directory (ending in "/") after asking
// "%s: Remove %s [y/n/a/q]? ", unless *state is already 'A' (remove the
// rest without asking) or 'Q' (skip the rest); the key answered becomes
// *state. A directory must be empty. 1 removed, 0 not.
int removefile(const char *directory, const char *entry, int *state);

// The entry to put the cursor on when directory is shown: the last spot's
// entry when the same directory is shown again, else 0.
int LookupLastSpot(char **list, int count, const char *directory);
void SaveLastDirSpot(const char *directory, const char *entry);

// Complete a file name (FSPECSIZE bytes) in place through the
// file lister: 1 completed (the prompts' Tab key).
int completespec(char *fspec);

}  // namespace wej
