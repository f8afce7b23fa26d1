// undo.cpp: what undo recording costs. First the time one typed character
// takes in the text window with and without recording (the same work as
// keywork's "type a character": the edit and its status-line update), on
// a text of 200,000 lines; rounds alternate between the two and the best
// round of each counts. Then a change of 100,000 lines spread over a text
// of about 15 MB, made as one step the way a replace-all is (every line
// holding "foo" gets "bar" instead): the time recording it takes, the
// memory the history then holds, and the time of its undo and its redo,
// each checked against the text it must give. Output goes to /dev/null
// through the editor's one write path, with the built-in terminal
// description at 80x24.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

#include "support/buffers.h"
#include "support/sizes.h"
#include "core/undocmds.h"
#include "text/filetable.h"
#include "terminal/screen.h"
#include "terminal/termcap.h"
#include "terminal/tty.h"
#include "text/blocks.h"
#include "text/cursor.h"
#include "text/editing.h"
#include "text/linestore.h"
#include "text/status.h"
#include "text/undo.h"

using namespace wej;

static bool
setupstore()
{
    decodetermcap(0, "");
    MAXXMS = 4096;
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

// Line i of the text: 78 bytes with its line end; every second one holds "foo".
static void
textline(char *buf, int i)
{
    std::snprintf(buf, 128, "line %07d of the text, %s words and words and words and more words, more.", i,
                  i % 2 ? "foo" : "abc");
}

static bool
loadtext(int n)
{
    char buf[128];
    for (int i = n; i >= 1; i--) {
        textline(buf, i);
        if (!hiPush(buf))
            return false;
    }
    startup();
    return true;
}

static double
seconds(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// One round of 60 typed characters: nanoseconds per character.
static double
typeround(bool recording)
{
    homeit();
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 60; i++) {
        if (recording)
            typedcode('a' + i % 26);
        else
            editln('a' + i % 26);
        lcount();
    }
    double ns = seconds(t0) * 1e9 / 60;
    for (int i = 0; i < 60; i++)
        editln(127);
    return ns;
}

static void
typing()
{
    Crefreshh(100000 - lncount);
    double best[2] = {1e18, 1e18};
    for (int round = 0; round < 400; round++) {
        int r = round % 2;
        double ns = typeround(r == 1);
        if (ns < best[r])
            best[r] = ns;
        undoBreak();
    }
    std::printf("type a character: %8.0f ns without recording, %8.0f ns with it (ratio %.3f)\n",
                best[0], best[1], best[1] / best[0]);
}

// Every line holding "foo" gets "bar", walking the text from the top.
static long
replaceall(int lines)
{
    topfile();
    long changed = 0;
    for (int n = 1; n <= lines; n++) {
        char *p = std::strstr(line[row], "foo");
        if (p) {
            std::memcpy(p, "bar", 3);
            changed++;
        }
        if (n < lines)
            eddn();
    }
    return changed;
}

// 1 when every line of the text is line i, with "bar" for "foo" when replaced.
static int
textis(int lines, bool replaced)
{
    topfile();
    char want[128];
    for (int n = 1; n <= lines; n++) {
        textline(want, n);
        if (replaced && n % 2)
            std::memcpy(std::strstr(want, "foo"), "bar", 3);
        if (std::strcmp(line[row], want) != 0)
            return 0;
        if (n < lines)
            eddn();
    }
    return 1;
}

static void
bigchange()
{
    const int lines = 200000;
    nodisp = 1;
    auto t0 = std::chrono::steady_clock::now();
    undoBegin();
    long changed = replaceall(lines);
    undoEnd();
    double rec = seconds(t0);
    long bytes = undoBytes(curfile);
    t0 = std::chrono::steady_clock::now();
    int u = undo();
    double tu = seconds(t0);
    int ok1 = textis(lines, false);
    t0 = std::chrono::steady_clock::now();
    int r = redo();
    double tr = seconds(t0);
    int ok2 = textis(lines, true);
    std::printf("change of %ld of %d lines (%.1f MB): recorded in %.3f s, history %.1f MB "
                "(%.2f of the text), undo %.3f s (%s), redo %.3f s (%s)\n",
                changed, lines, lines * 78 / 1e6, rec, bytes / 1e6, bytes / (lines * 78.0), tu,
                u == 1 && ok1 ? "text as before" : "WRONG", tr, r == 1 && ok2 ? "text as after" : "WRONG");
}

int
main()
{
    std::printf("Undo recording (80x24, built-in terminal, 16 KiB blocks):\n");
    std::fflush(stdout);
    for (int part = 0; part < 2; part++) {
        pid_t pid = fork();
        if (pid == 0) {
            if (!setupstore() || !loadtext(200000)) {
                std::printf("no store\n");
                std::_Exit(1);
            }
            if (part == 0)
                typing();
            else
                bigchange();
            std::fflush(stdout);
            std::_Exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
    }
    return 0;
}
