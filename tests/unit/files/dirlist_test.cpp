// Directory lister: the wildcard rule as it is written (no backtracking
// beyond it), the list order, single-file resolution with its expansions
// and prefix retry, and filling the browser's list from a real directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "../text/store_fixture.h"
#include "dialogs/selwin.h"
#include "files/dirlist.h"
#include "support/buffers.h"
#include "support/strutil.h"

using namespace wej;

namespace {

// Each row is pattern, name and result, where matches gives 0 for a match and 1 otherwise. After a
// "*", a mismatch on a literal moves the name one character on and tries again ("*ab" on "aab"
// gives 0). Once a "?" after the "*" has taken a character, a later mismatch is final ("*a?c" on
// "aabc" gives 1).
TEST(Matches, TheRuleAsWritten)
{
    struct Case {
        const char *pattern, *name;
        int result;  // 0 match, 1 not
    };
    const Case cases[] = {
        {"", "", 0},
        {"", "a", 1},
        {"abc", "abc", 0},
        {"abc", "ab", 1},
        {"ab", "abc", 1},
        {"a?c", "abc", 0},
        {"a?c", "ac", 1},
        {"?", "", 1},
        {"*", "", 0},
        {"*", "anything", 0},
        {"**", "x", 0},
        {"*.c", "a.c", 0},
        {"*.c", "a.c.c", 0},   // the name moves on until the rest matches to its end
        {"*.c", "a.cc", 1},
        {"*ab", "aab", 0},     // tried again one character further on
        {"*ab*c", "aabxc", 0}, // the difference falls on the second "*"
        {"*a*b", "acab", 0},
        {"*x*", "abxcd", 0},
        {"*?", "", 1},
        {"a*", "a*", 0},       // a "*" in the name is a character like any other
        {"star*.txt", "star*.txt", 0},
        {"*a?c", "aabc", 1},   // the difference falls on the "?": no going back to the "*"
        {"*?b", "xab", 1},     // likewise
        {"*.txt", ".txt", 0},
        {"f*", "\xff\xfe", 1},
        {"\xff*", "\xff\xfe", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " / " + c.name);
        EXPECT_EQ(matches(c.pattern, c.name), c.result);
    }
}

// Names ending in "/" sort ahead of all others. The rest compare bytes as signed char, so
// "\xe9t\xe9" (negative first byte) comes before "Zed". A name that is a prefix of another still
// sorts first: "ab" before "ab\x80".
TEST(ListOrder, DirectoriesFirstThenSignedBytes)
{
    std::vector<std::string> in = {"b.txt", "a", "abc/", "Zed", "./", "\xe9t\xe9", "ab", "../", "ab/", "a/", "ab\x80"};
    const std::vector<std::string> want = {"../", "./", "a/", "ab/", "abc/", "\xe9t\xe9", "Zed", "a", "ab", "ab\x80",
                                           "b.txt"};
    std::vector<char *> list;
    for (const std::string &s : in)
        list.push_back(squirrel(s.c_str()));
    shellSORT(list.data(), static_cast<int>(list.size()));
    std::vector<std::string> got(list.begin(), list.end());
    EXPECT_EQ(got, want);
    // Every entry made by squirrel, and still so after the sort, has ' ' in the byte statbyte
    // points at.
    for (char *p : list)
        EXPECT_EQ(*statbyte(p), ' ');
    for (char *p : list)
        std::free(p);

    struct Pair {
        const char *a, *b;
        int sign;
    };
    const Pair pairs[] = {
        {"zz/", "a", -1}, {"a", "zz/", 1}, {"ab/", "abc/", -1}, {"../", "./", -1},
        {"ab", "ab\x80", -1}, {"\x80", "A", -1}, {"same", "same", 0},
    };
    for (const Pair &p : pairs) {
        SCOPED_TRACE(std::string(p.a) + " / " + p.b);
        // Only the sign matters: (r > 0) - (r < 0) maps r = -37 to 0 - 1 = -1.
        int r = MYstrcmpSHELL(p.a, p.b);
        EXPECT_EQ((r > 0) - (r < 0), p.sign);
    }
}

TEST(NameHelpers, Table)
{
    struct Case {
        const char *in, *stripped, *slashed, *last;
    };
    const Case cases[] = {
        {"/a/b/*", "/a/b/", "/a/b/*/", "*"},
        {"/a/b", "/a/b", "/a/b/", "b"},
        {"name", "name", "name/", "name"},
        {"dir/", "dir/", "dir/", ""},
        {"*", "*", "*/", "*"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in);
        // stripstars and addslash change buf in place, so buf is refilled from the case before
        // each call.
        char buf[64];
        std::strcpy(buf, c.in);
        EXPECT_STREQ(stripstars(buf), c.stripped);
        std::strcpy(buf, c.in);
        EXPECT_STREQ(addslash(buf), c.slashed);
        EXPECT_STREQ(ffname(c.in), c.last);
    }
    EXPECT_EQ(iswild("a*b"), 1);
    EXPECT_EQ(iswild("a?b"), 1);
    EXPECT_EQ(iswild("a-b"), 0);
}

// A temporary directory with a few files, the editor's buffers (cd among
// them) and HOME pointing at it.
class Lister : public storetest::StoreTest {
protected:
    // Gives each Lister test a fresh temporary directory with five files and "sub", and HOME,
    // WEJSUB and cd all pointing into it.
    void SetUp() override
    {
        StoreTest::SetUp();
        char tmpl[] = "/tmp/wej-dirlist-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        char real[PATH_MAX];
        // The directory is kept by its real name because dir reports directories that way. The
        // sub/.. case expects out to equal root + "/".
        ASSERT_NE(::realpath(tmpl, real), nullptr);
        root = real;
        for (const char *f : {"a.c", "b.c", "notes.txt", "twin1", "twin2"})
            touch(f);
        std::filesystem::create_directory(root + "/sub");
        // HOME and WEJSUB point into root so "~/" and "$WEJSUB" in an fspec expand to the
        // fixture's directories. The old HOME goes back in TearDown.
        const char *h = std::getenv("HOME");
        home = h ? h : "";
        ::setenv("HOME", root.c_str(), 1);
        ::setenv("WEJSUB", (root + "/sub").c_str(), 1);
        // The trailing "/" matters: an fspec with no directory part, such as "*.txt" or "", is
        // taken relative to cd.
        std::snprintf(cd, CDSIZE, "%s/", root.c_str());
        // list has LISTPLACES slots. fill frees the n names and remakes the array before each
        // listing.
        list = static_cast<char **>(std::calloc(LISTPLACES, sizeof(char *)));
    }
    void TearDown() override
    {
        freelist(list, n);
        ::setenv("HOME", home.c_str(), 1);
        ::unsetenv("WEJSUB");
        std::filesystem::remove_all(root);
        StoreTest::TearDown();
    }
    void touch(const std::string &f) { std::ofstream(root + "/" + f) << ""; }
    // Resolve fspec to one file: the result and the fspec afterwards.
    std::pair<int, std::string> resolve(const std::string &fspec)
    {
        char buf[WORKSIZE];
        std::snprintf(buf, sizeof buf, "%s", fspec.c_str());
        // A second argument of -1 with null out and list asks for one file. The found name is
        // written back into buf, and the result is the count the cases expect: 1, 2 for the twins,
        // 0 for none.
        int r = dir(buf, -1, 0, nullptr, nullptr);
        return {r, buf};
    }
    // Fill the list from fspec: the entries in list order.
    std::vector<std::string> fill(const std::string &fspec)
    {
        freelist(list, n);
        list = static_cast<char **>(std::calloc(LISTPLACES, sizeof(char *)));
        char buf[WORKSIZE];
        std::snprintf(buf, sizeof buf, "%s", fspec.c_str());
        // out is cleared so each fill's reported directory is its own.
        out[0] = 0;
        // A second argument of 0 with out and list fills list and returns its length. out receives
        // the directory listed.
        n = dir(buf, 0, 1, out, list);
        return std::vector<std::string>(list, list + n);
    }
    std::string root, home;
    char **list = nullptr;
    int n = 0;
    char out[WORKSIZE] = {};
};

TEST_F(Lister, SingleFileResolution)
{
    struct Case {
        const char *name;
        std::string fspec;
        int result;
        std::string after;
    };
    // "not" has no exact match and is retried as a prefix, giving notes.txt. "twin" fits twin1 and
    // twin2, so it gives 2 and the fspec is left unchanged. "$WEJSUB/../a." expands the variable
    // first, then resolves "a." as a prefix to a.c.
    const std::vector<Case> cases = {
        {"an exact name", root + "/notes.txt", 1, root + "/notes.txt"},
        {"a unique prefix", root + "/not", 1, root + "/notes.txt"},
        {"a unique pattern", root + "/*.txt", 1, root + "/notes.txt"},
        {"two matches leave the fspec", root + "/twin", 2, root + "/twin"},
        {"no match leaves the fspec", root + "/zzz", 0, root + "/zzz"},
        {"a directory that cannot be read", root + "/none/x", 0, root + "/none/x"},
        {"a tilde is the home directory", "~/not", 1, root + "/notes.txt"},
        {"a variable up to the first slash", "$WEJSUB/../a.", 1, root + "/sub/../a.c"},
        {"a doubled slash restarts at the root", "junk//etc", 1, "/etc"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto r = resolve(c.fspec);
        EXPECT_EQ(r.first, c.result);
        EXPECT_EQ(r.second, c.after);
    }
}

TEST_F(Lister, FillingTheList)
{
    std::vector<std::string> got = fill(root + "/*.c");
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], "./");  // "./" first: the first name read is not "../"
    // readdir order is not fixed, so only the entries after "./" are sorted before comparing.
    std::sort(got.begin() + 1, got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"./", "a.c", "b.c"}));
    EXPECT_EQ(std::string(out), root + "/");

    got = fill(root);  // a directory: every entry
    EXPECT_NE(std::find(got.begin(), got.end(), "../"), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), "sub/"), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), "notes.txt"), got.end());
    EXPECT_EQ(std::count(got.begin(), got.end(), "./"), got[0] == "./" ? 1 : 0);
    // Five files, "sub/" and "../" make 7, plus one more when "./" happened to lead the list.
    EXPECT_EQ(got.size(), 7u + (got[0] == "./" ? 1u : 0u));

    got = fill("~/");  // the home directory, every entry
    EXPECT_EQ(std::string(out), root + "/");
    EXPECT_NE(std::find(got.begin(), got.end(), "twin2"), got.end());

    got = fill(root + "/sub/..");  // shown by its real name
    EXPECT_EQ(std::string(out), root + "/");

    got = fill("*.txt");  // no directory part: the current directory
    EXPECT_EQ(got, (std::vector<std::string>{"./", "notes.txt"}));
    got = fill("");
    EXPECT_EQ(std::string(out), root + "/");

    // A directory that cannot be read gives n = 0 and an empty list.
    got = fill(root + "/none/*");
    EXPECT_TRUE(got.empty());
}

TEST_F(Lister, AtMost1023Entries)
{
    std::filesystem::create_directory(root + "/big");
    char name[32];
    // f0000 to f1999 give 2000 files, more than the list keeps.
    for (int i = 0; i < 2000; i++) {
        std::snprintf(name, sizeof name, "big/f%04d", i);
        touch(name);
    }
    std::vector<std::string> got = fill(root + "/big/");
    EXPECT_EQ(got.size(), 1023u);
    shellSORT(list, n);
    // After the sort each neighbour compares strictly less, so the 1023 kept names hold no
    // duplicate.
    for (int i = 1; i < n; i++)
        EXPECT_LT(MYstrcmpSHELL(list[i - 1], list[i]), 0);
}

}  // namespace
