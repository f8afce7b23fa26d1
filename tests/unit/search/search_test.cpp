// Search: the matcher on a table of pattern, line, folding and anchor
// cases; whole-file searches that reach far below and above the window
// through the stacks and the blocks, without wrapping; searches within the
// line; the banners.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "dialogs/history.h"
#include "files/loader.h"
#include "support/buffers.h"
#include "support/setupvalues.h"
#include "support/sizes.h"
#include "text/filetable.h"
#include "search_fixture.h"
#include "support/strutil.h"
#include "terminal/screen.h"
#include "text/cursor.h"

using namespace wej;
using searchtest::anchored;
using storetest::Lines;

namespace {

class Search : public searchtest::SearchTest {
protected:
    // A fresh small text (no blocks involved) in place of the old one.
    void reload(const Lines &t)
    {
        emptystore();
        load(t);
    }
};

struct MatchCase {
    const char *name;
    const char *pattern;  // '@' is the anchor
    const char *text;
    int fold;
    int tabs;             // taberr for this search
    int first;            // midstr from 0: 1-based offset, 0 none
    int last;             // findlastmatch
};

const MatchCase matchcases[] = {
    {"folded finds lower", "ABC", "xx abc", 1, 0, 4, 4},
    {"folded finds mixed", "ABC", "Abc aBC", 1, 0, 1, 5},
    {"unfolded is exact", "abc", "ABC xabc", 0, 0, 6, 6},
    {"unfolded misses other case", "abc", "ABC", 0, 0, 0, 0},
    {"only ASCII letters fold", "\xC9T\xC9", "\xE9t\xE9", 1, 0, 0, 0},
    {"overlapping, last", "AA", "aaaa", 1, 0, 1, 3},
    {"start anchor at start", "@FOO", "foo foo", 1, 0, 1, 1},
    {"start anchor elsewhere", "@FOO", " foo", 1, 0, 0, 0},
    {"end anchor at end", "FOO@", "foo a foo", 1, 0, 7, 7},
    {"end anchor not at end", "FOO@", "foo a", 1, 0, 0, 0},
    {"both anchors, whole line", "@FOO@", "foo", 1, 0, 1, 1},
    {"both anchors, longer line", "@FOO@", "foox", 1, 0, 0, 0},
    {"two anchors, empty line", "@@", "", 1, 0, 1, 1},
    {"two anchors, text", "@@", "x", 1, 0, 0, 0},
    {"text byte 0x80 is ordinary", "A@B", "a@b", 1, 0, 1, 1},
    {"pattern longer than text", "ABCD", "abc", 1, 0, 0, 0},
    {"tab expanded for a blank", "F  G", "abcdef\tg", 1, 1, 6, 6},
    {"tab kept without expansion", "F  G", "abcdef\tg", 1, 0, 0, 0},
    {"expanded line gives its first match", "A B", "a b\ta b", 1, 1, 1, 1},
};

TEST_F(Search, MatcherTable)
{
    for (const MatchCase &c : matchcases) {
        SCOPED_TRACE(c.name);
        FOLDCASE = c.fold;
        setSearch(c.pattern);
        taberr = c.tabs;
        std::string text = anchored(c.text);
        int pos = 0;
        EXPECT_EQ(midstr(text.c_str(), &pos), c.first);
        EXPECT_EQ(findlastmatch(text.c_str()), c.last);
    }
}

TEST_F(Search, AnchorFlagsFollowTheSearchString)
{
    struct {
        const char *s;
        int left, right;
    } cases[] = {{"@", 1, 0}, {"@@", 1, 1}, {"@x", 1, 0}, {"x@", 0, 1}, {"x", 0, 0}, {"@x@", 1, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.s);
        setSearch(c.s);
        EXPECT_EQ(zeroleft, c.left);
        EXPECT_EQ(zeroright, c.right);
    }
}

TEST_F(Search, MidstrAdvancesPastEachMatchStart)
{
    setSearch("AB");
    taberr = 0;
    const char *s = "ab ab";
    int pos = 0;
    EXPECT_EQ(midstr(s, &pos), 1);
    EXPECT_EQ(pos, 1);
    EXPECT_EQ(midstr(s, &pos), 3);
    EXPECT_EQ(pos, 4);
    EXPECT_EQ(midstr(s, &pos), 0);
    EXPECT_EQ(pos, 6);  // past the end of the line
}

// A text of many small lines with a few "needle" lines, spread over
// several blocks of the tiny pool.
Lines
haystack(int n, const std::vector<int> &needles)
{
    Lines t = texttest::numbered(n);
    for (int k : needles)
        t[static_cast<size_t>(k - 1)] = "x needle " + std::to_string(k);
    return t;
}

TEST_F(Search, ForwardThroughBlocksAndBackWithoutWrapping)
{
    Lines t = haystack(3000, {3, 2500, 2900});
    load(t);
    ASSERT_GE(finfo[curfile].nblocks, 5);  // most of the text lies in high blocks
    setSearch("needle");
    EXPECT_EQ(search(1), 1);
    EXPECT_EQ(where(), std::make_pair(3, 2));
    EXPECT_EQ(std::string(srcharg), "NEEDLE");
    EXPECT_EQ(search(1), 1);
    EXPECT_EQ(where(), std::make_pair(2500, 2));
    EXPECT_EQ(std::string(line[row]), "x needle 2500");
    EXPECT_EQ(search(1), 1);
    EXPECT_EQ(where(), std::make_pair(2900, 2));
    EXPECT_EQ(search(1), 0);  // no wrap to the top
    EXPECT_EQ(where(), std::make_pair(2900, 2));
    EXPECT_EQ(search(2), 1);
    EXPECT_EQ(where(), std::make_pair(2500, 2));
    EXPECT_EQ(search(2), 1);
    EXPECT_EQ(where(), std::make_pair(3, 2));
    EXPECT_EQ(search(2), 0);
    EXPECT_EQ(where(), std::make_pair(3, 2));
    EXPECT_EQ(text(), t);
    EXPECT_TRUE(storetest::storeInvariants());
}

TEST_F(Search, BackwardFromTheEndThroughLowBlocks)
{
    Lines t = haystack(3000, {1, 40});
    load(t);
    eofile();
    ASSERT_GE(finfo[curfile].lowblocks, 5);
    setSearch("NEEDLE");
    EXPECT_EQ(search(2), 1);
    EXPECT_EQ(where(), std::make_pair(40, 2));
    EXPECT_EQ(search(2), 1);
    EXPECT_EQ(where(), std::make_pair(1, 2));
    EXPECT_EQ(search(2), 0);
    EXPECT_EQ(text(), t);
    EXPECT_TRUE(storetest::storeInvariants());
}

TEST_F(Search, ForwardSkipsTheMatchUnderTheCursor)
{
    load({"foo foo", "foo"});
    setSearch("foo");
    EXPECT_EQ(search(1), 1);
    EXPECT_EQ(where(), std::make_pair(1, 4));
    EXPECT_EQ(search(1), 1);
    EXPECT_EQ(where(), std::make_pair(2, 0));
}

TEST_F(Search, BackwardFindsTheNearestMatchBeforeTheCursor)
{
    load({"ab", "ab ab ab"});
    setSearch("ab");
    place(1, 6);
    EXPECT_EQ(search(2), 1);
    EXPECT_EQ(where(), std::make_pair(2, 3));
    EXPECT_EQ(search(2), 1);
    EXPECT_EQ(where(), std::make_pair(2, 0));
    EXPECT_EQ(search(2), 1);
    EXPECT_EQ(where(), std::make_pair(1, 0));
}

TEST_F(Search, AnchoredSearchesOverTheFile)
{
    Lines t = {"a foo", "foo b", "x", "", "b foo", "foo"};
    struct {
        const char *pattern;
        std::vector<int> lines;  // lines found one after another from line 1
    } cases[] = {
        {"@foo", {2, 6}},
        {"foo@", {1, 5, 6}},
        {"@@", {4}},
        {"@foo@", {6}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pattern);
        reload(t);
        setSearch(c.pattern);
        for (int n : c.lines) {
            ASSERT_EQ(search(1), 1);
            EXPECT_EQ(lncount, n);
        }
        EXPECT_EQ(search(1), 0);
    }
}

TEST_F(Search, WithinTheLine)
{
    load({"ab ab ab", "ab"});
    setSearch("ab");
    place(0, 3);
    EXPECT_EQ(search(3), 1);  // the match at the cursor counts
    EXPECT_EQ(where(), std::make_pair(1, 3));
    EXPECT_EQ(search(4), 1);
    EXPECT_EQ(where(), std::make_pair(1, 0));
    EXPECT_EQ(search(4), 0);  // nothing before column 0
    place(0, 7);
    EXPECT_EQ(search(3), 0);  // only "b" is left
    EXPECT_EQ(where(), std::make_pair(1, 7));
}

// A line-end anchor does not match where the cursor cuts the line.
TEST_F(Search, LineEndAnchorBackwardNeedsTheRealEnd)
{
    load({"foox"});
    setSearch("foo@");
    place(0, 3);
    EXPECT_EQ(search(4), 0);
    EXPECT_EQ(search(2), 0);
    reload({"xfoo"});
    place(0, 4);
    EXPECT_EQ(search(4), 1);
    EXPECT_EQ(where(), std::make_pair(1, 1));
}

TEST_F(Search, BannersAndTheEmptySearchString)
{
    load({"one ABC", "two"});
    setSearch("abc");
    take();
    EXPECT_EQ(search(1), 1);
    std::string out = take();
    EXPECT_NE(out.find("Forward Search: ABC"), std::string::npos) << out;
    EXPECT_EQ(out.find('\a'), std::string::npos);
    EXPECT_EQ(search(1), 0);
    out = take();
    EXPECT_NE(out.find("Search Failed: ABC"), std::string::npos) << out;
    EXPECT_NE(out.find('\a'), std::string::npos);
    setSearch("");
    EXPECT_EQ(search(2), 0);
    out = take();
    EXPECT_NE(out.find("Search Failed: "), std::string::npos) << out;
    EXPECT_NE(out.find('\a'), std::string::npos);
}

TEST_F(Search, MatchIsHighlightedAfterItsFirstCharacterAndRedrawnPlainly)
{
    load({"", "say hello"});
    setSearch("hello");
    take();
    ASSERT_EQ(search(1), 1);
    std::string out = take();
    std::string rev = std::string(REVVIDEO) + "ello";
    EXPECT_NE(out.find(at(1, 5) + rev), std::string::npos) << out;
    EXPECT_EQ(std::string(sysx), "hello");
    unshowmatch();
    out = take();
    EXPECT_NE(out.find(at(1, 4) + "hello"), std::string::npos) << out;
}

TEST_F(Search, TabsMatchAsBlanksOnlyWhenExpanding)
{
    // The stored lines below the window keep their tabs.
    Lines t = texttest::numbered(10);
    t.push_back("abcdef\tg");
    load(t);
    setSearch("f  g");
    DETABBER = 1;
    EXPECT_EQ(search(1), 1);
    EXPECT_EQ(lncount, 11);
    EXPECT_EQ(std::string(line[row]), "abcdef  g");  // pulled with the tab expanded
    EXPECT_EQ(curoff + col, 5);
}

// ---------------------------------------------------------------- raw blocks

// A file read as raw blocks and opened as the editor opens it: the search
// passes blocks by on their bytes as read and converts only the block that
// holds the match. Lines are "line NNNN of the text"; a needle line has
// "zebra tail." (or "ZeBrA tail.") in place of "of the text", so it takes
// the same room and the blocks split alike with and without needles. One
// long line (cut by the conversion) and one line with a tab lie in the
// first blocks.
class RawSearch : public Search {
protected:
    void SetUp() override
    {
        Search::SetUp();
        char tmpl[] = "/tmp/wej-rawsearch-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override
    {
        std::string cmd = "rm -rf '" + dir + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        Search::TearDown();
    }

    static std::string textof(int n, const std::vector<std::pair<int, const char *>> &needles)
    {
        std::vector<std::string> lines;
        char buf[64];
        for (int i = 1; i <= n; i++) {
            std::snprintf(buf, sizeof buf, "line %04d of the text", i);
            lines.push_back(buf);
        }
        lines[30] = std::string(100, 'w');  // cut into three lines when converted
        lines[50] = "tab\there";
        for (const auto &k : needles)
            lines[static_cast<size_t>(k.first - 1)].replace(10, 11, k.second);
        std::string s;
        for (const std::string &l : lines)
            s += l + "\n";
        return s;
    }

    // Read bytes as a file into a new slot: the slot.
    int read(const std::string &bytes)
    {
        std::string path = dir + "/f";
        FILE *f = std::fopen(path.c_str(), "wb");
        EXPECT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        char name[256];
        std::snprintf(name, sizeof name, "%s", path.c_str());
        return getafile(name);
    }

    // Read bytes and make them the current file from its top.
    void open(const std::string &bytes)
    {
        int slot = read(bytes);
        ASSERT_GE(slot, 0);
        ASSERT_EQ(newedit(slot), 0);
        startup();
        convertall(slot);
    }

    static int rawblocks()
    {
        int n = 0;
        for (int p = 0; p < finfo[curfile].nblocks; p++)
            n += meminfo[peekmeminfoindex(curfile, p)].raw;
        return n;
    }

    // The line numbers (as the editor counts them, cut lines included) of
    // the first line of block a and the last line of block b of bytes.
    std::pair<int, int> boundaries(const std::string &bytes, int a, int b)
    {
        int slot = read(bytes), first = 0, n = 0;
        EXPECT_GT(finfo[slot].nblocks, b);
        for (int p = 0; p <= b; p++) {
            if (p == a)
                first = n + 1;
            n += blocklines(slot, p);
        }
        scrapfile(slot);
        return {first, n};
    }

    std::string dir;
};

TEST_F(RawSearch, ForwardAndBackwardOverRawBlocks)
{
    const int n = 1200;
    auto [a, b] = boundaries(textof(n, {}), 5, 9);
    open(textof(n, {{a - 2, "zebra tail."}, {b - 2, "ZeBrA tail."}, {n, "zebra tail."}}));
    // The needle lines above were placed by stored line number, which is
    // two more than the file line after the cut long line.
    const int raw0 = rawblocks();
    ASSERT_GE(raw0, 20);

    struct Step {
        const char *name;
        const char *pattern;
        int fold, kind;
        int line;  // 0: not found, the cursor stays
    };
    const Step steps[] = {
        {"folded, first line of a block", "zebra", 1, 1, a},
        {"folded, last line of a block", "zebra", 1, 1, b},
        {"folded, last line of the text", "zebra", 1, 1, n + 2},
        {"no wrap", "zebra", 1, 1, 0},
        {"backward", "zebra", 1, 2, b},
        {"backward again", "zebra", 1, 2, a},
        {"nothing above", "zebra", 1, 2, 0},
        {"exact passes the other case", "zebra", 0, 1, n + 2},
        {"exact backward", "zebra", 0, 2, a},
        {"a blank: tabs expanded", "zebra tail", 1, 1, b},
        {"a blank, backward", "zebra tail", 1, 2, a},
    };
    int at = 1;
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        FOLDCASE = s.fold;
        setSearch(s.pattern);
        EXPECT_EQ(search(s.kind), s.line ? 1 : 0);
        if (s.line)
            at = s.line;
        EXPECT_EQ(where(), std::make_pair(at, 10));
        char want[64];
        std::snprintf(want, sizeof want, "line %04d %s tail.", at - 2, at == b ? "ZeBrA" : "zebra");
        EXPECT_EQ(std::string(line[row]), want);
    }
    // The walks passed the raw blocks by: only those around the matches and
    // the window were converted.
    EXPECT_GE(rawblocks(), raw0 - 8);
    EXPECT_TRUE(storetest::storeInvariants());
}

TEST_F(RawSearch, EndOfTextCountsRawBlocks)
{
    const int n = 1200;
    open(textof(n, {}));
    const int raw0 = rawblocks();
    eofile();
    EXPECT_EQ(lncount, n + 2);  // the long line is three lines
    EXPECT_EQ(std::string(line[row]), "line 1200 of the text");
    EXPECT_GE(rawblocks(), raw0 - 2);
    topfile();
    EXPECT_EQ(lncount, 1);
    EXPECT_EQ(std::string(line[row]), "line 0001 of the text");
    Crefreshh(1000);  // a far jump passes whole blocks
    char want[64];
    std::snprintf(want, sizeof want, "line %04d of the text", 1001 - 2);
    EXPECT_EQ(lncount, 1001);
    EXPECT_EQ(std::string(line[row]), want);
    Crefreshh(-900);
    std::snprintf(want, sizeof want, "line %04d of the text", 101 - 2);
    EXPECT_EQ(lncount, 101);
    EXPECT_EQ(std::string(line[row]), want);
    EXPECT_TRUE(storetest::storeInvariants());
}

// ---------------------------------------------------------------- query-replace

class QueryReplace : public searchtest::SearchTest {};

TEST_F(QueryReplace, AnswersOnOneLine)
{
    struct {
        const char *name;
        std::string keys;
        int insert;
        const char *result;
        int replaced;
    } cases[] = {
        {"all", "foo\rAbar\r", 1, "bar bar bar", 1},
        {"yes, next, yes", "foo\rYbar\rNY", 1, "bar foo bar", 1},
        {"quit at once", "foo\rQ", 1, "foo foo foo", 0},
        {"control-C", "foo\r\x03", 1, "foo foo foo", 0},
        {"tab and return are next", "foo\r\t\rYbar\r", 1, "foo foo bar", 1},
        {"blank and line feed are next", "foo\r \nybar\r", 1, "foo foo bar", 1},
        {"other keys ask again", "foo\rxz1Ybar\rq", 1, "bar foo foo", 1},
        {"empty replacement deletes", "foo\rA\r", 1, "  ", 1},
        {"overwrite mode inserts too", "foo\rAxy\r", 0, "xy xy xy", 1},
        {"an arrow key is no answer", "foo\r\x1bOAq", 1, "foo foo foo", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        emptystore();
        load({"start", "foo foo foo"});
        setSearch("");
        replarg[0] = 0;
        type(c.keys);
        EXPECT_EQ(queryreplace(c.insert), c.replaced);
        EXPECT_EQ(std::string(line[1]), c.result);
    }
}

TEST_F(QueryReplace, PreviousAtTheFirstMatchAsksAgain)
{
    load({"start", "foo"});
    setSearch("");
    type("foo\rP\x03");
    take();
    EXPECT_EQ(queryreplace(1), 0);
    std::string out = take();
    size_t first = out.find("Search for: ");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(out.find("Search for: ", first + 1), std::string::npos) << out;
}

// A replacement that does not fit leaves the line as it was.
TEST_F(QueryReplace, NoRoomKeepsTheMatch)
{
    std::string longline = std::string(30, 'x') + " ab " + "yy";
    load({"start", longline});
    setSearch("");
    type("ab\rY" + std::string(8, 'z') + "\r");
    EXPECT_EQ(queryreplace(1), 0);
    EXPECT_EQ(std::string(line[1]), longline);
}

TEST_F(QueryReplace, SearchStringStaysTheOneSearchedFor)
{
    load({"start", "foo foo"});
    setSearch("");
    type("foo\rYbar\rQ");
    EXPECT_EQ(queryreplace(1), 1);
    EXPECT_STREQ(srcharg, "FOO");
    EXPECT_STREQ(replarg, "bar");
    EXPECT_EQ(std::string(line[1]), "bar foo");
}

}  // namespace
