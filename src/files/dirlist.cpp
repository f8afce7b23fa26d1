// dirlist.cpp: resolving a typed name to one file through its directory's
// entries, listing a directory into the text or into the browser's list,
// and the list's order.
#include "files/dirlist.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>

#include "support/buffers.h"
#include "support/memory.h"
#include "support/sizes.h"
#include "support/strutil.h"
#include "terminal/input.h"
#include "terminal/tty.h"
#include "text/cursor.h"
#include "text/editing.h"

namespace wej {

// One "*" of the pattern against the name from n on, without backtracking:
// the text after the star is compared with the name until the first
// difference, moving the name on by one until that difference falls on a
// wildcard or the name runs out.
int
matches(const char *pattern, const char *name)
{
    const char *p = pattern, *n = name;
    while (*p) {
        if (*p == '*') {
            const char *q = p + 1;
            for (;;) {
                int k = 0;
                while (n[k] && q[k] == n[k])
                    k++;
                if (n[k] == 0) {
                    p = q + k;
                    n += k;
                    while (*p == '*')
                        p++;
                    return *p == 0 && *n == 0 ? 0 : 1;
                }
                if (q[k] == '*' || q[k] == '?') {
                    p = q + k;
                    n += k;
                    break;
                }
                n++;
            }
            continue;
        }
        if (*n == 0 || (*p != '?' && *p != *n))
            return 1;
        p++;
        n++;
    }
    return *n == 0 ? 0 : 1;
}

int
iswild(const char *name)
{
    return std::strpbrk(name, "*?") != nullptr;
}

int
isadir(const char *path)
{
    char work[WORKSIZE];
    strncpy(work, path, WORKSIZE - 3);
    size_t n = std::strlen(work);
    if (std::strcmp(work, "/") == 0)
        strcpy(work, "/.");
    else if (n > 1 && work[n - 1] == '/')
        work[n - 1] = 0;
    DIR *d = opendir(work);
    if (d == nullptr)
        return 0;
    closedir(d);
    return 1;
}

const char *
ffname(const char *name)
{
    const char *slash = std::strrchr(name, '/');
    return slash ? slash + 1 : name;
}

char *
stripstars(char *s)
{
    size_t n = std::strlen(s);
    if (n >= 2 && std::strcmp(s + n - 2, "/*") == 0)
        s[n - 1] = 0;
    return s;
}

// ---------------------------------------------------------------- list entries

char *
squirrel(const char *name)
{
    size_t n = std::strlen(name);
    char *p = static_cast<char *>(std::malloc(n + 2));
    if (p == nullptr)
        return nullptr;
    std::memcpy(p, name, n + 1);
    p[n + 1] = ' ';
    return p;
}

// Not freeup: the array's first byte may well be 0, and freeup keeps what
// looks like an empty string.
void
freelist(char **list, int n)
{
    if (list == nullptr)
        return;
    for (int i = 0; i < n; i++)
        std::free(list[i]);
    std::free(list);
}

static int
isdirname(const char *s)
{
    size_t n = std::strlen(s);
    return n > 0 && s[n - 1] == '/';
}

int
MYstrcmpSHELL(const char *a, const char *b)
{
    int da = isdirname(a), db = isdirname(b);
    if (da != db)
        return da ? -1 : 1;
    for (;; a++, b++) {
        if (*a != *b) {
            if (*a == 0 || *b == 0)
                return *a == 0 ? -1 : 1;
            return static_cast<signed char>(*a) - static_cast<signed char>(*b);
        }
        if (*a == 0)
            return 0;
    }
}

void
shellSORT(char **list, int n)
{
    for (int gap = n / 2; gap > 0; gap /= 2) {
        for (int i = gap; i < n; i++) {
            for (int j = i - gap; j >= 0 && MYstrcmpSHELL(list[j], list[j + gap]) > 0; j -= gap) {
                char *t = list[j];
                list[j] = list[j + gap];
                list[j + gap] = t;
            }
        }
    }
}

// "~" (alone or before a "/") becomes $HOME and a leading "$NAME" the
// variable's value, when they are set. 1 done; 0 the result does not fit.
static int
expand(char *work)
{
    char tmp[WORKSIZE];
    const char *value = nullptr;
    const char *rest = work;
    if (work[0] == '~' && (work[1] == 0 || work[1] == '/')) {
        value = std::getenv("HOME");
        rest = work + 1;
    } else if (work[0] == '$') {
        const char *slash = std::strchr(work, '/');
        size_t len = slash ? static_cast<size_t>(slash - work) : std::strlen(work);
        char var[WORKSIZE];
        std::memcpy(var, work + 1, len - 1);
        var[len - 1] = 0;
        value = std::getenv(var);
        rest = work + len;
    }
    if (value == nullptr)
        return 1;
    if (std::strlen(value) + std::strlen(rest) >= WORKSIZE)
        return 0;
    strcpy(tmp, value);
    std::strcat(tmp, rest);
    strcpy(work, tmp);
    return 1;
}

// The first entry of d matching pattern after the one already passed, into
// name (WORKSIZE bytes): 1 found, 0 no more.
static int
nextmatch(DIR *d, const char *pattern, char *name)
{
    struct dirent *e;
    while ((e = readdir(d)) != nullptr) {
        if (matches(pattern, e->d_name) == 0) {
            strncpy(name, e->d_name, WORKSIZE - 1);
            return 1;
        }
    }
    return 0;
}

// Look pattern up in directory: 1 one match (in name), 2 several, 0 none.
// A pattern with no match is tried again as a prefix.
static int
lookup(const char *directory, char *pattern, char *name)
{
    DIR *d = opendir(directory);
    if (d == nullptr)
        return 0;
    int found = nextmatch(d, pattern, name);
    if (!found && std::strlen(pattern) < WORKSIZE - 2) {
        std::strcat(pattern, "*");
        rewinddir(d);
        found = nextmatch(d, pattern, name);
    }
    char second[WORKSIZE];
    int result = !found ? 0 : nextmatch(d, pattern, second) ? 2 : 1;
    closedir(d);
    return result;
}

// Store text as the resolved fspec: 1, or 0 when it does not fit a name.
static int
setspec(char *fspec, const char *text)
{
    if (std::strlen(text) >= static_cast<size_t>(MAXFN))
        return 0;
    strcpy(fspec, text);
    return 1;
}

// Split a fspec into the directory to read and the pattern, after the
// "//" restart, the defaults and the expansions. Returns 1, with *bare set
// when the fspec had no directory part; 0 when it cannot be expanded.
static int
prepare(const char *fspec, char *directory, char *pattern, int *bare)
{
    char work[WORKSIZE];
    const char *restart = std::strstr(fspec, "//");
    strncpy(work, restart ? restart + 1 : fspec, WORKSIZE - 3);
    size_t n = std::strlen(work);
    if (n == 0)
        strcpy(work, ".");
    else if (std::strcmp(work, "/") == 0)
        strcpy(work, "/.");
    else if (work[n - 1] == '/')
        std::strcat(work, "*");
    if (!expand(work))
        return 0;
    const char *slash = std::strrchr(work, '/');
    *bare = 0;
    if (isadir(work)) {
        strcpy(directory, work);
        strcpy(pattern, "*");
    } else if (slash == nullptr) {
        strcpy(directory, ".");
        strcpy(pattern, work);
        *bare = 1;
    } else {
        size_t len = slash == work ? 1 : static_cast<size_t>(slash - work);
        std::memcpy(directory, work, len);
        directory[len] = 0;
        strcpy(pattern, slash + 1);
    }
    return 1;
}

// prepare for the listing modes: an empty fspec, and a fspec without a
// directory part, mean the current directory (cwd), which follows the
// edited file.
static int
listprepare(const char *fspec, char *directory, char *pattern)
{
    int bare;
    if (!prepare(*fspec ? fspec : cwd(), directory, pattern, &bare))
        return 0;
    if (bare)
        strncpy(directory, cwd(), WORKSIZE - 1);
    return 1;
}

int
namesdir(const char *fspec)
{
    char work[WORKSIZE];
    const char *restart = std::strstr(fspec, "//");
    strncpy(work, restart ? restart + 1 : fspec, WORKSIZE - 3);
    return expand(work) && isadir(work);
}

// Single-file resolution. A name with no directory part is looked up in
// the process's working directory and stays a bare name, so a file named
// on the command line means the file the shell meant.
static int
resolve(char *fspec)
{
    char directory[WORKSIZE], pattern[WORKSIZE], name[WORKSIZE];
    const char *restart = std::strstr(fspec, "//");
    if (restart)
        return setspec(fspec, restart + 1);
    int bare;
    if (!prepare(fspec, directory, pattern, &bare))
        return 0;
    int r = lookup(directory, pattern, name);
    if (r != 1)
        return r;
    if (bare)
        return setspec(fspec, name);
    if (std::strlen(directory) + std::strlen(name) + 2 > WORKSIZE)
        return 0;
    addslash(directory);
    std::strcat(directory, name);
    return setspec(fspec, directory);
}

// An entry of directory names a directory: from the entry's type when the
// file system gives it, else by opening it.
static int
entryisdir(const char *directory, const struct dirent *e)
{
    if (e->d_type != DT_UNKNOWN && e->d_type != DT_LNK)
        return e->d_type == DT_DIR;
    char path[2 * WORKSIZE];
    std::snprintf(path, sizeof path, "%s/%s", directory, e->d_name);
    return isadir(path);
}

// Listing into the text: the directory's name, then each matching entry
// (directories with a "/"), each inserted at the cursor before moving down.
// A key waiting stops it. Returns the entries inserted.
static int
listintext(const char *fspec)
{
    char directory[WORKSIZE], pattern[WORKSIZE], entry[WORKSIZE + 2];
    if (!listprepare(fspec, directory, pattern))
        return 0;
    DIR *d = opendir(directory);
    if (d == nullptr)
        return 0;
    int count = 0;
    strncpy(entry, directory, static_cast<size_t>(MAXLN - 2));
    if (addln(entry, 1))
        eddn();
    struct dirent *e;
    while ((e = readdir(d)) != nullptr && !testkey()) {
        if (matches(pattern, e->d_name) != 0)
            continue;
        std::snprintf(entry, sizeof entry, "%s%s", e->d_name, entryisdir(directory, e) ? "/" : "");
        entry[MAXLN - 2] = 0;
        if (!addln(entry, 1))
            break;
        eddn();
        count++;
    }
    closedir(d);
    return count;
}

// The directory as an absolute path without "." or ".." parts, so that its
// parent is found by cutting its last part; left as it is when that fails.
static void
canonical(char *directory)
{
    char real[PATH_MAX];
    if (realpath(directory, real) != nullptr && std::strlen(real) < static_cast<size_t>(WORKSIZE - 2))
        strcpy(directory, real);
}

// Append a copy of name to the list: 1, or 0 when memory ran out.
static int
addentry(char **list, int *count, const char *name)
{
    char *p = squirrel(name);
    if (p == nullptr)
        return 0;
    list[(*count)++] = p;
    return 1;
}

// Filling the browser's list, in the order the directory gives its names.
static int
filllist(const char *fspec, char *dirout, char **list)
{
    char directory[WORKSIZE], pattern[WORKSIZE], entry[NAME_MAX + 3];
    if (!listprepare(fspec, directory, pattern))
        return 0;
    canonical(directory);
    DIR *d = opendir(directory);
    if (d == nullptr)
        return 0;
    addslash(directory);
    strcpy(dirout, directory);
    int count = 0;
    struct dirent *e;
    while (count < MAXLISTED && (e = readdir(d)) != nullptr) {
        if (matches(pattern, e->d_name) != 0)
            continue;
        std::snprintf(entry, sizeof entry, "%s%s", e->d_name, entryisdir(directory, e) ? "/" : "");
        if (std::strcmp(entry, "./") == 0)
            continue;
        if (count == 0 && std::strcmp(entry, "../") != 0 && !addentry(list, &count, "./"))
            break;
        if (count >= MAXLISTED || !addentry(list, &count, entry))
            break;
    }
    closedir(d);
    return count;
}

int
dir(char *fspec, int mode, int listmode, char *dirout, char **list)
{
    if (mode == -1)
        return resolve(fspec);
    return listmode == 0 ? listintext(fspec) : filllist(fspec, dirout, list);
}

}  // namespace wej
