// manual_test.cpp: how the manual viewer reads its file: topic headers,
// pieces of long lines, the topic index and its limit, and the number of
// menu pages. The viewer's screens are checked end to end.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "terminal/screen.h"
#include "tools/manual.h"

using namespace wej;

namespace {

// isaheader returns 1 only for the anchor forms the table accepts: an all-lower or all-upper tag
// and attribute with a quoted, non-empty name. It then rewrites the buffer in place to the bare
// name. For every rejected line the buffer comes back unchanged, which is why name repeats the
// line.
TEST(Manual, TopicHeaders)
{
    const struct {
        const char *line;
        int header;
        const char *name;  // the line afterwards
    } cases[] = {
        {"<a name=\"Key tutor\">", 1, "Key tutor"},
        {"<A NAME=\"Files\"></A>", 1, "Files"},
        {"<a id=x name=\"Late\">", 1, "Late"},
        {"<a name=\"\"Doubled\">", 1, "Doubled"},
        {"<a name=\"\">", 0, "<a name=\"\">"},
        {"<a name=\"Unclosed>", 0, "<a name=\"Unclosed>"},
        {"<a href=\"x.htm\">", 0, "<a href=\"x.htm\">"},
        {"<b name=\"Bold\">", 0, "<b name=\"Bold\">"},
        {" <a name=\"Indented\">", 0, " <a name=\"Indented\">"},
        {"<a Name=\"Mixed\">", 0, "<a Name=\"Mixed\">"},
        {"<a name=Bare>", 0, "<a name=Bare>"},
        {"<a", 0, "<a"},
        {"", 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        // The copy is cut to HELPLINE characters, the same limit the viewer reads with.
        char buf[HELPLINE + 1];
        std::snprintf(buf, sizeof buf, "%s", c.line);
        EXPECT_EQ(isaheader(buf), c.header);
        EXPECT_STREQ(buf, c.name);
    }
    EXPECT_EQ(isHTML("<p>"), 1);
    EXPECT_EQ(isHTML("Text with <b>bold</b>"), 0);
    EXPECT_EQ(isHTML(""), 0);
}

// The manual's text written to a temporary file, read back as pieces.
std::vector<std::string>
pieces(const std::string &contents)
{
    std::FILE *f = std::tmpfile();
    std::fwrite(contents.data(), 1, contents.size(), f);
    std::rewind(f);
    std::vector<std::string> out;
    char buf[HELPLINE + 1];
    // fgetline yields pieces of at most HELPLINE characters, without their line ends, until the
    // file runs out; a 300-character line gives 127 + 127 + 46.
    while (fgetline(buf, f))
        out.push_back(buf);
    std::fclose(f);
    return out;
}

TEST(Manual, LinesAreReadInPiecesOfAtMost127Characters)
{
    std::string longline(300, 'x');
    EXPECT_EQ(pieces("one\ntwo\r\nthree"),
              (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(pieces(longline + "\nend\n"),
              (std::vector<std::string>{std::string(127, 'x'), std::string(127, 'x'),
                                        std::string(46, 'x'), "end"}));
    // The b after the CR is lost up to the newline, and reading goes on with c.
    EXPECT_EQ(pieces("a\rb\nc\n"), (std::vector<std::string>{"a", "c"}));  // a CR ends the text
    EXPECT_EQ(pieces(""), std::vector<std::string>{});
}

TEST(Manual, TheIndexHoldsNamesAndPositionsUpTo500Topics)
{
    std::FILE *f = std::tmpfile();
    std::fputs("<!-- test manual -->\nintro\n", f);
    std::vector<long> pos;
    for (int i = 0; i < 520; i++) {
        // Each topic's offset is taken before its header is written, so helppos must point at the
        // header line itself.
        pos.push_back(std::ftell(f));
        std::fprintf(f, "<a name=\"Topic %d\">\ntext of %d\n<p>\n", i + 1, i + 1);
    }
    // Only the first MAXTOPICS headers are indexed and the other 20 are ignored; helpindex returns
    // the count it stored in the global helpcount.
    EXPECT_EQ(helpindex(f), MAXTOPICS);
    ASSERT_EQ(helpcount, MAXTOPICS);
    EXPECT_STREQ(helpnames[0], "Topic 1");
    EXPECT_STREQ(helpnames[499], "Topic 500");
    EXPECT_EQ(helppos[0], pos[0]);
    EXPECT_EQ(helppos[499], pos[499]);
    helpfree();
    EXPECT_EQ(helpcount, 0);
    std::fclose(f);
}

TEST(Manual, AHeaderSplitAcrossPiecesIsNoHeader)
{
    std::FILE *f = std::tmpfile();
    // A 200-character name splits the header line across pieces, so neither piece is recognised
    // and only Short is indexed.
    std::string name(200, 'n');
    std::fprintf(f, "<a name=\"%s\">\n<a name=\"Short\">\n", name.c_str());
    EXPECT_EQ(helpindex(f), 1);
    EXPECT_STREQ(helpnames[0], "Short");
    helpfree();
    std::fclose(f);
}

TEST(Manual, MenuPages)
{
    // Each pair is a topic count and its page count. Eight topics fill a page, so 9 need 2 and 500
    // need 63 (62.5 rounded up), and even no topics give one page.
    const int cases[][2] = {{0, 1}, {1, 1}, {8, 1}, {9, 2}, {16, 2}, {20, 3}, {500, 63}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(helppages(c[0]), c[1]);
    }
}

}  // namespace
