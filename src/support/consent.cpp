// consent.cpp: answers to "Use ./.wejrc from this directory? ...", kept
// with the file's absolute path and a hash of its content, so a changed
// file is asked about again.
#include "support/consent.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/supportfiles.h"

namespace wej {

int (*consentask)(const char *question) = nullptr;

static const char RECORDNAME[] = ".wej-consent";

// Answers given in this run: the absolute path and the answer.
struct RunAnswer {
    char path[PATHBUFSIZE];
    int yes;
};
constexpr int RUNANSWERS = 4;
static RunAnswer runanswers[RUNANSWERS];
static int nrunanswers = 0;

void
consentforget()
{
    nrunanswers = 0;
}

// The directory part of an absolute path, without the last '/'.
static void
dirpart(const char *path, char *out)
{
    std::snprintf(out, PATHBUFSIZE, "%s", path);
    char *slash = std::strrchr(out, '/');
    if (slash)
        *(slash == out ? slash + 1 : slash) = 0;
}

// 1 when the file's directory is dir (both resolved).
static int
indir(const char *abspath, const char *dir)
{
    char d[PATHBUFSIZE], real[PATHBUFSIZE];
    if (dir == nullptr || *dir == 0 || ::realpath(dir, real) == nullptr)
        return 0;
    dirpart(abspath, d);
    return std::strcmp(d, real) == 0;
}

// 64-bit FNV-1a of the file's bytes as 16 hex digits; 0 when unreadable.
static int
contenthash(const char *path, char *out)
{
    FILE *f = fopenrc(path);
    if (f == nullptr)
        return 0;
    unsigned long long h = 14695981039346656037ULL;
    int c;
    while ((c = std::getc(f)) != EOF) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    int ok = !std::ferror(f);
    std::fclose(f);
    std::snprintf(out, 17, "%016llx", h);
    return ok;
}

// The record file's name into out; 0 without a home directory.
static int
recordname(char *out)
{
    const char *home = std::getenv("HOME");
    if (home == nullptr || *home == 0)
        return 0;
    return std::snprintf(out, PATHBUFSIZE, "%s/%s", home, RECORDNAME) < PATHBUFSIZE;
}

// The remembered answer for path with this hash: 1 yes, 0 no, -1 none.
static int
remembered(const char *abspath, const char *hash)
{
    char name[PATHBUFSIZE], ln[PATHBUFSIZE + 32];
    if (!recordname(name))
        return -1;
    FILE *f = fopenrc(name);
    if (f == nullptr)
        return -1;
    int answer = -1;
    while (std::fgets(ln, sizeof ln, f)) {
        ln[std::strcspn(ln, "\n")] = 0;
        if ((ln[0] == 'y' || ln[0] == 'n') && ln[1] == ' ' && std::strncmp(ln + 2, hash, 16) == 0
            && ln[18] == ' ' && std::strcmp(ln + 19, abspath) == 0)
            answer = ln[0] == 'y';
    }
    std::fclose(f);
    return answer;
}

// Replace path's line in the record with the new answer (written to a
// temporary file and renamed into place).
static void
remember(const char *abspath, const char *hash, int yes)
{
    char name[PATHBUFSIZE], tmp[PATHBUFSIZE + 8], ln[PATHBUFSIZE + 32];
    if (!recordname(name) || std::snprintf(tmp, sizeof tmp, "%s.XXXXXX", name) >= static_cast<int>(sizeof tmp))
        return;
    int fd = ::mkstemp(tmp);
    FILE *out = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
    if (out == nullptr) {
        if (fd >= 0) {
            ::close(fd);
            ::unlink(tmp);
        }
        return;
    }
    FILE *in = fopenrc(name);
    while (in && std::fgets(ln, sizeof ln, in)) {
        ln[std::strcspn(ln, "\n")] = 0;
        if (std::strlen(ln) < 19 || std::strcmp(ln + 19, abspath) != 0)
            std::fprintf(out, "%s\n", ln);
    }
    if (in)
        std::fclose(in);
    std::fprintf(out, "%c %s %s\n", yes ? 'y' : 'n', hash, abspath);
    int ok = std::fflush(out) == 0 && ::fsync(fd) == 0;
    ok = std::fclose(out) == 0 && ok;
    if (!ok || ::rename(tmp, name) != 0)
        ::unlink(tmp);
}

// The file's absolute path when it needs consent (it exists and lies
// outside $HOME and the support directory); 0 when it needs none.
static int
needsconsent(const char *path, char *abspath)
{
    if (::realpath(path, abspath) == nullptr)
        return 0;
    return !indir(abspath, std::getenv("HOME")) && !indir(abspath, SRCDIR);
}

int
consentgiven(const char *path)
{
    char abspath[PATHBUFSIZE], hash[17];
    if (!needsconsent(path, abspath))
        return 1;
    for (int i = 0; i < nrunanswers; i++)
        if (std::strcmp(runanswers[i].path, abspath) == 0)
            return runanswers[i].yes;
    if (!contenthash(abspath, hash))
        return 0;
    int yes = remembered(abspath, hash);
    if (yes < 0) {
        const char *base = std::strrchr(abspath, '/');
        char question[PATHBUFSIZE + 64];
        std::snprintf(question, sizeof question, "Use ./%s from this directory? It can run programs [y/n]",
                      base ? base + 1 : abspath);
        yes = consentask ? consentask(question) == 1 : 0;
        remember(abspath, hash, yes);
    }
    if (nrunanswers < RUNANSWERS) {
        std::snprintf(runanswers[nrunanswers].path, PATHBUFSIZE, "%s", abspath);
        runanswers[nrunanswers++].yes = yes;
    }
    return yes;
}

void
consentrecord(const char *path)
{
    char abspath[PATHBUFSIZE], hash[17];
    if (needsconsent(path, abspath) && contenthash(abspath, hash))
        remember(abspath, hash, 1);
}

}  // namespace wej
