// loader_test.cpp: reading files into raw blocks and converting them, on
// the store fixture's tiny blocks (1 KiB) and short lines (MAXLN 40): the
// kind rule, the carry across block boundaries (a CR LF cut by a boundary
// stays one line end), long lines cut with ^B, and conversion in place when
// no spare block is left.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "../text/store_fixture.h"
#include "files/loader.h"
#include "support/buffers.h"
#include "terminal/screen.h"
#include "text/blocks.h"
#include "text/filetable.h"

namespace {

using storetest::Lines;

// The kind from the first line end: a table of first lines.
TEST(FileKind, FromTheFirstLineEnd)
{
    struct Case {
        const char *name;
        std::string bytes;
        int kind;
    };
    const Case cases[] = {
        {"crlf", "abc\r\ndef\n", 1},
        {"lone cr", "abc\rdef\r\n", 2},
        {"cr then nul", "abc\r\0def", 2},
        {"lf", "abc\ndef\r\n", 3},
        {"nuls passed over", std::string("\0\0ab\ncd", 7), 3},
        {"nul inside a line", std::string("a\0b\nc\n", 6), 3},
        {"no line end", "abcdef", 0},
        {"nul ends only", std::string("ab\0cd\0", 6), 4},
        {"empty", "", 0},
        {"latin-1 before the end", "caf\xe9\n", 3},
        {"latin-1 before crlf", "\xe9t\xe9\r\n", 1},
        {"utf-8 before the end", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\n", 3},
        {"utf-8 before crlf", "\xc3\xa9t\xc3\xa9\r\n", 1},
        {"high bytes, no line end", "ab\xc3", 0},
        {"lone continuation", "a\x80\n", 3},
        {"high byte after the line end", "abc\n\xff", 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wej::kindof(c.bytes.data(), static_cast<int>(c.bytes.size())), c.kind);
    }
}

// The conversion proper: line ends of every kind become one NUL, long
// lines are cut into pieces of MAXLN - 1 characters, continuations ^B.
class Convert : public storetest::StoreTest {};

TEST_F(Convert, LineEndsAndCuts)
{
    struct Case {
        const char *name;
        std::string raw;
        std::string out;
        int lines, cuts;
    };
    const std::string a39(39, 'a'), b38(38, 'b');
    const Case cases[] = {
        {"crlf", "ab\r\ncd\r\n", std::string("ab\0cd\0", 6), 2, 0},
        {"cr nul pair", std::string("ab\r\0cd\r", 7), std::string("ab\0cd\0", 6), 2, 0},
        {"mixed", std::string("a\nb\rc\0\r\n", 8), std::string("a\0b\0c\0\0", 7), 4, 0},
        {"exactly 39", a39 + "\n", a39 + std::string(1, '\0'), 1, 0},
        {"one cut", a39 + "bb\n", a39 + std::string("\0\2bb\0", 5), 2, 1},
        {"two cuts", a39 + b38 + "c\n",
         a39 + std::string("\0\2", 2) + b38 + std::string("\0\2c\0", 4), 3, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<char> out(c.raw.size() * 2 + 8);
        int len = static_cast<int>(c.raw.size()), lines = 0, cuts = 0;
        wej::slowkillcrlf(out.data(), c.raw.data(), &lines, &len, &cuts);
        EXPECT_EQ(std::string(out.data(), static_cast<size_t>(len)), c.out);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(cuts, c.cuts);
    }
}

// Reading real files into a fresh slot.
class Reading : public storetest::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        char tmpl[] = "/tmp/wej-loader-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        wej::intexttype = wej::outtexttype = 3;
        wej::finfo[0].intexttype = wej::finfo[0].outtexttype = 3;
        wej::filekind = wej::splitlines = wej::blockflag = 0;
    }
    void TearDown() override
    {
        std::string cmd = "rm -rf '" + dir + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        StoreTest::TearDown();
    }

    // Load bytes as a file: the slot, its raw blocks checked to end at a
    // line end each (the carry keeps lines whole).
    int load(const std::string &bytes)
    {
        std::string path = dir + "/f";
        FILE *f = std::fopen(path.c_str(), "wb");
        EXPECT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        std::snprintf(name, sizeof name, "%s", path.c_str());
        int slot = wej::getafile(name);
        EXPECT_GE(slot, 0);
        if (slot < 0)
            return slot;
        int first = wej::startindex(slot);
        for (int p = 0; p < wej::finfo[slot].nblocks; p++) {
            const wej::BlockInfo &r = wej::meminfo[first + p];
            EXPECT_EQ(r.raw, 1);
            EXPECT_LE(r.length, wej::SIZEBLOCK - wej::loadreserve() + 2) << "block " << p;
            char last = wej::getmemblock(r.block)[r.length - 1];
            EXPECT_TRUE(last == '\r' || last == '\n' || last == 0) << "block " << p;
        }
        return slot;
    }

    // Every block converted, then the slot's lines. The line count each raw
    // block got when it was read must be the count its conversion makes,
    // or -1 (counted in uncounted) when the conversion cuts a line there.
    Lines converted(int slot)
    {
        uncounted = 0;
        for (int p = 0; p < wej::finfo[slot].nblocks; p++) {
            int before = wej::meminfo[wej::peekmeminfoindex(slot, p)].lines;
            int splits = wej::splitlines;
            int after = wej::meminfo[wej::getmeminfoindex(slot, p)].lines;
            if (before >= 0)
                EXPECT_EQ(before, after) << "block " << p;
            else
                uncounted++;
            EXPECT_EQ(before < 0, wej::splitlines > splits) << "block " << p;
        }
        return storetest::slotLines(slot);
    }
    int uncounted = 0;

    // A store with room for files of a few MB, UNIX the current kind.
    void bigstore()
    {
        storetest::Settings big;
        big.maxxms = 4000;
        storetest::startStore(big);
        wej::intexttype = wej::outtexttype = 3;
        wej::finfo[0].intexttype = wej::finfo[0].outtexttype = 3;
    }

    std::string dir;
    char name[256];
};

// Lines of the given lengths (cycling), each "L<n>" padded with letters.
static Lines
makelines(int n, const std::vector<int> &lengths)
{
    Lines out;
    for (int i = 0; i < n; i++) {
        std::string s = "L" + std::to_string(i);
        size_t want = static_cast<size_t>(lengths[static_cast<size_t>(i) % lengths.size()]);
        while (s.size() < want)
            s += static_cast<char>('a' + s.size() % 26);
        out.push_back(s);
    }
    return out;
}

static std::string
joined(const Lines &lines, const std::string &end)
{
    std::string s;
    for (const std::string &l : lines)
        s += l + end;
    return s;
}

TEST_F(Reading, ManyBlocksKeepEveryLine)
{
    struct Case {
        const char *name;
        std::string end;
        int filekind;  // seen at the boundaries, while UNIX is current
    };
    const Case cases[] = {
        {"unix", "\n", 0}, {"msdos", "\r\n", 1}, {"mac", "\r", 2},
        {"binary", std::string(1, '\0'), 4},
    };
    const Lines lines = makelines(400, {3, 34, 17, 0, 30, 11, 25, 1});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        wej::filekind = 0;
        int slot = load(joined(lines, c.end));
        ASSERT_GE(slot, 0);
        EXPECT_GT(wej::finfo[slot].nblocks, 5);
        EXPECT_EQ(wej::filekind, c.filekind);
        EXPECT_EQ(converted(slot), lines);
        EXPECT_EQ(wej::splitlines, 0);
        EXPECT_EQ(wej::finfo[slot].lastline, static_cast<long>(lines.size()));
        wej::scrapfile(slot);
    }
}

// A file several times the loader's read buffer (256 KiB): the blocks
// are filled from many buffer loads and every line comes back, whichever
// line ends; a NUL inside a line far past the first load is still seen.
TEST_F(Reading, FilesLargerThanTheReadBuffer)
{
    bigstore();
    const Lines lines = makelines(40000, {3, 34, 17, 0, 30, 11, 25, 1, 37});
    for (const char *end : {"\n", "\r\n"}) {
        SCOPED_TRACE(end[0] == '\r' ? "msdos" : "unix");
        std::string bytes = joined(lines, end);
        ASSERT_GT(bytes.size(), 3u * 256 * 1024);
        int slot = load(bytes);
        ASSERT_GE(slot, 0);
        EXPECT_EQ(wej::finfo[slot].stamp.size, static_cast<long long>(bytes.size()));
        EXPECT_EQ(wej::finfo[slot].nulbytes, 0);
        EXPECT_EQ(converted(slot), lines);
        wej::scrapfile(slot);
    }
    std::string withnul = joined(lines, "\n");
    size_t at = withnul.find('\n', 700 * 1024) - 2;
    withnul[at] = 0;
    int slot = load(withnul);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(wej::finfo[slot].nulbytes, 1);
    wej::scrapfile(slot);
}

// Filler lines so that a line ends exactly at the first read's boundary:
// its CR is the read's last byte (the CR LF pair is cut), or its last
// character is (the LF starts the next read). Lines up to MAXLN - 1
// characters stay whole, however they meet the boundary.
TEST_F(Reading, LinesEndingAtTheBoundaryStayWhole)
{
    const int fill = wej::SIZEBLOCK - wej::loadreserve();
    const int longest = wej::MAXLN - 1;
    struct Case {
        const char *name;
        int lastline;     // characters of the line that meets the boundary
        const char *end;  // line end of every line
        int before;       // bytes of the line end inside the first read
    };
    const Case cases[] = {
        {"short line, crlf cut", 5, "\r\n", 1},   {"empty line, crlf cut", 0, "\r\n", 1},
        {"longest - 2, crlf cut", longest - 2, "\r\n", 1},
        {"longest, crlf cut", longest, "\r\n", 1},
        {"longest - 2, lf next", longest - 2, "\n", 0},
        {"longest - 1, lf next", longest - 1, "\n", 0},
        {"longest, lf next", longest, "\n", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int endlen = static_cast<int>(std::strlen(c.end));
        Lines lines;
        int used = 0;
        const int tail = c.lastline + c.before;  // bytes of the last line in the first read
        while (fill - used - tail > 30 + endlen + 2) {
            lines.push_back(std::string(30, static_cast<char>('a' + lines.size() % 26)));
            used += 30 + endlen;
        }
        int rest = fill - used - tail - endlen;  // one more filler line, then the last
        ASSERT_GE(rest, 1);
        lines.push_back(std::string(static_cast<size_t>(rest), 'f'));
        lines.push_back(std::string(static_cast<size_t>(c.lastline), 'z'));
        for (const std::string &s : makelines(60, {12, 20}))
            lines.push_back(s);
        std::string bytes = joined(lines, c.end);
        ASSERT_EQ(bytes[static_cast<size_t>(fill - c.before)], c.end[0]);
        int slot = load(bytes);
        ASSERT_GE(slot, 0);
        EXPECT_EQ(converted(slot), lines);
        EXPECT_EQ(wej::splitlines, 0);
        EXPECT_EQ(wej::finfo[slot].lastline, static_cast<long>(lines.size()));
        wej::scrapfile(slot);
    }
}

// A line longer than the carry limit spanning blocks: cut at the boundary
// and by the conversion, every piece within MAXLN - 1, nothing lost.
TEST_F(Reading, LongLinesCutWithContinuations)
{
    std::string longline;
    for (int i = 0; i < 3000; i++)
        longline += static_cast<char>('A' + i % 26);
    Lines lines = {"first", longline, "last"};
    int slot = load(joined(lines, "\n"));
    ASSERT_GE(slot, 0);
    const long counted = wej::finfo[slot].lastline;  // at the read, before any conversion
    Lines got = converted(slot);
    ASSERT_GE(got.size(), 4u);
    EXPECT_EQ(counted, static_cast<long>(got.size()));
    EXPECT_EQ(got.front(), "first");
    EXPECT_EQ(got.back(), "last");
    std::string rebuilt;
    for (size_t i = 1; i + 1 < got.size(); i++) {
        EXPECT_LE(got[i].size(), static_cast<size_t>(wej::MAXLN - 1));
        if (i > 1) {
            ASSERT_EQ(got[i][0], '\2');
            rebuilt += got[i].substr(1);
        } else {
            rebuilt += got[i];
        }
    }
    EXPECT_EQ(rebuilt, longline);
    EXPECT_EQ(wej::splitlines, static_cast<int>(got.size()) - 3);
    EXPECT_GT(uncounted, 0);
}

// What the read notes for the save: the file's last line (the store drops
// the empty lines before it), a last line without an end, NUL bytes inside
// text lines.
TEST_F(Reading, EndsAndEmptyFiles)
{
    struct Case {
        const char *name;
        std::string bytes;
        Lines lines;
        int blocks, lastline, noeol, nulbytes;
    };
    const Case cases[] = {
        {"no final line end", "abc\ndef", {"abc", "def"}, 1, 2, 1, 0},
        {"empty file", "", {}, 0, 0, 0, 0},
        {"only a line end", "\n", {""}, 1, 1, 0, 0},
        {"two trailing empty lines", "a\n\n\n", {"a", "", ""}, 1, 3, 0, 0},
        {"crlf trailing empty line", "a\r\n\r\n", {"a", ""}, 1, 2, 0, 0},
        {"empty lines inside only", "a\n\nb\n", {"a", "", "b"}, 1, 3, 0, 0},
        {"nul inside a line", std::string("a\0b\nc\n", 6), {"a", "b", "c"}, 1, 3, 0, 1},
        {"nul records", std::string("a\0b\0", 4), {"a", "b"}, 1, 2, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int slot = load(c.bytes);
        ASSERT_GE(slot, 0);
        EXPECT_EQ(wej::finfo[slot].nblocks, c.blocks);
        EXPECT_EQ(wej::finfo[slot].status, 1);
        EXPECT_EQ(converted(slot), c.lines);
        EXPECT_EQ(wej::finfo[slot].lastline, c.lastline);
        EXPECT_EQ(wej::finfo[slot].noeol, c.noeol);
        EXPECT_EQ(wej::finfo[slot].nulbytes, c.nulbytes);
        EXPECT_EQ(wej::finfo[slot].stamp.valid, 1);
        EXPECT_EQ(wej::finfo[slot].stamp.size, static_cast<long long>(c.bytes.size()));
        wej::scrapfile(slot);
    }
}

// Trailing empty lines spread over many blocks are all counted.
TEST_F(Reading, TrailingEmptyLinesAcrossBlocks)
{
    std::string bytes = "text\n" + std::string(5000, '\n');
    int slot = load(bytes);
    ASSERT_GE(slot, 0);
    EXPECT_GT(wej::finfo[slot].nblocks, 2);
    EXPECT_EQ(wej::finfo[slot].lastline, 5001);
    wej::scrapfile(slot);
}

// A FIFO, a device or a socket is refused at once, never read.
TEST_F(Reading, OnlyRegularFilesAreRead)
{
    std::string fifo = dir + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int open = wej::usedfiles();
    for (const char *path : {fifo.c_str(), "/dev/null", "/dev/zero"}) {
        SCOPED_TRACE(path);
        std::snprintf(name, sizeof name, "%s", path);
        EXPECT_EQ(wej::getafile(name), -5);
        EXPECT_EQ(wej::usedfiles(), open);
    }
}

// The inserted line end takes the current kind's form.
TEST_F(Reading, InsertedLineEndFollowsTheCurrentKind)
{
    wej::intexttype = 1;
    int slot = load("abc");
    ASSERT_GE(slot, 0);
    const wej::BlockInfo &r = wej::meminfo[wej::startindex(slot)];
    EXPECT_EQ(std::string(wej::getmemblock(r.block), static_cast<size_t>(r.length)), "abc\r\n");
}

TEST_F(Reading, MissingFileAndDirectory)
{
    std::snprintf(name, sizeof name, "%s/none", dir.c_str());
    EXPECT_EQ(wej::getafile(name), -2);
    std::snprintf(name, sizeof name, "%s", dir.c_str());
    EXPECT_EQ(wej::getafile(name), -2);
    name[0] = 0;
    EXPECT_EQ(wej::getafile(name), -1);
    EXPECT_EQ(wej::finfo[2].status, 0);
}

// With no spare block the conversion runs inside the block itself; the
// worst case is a block of one endless line, cut again and again.
TEST_F(Reading, ConversionInPlace)
{
    std::string line(5000, 'x');
    for (size_t i = 0; i < line.size(); i += 7)
        line[i] = static_cast<char>('a' + i % 26);
    int withspare = load(line + "\nend\n");
    ASSERT_GE(withspare, 0);
    Lines want = converted(withspare);
    wej::scrapfile(withspare);
    wej::splitlines = 0;

    int slot = load(line + "\nend\n");
    ASSERT_GE(slot, 0);
    std::vector<int> taken;
    for (int b; (b = wej::crBLOCK()) >= 0;)
        taken.push_back(b);
    Lines got = converted(slot);
    EXPECT_EQ(got, want);
    for (int p = 0; p < wej::finfo[slot].nblocks; p++)
        EXPECT_LE(wej::meminfo[wej::startindex(slot) + p].length, wej::SIZEBLOCK);
    for (int b : taken)
        wej::rlBLOCK(b);
    wej::scrapfile(slot);
    EXPECT_TRUE(storetest::storeInvariants());
}

// A file read on later, a piece at a time with sysx (which carries the
// partial line between blocks) used by others in between, ends up as the
// same text as a file read whole: its lines, cuts, last line, missing
// line end, NUL bytes and stamp.
TEST_F(Reading, ReadLaterGivesWhatOneReadGives)
{
    bigstore();
    const wej::ReadLaterSizes keep = wej::readlatersizes;
    wej::readlatersizes = {64 * 1024, 16 * 1024, 100};
    const Lines lines = makelines(20000, {3, 34, 17, 0, 30, 11, 25, 1, 37});
    const std::string longline(300, 'q');
    struct Case {
        const char *name;
        std::string bytes;
    };
    const Case cases[] = {
        {"unix", joined(lines, "\n")},
        {"msdos", joined(lines, "\r\n")},
        {"long lines later", joined(lines, "\n") + longline + "\n" + longline + "\nend\n"},
        {"crlf later, no last line end", joined(lines, "\n") + joined(lines, "\r\n") + "last"},
        {"trailing empty lines", joined(lines, "\n") + "\n\n\n"},
        {"nul later", joined(lines, "\n") + std::string("a\0b\n", 4)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        wej::readlater = 0;
        int slot = load(c.bytes);
        ASSERT_GE(slot, 0);
        EXPECT_EQ(wej::readpending(), 0);
        const Lines whole = converted(slot);
        const wej::FileInfo one = wej::finfo[slot];
        wej::scrapfile(slot);

        wej::readlater = 1;
        slot = load(c.bytes);
        wej::readlater = 0;
        ASSERT_GE(slot, 0);
        ASSERT_EQ(wej::readpending(), 1);
        int first = wej::finfo[slot].nblocks, pieces = 0;
        do {
            std::memset(wej::sysx, 'X', 64);
            pieces++;
        } while (wej::readpiece());
        EXPECT_EQ(wej::readpending(), 0);
        EXPECT_GT(wej::finfo[slot].nblocks, first);
        EXPECT_GT(pieces, 1);
        EXPECT_EQ(converted(slot), whole);
        EXPECT_EQ(wej::finfo[slot].lastline, one.lastline);
        EXPECT_EQ(wej::finfo[slot].noeol, one.noeol);
        EXPECT_EQ(wej::finfo[slot].nulbytes, one.nulbytes);
        EXPECT_EQ(wej::finfo[slot].stamp.size, static_cast<long long>(c.bytes.size()));
        wej::scrapfile(slot);
    }
    wej::readlatersizes = keep;
    EXPECT_TRUE(storetest::storeInvariants());
}

}  // namespace
