// scan.h: fast scans over stored bytes for the search and the line counts:
// finding a string (exactly, or with ASCII letters folded) and counting the
// lines that raw file bytes convert to. Pure functions with no state; they
// use SSE2 (AVX2 for the line count) where the machine has it and plain loops elsewhere.
#pragma once

namespace wej {

// The offset of the first place in s[0..n) where p (m bytes, m >= 1)
// matches, or -1. With fold, a text letter a to z matches the pattern's
// upper-case letter (the pattern is upper case already); every other byte
// matches only itself. A match never reaches past s + n.
long scanfind(const char *s, long n, const char *p, int m, int fold);

// The number of lines the conversion to the line form makes of n raw
// bytes: CR LF, CR NUL, a lone CR, LF or NUL each end one line; bytes
// after the last line end form no line. -1 when some run of characters
// between line ends is longer than maxline (the conversion would cut it).
int scanlines(const char *s, int n, int maxline);

// 1 when scanlines may use the processor's AVX2 step, 0 not, -1 not yet
// asked (the first count asks the processor). Only x86-64 builds have it.
#if defined(__x86_64__) && defined(__GNUC__)
extern int scanavx2;
#endif

// The same, one byte at a time (the reference the fast one must equal).
int scanlinesplain(const char *s, int n, int maxline);

long scannuls(const char *s, long n);  // NUL bytes among s[0..n)

// The one line-end form all of n raw bytes use, when they end with it: 1
// every line end is CR LF, 2 a lone CR, 3 a lone LF, 4 a NUL; 0 mixed
// forms, none, or bytes after the last line end. Bytes of one form, read
// as lines and written back with that form, come out unchanged.
int scanends(const char *s, int n);

}  // namespace wej
