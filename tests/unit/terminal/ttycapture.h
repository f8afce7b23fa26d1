// ttycapture.h: helpers for the terminal modules' unit tests. TermFixture
// gives each test an 80x24 window with the built-in description (or any
// entry text), empty image rows, default colours, the editor's output
// captured from a pipe and descriptor 0 on a fresh pseudo-terminal whose
// master side the test types into and sizes. Everything is put back after.
#pragma once
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "keys/macros.h"
#include "keys/settings.h"
#include "support/memory.h"
#include "support/setupvalues.h"
#include "support/sizes.h"
#include "terminal/draw.h"
#include "terminal/input.h"
#include "terminal/screen.h"
#include "terminal/termcap.h"
#include "terminal/tty.h"
#include "text/linestore.h"

namespace ttytest {

using namespace wej;

constexpr int IMGROWS = 40;
constexpr int IMGCOLS = 200;

// Built-in entry text with its names; decoded with decodetermcap.
inline void
loadEntry(const char *entry, const char *name)
{
    std::snprintf(mybuf, TCBUFSIZE, "%s", entry);
    eebuf = mybuf;
    decodetermcap(1, name);
}

const char *const SCROLLREG =
    "scrollreg|region only:co#80:li#24:cm=\\E[%i%d;%dH:ce=\\E[K:cd=\\E[J:"
    "cs=\\E[%i%d;%dr:sf=^J:sr=\\EM:so=\\E[7m:se=\\E[m:me=\\E[m:md=\\E[1m:";
const char *const BARE =
    "bare|no line operations:co#80:li#24:cm=\\E[%i%d;%dH:ce=\\E[K:so=\\E[7m:se=\\E[m:";

class TermFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = {ROWMAX, COLMAX, MAXLN, MAXROWS, DOSTATUS, line, termout};
        DOSTATUS = 0;  // status updates only put the cursor back: no file table here
        decodetermcap(0, "");
        MAXLN = 160;
        MAXROWS = IMGROWS;
        ROWMAX = 22;
        COLMAX = 78;
        for (int i = 0; i < IMGROWS; i++) {
            image[i][0] = 0;
            rows[i] = image[i];
        }
        line = rows;
        row = col = curoff = 0;
        lncount = 1;
        nodisp = halfdone = ttygone = 0;
        savcount = curchr = abortkeycount = 0;
        abortkey = 21;
        macrun = 0;
        ansimode = 1;
        textfgcolor = 30, textbgcolor = 106, menufgcolor = 37, menubgcolor = 44;
        setansicolors();
        syscolor = 1;
        openCapture();
        openPty();
    }
    void TearDown() override
    {
        wej::termflush();
        std::fclose(termout);
        ::close(outfd);
        dup2(saved0, 0);
        ::close(saved0);
        ::close(master);
        ROWMAX = saved.rowmax;
        COLMAX = saved.colmax;
        MAXLN = saved.maxln;
        MAXROWS = saved.maxrows;
        DOSTATUS = saved.dostatus;
        line = saved.line;
        termout = saved.out;
        nodisp = halfdone = savcount = curchr = 0;
    }

    // Everything written to the terminal since the last take.
    std::string take()
    {
        wej::termflush();
        std::string s;
        char buf[4096];
        ssize_t n;
        while ((n = ::read(outfd, buf, sizeof buf)) > 0)
            s.append(buf, static_cast<size_t>(n));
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

    int pending()
    {
        int n = 0;
        ioctl(0, FIONREAD, &n);
        return n;
    }

    void size(int r, int c)
    {
        struct winsize ws = {};
        ws.ws_row = static_cast<unsigned short>(r);
        ws.ws_col = static_cast<unsigned short>(c);
        ioctl(master, TIOCSWINSZ, &ws);
    }

    void setrow(int r, const std::string &text)
    {
        std::snprintf(line[r], IMGCOLS, "%s", text.c_str());
    }

private:
    void openCapture()
    {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        fcntl(fds[0], F_SETFL, O_NONBLOCK);
        outfd = fds[0];
        termout = fdopen(fds[1], "wb");
        std::setvbuf(termout, nullptr, _IONBF, 0);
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
        size(24, 80);
    }

    struct Saved {
        int rowmax, colmax, maxln, maxrows, dostatus;
        char **line;
        FILE *out;
    } saved;
    char image[IMGROWS][IMGCOLS];
    char *rows[IMGROWS];
    int outfd = -1, master = -1, saved0 = -1;
};

}  // namespace ttytest
