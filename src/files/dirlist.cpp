// dirlist.cpp: resolving a typed name to one file through its directory's
// entries.
#include "files/dirlist.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>

#include "core/options.h"
#include "core/sizes.h"
#include "support/memory.h"
#include "terminal/tty.h"
#include "text/cursor.h"
#include "text/editing.h"

namespace wej {

constexpr int WORKSIZE = 4096;  // room for a spec while it is expanded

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
addslash(char *s)
{
    size_t n = std::strlen(s);
    if (n == 0 || s[n - 1] != '/')
        strcpy(s + n, "/");
    return s;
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

// Store text as the resolved spec: 1, or 0 when it does not fit a name.
static int
setspec(char *spec, const char *text)
{
    if (std::strlen(text) >= static_cast<size_t>(MAXFN))
        return 0;
    strcpy(spec, text);
    return 1;
}

// Split a spec into the directory to read and the pattern, after the
// "//" restart, the defaults and the expansions. Returns 1, with *bare set
// when the spec had no directory part; 0 when it cannot be expanded.
static int
prepare(const char *spec, char *directory, char *pattern, int *bare)
{
    char work[WORKSIZE];
    const char *restart = std::strstr(spec, "//");
    strncpy(work, restart ? restart + 1 : spec, WORKSIZE - 3);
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

// Single-file resolution. A name with no directory part is looked up in
// the process's working directory and stays a bare name, so a file named
// on the command line means the file the shell meant.
static int
resolve(char *spec)
{
    char directory[WORKSIZE], pattern[WORKSIZE], name[WORKSIZE];
    const char *restart = std::strstr(spec, "//");
    if (restart)
        return setspec(spec, restart + 1);
    int bare;
    if (!prepare(spec, directory, pattern, &bare))
        return 0;
    int r = lookup(directory, pattern, name);
    if (r != 1)
        return r;
    if (bare)
        return setspec(spec, name);
    if (std::strlen(directory) + std::strlen(name) + 2 > WORKSIZE)
        return 0;
    addslash(directory);
    std::strcat(directory, name);
    return setspec(spec, directory);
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
listintext(const char *spec)
{
    char directory[WORKSIZE], pattern[WORKSIZE], entry[WORKSIZE + 2];
    int bare;
    if (!prepare(spec, directory, pattern, &bare))
        return 0;
    if (bare)
        strncpy(directory, cwd(), WORKSIZE - 1);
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

int
dir(char *spec, int mode, int listmode, char *dirout, char **list)
{
    if (mode == -1)
        return resolve(spec);
    return listmode == 0 ? listintext(spec) : 0;
}

}  // namespace wej
