// keyfiles_fixture.h: the key table, macro slots and support-file paths of
// the key file, key editor and macro tests. Each test starts from the sorted
// built-in table, five empty macro slots (64-byte default macro), its own
// temporary HOME holding the user's setup file, the dumps and the backup
// directory, the shipped key sets and keymap.dat from data/, and a keyboard
// of its own on descriptor 0 (keys typed ahead, or RETURN given to every
// "Press return: " wait). Nothing is drawn: the terminal output is closed.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <utility>

#include "files/external.h"
#include "keys/keyedit.h"
#include "keys/keyfiles.h"
#include "keys/macros.h"
#include "keys/settings.h"
#include "support/commands.h"
#include "support/setupvalues.h"
#include "support/sizes.h"
#include "support/supportfiles.h"
#include "terminal/input.h"
#include "terminal/keydecode.h"
#include "terminal/keytable.h"
#include "terminal/termcap.h"
#include "terminal/tty.h"

namespace keystest {

// A binding as (keycode, bytes); a table as their multiset.
using Binding = std::pair<int, std::string>;
using Table = std::multiset<Binding>;

inline std::string
datafile(const char *name)
{
    return std::string(WEJ_FIXTURES) + "/../../data/" + name;
}

class KeyFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        using namespace wej;
        keep = {KEYMAP, USERFILE, DUMPKEY, WEJMACROS, SETEMACS, SETWDSTAR, SETWDPERF, INIFILE,
                MACNUM, MAXMB, macrobuf, macromax, macbuf, macmax, record, macrun, macind, macrep,
                accentchars, NUMACCENT, BACKUPS, localoffered, KEYMODE, TABINSERT, EMACSMODE,
                termout, nodisp, repeats};
        browser = BROWSER ? BROWSER : "";
        const char *h = std::getenv("HOME");
        oldhome = h ? h : "";
        char tmpl[] = "/tmp/wejkeysXXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
        ::setenv("HOME", dir.c_str(), 1);
        keymap = datafile("keymap.dat");
        emacs = datafile("emacs.keys");
        wdstar = datafile("wdstar.keys");
        wdperf = datafile("wdperf.keys");
        userfile = dir + "/.wejrc";
        dumpkey = dir + "/wej-dump.key";
        wejmacros = dir + "/wej-macro.key";
        KEYMAP = const_cast<char *>(keymap.c_str());
        SETEMACS = const_cast<char *>(emacs.c_str());
        SETWDSTAR = const_cast<char *>(wdstar.c_str());
        SETWDPERF = const_cast<char *>(wdperf.c_str());
        USERFILE = const_cast<char *>(userfile.c_str());
        DUMPKEY = const_cast<char *>(dumpkey.c_str());
        WEJMACROS = const_cast<char *>(wejmacros.c_str());
        MACNUM = 5;
        MAXMB = 64;
        getmacrocore();
        accentchars = nullptr;
        NUMACCENT = 0;
        BACKUPS = 0;
        localoffered = 1;
        record = macrun = macind = 0;
        macrep = repeats = 1;
        decodetermcap(0, "");
        wej::termflush();
        termout = nullptr;
        nodisp = 0;
        savcount = curchr = abortkeycount = 0;
        freshtable();
        openKeyboard();
    }

    void TearDown() override
    {
        using namespace wej;
        for (int i = 0; i < MAXKEYS; i++)
            nulloutkey(i);
        loadbuiltinkeys();
        sorttable();
        for (int i = 1; i <= MACNUM; i++)
            setmacro(i, nullptr, 0);
        clrcon();
        ::dup2(savedin, 0);
        ::close(savedin);
        ::close(keyboard);
        KEYMAP = keep.keymap;
        USERFILE = keep.userfile;
        DUMPKEY = keep.dumpkey;
        WEJMACROS = keep.wejmacros;
        SETEMACS = keep.setemacs;
        SETWDSTAR = keep.setwdstar;
        SETWDPERF = keep.setwdperf;
        INIFILE = keep.inifile;
        MACNUM = keep.macnum;
        MAXMB = keep.maxmb;
        macrobuf = keep.macrobuf;
        macromax = keep.macromax;
        macbuf = keep.macbuf;
        macmax = keep.macmax;
        record = keep.record;
        macrun = keep.macrun;
        macind = keep.macind;
        macrep = keep.macrep;
        accentchars = keep.accentchars;
        NUMACCENT = keep.numaccent;
        BACKUPS = keep.backups;
        localoffered = keep.localoffered;
        KEYMODE = keep.keymode;
        TABINSERT = keep.tabinsert;
        EMACSMODE = keep.emacsmode;
        termout = keep.termout;
        nodisp = keep.nodisp;
        repeats = keep.repeats;
        savcount = curchr = 0;
        if (!BROWSER || browser != BROWSER)
            putBROWSER(browser.c_str());
        if (oldhome.empty())
            ::unsetenv("HOME");
        else
            ::setenv("HOME", oldhome.c_str(), 1);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

public:
    // The built-in table, every heap copy released, sorted.
    static void freshtable()
    {
        for (int i = 0; i < wej::MAXKEYS; i++)
            wej::nulloutkey(i);
        wej::loadbuiltinkeys();
        wej::sorttable();
    }

    static Table table()
    {
        Table t;
        for (int i = 0; i < wej::MAXKEYS; i++)
            if (wej::ourkeys[i].keycode != -1)
                t.insert({wej::ourkeys[i].keycode, wej::ourkeys[i].seq});
        return t;
    }

    // The keycode the decoder delivers for bytes; a bound key takes all of
    // them, what an unbound one leaves is dropped.
    static int decode(const std::string &bytes)
    {
        for (unsigned char c : bytes)
            wej::bufput(c);
        int k = wej::getkey();
        if (k != wej::NOKEY)
            EXPECT_EQ(wej::savcount - wej::curchr, 0) << "bytes left after the key";
        wej::savcount = wej::curchr = 0;
        return k;
    }

    // Bytes of a value in the file notation, decoded the way the readers do.
    static std::string bytes(const char *notation)
    {
        char buf[512];
        int n = wej::tcap_to_string(notation, buf, sizeof buf);
        return n < 0 ? std::string("<too long>") : std::string(buf, static_cast<size_t>(n));
    }

    static void writeFile(const std::string &path, const std::string &text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }

    static std::string readFile(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    // Load a keymap file given as text and sort the table; a refused line's
    // message is answered.
    void loadText(const std::string &text)
    {
        std::string p = dir + "/load.keys";
        writeFile(p, text);
        int r = 0;
        withReturns([&] { r = wej::loadkeymap(p.c_str()); });
        ASSERT_EQ(r, 1);
        wej::sorttable();
    }

    // Type bytes ahead on the keyboard and wait until they are there.
    void type(const std::string &b)
    {
        int before = pending();
        ASSERT_EQ(::write(keyboard, b.data(), b.size()), static_cast<ssize_t>(b.size()));
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (pending() < before + static_cast<int>(b.size())) {
            ASSERT_LT(std::chrono::steady_clock::now(), end) << "typed bytes never arrived";
            struct pollfd p = {0, POLLIN, 0};
            ::poll(&p, 1, 10);
        }
    }

    // Run f while RETURN is typed whenever no key waits, so every "Press
    // return: " it shows is answered; the extra RETURNs are dropped.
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

    static int pending()
    {
        int n = 0;
        ::ioctl(0, FIONREAD, &n);
        return n;
    }

    std::string dir, userfile, dumpkey, wejmacros;
    std::string keymap, emacs, wdstar, wdperf;  // the shipped support files

private:
    void openKeyboard()
    {
        savedin = ::dup(0);
        keyboard = ::posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(keyboard, 0);
        ASSERT_EQ(::grantpt(keyboard), 0);
        ASSERT_EQ(::unlockpt(keyboard), 0);
        int slave = ::open(::ptsname(keyboard), O_RDWR | O_NOCTTY);
        ASSERT_GE(slave, 0);
        struct termios t;
        ::tcgetattr(slave, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(slave, TCSANOW, &t);
        ::dup2(slave, 0);
        ::close(slave);
    }

    struct Keep {
        char *keymap, *userfile, *dumpkey, *wejmacros, *setemacs, *setwdstar, *setwdperf, *inifile;
        int macnum, maxmb;
        char **macrobuf;
        int *macromax;
        char *macbuf;
        int macmax, record, macrun, macind, macrep;
        char *accentchars;
        int numaccent, backups, localoffered, keymode, tabinsert, emacsmode;
        FILE *termout;
        int nodisp, repeats;
    } keep{};
    std::string browser, oldhome;
    int keyboard = -1;
    int savedin = -1;
};

}  // namespace keystest
