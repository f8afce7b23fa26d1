// keywork.cpp: the time one key's worth of work takes in the text window
// (scrolling one line forward and back from the middle, typing a character with its
// status-line update, a centred jump of 500 lines) on a text of 1,000
// lines and on one of 200,000 lines, to show that it does not grow with
// the size of the text. Output goes to /dev/null through the editor's one
// write path, with the built-in terminal description at 80x24.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

#include "support/buffers.h"
#include "support/sizes.h"
#include "terminal/termcap.h"
#include "terminal/tty.h"
#include "text/blocks.h"
#include "text/cursor.h"
#include "text/editing.h"
#include "text/filetable.h"
#include "text/linestore.h"
#include "text/status.h"

using namespace wej;

static bool
setupstore()
{
    decodetermcap(0, "");
    MAXXMS = 2048;
    computeSizes();
    XMSinit();
    getcorememblock();
    getlinestorecore();
    allocTextBuffers();
    initfinfo();
    finfo[0].status = 1;
    finfo[1].status = 2;
    curfile = 1;
    termout = std::fopen("/dev/null", "wb");
    return termout != nullptr;
}

// A text of n lines of 40 to 70 characters, in the store from the top.
static bool
loadtext(int n)
{
    char buf[128];
    for (int i = n; i >= 1; i--) {
        std::snprintf(buf, sizeof buf, "line %d of the text %.*s", i, 20 + i % 31,
                      "words and words and words and words and more");
        if (!hiPush(buf))
            return false;
    }
    startup();
    return true;
}

template <typename F>
static double
nanosper(int times, F f)
{
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < times; i++)
        f(i);
    auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(t1 - t0).count() / times;
}

static void
measure(int lines)
{
    if (!loadtext(lines)) {
        std::printf("no room for %d lines\n", lines);
        return;
    }
    Crefreshh(lines / 2 - lncount);  // the middle of the text, the window around it
    const int n = 400;
    double down = nanosper(n, [](int) { eddn(); });
    double up = nanosper(n, [](int) { edup(); });
    homeit();
    double type = nanosper(60, [](int i) {
        editln('a' + i % 26);
        lcount();
    });
    double jump = nanosper(200, [](int i) { Crefreshh(i % 2 ? -500 : 500); });
    std::printf("%7d lines, %4d blocks: scroll down %8.0f ns, scroll up %8.0f ns, "
                "type a character %8.0f ns, jump 500 lines %9.0f ns\n",
                lines, finfo[curfile].nblocks, down, up, type, jump);
}

// Each size runs in a child process of its own, with a fresh store.
int
main()
{
    std::printf("Per-key work in the text window (80x24, built-in terminal, 16 KiB blocks),\n"
                "averaged over 400 scrolls each way, 60 typed characters and 200 jumps:\n");
    std::fflush(stdout);
    for (int lines : {1000, 200000}) {
        pid_t pid = fork();
        if (pid == 0) {
            if (!setupstore()) {
                std::printf("cannot open /dev/null\n");
                std::_Exit(1);
            }
            measure(lines);
            std::fflush(stdout);
            std::_Exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
    }
    return 0;
}
