// Browser: turning a chosen entry into a path, the directory part of a
// name, the current directory, the last spot, and deleting marked entries
// with the answer state carried from one to the next.
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "../search/search_fixture.h"
#include "files/browser.h"
#include "support/buffers.h"
#include "text/filetable.h"

using namespace wej;

namespace {

TEST(Browser, BuildSpec)
{
    struct Case {
        const char *directory, *entry;
        int result;
        const char *path;
    };
    const Case cases[] = {
        {"/a/b/", "f.txt", 3, "/a/b/f.txt"},
        {"/a/b/", "c/", 2, "/a/b/c/"},
        {"/a/b/", "./", 2, "/a/b/"},
        {"/a/b/", "../", 2, "/a/"},
        {"/a/", "../", 2, "/"},
        {"/", "../", 2, "/"},          // the root is its own parent
        {"rel/", "../", 2, "rel/../"}, // a relative directory cannot be cut
        {"/a/../", "../", 2, "/a/../../"},
        {"/a/b/", "-rf", 3, "/a/b/-rf"},
        {"/a/b/", "with blank", 3, "/a/b/with blank"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.directory) + " " + c.entry);
        char entry[WORKSIZE];
        std::strcpy(entry, c.entry);
        EXPECT_EQ(buildspec(c.directory, entry), c.result);
        EXPECT_STREQ(entry, c.path);
    }
    std::string deep = "/" + std::string(WORKSIZE - 10, 'd') + "/";
    char entry[WORKSIZE];
    std::strcpy(entry, "a-name-too-long-for-the-path");
    EXPECT_EQ(buildspec(deep.c_str(), entry), -1);
    EXPECT_STREQ(entry, "a-name-too-long-for-the-path");
}

class BrowserFiles : public searchtest::SearchTest {
protected:
    storetest::Settings settings() override
    {
        storetest::Settings s;
        s.colmax = 79;  // the questions fit the status line
        s.maxln = 100;
        return s;
    }
    void SetUp() override
    {
        SearchTest::SetUp();
        load({""});
        char tmpl[] = "/tmp/wej-browser-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root = std::string(tmpl) + "/";
        const char *p = std::getenv("PWD");
        pwd = p ? p : "";
        havepwd = p != nullptr;
        keptdir = LastDir;
        keptfile = LastFile;
    }
    void TearDown() override
    {
        if (havepwd)
            ::setenv("PWD", pwd.c_str(), 1);
        else
            ::unsetenv("PWD");
        SaveLastDirSpot(keptdir.c_str(), keptfile.c_str());
        std::filesystem::remove_all(root);
        SearchTest::TearDown();
    }
    void touch(const std::string &f) { std::ofstream(root + f) << "x"; }
    bool exists(const std::string &f) { return std::filesystem::exists(std::filesystem::symlink_status(root + f)); }
    std::string root, pwd, keptdir, keptfile;
    bool havepwd = false;
};

TEST_F(BrowserFiles, DirectoryPartAndCurrentDirectory)
{
    struct Case {
        const char *name, *before, *after;
    };
    const Case cases[] = {
        {"/x/y/f.c", "/old/", "/x/y/"},
        {"/f.c", "/old/", "/"},
        {"f.c", "/old/", ""},  // no directory part: cwd works it out again
        {"NotePad", "/old/", "/old/"},
        {"UnTitled", "/old/", "/old/"},
        {"", "/old/", "/old/"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::strcpy(cd, c.before);
        dirsplit(c.name, cd);
        EXPECT_STREQ(cd, c.after);
    }
    std::string longdir = "/" + std::string(CDSIZE, 'l') + "/f";
    std::strcpy(cd, "/old/");
    dirsplit(longdir.c_str(), cd);  // would not fit: left as it was
    EXPECT_STREQ(cd, "/old/");

    cd[0] = 0;
    ::setenv("PWD", "/from/pwd", 1);
    EXPECT_STREQ(cwd(), "/from/pwd/");
    EXPECT_STREQ(cwd(), "/from/pwd/");  // kept once filled
    cd[0] = 0;
    ::unsetenv("PWD");
    char here[PATH_MAX];
    ASSERT_NE(::getcwd(here, sizeof here), nullptr);
    EXPECT_EQ(std::string(cwd()), std::string(here) + (std::string(here) == "/" ? "" : "/"));
}

TEST_F(BrowserFiles, LastSpot)
{
    char a[] = "../", b[] = "sub/", c[] = "file";
    char *list[] = {a, b, c};
    SaveLastDirSpot("/d/", "file");
    EXPECT_EQ(LookupLastSpot(list, 3, "/d/"), 2);
    EXPECT_EQ(LookupLastSpot(list, 3, "/e/"), 0);  // another directory
    SaveLastDirSpot("/d/", "gone");
    EXPECT_EQ(LookupLastSpot(list, 3, "/d/"), 0);  // the entry is not listed any more
}

// The question for each marked entry until A or Q; Y and A remove, a
// directory only when empty; names go to unlink and rmdir as they are.
TEST_F(BrowserFiles, RemovingMarkedEntries)
{
    for (const char *f : {"-rf", "a b", "q\"'", "star*", "starX", "\xff"})
        touch(f);
    std::filesystem::create_directory(root + "empty");
    std::filesystem::create_directory(root + "full");
    touch("full/x");

    int state = 0;
    type("y");
    take();
    EXPECT_EQ(removefile(root.c_str(), "-rf", &state), 1);
    EXPECT_NE(take().find("-rf: Remove file [y/n/a/q]? "), std::string::npos);
    EXPECT_EQ(state, 'Y');
    EXPECT_FALSE(exists("-rf"));

    type("n");
    EXPECT_EQ(removefile(root.c_str(), "a b", &state), 0);
    EXPECT_EQ(state, 'N');
    EXPECT_TRUE(exists("a b"));

    type("Y");
    EXPECT_EQ(removefile(root.c_str(), "full/", &state), 0);  // not empty: stays, silently
    EXPECT_NE(take().find("full/: Remove directory [y/n/a/q]? "), std::string::npos);
    EXPECT_TRUE(exists("full"));

    type("a");
    EXPECT_EQ(removefile(root.c_str(), "empty/", &state), 1);
    EXPECT_EQ(state, 'A');
    EXPECT_FALSE(exists("empty"));
    take();
    EXPECT_EQ(removefile(root.c_str(), "q\"'", &state), 1);  // A: no more questions
    EXPECT_EQ(removefile(root.c_str(), "star*", &state), 1);
    EXPECT_EQ(take().find("Remove"), std::string::npos);
    EXPECT_FALSE(exists("q\"'"));
    EXPECT_FALSE(exists("star*"));
    EXPECT_TRUE(exists("starX"));  // a "*" is not a pattern here

    state = 'Q';
    EXPECT_EQ(removefile(root.c_str(), "\xff", &state), 0);
    EXPECT_TRUE(exists("\xff"));
    EXPECT_EQ(take().find("Remove"), std::string::npos);
}

}  // namespace
