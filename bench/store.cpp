// store.cpp: the line store's speed. A text of ordinary lines (0 to 78
// characters, about 40 on average, no tabs) is built in the store with the
// default sizes (16 KiB blocks, MAXLN 160, a 23-row window). Then the
// window scrolls through the whole text one line at a time, as the cursor
// keys do (push the row leaving the window, rotate the rows, pull the row
// entering it), down to the end and back up to the top; and the whole text
// jumps to the end and to the top (the moves behind "end of text" and "top
// of text"), in CPU time. Reported for a 1 MB and a 15 MB text side by side: the cost of
// one line step must not depend on the size of the text.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "support/buffers.h"
#include "support/sizes.h"
#include "terminal/screen.h"
#include "text/blocks.h"
#include "text/filetable.h"
#include "text/linestore.h"

using namespace wej;

// Seconds of CPU time used by this process: other programs sharing the
// machine do not count, so the figures compare across runs.
static double
cpunow()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

static double
since(double t0)
{
    return cpunow() - t0;
}

// A fresh store, as start-up makes it, with room for 20 MB of blocks.
static void
freshstore()
{
    MAXXMS = 1280;
    computeSizes();
    XMSinit();
    getcorememblock();
    getlinestorecore();
    allocTextBuffers();
    initfinfo();
    finfo[0].status = 1;
    finfo[1].status = 2;
    curfile = 1;
}

// Fill the store with about `bytes` of text; returns the number of lines.
static long
buildtext(long bytes)
{
    static const char words[] =
        "the editor keeps its text in two stacks around the window and spills "
        "the far ends of both stacks into blocks of a fixed size when the gap ";
    unsigned seed = 12345;
    long lines = 0, total = 0;
    char buf[200];
    while (total < bytes) {
        seed = seed * 1103515245u + 12345u;
        int len = static_cast<int>((seed >> 16) % 79);
        std::memcpy(buf, words + (seed >> 8) % 60, static_cast<size_t>(len));
        buf[len] = 0;
        if (loPush(buf) == nullptr) {
            std::fprintf(stderr, "store full after %ld lines\n", lines);
            break;
        }
        lines++;
        total += len + 1;
    }
    return lines;
}

static void
rotateup()
{
    char *t = line[0];
    std::memmove(line, line + 1, static_cast<size_t>(ROWMAX) * sizeof(char *));
    line[ROWMAX] = t;
}

static void
rotatedown()
{
    char *t = line[ROWMAX];
    std::memmove(line + 1, line, static_cast<size_t>(ROWMAX) * sizeof(char *));
    line[0] = t;
}

// Window rows back into the stacks (all below), then the window refilled.
static void
packwindow()
{
    for (int r = ROWMAX; r >= 0; r--)
        hiPush(line[r]);
}

static void
fillwindow()
{
    for (int r = 0; r <= ROWMAX; r++)
        hiPull(line[r]);
}

struct Result {
    long bytes, lines;
    double down, up;          // ns per line step
    double toend, totop;      // ms per jump, best of several
    double toend0;            // ms, the block-by-block form (f = 0)
};

static Result
measure(long bytes)
{
    Result r{};
    freshstore();
    r.lines = buildtext(bytes);
    r.bytes = bytes;
    LowToHighBlockMove(1);
    fillwindow();

    // Scroll down to the end and back up to the top, one line at a time;
    // the best of three passes.
    long steps = r.lines;
    r.down = r.up = 1e30;
    for (int pass = 0; pass < 3; pass++) {
        double t0 = cpunow();
        for (long i = 0; i < steps; i++) {
            loPush(line[0]);
            rotateup();
            hiPull(line[ROWMAX]);
        }
        r.down = std::min(r.down, since(t0) * 1e9 / static_cast<double>(steps));
        t0 = cpunow();
        for (long i = 0; i < steps; i++) {
            hiPush(line[ROWMAX]);
            rotatedown();
            if (!loPull(line[0])) {
                rotateup();
                hiPull(line[ROWMAX]);
                break;
            }
        }
        r.up = std::min(r.up, since(t0) * 1e9 / static_cast<double>(steps));
    }

    // Jumps between the top and the end, best of five each.
    r.toend = r.totop = r.toend0 = 1e30;
    for (int k = 0; k < 5; k++) {
        packwindow();
        double t0 = cpunow();
        HiToLowBlockMove(1);
        r.toend = std::min(r.toend, since(t0) * 1e3);
        fillwindow();
        packwindow();
        t0 = cpunow();
        LowToHighBlockMove(1);
        r.totop = std::min(r.totop, since(t0) * 1e3);
        fillwindow();
        packwindow();
        t0 = cpunow();
        HiToLowBlockMove(0);
        r.toend0 = std::min(r.toend0, since(t0) * 1e3);
        fillwindow();
        packwindow();
        LowToHighBlockMove(1);
        fillwindow();
    }
    return r;
}

int
main()
{
    const long sizes[] = {1L << 20, 15L << 20};
    std::vector<Result> res;
    for (long b : sizes)
        res.push_back(measure(b));
    std::printf("Line store: %d KiB blocks, MAXLN %d, %d-row window; lines of 0-78 chars, no tabs\n",
                SIZEKBLOCK, MAXLN, ROWMAX + 1);
    std::printf("%-34s %14s %14s\n", "", "1 MB text", "15 MB text");
    std::printf("%-34s %14ld %14ld\n", "lines", res[0].lines, res[1].lines);
    std::printf("%-34s %14.1f %14.1f\n", "scroll down, ns per line step", res[0].down, res[1].down);
    std::printf("%-34s %14.1f %14.1f\n", "scroll up, ns per line step", res[0].up, res[1].up);
    std::printf("%-34s %14.3f %14.3f\n", "jump to end, ms (f=1)", res[0].toend, res[1].toend);
    std::printf("%-34s %14.3f %14.3f\n", "jump to top, ms (f=1)", res[0].totop, res[1].totop);
    std::printf("%-34s %14.3f %14.3f\n", "whole text to end block by block, ms", res[0].toend0,
                res[1].toend0);
    return 0;
}
