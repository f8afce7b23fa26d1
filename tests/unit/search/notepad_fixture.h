// notepad_fixture.h: the small editor of text_fixture.h (1 KiB blocks,
// lines of 90 bytes, a window of 5 rows of 80 columns) with the NotePad in
// slot 0, an empty kill list and recover stack, and a keyboard of its own
// on descriptor 0 so that questions can be answered: keys typed ahead, or
// RETURN given to a "Press return: " wait while it runs.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "core/loop.h"
#include "keys/keyfiles.h"
#include "keys/settings.h"
#include "search/killlist.h"
#include "search/notepad.h"
#include "search/region.h"
#include "support/memory.h"
#include "support/setupvalues.h"
#include "terminal/input.h"
#include "terminal/keydecode.h"
#include "terminal/screen.h"
#include "terminal/tty.h"
#include "text/filetable.h"
#include "../text/text_fixture.h"

namespace notepadtest {

using storetest::Lines;

class NotepadTest : public texttest::TextTest {
protected:
    storetest::Settings settings() override
    {
        storetest::Settings s;
        s.sizekblock = 1;
        s.maxln = 90;
        s.rowmax = 4;
        s.colmax = 79;  // room for the block question on the status line
        s.maxxms = 400;
        return s;
    }

    void SetUp() override
    {
        using namespace wej;
        texttest::TextTest::SetUp();
        keep = {MAXKILLER, lastkeycode, changeflag, markset, markcol, markline, regdef,
                accentchars, NUMACCENT, killdup, repeats};
        openKeyboard();
        MAXKILLER = 400;
        getkillercore();
        purgelist2notepad(0);
        killedcrlf = 0;
        lastkeycode = 0;
        changeflag = 0;
        markset = markcol = markline = 0;
        regdef = 0;
    }

    void TearDown() override
    {
        using namespace wej;
        purgelist2notepad(0);
        emptykilllist();
        std::free(killerlist);
        killerlist = nullptr;
        killdup = keep.killdup;
        MAXKILLER = keep.maxkiller;
        lastkeycode = keep.lastkeycode;
        changeflag = keep.changeflag;
        markset = keep.markset;
        markcol = keep.markcol;
        markline = keep.markline;
        regdef = keep.regdef;
        accentchars = keep.accentchars;
        NUMACCENT = keep.numaccent;
        repeats = keep.repeats;
        clrcon();
        ::close(keyboard);
        texttest::TextTest::TearDown();
    }

public:
    // Type bytes ahead on this fixture's keyboard.
    void keys(const std::string &bytes)
    {
        int before = pending();
        ASSERT_EQ(::write(keyboard, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        for (int i = 0; i < 2000 && pending() < before + static_cast<int>(bytes.size()); i++) {
            struct pollfd p = {0, POLLIN, 0};
            ::poll(&p, 1, 5);
        }
        ASSERT_GE(pending(), before + static_cast<int>(bytes.size())) << "typed bytes never arrived";
    }

    // Run f while RETURN is typed whenever no key waits, so that every
    // "Press return: " it shows is answered; the extra RETURNs are dropped.
    template <typename F>
    void withReturns(F f)
    {
        std::atomic<bool> stop{false};
        int fd = keyboard;
        std::thread t([&stop, fd] {
            while (!stop) {
                if (pending() == 0 && ::write(fd, "\r", 1) != 1)
                    return;
                struct pollfd p = {fd, 0, 0};
                ::poll(&p, 1, 5);
            }
        });
        f();
        stop = true;
        t.join();
        wej::clrcon();
    }

    // Start the current file (slot 1) afresh with text, cursor on line 1.
    void reload(const Lines &text)
    {
        using namespace wej;
        scrapfile(1);
        finfo[1].status = 2;
        curfile = 1;
        emptystore();
        for (int r = 0; r <= ROWMAX; r++)
            line[r][0] = 0;
        load(text);
    }

    // The NotePad's lines, read from its blocks (it is not current).
    static Lines notepad() { return storetest::slotLines(0); }

    // Make the NotePad hold lines, in blocks of at most per bytes each
    // (whole lines), as if it had been edited by hand.
    static void setNotePad(const Lines &lines, int per)
    {
        using namespace wej;
        ASSERT_NE(curfile, 0);
        scrapfile(0);
        std::string block;
        auto flush = [&] {
            if (block.empty())
                return;
            int b = crBLOCK();
            ASSERT_GE(b, 0);
            int n = CPtoBLOCK(b, block.data(), static_cast<int>(block.size()));
            ASSERT_EQ(addinfo(b, n, static_cast<int>(block.size()), 0, finfo[0].nblocks), 0);
            finfo[0].nblocks++;  // all high blocks: the stored cursor is on line 1
            block.clear();
        };
        for (const std::string &s : lines) {
            if (!block.empty() && static_cast<int>(block.size() + s.size() + 1) > per)
                flush();
            block += s;
            block += '\0';
        }
        flush();
    }

    // Put the cursor on character p of line n (the line centred).
    static void place(int n, int p)
    {
        using namespace wej;
        if (n != lncount)
            Crefreshh(n - lncount);
        ASSERT_EQ(lncount, n);
        curoff = 0;
        col = 0;
        curfix(p + 1, 0);
    }

    static std::string sep() { return std::string(1, '\001'); }

private:
    void openKeyboard()
    {
        keyboard = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(keyboard, 0);
        ASSERT_EQ(grantpt(keyboard), 0);
        ASSERT_EQ(unlockpt(keyboard), 0);
        int slave = ::open(ptsname(keyboard), O_RDWR | O_NOCTTY);
        ASSERT_GE(slave, 0);
        struct termios t;
        tcgetattr(slave, &t);
        cfmakeraw(&t);
        tcsetattr(slave, TCSANOW, &t);
        dup2(slave, 0);
        ::close(slave);
    }

    struct Keep {
        int maxkiller, lastkeycode, changeflag, markset, markcol, markline, regdef;
        char *accentchars;
        int numaccent;
        int (*killdup)(char **, const char *);
        int repeats;
    } keep{};
    int keyboard = -1;
};

}  // namespace notepadtest
