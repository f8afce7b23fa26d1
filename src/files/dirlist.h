// dirlist.h: resolving a typed file name to one file: "~" and a leading
// "$VAR" expanded, a doubled slash restarting at the root, wildcards and a
// unique prefix matched against the directory's entries. No shell is run.
// Owns no state.
#pragma once

namespace wej {

// The directory lister. Mode -1, single-file resolution: 1 resolved (spec
// now names the one matching file, or was cut at a "//"), 2 several
// entries match, 0 none or the directory cannot be read; with 0 and 2 spec
// is left as it came. spec is a file-name buffer of at least MAXFN bytes; a
// result that would not fit in MAXFN - 1 characters counts as no match.
// Other modes with listing mode 0 insert the directory's name and its
// matching entries as lines at the cursor and return the entries inserted;
// listing mode 1 (filling a list for the browser) is not built: 0.
int dir(char *spec, int mode, int listmode, char *dirout, char **list);

// 0 when name matches the wildcard pattern ("?" one character, "*" a run),
// 1 otherwise.
int matches(const char *pattern, const char *name);

int iswild(const char *name);  // 1 when the name holds "*" or "?"
int isadir(const char *path);  // 1 when the path opens as a directory
const char *ffname(const char *name);  // the part after the last "/", or the whole name
char *addslash(char *s);       // append "/" unless s ends in one (s must have room); s

}  // namespace wej
