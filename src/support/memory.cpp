// memory.cpp: allocation and copy routines shared by the whole editor.
#include "support/memory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <fcntl.h>


namespace wej {

void (*quithook)(int) = nullptr;
void (*flushhook)() = nullptr;

char emptystr[1] = {0};

// Say "Out of memory" on the terminal itself, whatever state output is in.
static void
outOfMemory()
{
    static const char msg[] = "\r\nOut of memory\r\n";
    if (flushhook)
        flushhook();
    // Writing to /dev/tty reaches the terminal even when standard error is redirected; descriptor
    // 2 is the fallback when the terminal cannot be opened.
    int fd = ::open("/dev/tty", O_WRONLY | O_NOCTTY);
    if (fd < 0)
        fd = 2;
    ssize_t r = ::write(fd, msg, sizeof msg - 1);
    (void)r;
    if (fd != 2)
        ::close(fd);
}

void *
core(size_t size)
{
    // A zero size asks for one byte, because calloc(0) may legally return null and that would be
    // taken for a failed allocation.
    void *p = std::calloc(size ? size : 1, 1);
    if (p == nullptr) {
        outOfMemory();
        if (quithook)
            quithook(100);
        // Reached only when quithook is null or returns.
        std::exit(0);
    }
    return p;
}

void
newcore(char **p, const char *text)
{
    size_t n = std::strlen(text);
    *p = static_cast<char *>(core(n + 1));
    std::memcpy(*p, text, n + 1);
}

int
safecore(char **p, const char *text)
{
    size_t n = std::strlen(text);
    *p = static_cast<char *>(std::malloc(n + 1));
    if (*p == nullptr)
        return 0;
    std::memcpy(*p, text, n + 1);
    return 1;
}

int
farsafecore(char **p, const char *text)
{
    return safecore(p, text);
}

void
freeup(void *p)
{
    // Any block whose first byte is 0 is left allocated, which is how emptystr escapes being
    // freed.
    if (p == nullptr || *static_cast<char *>(p) == 0)
        return;
    std::free(p);
}

void
farfree(void *p)
{
    freeup(p);
}

char *
fartonearstrcpy(char *dst, const char *src)
{
    std::memmove(dst, src, std::strlen(src) + 1);
    return dst;
}

char *
strnzcpy(char *dst, const char *src, int n)
{
    if (n < 0)
        n = 0;
    // memmove lets source and destination overlap; a negative n becomes 0, giving an empty string.
    // Example: "abcdef" with n 3 gives "abc" and returns dst + 3.
    std::memmove(dst, src, static_cast<size_t>(n));
    dst[n] = 0;
    return dst + n;
}

char *
grabtoken(char *dst, const char *src)
{
    int i = 0;
    // dst needs room for 128 bytes. The copy is cut at the first blank, so "open foo" yields
    // "open".
    while (i < 127 && src[i]) {
        dst[i] = src[i];
        i++;
    }
    dst[i] = 0;
    char *b = std::strchr(dst, ' ');
    if (b)
        *b = 0;
    return dst;
}

char *
strcpy(char *dst, const char *src)
{
    if (dst == nullptr)
        return nullptr;
    char *d = dst;
    while ((*d++ = *src++) != 0) {
    }
    return dst;
}

char *
strncpy(char *dst, const char *src, size_t n)
{
    if (dst == nullptr)
        return nullptr;
    size_t i = 0;
    for (; i < n && src[i]; i++)
        dst[i] = src[i];
    dst[i] = 0;
    return dst;
}

char *
scratch(Scratch &s, size_t need)
{
    if (s.n < need) {
        std::free(s.p);  // zero-filled areas: freeup would take them for empty strings
        s.p = static_cast<char *>(core(need));
        s.n = need;
    }
    return s.p;
}

int
growscratch(Scratch &s, size_t need)
{
    if (s.n >= need)
        return 1;
    // Growth starts at 4096 and doubles. Example: n 0 and need 10000 go 4096, 8192, 16384. When
    // doubling would overflow, the size jumps straight to need.
    size_t n = s.n < 4096 ? 4096 : s.n;
    while (n < need)
        n = n > SIZE_MAX / 2 ? need : 2 * n;
    // On failure realloc leaves s.p allocated and unchanged, so the old contents stay usable.
    void *p = std::realloc(s.p, n);
    if (p == nullptr)
        return 0;
    s.p = static_cast<char *>(p);
    s.n = n;
    return 1;
}

}  // namespace wej
