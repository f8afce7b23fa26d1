// recovery.cpp: writing the changed buffers when the editor must end.
#include "files/recovery.h"

#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "dialogs/lineinput.h"
#include "files/dirlist.h"
#include "files/saver.h"
#include "support/memory.h"
#include "support/sizes.h"
#include "terminal/screen.h"
#include "terminal/tty.h"
#include "text/filetable.h"
#include "text/status.h"

namespace wej {

const char RECOVERYSUFFIX[] = ".wejsave";

// The names written, one after another with their NULs; a fixed area, so
// nothing is allocated while the editor is ending. Names that do not fit
// are not listed (their files are still written).
static char names[1 << 15];
static int namesused = 0;
static int namecount = 0;

// A relative path is remembered from the working directory on, so the
// name printed at the end says where the file is.
static void
remember(const char *path)
{
    char full[2 * PATHSIZE];
    char here[PATHSIZE];
    if (path[0] != '/' && ::getcwd(here, sizeof here) != nullptr)
        std::snprintf(full, sizeof full, "%s/%s", here, path);
    else
        std::snprintf(full, sizeof full, "%s", path);
    size_t n = std::strlen(full) + 1;
    if (namesused + n > sizeof names)
        return;
    std::memcpy(names + namesused, full, n);
    namesused += static_cast<int>(n);
    namecount++;
}

int
recoveredcount()
{
    return namecount;
}

const char *
recoveredname(int i)
{
    const char *p = names;
    for (; i > 0; i--)
        p += std::strlen(p) + 1;
    return p;
}

void
reportrecovered(std::FILE *f)
{
    for (int i = 0; i < namecount; i++)
        std::fprintf(f, "Unsaved changes saved in %s\n", recoveredname(i));
    std::fflush(f);
}

static int
changedslot(int slot)
{
    return finfo[slot].status != 0 && (finfo[slot].dirty || (slot == curfile && changeflag));
}

// Try the recovery file in directory dir (empty: the process's own, with
// its trailing "/" otherwise): 1 written, 0 not there.
static int
recoverinto(int slot, const char *dir, const char *base, int kind)
{
    char path[PATHSIZE];
    if (std::strlen(dir) + std::strlen(base) + sizeof RECOVERYSUFFIX + 8 > sizeof path)
        return 0;
    std::snprintf(path, sizeof path, "%s%s%s", dir, base, RECOVERYSUFFIX);
    char first[PATHSIZE];
    strcpy(first, path);
    for (int tries = 0; tries < 8; tries++) {
        int r = writenew(path, slot, kind);
        if (r == 1) {
            remember(path);
            return 1;
        }
        if (r != -3)
            return 0;
        strcpy(path, first);
        maketempfilename(path);
    }
    return 0;
}

// A file name holds at most NAME_MAX bytes: a base name with no room for
// the suffix and a backup number is cut (the message names the file).
constexpr int BASEMAX = 255 - static_cast<int>(sizeof RECOVERYSUFFIX) - 5;

static void
recoverybase(const char *base, char *out)
{
    std::snprintf(out, BASEMAX + 1, "%s", base);
}

static int
recoverslot(int slot)
{
    const char *name = finfo[slot].fname ? finfo[slot].fname : "";
    int untitled = slot == 0 || !*name || std::strcmp(name, UNTITLED) == 0;
    char base[BASEMAX + 1];
    recoverybase(slot == 0 ? NOTEPAD : untitled ? UNTITLED : ffname(name), base);
    int kind = slot == curfile ? outtexttype : finfo[slot].outtexttype;
    char dir[PATHSIZE];
    if (!untitled) {
        std::snprintf(dir, sizeof dir, "%.*s", static_cast<int>(ffname(name) - name), name);
        if (recoverinto(slot, dir, base, kind))
            return 1;
    }
    const char *home = std::getenv("HOME");
    if (home && *home) {
        std::snprintf(dir, sizeof dir, "%s/", home);
        if (recoverinto(slot, dir, base, kind))
            return 1;
    }
    return recoverinto(slot, "/tmp/", base, kind);
}

// The k-th numbered form of path, as maketempfilename makes them.
static void
numbered(char *out, const char *path, int k)
{
    std::snprintf(out, PATHSIZE, "%s", path);
    char *base = const_cast<char *>(ffname(out));
    if (*base == '.')
        *base = '#';
    size_t n = std::strlen(out);
    if (n > 246)
        n = 246;
    std::snprintf(out + n, 6, ".%04X", static_cast<unsigned>(k));
}

// The newest of the recovery names in dir for base (the plain name and
// its numbered forms) when newer than mtime: 1 with its path in out.
static int
newerin(const char *dir, const char *base, const struct stat &file, char *out, int size)
{
    char path[PATHSIZE], first[PATHSIZE];
    std::snprintf(first, sizeof first, "%s%s%s", dir, base, RECOVERYSUFFIX);
    std::snprintf(path, sizeof path, "%s", first);
    int found = 0;
    struct timespec best = file.st_mtim;
    for (int tries = 0; tries < 8; tries++) {
        struct stat st;
        if (::stat(path, &st) == 0 && S_ISREG(st.st_mode) &&
            (st.st_mtim.tv_sec > best.tv_sec ||
             (st.st_mtim.tv_sec == best.tv_sec && st.st_mtim.tv_nsec > best.tv_nsec))) {
            best = st.st_mtim;
            std::snprintf(out, static_cast<size_t>(size), "%s", path);
            found = 1;
        }
        numbered(path, first, tries);
    }
    return found;
}

int
findrecovery(const char *name, char *out, int size)
{
    struct stat file;
    if (name == nullptr || !*name || ::stat(name, &file) != 0)
        return 0;
    char base[BASEMAX + 1], dir[PATHSIZE];
    recoverybase(ffname(name), base);
    std::snprintf(dir, sizeof dir, "%.*s", static_cast<int>(ffname(name) - name), name);
    if (newerin(dir, base, file, out, size))
        return 1;
    const char *home = std::getenv("HOME");
    if (home && *home) {
        std::snprintf(dir, sizeof dir, "%s/", home);
        if (newerin(dir, base, file, out, size))
            return 1;
    }
    return newerin("/tmp/", base, file, out, size);
}

int
offerrecovery(const char *path)
{
    char question[PATHSIZE + 64];
    std::snprintf(question, sizeof question, "Unsaved changes were kept in %s. Open it", path);
    bell();
    return getyesno(question);
}

int
recoverall()
{
    int n = 0;
    for (int slot = 0; finfo && slot < maxinfo; slot++)
        if (changedslot(slot))
            n += recoverslot(slot);
    return n;
}

void
terminalEnd()
{
    recoverall();
    if (!ttygone)
        exitterminal();
    termDoExit();
    reportrecovered(stdout);
    std::exit(0);
}

}  // namespace wej
