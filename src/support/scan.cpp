// scan.cpp: the string finder and the line counter. The SSE2 finder tests
// sixteen places at once: a place is a candidate when both its first and
// its last byte agree with the pattern's, and only candidates are compared
// whole. The line counter turns sixteen bytes into bit masks of line-end
// bytes and counts them, sixty-four bytes to a mask where lines may be
// long enough.
#include "support/scan.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define WEJ_AVX2 1
#endif

namespace wej {

// Set bits of a 16-bit mask. The plain x86-64 instruction set has no
// population count, and the library call that stands in for it costs more
// than these few operations.
static inline int
bits16(unsigned x)
{
    x = x - ((x >> 1) & 0x5555u);
    x = (x & 0x3333u) + ((x >> 2) & 0x3333u);
    x = (x + (x >> 4)) & 0x0F0Fu;
    return static_cast<int>((x + (x >> 8)) & 0x1Fu);
}

static int
isend(unsigned char c)
{
    return c == '\r' || c == '\n' || c == 0;
}

// Does p match at s (m bytes), folding text letters to upper case?
static int
foldeq(const char *s, const char *p, int m)
{
    for (int i = 0; i < m; i++) {
        int c = static_cast<unsigned char>(s[i]);
        if (c >= 'a' && c <= 'z')
            c -= 'a' - 'A';
        if (c != static_cast<unsigned char>(p[i]))
            return 0;
    }
    return 1;
}

static int
matchat(const char *s, const char *p, int m, int fold)
{
    return fold ? foldeq(s, p, m) : std::memcmp(s, p, static_cast<size_t>(m)) == 0;
}

#ifdef __SSE2__
// The bit that, ORed into a text byte, makes one compare accept both cases
// of a pattern letter.
static char
casebit(char c, int fold)
{
    return fold && c >= 'A' && c <= 'Z' ? 0x20 : 0;
}

// Candidates sixteen places at a time, up to the last place where the
// two loads stay inside s; *at is where the plain loop goes on.
static long
findwide(const char *s, long n, const char *p, int m, int fold, long *at)
{
    char fb = casebit(p[0], fold), lb = casebit(p[m - 1], fold);
    const __m128i first = _mm_set1_epi8(static_cast<char>(p[0] | fb));
    const __m128i lastc = _mm_set1_epi8(static_cast<char>(p[m - 1] | lb));
    const __m128i fmask = _mm_set1_epi8(fb), lmask = _mm_set1_epi8(lb);
    long i = 0;
    for (; i + 16 + m - 1 <= n; i += 16) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i + m - 1));
        __m128i eq = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(a, fmask), first),
                                   _mm_cmpeq_epi8(_mm_or_si128(b, lmask), lastc));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(eq));
        while (mask) {
            int bit = __builtin_ctz(mask);
            if (matchat(s + i + bit, p, m, fold))
                return i + bit;
            mask &= mask - 1;
        }
    }
    *at = i;
    return -1;
}
#endif

long
scanfind(const char *s, long n, const char *p, int m, int fold)
{
    if (m < 1)
        return 0;
    if (n < m)
        return -1;
    long i = 0;
    if (m == 1 && !fold) {
        const void *hit = std::memchr(s, p[0], static_cast<size_t>(n));
        return hit ? static_cast<const char *>(hit) - s : -1;
    }
#ifdef __SSE2__
    long hit = findwide(s, n, p, m, fold, &i);
    if (hit >= 0)
        return hit;
#endif
    for (; i + m <= n; i++)
        if (matchat(s + i, p, m, fold))
            return i;
    return -1;
}

// The running state of a line count: lines ended so far, the offset of the
// last line-end byte (-1 none), and whether the byte before is a CR.
struct LineCount {
    int lines;
    long last;
    int prevcr;
};

// Bytes from i on, one at a time; 0 when a line grows past maxline.
static int
countplain(const char *s, int i, int n, int maxline, LineCount &lc)
{
    for (; i < n; i++) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (!isend(c)) {
            lc.prevcr = 0;
            continue;
        }
        if (i - lc.last - 1 > maxline)
            return 0;
        if (!(lc.prevcr && c != '\r'))
            lc.lines++;  // an LF or NUL after a CR belongs to the CR
        lc.prevcr = c == '\r';
        lc.last = i;
    }
    return n - 1 - lc.last <= maxline;
}

int
scanlinesplain(const char *s, int n, int maxline)
{
    LineCount lc{0, -1, 0};
    return countplain(s, 0, n, maxline, lc) ? lc.lines : -1;
}

#ifdef __SSE2__
// Set bits of a 64-bit mask, in the same plain operations.
static inline int
bits64(unsigned long long x)
{
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((x * 0x0101010101010101ull) >> 56);
}

// The CR bits and the LF-or-NUL bits of sixteen bytes, shifted into place.
static inline void
endmasks(const char *s, int shift, unsigned long long &mcr, unsigned long long &mlf)
{
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), nul = _mm_setzero_si128();
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s));
    unsigned c = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)));
    unsigned l = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, nul))));
    mcr |= static_cast<unsigned long long>(c) << shift;
    mlf |= static_cast<unsigned long long>(l) << shift;
}

// Sixty-four bytes at a time while maxline is at least 64: runs between
// line ends inside a group are then always short enough, so only the runs
// across groups need the length test. 0 when a line grows past maxline.
static int
countwide(const char *s, int *at, int n, int maxline, LineCount &lc)
{
    int i = *at;
    for (; i + 64 <= n; i += 64) {
        unsigned long long mcr = 0, mlf = 0;
        endmasks(s + i, 0, mcr, mlf);
        endmasks(s + i + 16, 16, mcr, mlf);
        endmasks(s + i + 32, 32, mcr, mlf);
        endmasks(s + i + 48, 48, mcr, mlf);
        unsigned long long m = mcr | mlf;
        if (m == 0) {
            if (i + 63 - lc.last > maxline)
                return 0;
            lc.prevcr = 0;
            continue;
        }
        if (i + __builtin_ctzll(m) - lc.last - 1 > maxline)
            return 0;
        unsigned long long pairs = ((mcr << 1) | static_cast<unsigned long long>(lc.prevcr)) & mlf;
        lc.lines += bits64(m) - bits64(pairs);
        lc.last = i + 63 - __builtin_clzll(m);
        lc.prevcr = static_cast<int>(mcr >> 63);
    }
    *at = i;
    return 1;
}

// The same sixteen bytes at a time, for a maxline of 16 to 63.
static int
countnarrow(const char *s, int *at, int n, int maxline, LineCount &lc)
{
    int i = *at;
    for (; i + 16 <= n; i += 16) {
        unsigned long long mcr = 0, mlf = 0;
        endmasks(s + i, 0, mcr, mlf);
        unsigned m = static_cast<unsigned>(mcr | mlf);
        if (m == 0) {
            if (i + 15 - lc.last > maxline)
                return 0;
            lc.prevcr = 0;
            continue;
        }
        if (i + __builtin_ctz(m) - lc.last - 1 > maxline)
            return 0;
        unsigned pairs = ((static_cast<unsigned>(mcr) << 1) | static_cast<unsigned>(lc.prevcr)) &
                         static_cast<unsigned>(mlf);
        lc.lines += bits16(m) - bits16(pairs);
        lc.last = i + 31 - __builtin_clz(m);
        lc.prevcr = static_cast<int>((mcr >> 15) & 1);
    }
    *at = i;
    return 1;
}
#endif

#ifdef WEJ_AVX2
int scanavx2 = -1;

// The sixty-four byte step in two 32-byte compares, with the population
// count in one instruction: the load of a large file counts its lines with
// this, so it runs at close to the speed of memory. Used only where the
// processor has AVX2.
__attribute__((target("avx2,popcnt,lzcnt,bmi"))) static int
countavx2(const char *s, int *at, int n, int maxline, LineCount &lc)
{
    const __m256i cr = _mm256_set1_epi8('\r'), lf = _mm256_set1_epi8('\n'), nul = _mm256_setzero_si256();
    int i = *at;
    for (; i + 64 <= n; i += 64) {
        __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(s + i));
        __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(s + i + 32));
        unsigned long long mcr =
            static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, cr))) |
            static_cast<unsigned long long>(static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, cr))))
                << 32;
        unsigned long long mlf =
            static_cast<unsigned>(_mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(a, lf), _mm256_cmpeq_epi8(a, nul)))) |
            static_cast<unsigned long long>(static_cast<unsigned>(
                _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(b, lf), _mm256_cmpeq_epi8(b, nul)))))
                << 32;
        unsigned long long m = mcr | mlf;
        if (m == 0) {
            if (i + 63 - lc.last > maxline)
                return 0;
            lc.prevcr = 0;
            continue;
        }
        if (i + __builtin_ctzll(m) - lc.last - 1 > maxline)
            return 0;
        unsigned long long pairs = ((mcr << 1) | static_cast<unsigned long long>(lc.prevcr)) & mlf;
        lc.lines += __builtin_popcountll(m) - __builtin_popcountll(pairs);
        lc.last = i + 63 - __builtin_clzll(m);
        lc.prevcr = static_cast<int>(mcr >> 63);
    }
    *at = i;
    return 1;
}
#endif

int
scanlines(const char *s, int n, int maxline)
{
    LineCount lc{0, -1, 0};
    int i = 0;
#ifdef WEJ_AVX2
    if (scanavx2 < 0) {
        __builtin_cpu_init();
        scanavx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    }
    if (scanavx2 && maxline >= 64 && !countavx2(s, &i, n, maxline, lc))
        return -1;
#endif
#ifdef __SSE2__
    if (maxline >= 64 && !countwide(s, &i, n, maxline, lc))
        return -1;
    if (maxline >= 16 && !countnarrow(s, &i, n, maxline, lc))
        return -1;
#endif
    return countplain(s, i, n, maxline, lc) ? lc.lines : -1;
}

long
scannuls(const char *s, long n)
{
    long count = 0, i = 0;
#ifdef __SSE2__
    const __m128i nul = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        count += bits16(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, nul))));
    }
#endif
    for (; i < n; i++)
        count += s[i] == 0;
    return count;
}

// Counts of the line-end bytes and of CR LF pairs.
struct EndCount {
    long cr, lf, nul, pairs;
};

int
scanends(const char *s, int n)
{
    EndCount e{0, 0, 0, 0};
    int i = 0, prevcr = 0;
#ifdef __SSE2__
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), nul = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        unsigned mcr = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)));
        unsigned mlf = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)));
        unsigned mnul = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, nul)));
        e.cr += bits16(mcr);
        e.lf += bits16(mlf);
        e.nul += bits16(mnul);
        e.pairs += bits16(((mcr << 1) | static_cast<unsigned>(prevcr)) & mlf);
        prevcr = static_cast<int>(mcr >> 15);
    }
#endif
    for (; i < n; i++) {
        char c = s[i];
        e.cr += c == '\r';
        e.lf += c == '\n';
        e.nul += c == 0;
        e.pairs += prevcr && c == '\n';
        prevcr = c == '\r';
    }
    if (n < 1 || !isend(static_cast<unsigned char>(s[n - 1])))
        return 0;
    if (e.nul == 0 && e.cr == e.lf && e.lf == e.pairs)
        return 1;
    if (e.nul == 0 && e.lf == 0)
        return 2;
    if (e.nul == 0 && e.cr == 0)
        return 3;
    return e.cr == 0 && e.lf == 0 ? 4 : 0;
}

}  // namespace wej
