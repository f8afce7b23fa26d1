// browser.h: the file browser, directory lists and the file-name routines
// that split and join paths.
#pragma once

namespace wej {

// The directory part of name (up to and including the last '/', empty
// when there is none) into dir; an empty name, "NotePad" or "UnTitled"
// leaves dir unchanged.
void dirsplit(const char *name, char *dir);

// The directory lister. In single-file mode (mode -1, used by the prompt's
// name completion) spec (4096 bytes) is resolved to one existing name:
// 1 unique (spec is then directory + "/" + name), 2 several, 0 none.
int dir(char *spec, int mode, int listmode, char *dirout, char **list);

// The file-name prompt: buf (at least MAXLN + 1 and MAXFN bytes) starts
// as the current directory; the answer stays only when the input ended
// with RETURN or line feed. Returns the answer's first character, 0 none.
int getfname(const char *prompt, char *buf);

// The browser (mode 0) or the buffer list (mode 1); 1 with a choice in
// answer (for the buffer list the entry, which starts with the slot
// number), 0 without.
int FindFile(char *spec, char *answer, int mode);

}  // namespace wej
