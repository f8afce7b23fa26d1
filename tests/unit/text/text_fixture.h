// text_fixture.h: a small editor for the cursor, editing and status tests:
// the store's tiny line store and pool (store_fixture.h) with a window,
// the built-in terminal description, the editor's output captured in a
// temporary file and descriptor 0 on a fresh pseudo-terminal, so waiting
// keys are under the test's control. Text is loaded the way a file is
// started (lines on the high side, then startup) and read back whole.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "keys/macros.h"
#include "keys/settings.h"
#include "support/buffers.h"
#include "support/setupvalues.h"
#include "support/sizes.h"
#include "terminal/input.h"
#include "terminal/keydecode.h"
#include "text/filetable.h"
#include "store_fixture.h"
#include "terminal/draw.h"
#include "terminal/screen.h"
#include "terminal/termcap.h"
#include "terminal/tty.h"
#include "text/cursor.h"
#include "text/linestore.h"
#include "text/status.h"

namespace texttest {

using storetest::Lines;

class TextTest : public ::testing::Test {
protected:
    // Window and line sizes for this test; SetUp applies them.
    virtual storetest::Settings settings() { return storetest::Settings{}; }

    void SetUp() override
    {
        using namespace wej;
        saved = storetest::saveGlobals();
        keep = {DOSTATUS, KEYMODE, WRDWRP, margin, INDENAUTO, HangingIndent, record, macrun,
                repeats, termout, nodisp, halfdone, ansimode};
        decodetermcap(0, "");  // before the sizes: the description brings its own
        storetest::startStore(settings());
        DOSTATUS = 1;
        KEYMODE = 1;
        WRDWRP = 0;
        margin = 72;
        INDENAUTO = 1;
        HangingIndent = 1;
        insmode = 1;
        record = macrun = 0;
        repeats = 1;
        nodisp = halfdone = 0;
        savcount = curchr = abortkeycount = 0;
        ansimode = 0;  // reverse video ends with the normal-video string
        setansicolors();
        syscolor = 1;
        statblank = 1;
        old[0] = 0;
        std::snprintf(sysfile, static_cast<size_t>(MAXFN), "%s", "a.txt");
        openCapture();
        openPty();
    }

    void TearDown() override
    {
        using namespace wej;
        wej::termflush();
        std::fclose(termout);
        dup2(saved0, 0);
        ::close(saved0);
        ::close(master);
        storetest::releaseStore();
        storetest::restoreGlobals(saved);
        DOSTATUS = keep.dostatus;
        KEYMODE = keep.keymode;
        WRDWRP = keep.wrdwrp;
        margin = keep.margin;
        INDENAUTO = keep.indenauto;
        HangingIndent = keep.hanging;
        record = keep.record;
        macrun = keep.macrun;
        repeats = keep.repeats;
        termout = keep.out;
        nodisp = keep.nodisp;
        halfdone = keep.halfdone;
        ansimode = keep.ansimode;
        setansicolors();
        savcount = curchr = 0;
    }

public:
    // Start editing text: every line on the high side, then the window
    // filled from the top as after loading a file.
    void load(const Lines &text)
    {
        char buf[4096];
        for (size_t i = text.size(); i-- > 0;) {
            std::snprintf(buf, sizeof buf, "%s", text[i].c_str());
            ASSERT_NE(wej::hiPush(buf), nullptr) << "no room for line " << i;
        }
        wej::startup();
        take();
    }

    // The whole text in order, without the empty lines past its end.
    static Lines text()
    {
        Lines all = storetest::lowLines();
        for (const std::string &s : storetest::windowLines())
            all.push_back(s);
        for (const std::string &s : storetest::highLines())
            all.push_back(s);
        while (!all.empty() && all.back().empty())
            all.pop_back();
        return all;
    }

    // Everything written to the terminal since the last take.
    std::string take()
    {
        wej::termflush();
        std::string s;
        char buf[4096];
        ssize_t n;
        while ((n = ::pread(outfd, buf, sizeof buf, outpos)) > 0) {
            s.append(buf, static_cast<size_t>(n));
            outpos += n;
        }
        return s;
    }

    // Type bytes at the keyboard and wait until the driver holds them.
    void type(const std::string &bytes)
    {
        int before = pending();
        ASSERT_EQ(::write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (pending() < before + static_cast<int>(bytes.size())) {
            ASSERT_LT(std::chrono::steady_clock::now(), end) << "typed bytes never arrived";
            struct pollfd p = {0, POLLIN, 0};
            ::poll(&p, 1, 10);
        }
    }

    static int pending()
    {
        int n = 0;
        ioctl(0, FIONREAD, &n);
        return n;
    }

    // Cursor motion to row r, column c as the built-in description sends it.
    static std::string at(int r, int c) { return wej::tgoto(wej::cm_termcap, c, r + 1); }

private:
    void openCapture()
    {
        std::FILE *f = std::tmpfile();
        ASSERT_NE(f, nullptr);
        wej::termout = f;
        outfd = fileno(f);
        outpos = 0;
    }
    void openPty()
    {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        ASSERT_EQ(grantpt(master), 0);
        ASSERT_EQ(unlockpt(master), 0);
        int slave = ::open(ptsname(master), O_RDWR | O_NOCTTY);
        ASSERT_GE(slave, 0);
        struct termios t;
        tcgetattr(slave, &t);
        cfmakeraw(&t);
        tcsetattr(slave, TCSANOW, &t);
        saved0 = dup(0);
        dup2(slave, 0);
        ::close(slave);
    }

    storetest::Saved saved{};
    struct Keep {
        int dostatus, keymode, wrdwrp, margin, indenauto, hanging, record, macrun, repeats;
        std::FILE *out;
        int nodisp, halfdone, ansimode;
    } keep{};
    int outfd = -1, master = -1, saved0 = -1;
    off_t outpos = 0;
};

// Lines "L1", "L2", ... "Ln".
inline Lines
numbered(int n)
{
    Lines out;
    for (int i = 1; i <= n; i++)
        out.push_back("L" + std::to_string(i));
    return out;
}

}  // namespace texttest
