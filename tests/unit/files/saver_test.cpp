// saver_test.cpp: the numbered backup names, the line writer in each of the
// four kinds, and new files that never replace an existing one.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "../text/store_fixture.h"
#include "files/loader.h"
#include "files/saver.h"
#include "support/buffers.h"
#include "terminal/screen.h"
#include "text/filetable.h"
#include "text/linestore.h"

namespace {

using storetest::Lines;

std::string
slurp(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class Saver : public storetest::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        char tmpl[] = "/tmp/wej-saver-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        wej::packed = 0;
    }
    void TearDown() override
    {
        std::string cmd = "rm -rf '" + dir + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        wej::packed = 0;
        StoreTest::TearDown();
    }
    void touch(const std::string &name) { std::ofstream(dir + "/" + name) << "x"; }
    std::string dir;
};

TEST_F(Saver, BackupNamesNumberTheFirstFree)
{
    struct Case {
        const char *name;
        const char *base;
        std::vector<std::string> existing;
        const char *want;
    };
    std::vector<std::string> ten;
    for (int i = 0; i < 10; i++) {
        char b[32];
        std::snprintf(b, sizeof b, "a.txt.%04X", i);
        ten.push_back(b);
    }
    const Case cases[] = {
        {"first", "notes.txt", {}, "notes.txt.0000"},
        {"next", "notes.txt", {"notes.txt.0000", "notes.txt.0001"}, "notes.txt.0002"},
        {"a gap is filled", "notes.txt", {"notes.txt.0001"}, "notes.txt.0000"},
        {"hidden file", ".profile", {}, "#profile.0000"},
        {"hidden file taken", ".profile", {"#profile.0000"}, "#profile.0001"},
        {"upper-case hex", "a.txt", ten, "a.txt.000A"},
        {"dot inside is kept", "x.y.", {}, "x.y..0000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string sub = dir + "/" + c.name;
        mkdir(sub.c_str(), 0700);
        for (const std::string &e : c.existing)
            std::ofstream(sub + "/" + e) << "x";
        char path[wej::PATHSIZE];
        std::snprintf(path, sizeof path, "%s/%s", sub.c_str(), c.base);
        wej::maketempfilename(path);
        EXPECT_EQ(std::string(path), sub + "/" + c.want);
    }
}

TEST_F(Saver, LongPathsAreCut)
{
    char path[wej::PATHSIZE];
    std::string longname = dir + "/" + std::string(300, 'n');
    std::snprintf(path, sizeof path, "%s", longname.c_str());
    wej::maketempfilename(path);
    EXPECT_EQ(std::string(path), longname.substr(0, 246) + ".0000");
}

// The current file: a low stack line, the rows (the empty ones past the
// end left out) and nothing after; then a file all in blocks.
TEST_F(Saver, WritesEveryKind)
{
    char buf[32];
    std::strcpy(buf, "low");
    ASSERT_NE(wej::loPush(buf), nullptr);
    const Lines rows = {"one", "", "three", "", ""};
    for (int r = 0; r <= wej::ROWMAX; r++)
        std::strcpy(wej::line[r], rows[static_cast<size_t>(r)].c_str());
    struct Case {
        int kind;
        std::string bytes;
    };
    const Case cases[] = {
        {1, "low\r\none\r\n\r\nthree\r\n"},
        {2, "low\rone\r\rthree\r"},
        {3, "low\none\n\nthree\n"},
        {4, std::string("low\0one\0\0three\0", 15)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        std::string path = dir + "/out" + std::to_string(c.kind);
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(wej::writeslot(fd, wej::curfile, c.kind), 1);
        EXPECT_EQ(slurp(path), c.bytes);
    }
    // Packed rows are in the store already and are not written twice.
    wej::packed = 1;
    std::string path = dir + "/packed";
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    EXPECT_EQ(wej::writeslot(fd, wej::curfile, 3), 1);
    EXPECT_EQ(slurp(path), "low\n");
}

// A file read as raw blocks and saved without a change: blocks whose line
// ends all have the form written go out as read (they stay raw), the rest
// are converted; either way the lines come out with the written form.
TEST_F(Saver, RawBlocksWrittenAsRead)
{
    Lines lines;
    for (int i = 0; i < 300; i++)
        lines.push_back("line " + std::to_string(i) + std::string(static_cast<size_t>(i % 23), 'x'));
    auto joined = [&](const std::string &end, int odd) {
        std::string s;
        for (size_t i = 0; i < lines.size(); i++)
            s += lines[i] + (static_cast<int>(i) == odd ? std::string("\r\n") : end);
        return s;
    };
    const std::string nul(1, '\0');
    struct Case {
        const char *name;
        std::string in;
        int kind;
        std::string out;
        bool allraw;  // every block written as read
    };
    const Case cases[] = {
        {"unix", joined("\n", -1), 3, joined("\n", -1), true},
        {"msdos", joined("\r\n", -1), 1, joined("\r\n", -1), true},
        {"mac", joined("\r", -1), 2, joined("\r", -1), true},
        {"binary", joined(nul, -1), 4, joined(nul, -1), true},
        {"unix to msdos", joined("\n", -1), 1, joined("\r\n", -1), false},
        {"one msdos line among unix", joined("\n", 150), 3, joined("\n", -1), false},
    };
    wej::intexttype = wej::outtexttype = 3;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string in = dir + "/in", out = dir + "/out";
        std::ofstream(in, std::ios::binary) << c.in;
        char name[256];
        std::snprintf(name, sizeof name, "%s", in.c_str());
        int slot = wej::getafile(name);
        ASSERT_GE(slot, 0);
        ASSERT_GT(wej::finfo[slot].nblocks, 3);
        int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(wej::writeslot(fd, slot, c.kind), 1);
        EXPECT_EQ(slurp(out), c.out);
        EXPECT_EQ(wej::savedlines, static_cast<long>(lines.size()));
        int raw = 0;
        for (int p = 0; p < wej::finfo[slot].nblocks; p++)
            raw += wej::meminfo[wej::peekmeminfoindex(slot, p)].raw;
        EXPECT_EQ(raw == wej::finfo[slot].nblocks, c.allraw);
        EXPECT_TRUE(storetest::storeInvariants());
        wej::scrapfile(slot);
    }
}

// The store drops trailing empty lines (and the window shows empty rows
// past the end): the empty lines up to the file's last line are written
// back instead, none when text stands past that line, and a file that had
// no last line end gets none.
TEST_F(Saver, TrailingEmptyLinesAndLastLineEnd)
{
    struct Case {
        const char *name;
        Lines rows;
        long lastline;
        int noeol;
        std::string bytes;
    };
    const Case cases[] = {
        {"kept", {"a", "", "", "", ""}, 3, 0, "a\n\n\n"},
        {"more empty rows than the file had", {"a", "", "", "", ""}, 2, 0, "a\n\n"},
        {"inner empty lines stay", {"a", "", "b", "", ""}, 3, 0, "a\n\nb\n"},
        {"text past the last line", {"a", "", "b", "", ""}, 1, 0, "a\n\nb\n"},
        {"last line emptied", {"a", "", "", "", ""}, 2, 0, "a\n\n"},
        {"no last line end", {"a", "b", "", "", ""}, 2, 1, "a\nb"},
        {"no last line end, empty lines added", {"a", "", "", "", ""}, 3, 1, "a\n\n"},
        {"only empty lines", {"", "", "", "", ""}, 3, 0, "\n\n\n"},
        {"nothing", {"", "", "", "", ""}, 0, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (int r = 0; r <= wej::ROWMAX; r++)
            std::strcpy(wej::line[r], c.rows[static_cast<size_t>(r)].c_str());
        wej::finfo[wej::curfile].lastline = c.lastline;
        wej::finfo[wej::curfile].noeol = c.noeol;
        std::string path = dir + "/tail";
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(wej::writeslot(fd, wej::curfile, 3), 1);
        EXPECT_EQ(slurp(path), c.bytes);
    }
}

TEST_F(Saver, NewFilesNeverReplace)
{
    for (int r = 0; r <= wej::ROWMAX; r++)
        std::strcpy(wej::line[r], r == 0 ? "text" : "");
    std::string target = dir + "/t.wejsave";
    EXPECT_EQ(wej::writenew(target.c_str(), wej::curfile, 3), 1);
    EXPECT_EQ(slurp(target), "text\n");
    std::strcpy(wej::line[0], "other");
    EXPECT_EQ(wej::writenew(target.c_str(), wej::curfile, 3), -3);
    EXPECT_EQ(slurp(target), "text\n");
    std::string nodir = dir + "/missing/t";
    EXPECT_EQ(wej::writenew(nodir.c_str(), wej::curfile, 3), -1);
    // Nothing but the one file was left behind.
    std::string cmd = "test $(ls -A '" + dir + "' | wc -l) -eq 1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

}  // namespace
