// Tests of start-up: the help output byte for byte, the sizes fixed before
// any buffer is allocated, and the walk over the command-line file names.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/startup.h"
#include "support/buffers.h"
#include "support/memory.h"
#include "support/sizes.h"
#include "support/strutil.h"
#include "text/filetable.h"

using namespace wej;

namespace {

// The help output as the user sees it, every line ended by CR LF.
const char *const helpLines[] = {
    "WEJ editor version 1.0",
    "Documentation is located in the editor, rightmost menu.",
    "Command line syntax:",
    "",
    " wej --h -dir:D -set:X -term:Y -key:Z -x -m FILE -gN",
    "",
    " where each switch is described below.",
    "",
    " --h       Print this help message on the terminal.",
    "",
    " -dir:D    Use directory D for support files",
    "           Example: wej  -dir:/usr/local/lib/wejo/",
    "",
    " -set:X    Use setup file X",
    "           Example: wej  -set:/home/jane/.wejrc",
    "",
    " -term:Y   Select terminal type Y",
    "           Example: wej  -term:vt100",
    "           Example: wej  -term:vt100internal",
    "",
    " -key:Z    Use key map file Z",
    "           Example: wej  -key:$HOME/wej-dump.key",
    "",
    " -x        Special setup for WEJ running in an xterm window",
    "           Example: xterm -fn vga -geometry 80x25 -e wej -x &",
    "           The -x switch changes 'exit' to 'suspend'. 'Quit' unchanged.",
    "   ",
    " -m        Setup for unix workstation mouse under xterm window.",
    "           Normal xterm mouse clicks set the cursor. Copy and paste",
    "           require a cursor click then depress SHIFT and a mouse button.",
    "",
    " FILE      A wildcard file list separated by spaces",
    "           Example: wej  paper.tex  p*.bib  intro.???",
    "",
    " -gN       Go to line number N after file load",
    "           Example: wej paper.tex -g4872",
    "           The -g switch applies to the file name immediately",
    "           preceding. One -g switch can be given for each file.",
    "            ",
    " Abbreviations are possible, e.g., 'wej -s:X -t:Y -k:Z FILES'.",
    " More than one -set: and -key: may be supplied.",
};

// Builds the exact bytes helpout must write: every helpLines entry followed by CR LF, so empty
// entries become a bare "\r\n" and the entries made only of spaces keep those spaces.
std::string
expectedHelp()
{
    std::string s;
    for (const char *l : helpLines)
        s += std::string(l) + "\r\n";
    return s;
}

// Run helpout with standard output going into a pipe; its result and bytes.
int
captureHelp(std::vector<std::string> words, std::string *out)
{
    // The pointers point into the by-value copy of words, which outlives the helpout call, and the
    // list ends in a null as a real argv does.
    std::vector<char *> argv;
    for (std::string &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    // Flushing before fd 1 is swapped keeps output already buffered by the test out of the pipe;
    // the flush after helpout pushes its buffered bytes into the pipe before fd 1 is put back.
    std::fflush(stdout);
    int saved = dup(1);
    dup2(fds[1], 1);
    // Once fd 1 is restored, this process holds no write end of the pipe, so the read loop below
    // ends at end of file instead of blocking.
    close(fds[1]);
    int r = helpout(static_cast<int>(words.size()), argv.data());
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    out->clear();
    char buf[512];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        out->append(buf, static_cast<size_t>(n));
    close(fds[0]);
    return r;
}

TEST(Help, PrintedForAnyArgumentBeginningDashDashH)
{
    // Ties the table to the editor's own count: HELPLINES + 1 lines, so a line added on either
    // side fails here first.
    ASSERT_EQ(sizeof helpLines / sizeof helpLines[0], static_cast<size_t>(HELPLINES + 1));
    struct Case {
        const char *name;
        std::vector<std::string> args;
        int printed;
    };
    // Only an argument that begins with "--h" counts, wherever it stands, argv[0] included; "-h",
    // "-help" and "h--h" print nothing, and with argc 0 nothing is printed either.
    const Case cases[] = {
        {"--h", {"wej", "--h"}, 1},
        {"--help", {"wej", "--help"}, 1},
        {"after files and switches", {"wej", "a.txt", "-x", "--hx"}, 1},
        {"program name", {"--hwej"}, 1},
        {"none", {"wej", "a.txt", "-h", "-help", "h--h"}, 0},
        {"no arguments at all", {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        EXPECT_EQ(captureHelp(c.args, &out), c.printed);
        EXPECT_EQ(out, c.printed ? expectedHelp() : "");
    }
}

// Fixed sizes are saved and put back, so no other test sees these.
class Sizes : public ::testing::Test {
protected:
    void SetUp() override
    {
        // TearDown restores by index, so the order here must match the assignments there.
        saved = {ROWMAX, COLMAX, MAXLN, MAXROWS, SIZEKBLOCK, MAXFN};
    }
    void TearDown() override
    {
        ROWMAX = saved[0];
        COLMAX = saved[1];
        MAXLN = saved[2];
        MAXROWS = saved[3];
        SIZEKBLOCK = saved[4];
        MAXFN = saved[5];
        // Recomputes the derived sizes from the restored values, so later tests see the same
        // figures they would have seen before this one ran.
        computeSizes();
    }
    std::vector<int> saved;
};

TEST_F(Sizes, DerivedBeforeAllocation)
{
    struct Case {
        const char *name;
        int rowmax, colmax, maxln, maxrows, kblock;
        int wantMaxln, wantMaxrows, wantKblock, wantRowmax, wantColmax;
    };
    // Worked rows: COLMAX 170 against MAXLN 160 gives MAXLN 180, and COLMAX 160 gives 170; ROWMAX
    // 40 gives MAXROWS 41. Rows of 5000 or -4 and a COLMAX of 0 fall back to 22 and 79. A block of
    // 1 stays at 1 for 160-byte lines but rises to 8 for 4000-byte lines.
    const Case cases[] = {
        {"defaults", 22, 79, 160, 40, 16, 160, 40, 16, 22, 79},
        {"wide window raises MAXLN", 22, 170, 160, 40, 16, 180, 40, 16, 22, 170},
        {"COLMAX equal to MAXLN", 22, 160, 160, 40, 16, 170, 40, 16, 22, 160},
        {"tall window raises MAXROWS", 40, 79, 160, 40, 16, 160, 41, 16, 40, 79},
        {"ROWMAX above MAXROWS", 60, 79, 160, 40, 16, 160, 61, 16, 60, 79},
        {"small block holds the short lines", 22, 79, 160, 40, 1, 160, 40, 1, 22, 79},
        {"small block raised for long lines", 22, 79, 4000, 40, 1, 4000, 40, 8, 22, 79},
        {"block raised for a wide window", 22, 3000, 160, 40, 1, 3010, 40, 6, 22, 3000},
        {"window rows out of bounds", 5000, 79, 160, 40, 16, 160, 40, 16, 22, 79},
        {"negative row", -4, 79, 160, 40, 16, 160, 40, 16, 22, 79},
        {"no column", 22, 0, 160, 40, 16, 160, 40, 16, 22, 79},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ROWMAX = c.rowmax;
        COLMAX = c.colmax;
        MAXLN = c.maxln;
        MAXROWS = c.maxrows;
        SIZEKBLOCK = c.kblock;
        // fitsizes first adjusts the settings themselves; only then does computeSizes derive the
        // buffer sizes from them.
        fitsizes();
        computeSizes();
        EXPECT_EQ(MAXLN, c.wantMaxln);
        EXPECT_EQ(MAXROWS, c.wantMaxrows);
        EXPECT_EQ(SIZEKBLOCK, c.wantKblock);
        EXPECT_EQ(ROWMAX, c.wantRowmax);
        EXPECT_EQ(COLMAX, c.wantColmax);
        // Whatever the input, every case must leave a block that holds two lines, at least one row
        // of spare room, and a line longer than the window is wide.
        EXPECT_GE(SIZEBLOCK, 2 * LNSIZE);
        EXPECT_LE(ROWMAX, MAXROWS - 1);
        EXPECT_LT(COLMAX, MAXLN);
    }
    // The defaults give the figures the rest of the editor is sized by.
    ROWMAX = 22, COLMAX = 79, MAXLN = 160, MAXROWS = 40, SIZEKBLOCK = 16, MAXFN = 256;
    fitsizes();
    computeSizes();
    // With these defaults SIZEBLOCK is 16 times 1024, LNSIZE is MAXLN plus one, and HEADROOM
    // (16706) equals SIZEBLOCK plus twice LNSIZE; LINESIZE is 40 pointers.
    EXPECT_EQ(SIZEBLOCK, 16384);
    EXPECT_EQ(HEADROOM, 16706);
    EXPECT_EQ(3 * HEADROOM, 50118);
    EXPECT_EQ(SCRSIZE, 16706);
    EXPECT_EQ(LNSIZE, 161);
    EXPECT_EQ(TXTSIZE, 256);
    EXPECT_EQ(LINESIZE, 40 * static_cast<int>(sizeof(char *)));
    EXPECT_EQ(FARSCROLL, 23);
}

// The walk over the command line opens files: its cases are end to end.

TEST(Startup, Mymkdir)
{
    char tmpl[] = "/tmp/wejmkXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string d = std::string(tmpl) + "/new";
    EXPECT_EQ(mymkdir(d.c_str()), 0);
    struct stat st;
    EXPECT_EQ(stat(d.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // Making a directory that already exists fails with -1, and so does one whose parent is
    // missing, so parents are never created.
    EXPECT_EQ(mymkdir(d.c_str()), -1);
    EXPECT_EQ(mymkdir((std::string(tmpl) + "/no/such").c_str()), -1);
    // The inner directory goes first, because rmdir removes only empty directories.
    rmdir(d.c_str());
    rmdir(tmpl);
}

}  // namespace
