// memory.h: the editor's allocation and string-copy routines. Long-lived
// buffers come from core once at start-up and are never freed; strings with
// no value point at emptystr, which freeup never frees.
#pragma once
#include <cstddef>

namespace wej {

extern char emptystr[1];  // the shared empty string, never freed

// Set when the terminal is taken over (tty.h setup): leave the editor with
// the terminal restored (quit). Null: a failed allocation just exits.
extern void (*quithook)(int how);
// Set with quithook: writes out what was drawn but not yet sent, so the
// message comes after it on the screen.
extern void (*flushhook)();

void *core(size_t size);                      // zero-filled; "Out of memory" and quit(100) on failure
void newcore(char **p, const char *text);     // *p = core'd copy of text
int safecore(char **p, const char *text);     // 1 copied; 0 no memory (*p null)
int farsafecore(char **p, const char *text);  // same as safecore
void freeup(void *p);                         // free; ignores null and empty strings
void farfree(void *p);                        // same as freeup
char *fartonearstrcpy(char *dst, const char *src);   // copy with the NUL; returns dst
char *strnzcpy(char *dst, const char *src, int n);   // exactly n bytes then NUL; returns the NUL
char *grabtoken(char *dst, const char *src);         // first blank-delimited word of at most 127 bytes

// Null-safe copies. strcpy copies forward byte by byte, so it may move a
// string to a lower address in the same buffer. strncpy copies at most n
// bytes, stops at the source's NUL and always writes a NUL after what it
// copied (up to n + 1 bytes written). Both return null for a null dst.
char *strcpy(char *dst, const char *src);

// A scratch area kept between calls that grows on demand: scratch returns
// at least need zero-filled bytes (through core), reallocating only when
// the area is too small.
struct Scratch {
    char *p;
    size_t n;
};
char *scratch(Scratch &s, size_t need);
// Grow s to at least need bytes keeping its contents (the new part is not
// cleared), doubling so that appending stays cheap. 1 done; 0 no memory
// (s unchanged).
int growscratch(Scratch &s, size_t need);
char *strncpy(char *dst, const char *src, size_t n);

}  // namespace wej
