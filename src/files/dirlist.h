// dirlist.h: the directory lister: resolving a typed name to one file ("~"
// and a leading "$VAR" expanded, a doubled slash restarting at the root,
// wildcards and a unique prefix matched against the directory's entries),
// listing a directory into the text, and filling the browser's list in its
// order. Names are read with opendir/readdir and matched here; no shell is
// run. Owns no state.
#pragma once

namespace wej {

constexpr int WORKSIZE = 4096;    // room for a fspec, a directory or a path being built
constexpr int LISTPLACES = 1024;  // places of a list array
constexpr int MAXLISTED = 1023;   // entries a list holds at most, "./" included

// The directory lister. Mode -1, single-file resolution: 1 resolved (fspec
// now names the one matching file, or was cut at a "//"), 2 several
// entries match, 0 none or the directory cannot be read; with 0 and 2 fspec
// is left as it came. fspec is a file-name buffer of at least MAXFN bytes; a
// result that would not fit in MAXFN - 1 characters counts as no match.
// Any other mode lists: listing mode 0 inserts the directory's name and its
// matching entries as lines at the cursor and returns the entries inserted
// (a key waiting stops it); listing mode 1 fills list (LISTPLACES places)
// with heap entries (squirrel) for the matching names, directories ending
// in "/", "./" put first unless the first name is "../", at most MAXLISTED,
// puts the directory with a trailing "/" into dirout (WORKSIZE bytes) and
// returns the number of entries. An empty fspec or one with no "/" lists
// the current directory (cwd); a directory that cannot be read lists nothing.
int dir(char *fspec, int mode, int listmode, char *dirout, char **list);

// 0 when name matches the wildcard pattern, 1 otherwise. "?" matches one
// character; at a "*" the pattern after it is compared with the name until
// the first difference, the name moving on one character at a time until
// that difference falls on a wildcard or the name ends. No backtracking
// beyond that.
int matches(const char *pattern, const char *name);

int iswild(const char *name);  // 1 when the name holds "*" or "?"
int isadir(const char *path);  // 1 when the path opens as a directory
// 1 when fspec, after the "//" restart and the "~" and "$VAR" expansions,
// opens as a directory.
int namesdir(const char *fspec);
const char *ffname(const char *name);  // the part after the last "/", or the whole name
char *stripstars(char *s);     // a trailing "/*" becomes "/"; s

// List entries: a name, its NUL and one status byte (a blank, or 'D' for
// an entry marked for deletion).
char *squirrel(const char *name);  // heap copy with a blank status byte; null without memory
void freelist(char **list, int n); // free the first n entries and the array

// The list order: directories (names ending in "/") before files, each in
// ascending order of their bytes taken as signed values, a name before the
// longer names it begins. MYstrcmpSHELL is negative, 0 or positive as a
// sorts before, with or after b; shellSORT sorts n entries in place.
int MYstrcmpSHELL(const char *a, const char *b);
void shellSORT(char **list, int n);

}  // namespace wej
