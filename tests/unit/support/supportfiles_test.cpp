// Tests of support-file discovery: the order in which the command line,
// ZUDAZEDA, the current directory, $HOME and the support directory are
// tried, what is created when the user has no setup file, and the switch
// values. Each case builds its files under a fresh temporary directory with
// HOME, PWD, PATH, ZUDAZEDA and the working directory set by the test and
// restored afterwards.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/options.h"
#include "keys/settings.h"
#include "support/consent.h"
#include "support/memory.h"
#include "support/setupvalues.h"
#include "support/sizes.h"
#include "support/supportfiles.h"
#include "text/blocks.h"

using namespace wej;
namespace fs = std::filesystem;

namespace {

const char *const ENVVARS[] = {"HOME", "PWD", "PATH", "ZUDAZEDA"};

class SupportFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *v : ENVVARS) {
            const char *s = std::getenv(v);
            saved.emplace_back(s != nullptr, s ? s : "");
        }
        char cwdbuf[PATH_MAX];
        ASSERT_NE(getcwd(cwdbuf, sizeof cwdbuf), nullptr);
        oldcwd = cwdbuf;
        char tmpl[] = "/tmp/wejsupXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
        for (const char *d : {"/bin", "/home", "/work", "/sys", "/a", "/b"})
            fs::create_directory(root + d);
        write("/bin/wej", "");
        chmod((root + "/bin/wej").c_str(), 0755);
        ASSERT_EQ(chdir((root + "/work").c_str()), 0);
        setenv("HOME", (root + "/home").c_str(), 1);
        setenv("PWD", (root + "/work").c_str(), 1);
        unsetenv("ZUDAZEDA");
        settingsDefaults();
        forgetsupportfiles();
        setprogname((root + "/bin/wej").c_str());
    }
    void TearDown() override
    {
        for (size_t i = 0; i < saved.size(); i++) {
            if (saved[i].first)
                setenv(ENVVARS[i], saved[i].second.c_str(), 1);
            else
                unsetenv(ENVVARS[i]);
        }
        EXPECT_EQ(chdir(oldcwd.c_str()), 0);
        fs::remove_all(root);
        settingsDefaults();
        forgetsupportfiles();
        setprogname("");
    }

    static void setprogname(const char *s)
    {
        freeup(progname);
        progname = emptystr;
        if (*s)
            newcore(&progname, s);
    }
    // Write a file under root.
    void write(const std::string &rel, const std::string &text)
    {
        std::ofstream(root + rel, std::ios::binary) << text;
    }
    std::string read(const std::string &rel)
    {
        std::ifstream in(root + rel, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    bool exists(const std::string &rel) { return fs::exists(root + rel); }
    // Replace "@" by root.
    std::string at(const std::string &s)
    {
        std::string out;
        for (char c : s)
            out += c == '@' ? root : std::string(1, c);
        return out;
    }
    // Run loadinifile on "wej" followed by the blank-separated words of args.
    int load(const std::string &args)
    {
        std::vector<std::string> words{"wej"};
        std::istringstream in(at(args));
        for (std::string w; in >> w;)
            words.push_back(w);
        std::vector<char *> argv;
        for (std::string &w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        return loadinifile(static_cast<int>(words.size()), argv.data());
    }

    std::vector<std::pair<bool, std::string>> saved;
    std::string oldcwd, root;
};

// Setup files of the fixture, each setting a margin of its own so that the
// one read can be told from the margin.
struct RcFile {
    const char *path;
    const char *text;
};
const RcFile rcfiles[] = {
    {"/sys/SYSwej.rc", "# system\nrig=31\n"},
    {"/home/.wejrc", "rig=32\n"},
    {"/work/.wejrc", "rig=33\n"},
    {"/good.rc", "rig=34\n"},
    {"/b/rc", "rig=35\n"},
    {"/bin/SYSwej.rc", "rig=36\n"},
};

TEST_F(SupportFiles, SearchOrder)
{
    struct Case {
        const char *name;
        const char *args;      // "@" stands for the temporary root
        const char *zudazeda;  // null: unset
        unsigned files;        // bit i: rcfiles[i] exists
        int margin;            // 72: nothing read
        const char *userfile;
        const char *srcdir;
        int result;
    };
    const Case cases[] = {
        {"-dir: with slash", "-dir:@/sys/", nullptr, 1, 31, "@/home/.wejrc", "@/sys/", 1},
        {"-dir: without slash", "-dir:@/sys", nullptr, 1, 31, "@/home/.wejrc", "@/sys", 1},
        {"last -dir: wins", "-d:@/a -dir:@/sys", nullptr, 1, 31, "@/home/.wejrc", "@/sys", 1},
        {"-dir: with nothing after the colon", "-dir:", nullptr, 1 | 32, 36, "@/home/.wejrc",
         "@/bin/", 1},
        {"program's directory", "", nullptr, 32, 36, "@/home/.wejrc", "@/bin/", 1},
        {"-set:missing -set:good", "-set:@/missing -set:@/good.rc", nullptr, 0xff, 34,
         "@/good.rc", "@/bin/", 1},
        {"first loadable -set: wins", "-s:@/good.rc -set:@/b/rc", nullptr, 0xff, 34, "@/good.rc",
         "@/bin/", 1},
        {"ZUDAZEDA -dir: and -set:", "", "-dir:@/a -set:@/b/rc", 0xff, 35, "@/b/rc", "@/a", 1},
        {"ZUDAZEDA words between many blanks", "", "  -set:@/b/rc   -dir:@/sys  ", 0xff, 35,
         "@/b/rc", "@/sys", 1},
        {"command line beats ZUDAZEDA", "-dir:@/sys -set:@/good.rc", "-dir:@/a -set:@/b/rc", 0xff,
         34, "@/good.rc", "@/sys", 1},
        {"./.wejrc before $HOME/.wejrc", "-dir:@/sys", nullptr, 1 | 2 | 4, 33, "./.wejrc",
         "@/sys", 1},
        {"$HOME/.wejrc before SYSwej.rc", "-dir:@/sys", nullptr, 1 | 2, 32, "@/home/.wejrc",
         "@/sys", 1},
        {"-set: failing falls back to ./.wejrc", "-set:@/missing", nullptr, 2 | 4, 33,
         "./.wejrc", "@/bin/", 1},
        {"nothing anywhere", "-dir:@/sys", nullptr, 0, 72, "@/home/.wejrc", "@/sys", 0},
        {"-set: naming a device falls back", "-set:/dev/zero", nullptr, 2 | 4, 33, "./.wejrc", "@/bin/", 1},
        {"-set: naming a directory falls back", "-set:@/sys", nullptr, 2, 32, "@/home/.wejrc", "@/bin/", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 6; i++) {
            fs::remove(root + rcfiles[i].path);
            if (c.files & (1u << i))
                write(rcfiles[i].path, rcfiles[i].text);
        }
        if (c.zudazeda)
            setenv("ZUDAZEDA", at(c.zudazeda).c_str(), 1);
        else
            unsetenv("ZUDAZEDA");
        settingsDefaults();
        forgetsupportfiles();
        consentforget();
        consentask = [](const char *) { return 1; };
        EXPECT_EQ(load(c.args), c.result);
        consentask = nullptr;
        EXPECT_EQ(margin, c.margin);
        EXPECT_EQ(std::string(USERFILE), at(c.userfile));
        EXPECT_EQ(std::string(SRCDIR), at(c.srcdir));
        std::string dir = at(c.srcdir);
        if (dir.back() != '/')
            dir += '/';
        EXPECT_EQ(std::string(SYSUSERFILE), dir + "SYSwej.rc");
        EXPECT_EQ(std::string(SETEMACS), dir + "emacs.keys");
        EXPECT_EQ(std::string(SETWDSTAR), dir + "wdstar.keys");
        EXPECT_EQ(std::string(SETWDPERF), dir + "wdperf.keys");
        EXPECT_EQ(std::string(KEYMAP), dir + "keymap.dat");
        EXPECT_EQ(std::string(WEJHLPDOC), dir + "wejhelp.htm");
        EXPECT_EQ(std::string(DUMPKEY), root + "/home/wej-dump.key");
        EXPECT_EQ(std::string(WEJMACROS), "./wej-macro.key");
    }
}

// With no setup file of his own the user gets a copy of the system file;
// without a system file nothing is created.
TEST_F(SupportFiles, SystemFileCopiedToHome)
{
    const std::string sys = "; system\r\nrig=31\r\n\nlin=200\nno line end";
    write("/sys/SYSwej.rc", sys);
    EXPECT_EQ(load("-dir:@/sys"), 1);
    EXPECT_EQ(margin, 31);
    EXPECT_EQ(MAXLN, 200);
    ASSERT_TRUE(exists("/home/.wejrc"));
    EXPECT_EQ(read("/home/.wejrc"), "; system\nrig=31\n\nlin=200\n");
    EXPECT_FALSE(exists("/work/.wejrc"));

    // The next start reads the copy.
    write("/home/.wejrc", "rig=40\n");
    settingsDefaults();
    forgetsupportfiles();
    EXPECT_EQ(load("-dir:@/sys"), 1);
    EXPECT_EQ(margin, 40);

    fs::remove(root + "/home/.wejrc");
    fs::remove(root + "/sys/SYSwej.rc");
    settingsDefaults();
    forgetsupportfiles();
    EXPECT_EQ(load("-dir:@/sys"), 0);
    EXPECT_EQ(margin, 72);
    EXPECT_FALSE(exists("/home/.wejrc"));
    EXPECT_FALSE(exists("/work/.wejrc"));
}

// Things that are not setup files are passed over: a directory named
// .wejrc, a FIFO named with -set: (which would wait for ever).
TEST_F(SupportFiles, NonFilesPassedOver)
{
    fs::create_directory(root + "/work/.wejrc");
    write("/home/.wejrc", "rig=32\n");
    EXPECT_EQ(load("-dir:@/sys"), 1);
    EXPECT_EQ(margin, 32);
    EXPECT_EQ(std::string(USERFILE), root + "/home/.wejrc");

    ASSERT_EQ(mkfifo((root + "/fifo").c_str(), 0600), 0);
    write("/good.rc", "rig=34\n");
    settingsDefaults();
    forgetsupportfiles();
    EXPECT_EQ(load("-set:@/fifo -set:@/good.rc"), 1);
    EXPECT_EQ(margin, 34);
    EXPECT_EQ(std::string(USERFILE), root + "/good.rc");
}

// The support directory follows the real program file: through a symbolic
// link, and through PATH when the program was started by its bare name.
TEST_F(SupportFiles, ProgramDirectory)
{
    fs::create_directory(root + "/lib");
    write("/lib/wej", "");
    chmod((root + "/lib/wej").c_str(), 0755);
    fs::remove(root + "/bin/wej");
    fs::create_symlink(root + "/lib/wej", root + "/bin/wej");
    struct Case {
        const char *name, *prog, *path, *srcdir;
    };
    const Case cases[] = {
        {"full path through a link", "@/bin/wej", "/usr/bin", "@/lib/"},
        {"bare name found along PATH", "wej", "/nonexistent:@/bin", "@/lib/"},
        {"relative path", "../lib/wej", "/usr/bin", "@/lib/"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setprogname(at(c.prog).c_str());
        setenv("PATH", at(c.path).c_str(), 1);
        forgetsupportfiles();
        setfiledefaults();
        EXPECT_EQ(std::string(SRCDIR), at(c.srcdir));
        EXPECT_EQ(std::string(SYSUSERFILE), at(c.srcdir) + "SYSwej.rc");
    }
    // Nothing to be found: the built-in directory (unless wej is installed).
    setprogname("wej-not-here");
    setenv("PATH", "/nonexistent", 1);
    char buf[PATHBUFSIZE];
    if (getprogramname(buf) == 0)
        EXPECT_STREQ(buf, "/usr/local/lib/wejo/wej");
}

TEST_F(SupportFiles, HomeUnsetUsesCurrentDirectory)
{
    unsetenv("HOME");
    setfiledefaults();
    EXPECT_STREQ(DUMPKEY, "./wej-dump.key");
    EXPECT_STREQ(USERFILE, "./.wejrc");
    setenv("HOME", "", 1);
    setfiledefaults();
    EXPECT_STREQ(DUMPKEY, "./wej-dump.key");
}

TEST(Fpick, SwitchValues)
{
    struct Case {
        const char *prefix, *text, *value;
    };
    const Case cases[] = {
        {"-d", "-dir:/opt/x", "/opt/x"},
        {"-d", "-d:/opt/x", "/opt/x"},
        {"-d", "   -dir:/opt/x", "/opt/x"},
        {"-d", "-dir:", ""},
        {"-d", "-dir", ""},
        {"-d", "-set:/x", ""},
        {"-d", "x-dir:/x", ""},
        {"-s", "-set:a:b", "a:b"},
        {"-s", "-sfoo:rc", "rc"},
        {"-k", "-k:", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_STREQ(fpick(c.prefix, c.text), c.value);
    }
}

TEST_F(SupportFiles, EmptyDirSwitchLeavesSrcdir)
{
    int flag = 0;
    getsetupsDIR("-dir:/opt/x/", &flag);
    EXPECT_EQ(flag, 1);
    flag = 0;
    getsetupsDIR("-dir:", &flag);
    EXPECT_EQ(flag, 0);
    EXPECT_STREQ(SRCDIR, "/opt/x/");
}

TEST_F(SupportFiles, CreateFileCopy)
{
    write("/src", "a\r\nb\n" + std::string(600, 'q') + "\nlast");
    EXPECT_EQ(CreateFILEcopy(at("@/src").c_str(), at("@/src").c_str()), 0);
    EXPECT_EQ(CreateFILEcopy(at("@/missing").c_str(), at("@/dst").c_str()), 0);
    EXPECT_FALSE(exists("/dst"));
    EXPECT_EQ(CreateFILEcopy(at("@/src").c_str(), at("@/dst").c_str()), 1);
    EXPECT_EQ(read("/dst"), "a\nb\n" + std::string(511, 'q') + "\n" + std::string(89, 'q') + "\n");
    // An existing file is never overwritten.
    write("/keep", "mine\n");
    EXPECT_EQ(CreateFILEcopy(at("@/src").c_str(), at("@/keep").c_str()), -1);
    EXPECT_EQ(read("/keep"), "mine\n");
    EXPECT_EQ(CreateFILEcopy(at("@/src").c_str(), at("@/nodir/dst").c_str()), -1);
}

// The Internal info screen's size line: the pool's blocks times their size.
TEST(MemoryLeft, FileSizeMax)
{
    int blocks = MAXBLOCK, size = SIZEBLOCK;
    MAXBLOCK = 1024;
    SIZEBLOCK = 16384;
    char first[80], second[80];
    std::memset(second, 'Z', sizeof second);
    displaymemoryleft(first, second, sizeof first);
    EXPECT_STREQ(first, "File size max = 16777216 bytes");
    EXPECT_NE(std::memchr(second, 0, sizeof second), nullptr);
    MAXBLOCK = 1000000;
    SIZEBLOCK = 1024 * 1024;
    displaymemoryleft(first, second, sizeof first);
    EXPECT_STREQ(first, "File size max = 1048576000000 bytes");
    MAXBLOCK = blocks;
    SIZEBLOCK = size;
}

// A named setup file that cannot be read leaves a message for the screen.
TEST_F(SupportFiles, NamedFileProblemsAreNoted)
{
    while (takestartnote()) {
    }
    struct Case {
        const char *arg, *note;
    };
    const Case cases[] = {
        {"-set:@/missing", "@/missing not found"},
        {"-set:/dev/zero", "/dev/zero is not a regular file"},
        {"-set:@/sys", "@/sys is not a regular file"},
    };
    fs::create_directories(root + "/sys");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arg);
        settingsDefaults();
        forgetsupportfiles();
        load(c.arg);
        const char *n = takestartnote();
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(std::string(n), at(c.note));
        EXPECT_EQ(takestartnote(), nullptr);
    }
}

// ./.wejrc is read only with the user's yes, which is remembered in HOME
// with the file's content: the same content is not asked about again, a
// changed one is, and a no is remembered too.
TEST_F(SupportFiles, LocalSetupFileNeedsConsent)
{
    static int asked;
    static int answer;
    static std::string question;
    consentask = [](const char *q) {
        asked++;
        question = q;
        return answer;
    };
    struct Step {
        const char *name, *local;
        int answer, asks, margin;
    };
    const Step steps[] = {
        {"no: the home file is read", "rig=33\n", 0, 1, 32},
        {"the no is remembered", "rig=33\n", 1, 0, 32},
        {"changed content asks again", "rig=37\n", 1, 1, 37},
        {"the yes is remembered", "rig=37\n", 0, 0, 37},
    };
    write("/home/.wejrc", "rig=32\n");
    for (const Step &st : steps) {
        SCOPED_TRACE(st.name);
        write("/work/.wejrc", st.local);
        asked = 0;
        answer = st.answer;
        settingsDefaults();
        forgetsupportfiles();
        consentforget();
        load("");
        EXPECT_EQ(asked, st.asks);
        EXPECT_EQ(margin, st.margin);
    }
    EXPECT_EQ(question, "Use ./.wejrc from this directory? It can run programs [y/n]");
    consentask = nullptr;
}

}  // namespace
