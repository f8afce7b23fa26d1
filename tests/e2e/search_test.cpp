// search_test.cpp: searching end to end. The text is typed into a new
// untitled file (act=0), one line per RETURN; with 1 KiB blocks (blo=1) a
// few hundred lines spill into several memory blocks, which the search
// walks after the cursor has gone back to the top. The search string is
// given through the argument prefix ("ENTER:", then F5 or F6).
#include <cstdio>
#include <string>
#include <vector>

#include "harness.h"

namespace {

using e2e::ctrl;
using e2e::Options;
using e2e::Term;
using e2e::untitled;

const std::string ARGUMENT = e2e::KEY_ESC + e2e::KEY_ESC;  // "ENTER:"
const std::string TOP = ctrl('q') + ctrl('r');               // top of the text
const std::string QUERY = ctrl('f');                          // query-replace
const std::string ANCHOR = ctrl('@');                         // the anchor byte

// Type the lines into the empty file and go back to its top.
void
typeText(Term &t, const std::vector<std::string> &lines)
{
    std::string keys;
    for (const std::string &s : lines)
        keys += s + e2e::KEY_ENTER;
    t.send(keys + TOP);
}

// Search forward (F5) or backward (F6) for s through the argument prefix.
std::string
searchFor(const std::string &s, bool forward = true)
{
    return ARGUMENT + s + (forward ? e2e::KEY_F5 : e2e::KEY_F6);
}

// The line-number field shows line n (the column part is not checked).
::testing::AssertionResult
atLine(Term &t, int n)
{
    std::string want = "Line " + std::to_string(n) + " [";
    return t.waitFor([&] { return t.row(0).find(want) != std::string::npos; }, "status shows " + want);
}

// The cursor is back in the text, on a row showing text, at column col.
::testing::AssertionResult
onMatch(Term &t, const std::string &text, int col)
{
    return t.waitFor(
        [&] {
            e2e::Cursor c = t.cursor();
            return c.row > 0 && c.col == col && t.row(c.row) == text;
        },
        "cursor at column " + std::to_string(col) + " of \"" + text + "\"");
}

std::vector<std::string>
haystack(int n, const std::vector<int> &needles)
{
    std::vector<std::string> lines;
    for (int i = 1; i <= n; i++)
        lines.push_back("line " + std::to_string(i) + " some filler text to fill the blocks");
    for (int k : needles)
        lines[static_cast<size_t>(k - 1)] = "at " + std::to_string(k) + " a Needle here";
    return lines;
}

TEST(Search, ReachesFarBelowThroughBlocksAndBackWithoutWrapping)
{
    Term t(untitled("blo=1\n"));
    ASSERT_TRUE(t.waitText("File 1"));
    typeText(t, haystack(400, {7, 380}));
    ASSERT_TRUE(atLine(t, 1));
    t.send(searchFor("needle"));
    ASSERT_TRUE(atLine(t, 7));
    EXPECT_TRUE(t.waitText("Forward Search: NEEDLE"));
    ASSERT_TRUE(onMatch(t, "at 7 a Needle here", 7));
    t.send(e2e::KEY_F5);
    ASSERT_TRUE(atLine(t, 380));
    ASSERT_TRUE(onMatch(t, "at 380 a Needle here", 9));
    e2e::Cursor c = t.cursor();
    // The match is shown in reverse video after its first character.
    EXPECT_FALSE(t.reverse(c.row, 9));
    EXPECT_TRUE(t.reverse(c.row, 10));
    EXPECT_TRUE(t.reverse(c.row, 14));
    EXPECT_FALSE(t.reverse(c.row, 15));
    t.send(e2e::KEY_F5 + ctrl('q') + ctrl('d'));  // no wrap to the top; then to the line end
    ASSERT_TRUE(t.waitCursor(c.row, 20));
    EXPECT_TRUE(atLine(t, 380));
    t.send(e2e::KEY_F6);
    ASSERT_TRUE(atLine(t, 380));  // the match before the line end
    EXPECT_TRUE(t.waitCursor(c.row, 9));
    EXPECT_TRUE(t.waitText("Backward Search: NEEDLE"));
    t.send(e2e::KEY_F6);
    ASSERT_TRUE(atLine(t, 7));
    t.send(e2e::KEY_F6 + e2e::KEY_DOWN_APP);  // nothing above: the cursor stays, then moves down
    ASSERT_TRUE(atLine(t, 8));
}

// A file opened from disk lies in raw blocks (1 KiB here) that the search
// passes by on their bytes as read. Line numbers count a long line's cut
// pieces (MAXLN 160: a 400-character line is three lines) and the search
// goes through a line with a tab; the end of the text and -g to the last
// line land on the right numbers.
std::string
bigfile(int n, const std::vector<std::pair<int, std::string>> &needles)
{
    std::vector<std::string> lines;
    char buf[64];
    for (int i = 1; i <= n; i++) {
        std::snprintf(buf, sizeof buf, "line %04d of the text", i);
        lines.push_back(buf);
    }
    lines[40] = std::string(400, 'w');
    lines[60] = "a tab\there";
    for (const auto &k : needles)
        lines[static_cast<size_t>(k.first - 1)].replace(10, 11, k.second);
    std::string s;
    for (const std::string &l : lines)
        s += l + "\n";
    return s;
}

TEST(Search, OpenedFileForwardBackwardAndItsEnd)
{
    Options o;
    o.setup = "blo=1\nlin=160\n";
    o.files = {{"big.txt", bigfile(3000, {{700, "zebra tail."}, {2000, "ZeBrA tail."}, {3000, "zebra tail."}})}};
    o.args = {"big.txt"};
    Term t(o);
    ASSERT_TRUE(atLine(t, 1));
    t.send(searchFor("zebra"));
    ASSERT_TRUE(atLine(t, 702));
    ASSERT_TRUE(onMatch(t, "line 0700 zebra tail.", 10));
    t.send(e2e::KEY_F5);
    ASSERT_TRUE(atLine(t, 2002));
    ASSERT_TRUE(onMatch(t, "line 2000 ZeBrA tail.", 10));
    e2e::Cursor c = t.cursor();
    EXPECT_TRUE(t.reverse(c.row, 11));
    EXPECT_TRUE(t.reverse(c.row, 14));
    EXPECT_FALSE(t.reverse(c.row, 15));
    t.send(e2e::KEY_F5);
    ASSERT_TRUE(atLine(t, 3002));
    ASSERT_TRUE(onMatch(t, "line 3000 zebra tail.", 10));
    t.send(e2e::KEY_F5);  // no wrap
    EXPECT_TRUE(t.waitText("Search Failed: ZEBRA"));
    ASSERT_TRUE(atLine(t, 3002));
    t.send(e2e::KEY_F6);
    ASSERT_TRUE(atLine(t, 2002));
    t.send(e2e::KEY_F6);
    ASSERT_TRUE(atLine(t, 702));
    t.send(TOP + searchFor("zebra t"));  // a blank: tabs are matched as blanks
    ASSERT_TRUE(atLine(t, 702));
    t.send(ctrl('q') + ctrl('c'));  // the end of the text
    ASSERT_TRUE(atLine(t, 3002));
    ASSERT_TRUE(t.waitFor([&] { return t.row(t.cursor().row) == "line 3000 zebra tail."; }, "last line"));
    t.send(searchFor("wwww", false));
    ASSERT_TRUE(atLine(t, 43));  // the last piece of the long line
}

TEST(Search, OpenedAtTheLastLine)
{
    Options o;
    o.setup = "blo=1\nlin=160\n";
    o.files = {{"big.txt", bigfile(3000, {})}};
    o.args = {"big.txt", "-g3002"};
    Term t(o);
    ASSERT_TRUE(atLine(t, 3002));
    ASSERT_TRUE(t.waitFor([&] { return t.row(t.cursor().row) == "line 3000 of the text"; }, "last line"));
}

// A failed search says so on the status line, with the search string.
TEST(Search, FailureBannerStaysUntilTheNextKey)
{
    Term t(untitled());
    ASSERT_TRUE(t.waitText("File 1"));
    typeText(t, {"one", "two"});
    ASSERT_TRUE(atLine(t, 1));
    t.send(searchFor("three"));
    ASSERT_TRUE(t.waitText("Search Failed: THREE"));
    EXPECT_TRUE(t.waitCursor(1, 0));
}

TEST(Search, FoldCaseOnAndOff)
{
    struct {
        const char *setup;
        std::vector<int> found;
    } cases[] = {{"fol=1\n", {2, 3, 4}}, {"fol=0\n", {4}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.setup);
        Term t(untitled(c.setup));
        ASSERT_TRUE(t.waitText("File 1"));
        typeText(t, {"start", "x ABC", "x Abc", "x abc", "end"});
        ASSERT_TRUE(atLine(t, 1));
        t.send(searchFor("abc"));
        for (int n : c.found) {
            ASSERT_TRUE(atLine(t, n));
            t.send(e2e::KEY_F5);
        }
        t.send(e2e::KEY_DOWN_APP);  // the last search failed: down from the last match
        EXPECT_TRUE(atLine(t, c.found.back() + 1));
    }
}

TEST(Search, AnchorsAtLineStartLineEndAndAnEmptyLine)
{
    // The rows past the end of the text are empty lines too, so the
    // search for an empty line goes on to them.
    struct {
        const char *name;
        std::string pattern;
        std::vector<int> found;
        bool failsAfter;
    } cases[] = {
        {"line start", ANCHOR + "foo", {3, 6}, true},
        {"line end", "foo" + ANCHOR, {2, 6}, true},
        {"empty line", ANCHOR + ANCHOR, {5, 8}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Term t(untitled());
        ASSERT_TRUE(t.waitText("File 1"));
        typeText(t, {"start", "x foo", "foo x", "x", "", "foo", "end"});
        ASSERT_TRUE(atLine(t, 1));
        t.send(searchFor(c.pattern));
        for (size_t i = 0; i < c.found.size(); i++) {
            ASSERT_TRUE(atLine(t, c.found[i]));
            if (i + 1 < c.found.size() || c.failsAfter)
                t.send(e2e::KEY_F5);
        }
        if (c.failsAfter) {
            t.send(e2e::KEY_DOWN_APP);  // the last search failed: down from the last match
            EXPECT_TRUE(atLine(t, c.found.back() + 1));
        }
    }
}

TEST(Search, QueryReplaceAll)
{
    Term t(untitled());
    ASSERT_TRUE(t.waitText("File 1"));
    typeText(t, {"start", "foo foo foo", "end foo"});
    ASSERT_TRUE(atLine(t, 1));
    t.send(QUERY);
    ASSERT_TRUE(t.waitRow(0, "Search for:"));
    t.send("foo" + e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitRow(0, "REPLACE: Y=Yes, A=All, Q=Quit, P=Prev, N=Next [N]:"));
    t.send("A");
    ASSERT_TRUE(t.waitRow(0, "Replace with:"));
    t.send("bar" + e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitRow(2, "bar bar bar"));
    EXPECT_TRUE(t.waitRow(3, "end bar"));
    EXPECT_TRUE(t.waitRow(1, "start"));
}

TEST(Search, QueryReplaceAnswers)
{
    Term t(untitled());
    ASSERT_TRUE(t.waitText("File 1"));
    typeText(t, {"begin", "a1 a2 a3 a4 a5"});
    ASSERT_TRUE(atLine(t, 1));
    const std::string ask = "REPLACE: Y=Yes, A=All, Q=Quit, P=Prev, N=Next [N]:";
    t.send(QUERY + "a" + e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitRow(0, ask));
    t.send("Y");  // the first replacement asks for the text
    ASSERT_TRUE(t.waitRow(0, "Replace with:"));
    t.send("b" + e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitRow(2, "b1 a2 a3 a4 a5"));
    ASSERT_TRUE(t.waitRow(0, ask));
    t.send(" ");  // blank: next
    t.send("y");  // lower case counts
    ASSERT_TRUE(t.waitRow(2, "b1 a2 b3 a4 a5"));
    ASSERT_TRUE(t.waitRow(0, ask));
    t.send("P");  // back to a2
    ASSERT_TRUE(t.waitRow(0, ask));
    t.send("Y");
    ASSERT_TRUE(t.waitRow(2, "b1 b2 b3 a4 a5"));
    ASSERT_TRUE(t.waitRow(0, ask));
    t.send("x");  // not an answer: asked again
    t.send("q");
    ASSERT_TRUE(t.waitFor([&] { return t.row(0).find("REPLACE") == std::string::npos; }, "the question gone"));
    EXPECT_EQ(t.row(2), "b1 b2 b3 a4 a5");
}

TEST(Search, QueryReplaceByNothingDeletesEachMatch)
{
    Term t(untitled());
    ASSERT_TRUE(t.waitText("File 1"));
    typeText(t, {"start", "xxab xx", "xx"});
    ASSERT_TRUE(atLine(t, 1));
    t.send(QUERY + "xx" + e2e::KEY_ENTER + "A" + e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitRow(2, "ab"));
    EXPECT_TRUE(t.waitRow(3, ""));
    EXPECT_EQ(t.row(1), "start");
}

TEST(Search, PreviousAtTheFirstMatchAsksForTheSearchStringAgain)
{
    Term t(untitled());
    ASSERT_TRUE(t.waitText("File 1"));
    typeText(t, {"start", "foo"});
    ASSERT_TRUE(atLine(t, 1));
    t.send(QUERY + "foo" + e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitRow(0, "REPLACE: Y=Yes, A=All, Q=Quit, P=Prev, N=Next [N]:"));
    t.send("P");
    ASSERT_TRUE(t.waitRow(0, "Search for: FOO"));  // pre-filled with the search string
    t.send(ctrl('c'));                              // not Return: the command ends
    ASSERT_TRUE(t.waitFor([&] { return t.row(0).find("Search for") == std::string::npos; }, "prompt gone"));
    EXPECT_EQ(t.row(2), "foo");
}

}  // namespace

namespace {

// A prompt that opens holding the last search text shows it marked: a
// character typed first replaces it, End first keeps it for appending,
// RETURN at once takes it.
TEST(Search, ShownSearchTextGivesWayToTyping)
{
    Term t(untitled());
    ASSERT_TRUE(t.waitText("File 1"));
    typeText(t, {"start", "beta one", "old two"});
    ASSERT_TRUE(atLine(t, 1));
    t.send(searchFor("beta"));
    ASSERT_TRUE(onMatch(t, "beta one", 0));
    const std::string ask = "REPLACE: Y=Yes, A=All, Q=Quit, P=Prev, N=Next [N]:";

    t.send(TOP + QUERY);
    ASSERT_TRUE(t.waitRow(0, "Search for: BETA"));
    EXPECT_TRUE(t.reverse(0, 12));  // the shown text is marked
    EXPECT_TRUE(t.reverse(0, 15));
    t.send("old");
    ASSERT_TRUE(t.waitRow(0, "Search for: old"));
    EXPECT_FALSE(t.reverse(0, 12));
    t.send(e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitRow(0, ask));
    EXPECT_TRUE(onMatch(t, "old two", 0));
    t.send("q");
    ASSERT_TRUE(t.waitFor([&] { return t.row(0).find("REPLACE") == std::string::npos; }, "question gone"));

    t.send(TOP + QUERY);  // End first: the text is kept and appended to
    ASSERT_TRUE(t.waitRow(0, "Search for: OLD"));
    t.send(ctrl('q') + ctrl('d') + "x");  // End of the line
    ASSERT_TRUE(t.waitRow(0, "Search for: OLDx"));
    EXPECT_FALSE(t.reverse(0, 12));
    t.send(e2e::KEY_BACKSPACE + e2e::KEY_ENTER);  // edited back: OLD is searched
    ASSERT_TRUE(t.waitRow(0, ask));
    EXPECT_TRUE(onMatch(t, "old two", 0));
    t.send("q");
    ASSERT_TRUE(t.waitFor([&] { return t.row(0).find("REPLACE") == std::string::npos; }, "question gone"));

    t.send(TOP + QUERY);  // RETURN at once takes the shown text
    ASSERT_TRUE(t.waitRow(0, "Search for: OLD"));
    t.send(e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitRow(0, ask));
    t.send("Y");
    ASSERT_TRUE(t.waitRow(0, "Replace with:"));
    t.send("new" + e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitRow(3, "new two"));
    t.send("q");
    ASSERT_TRUE(t.waitFor([&] { return t.row(0).find("REPLACE") == std::string::npos; }, "question gone"));

    // The replacement prompt shows the last replacement the same way.
    t.send(TOP + QUERY + "beta" + e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitRow(0, ask));
    t.send("Y");
    ASSERT_TRUE(t.waitRow(0, "Replace with: new"));
    EXPECT_TRUE(t.reverse(0, 14));
    t.send("alpha" + e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitRow(2, "alpha one"));
}

}  // namespace
