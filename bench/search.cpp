// search.cpp: a forward search from the top of a 15 MB text for a word on
// its last line, timed end to end: from the call of the search command
// until the cursor stands on the match in the window (the walk over the
// window, the stacks and every block, then the move of the window down to
// the last line). Two ways to the text:
//  - loaded: the file is written to a temporary directory and read by the
//    loader as raw blocks, which the search passes by on their bytes (the
//    first search, after a move to the end of the text), then searched
//    again (medians of seven);
//  - filled: the blocks are filled with lines directly, without the loader.
// Screen output goes to /dev/null through the editor's write path.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "dialogs/history.h"
#include "files/loader.h"
#include "keys/settings.h"
#include "search/search.h"
#include "support/buffers.h"
#include "support/memory.h"
#include "support/setupvalues.h"
#include "support/sizes.h"
#include "terminal/draw.h"
#include "terminal/termcap.h"
#include "terminal/tty.h"
#include "text/blocks.h"
#include "text/cursor.h"
#include "text/filetable.h"
#include "text/linestore.h"

using namespace wej;

static const long TEXTBYTES = 15L * 1024 * 1024;

// Lines of ordinary prose with a line number, about 15 MB, the last one
// holding the word searched for.
static std::string
maketext(long *lines)
{
    static const char words[] = "the search walks every stored line where it lies and compares "
                                "the first character before the whole string ";
    std::string text;
    text.reserve(static_cast<size_t>(TEXTBYTES) + 100);
    long n = 0;
    char buf[200];
    while (static_cast<long>(text.size()) < TEXTBYTES - 100) {
        n++;
        int len = std::snprintf(buf, sizeof buf, "%ld %.*s\n", n, static_cast<int>(30 + n % 47), words + n % 23);
        text.append(buf, static_cast<size_t>(len));
    }
    text += "and at the very end the zebraword\n";
    *lines = n + 1;
    return text;
}

static void
startstore()
{
    MAXXMS = 2048;  // 32 MB of 16 KiB blocks: room for the text whatever its packing
    ROWMAX = 22;
    COLMAX = 78;
    computeSizes();
    XMSinit();
    getcorememblock();
    getlinestorecore();
    allocTextBuffers();
    initfinfo();
    decodetermcap(0, "");
    setdrawbuff();
    DOSTATUS = 0;
}

// Fill slot 1 with the text's lines, block after block, as the high side.
static void
fillblocks(const std::string &text)
{
    finfo[1].status = 2;
    curfile = 1;
    std::string lines = text;
    for (char &c : lines)
        if (c == '\n')
            c = 0;
    const char *p = lines.data(), *end = p + lines.size();
    while (p < end) {
        const char *cut = p + SIZEBLOCK < end ? p + SIZEBLOCK : end;
        while (cut > p && cut[-1] != 0)
            cut--;
        int n = static_cast<int>(cut - p);
        int b = crBLOCK();
        if (b < 0 || n == 0) {
            std::fprintf(stderr, "out of blocks\n");
            std::exit(1);
        }
        int count = CPtoBLOCK(b, p, n);
        addinfo(b, count, n, 0, startindex(1) + finfo[1].nblocks);
        finfo[1].nblocks++;
        p = cut;
    }
    emptystore();
    startup();
}

// Time one search from the top; returns seconds, -1 when the result is not
// the one expected (a match on line expectline, or none for 0).
static double
searchonce(const char *word, long expectline)
{
    topfile();
    copysrcharg(word);
    auto t0 = std::chrono::steady_clock::now();
    int found = search(1);
    auto t1 = std::chrono::steady_clock::now();
    if (found != (expectline > 0) || (found && lncount != expectline))
        return -1;
    return std::chrono::duration<double>(t1 - t0).count();
}

// The median of seven searches (the machine may be busy with other work).
static double
timesearch(const char *word, long expectline)
{
    double t[7];
    for (double &x : t)
        if ((x = searchonce(word, expectline)) < 0)
            return -1;
    std::sort(t, t + 7);
    return t[3];
}

// The end of the text right after the file was read: seconds, -1 when the
// line number is not the text's last.
static double
timeend(long lines)
{
    auto t0 = std::chrono::steady_clock::now();
    eofile();
    auto t1 = std::chrono::steady_clock::now();
    return lncount == lines ? std::chrono::duration<double>(t1 - t0).count() : -1;
}

static void
report(const char *what, double s, long bytes)
{
    if (s < 0)
        std::printf("%-44s wrong result\n", what);
    else
        std::printf("%-44s %8.3f s %8.1f MB/s\n", what, s, bytes / s / (1024.0 * 1024.0));
}

// The text through the loader: a file read as raw blocks into a new slot.
static int
loadfile(const std::string &text, char *path)
{
    char dir[] = "/tmp/wejbenchXXXXXX";
    if (!mkdtemp(dir))
        return -1;
    std::snprintf(path, static_cast<size_t>(MAXFN), "%s/big.txt", dir);
    std::FILE *f = std::fopen(path, "wb");
    if (!f)
        return -1;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    char name[4096];
    std::snprintf(name, sizeof name, "%s", path);
    int slot = getafile(name);
    if (slot < 0)
        return slot;
    finfo[slot].status = 2;
    curfile = slot;
    emptystore();
    startup();
    return slot;
}

int
main()
{
    termout = std::fopen("/dev/null", "wb");
    long lines = 0;
    std::string text = maketext(&lines);
    long bytes = static_cast<long>(text.size());
    std::printf("forward search from the top for a word on the last line:\n"
                "%ld bytes in %ld lines, 16 KiB blocks, an 80x24 window\n\n", bytes, lines);

    startstore();
    char path[4096];
    int slot = loadfile(text, path);
    if (slot < 0) {
        std::printf("loaded: the loader refused the file (%d)\n", slot);
    } else {
        double end = timeend(lines);
        if (end < 0)
            std::printf("end of text right after loading: wrong line\n");
        else
            std::printf("%-44s %8.3f ms\n", "end of text right after loading", end * 1000);
        report("loaded, first search (passes raw blocks)", searchonce("zebraword", lines), bytes);
        report("loaded, again, fold case on", timesearch("zebraword", lines), bytes);
        FOLDCASE = 0;
        report("loaded, again, fold case off", timesearch("zebraword", lines), bytes);
        FOLDCASE = 1;
        unlink(path);
        *std::strrchr(path, '/') = 0;
        rmdir(path);
    }
    startstore();  // a second store for the directly filled text
    fillblocks(text);
    report("filled, fold case on", timesearch("zebraword", lines), bytes);
    FOLDCASE = 0;
    report("filled, fold case off", timesearch("zebraword", lines), bytes);
    FOLDCASE = 1;
    report("filled, no match (the whole walk)", timesearch("quagga", 0), bytes);
    std::printf("\nMB/s: text bytes searched per second of the whole command.\n");
    return 0;
}
