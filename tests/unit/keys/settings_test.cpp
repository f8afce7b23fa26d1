// Tests of the settings reader: the line reader's pieces and line ends,
// which lines set what, refused values that would size buffers to
// nonsense, and the system setup file that ships with the editor.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "keys/settings.h"
#include "support/setupvalues.h"
#include "support/sizes.h"
#include "support/strutil.h"
#include "terminal/input.h"
#include "terminal/screen.h"
#include "terminal/tty.h"
#include "text/filetable.h"
#include "text/linestore.h"

using namespace wej;

namespace {

// A file holding bytes, removed again when the case ends.
class TempFile {
public:
    explicit TempFile(const std::string &bytes)
    {
        char name[] = "/tmp/wejsetXXXXXX";
        int fd = mkstemp(name);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        close(fd);
        path = name;
    }
    ~TempFile() { unlink(path.c_str()); }
    std::string path;
};

// Every line fgetLN reads from bytes: the text and fgetLN's result.
std::vector<std::pair<std::string, int>>
readLines(const std::string &bytes)
{
    TempFile f(bytes);
    FILE *in = std::fopen(f.path.c_str(), "r");
    std::vector<std::pair<std::string, int>> out;
    std::vector<char> buf(LNBUFSIZE, 'Z');
    int n;
    while ((n = fgetLN(buf.data(), in)) >= 0) {
        EXPECT_LE(n, LNBUFSIZE);
        out.emplace_back(std::string(buf.data(), static_cast<size_t>(n - 1)), n);
        EXPECT_EQ(buf[static_cast<size_t>(n - 1)], 0);
    }
    EXPECT_EQ(buf[0], 0);  // emptied at the end of the file
    std::fclose(in);
    return out;
}

// Every test starts and ends with the built-in defaults.
class Settings : public ::testing::Test {
protected:
    void SetUp() override { settingsDefaults(); }
    void TearDown() override { settingsDefaults(); }
};

TEST(FgetLN, PiecesAndLineEnds)
{
    const std::string x511(511, 'x');
    struct Case {
        const char *name;
        std::string in;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"plain", "a\nbc\n", {"a", "bc"}},
        {"empty lines", "\n\n", {"", ""}},
        {"cr lf", "a\r\nb\r\n", {"a", "b"}},
        {"cr inside kept", "a\rb\n", {"a\rb"}},
        {"lone cr at end kept", "a\r\r\n", {"a\r"}},
        {"last line without lf", "a\nlast", {"a"}},
        {"only an unterminated line", "abc", {}},
        {"nothing", "", {}},
        {"600 bytes in two pieces", std::string(600, 'y') + "\n",
         {std::string(511, 'y'), std::string(89, 'y')}},
        {"exactly 511 is one line", x511 + "\nb\n", {x511, "b"}},
        {"511 then cr lf: the cr is a 512th byte", x511 + "\r\n", {x511, ""}},
        {"1100 bytes in three pieces", std::string(1100, 'z') + "\n",
         {std::string(511, 'z'), std::string(511, 'z'), std::string(78, 'z')}},
        {"nul bytes kept", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto got = readLines(c.in);
        ASSERT_EQ(got.size(), c.lines.size());
        for (size_t i = 0; i < got.size(); i++) {
            EXPECT_EQ(got[i].first, c.lines[i]) << "line " << i;
            EXPECT_EQ(got[i].second, static_cast<int>(c.lines[i].size()) + 1) << "line " << i;
        }
    }
}

TEST_F(Settings, WhichLinesSetAValue)
{
    struct Case {
        const char *name;
        const char *line;
        int *var;
        int want;
    };
    const Case cases[] = {
        {"key alone", "rig=60\n", &margin, 60},
        {"free text before =", "right margin = 60\n", &margin, 60},
        {"blanks and sign", "rig=  +61\n", &margin, 61},
        {"capital key is another key", "Rig=60\n", &margin, 72},
        {"leading blank", " rig=60\n", &margin, 72},
        {"no =", "rig 60\n", &margin, 72},
        {"no digits gives 0", "rig=\n", &margin, 0},
        {"digits then text", "rig=42abc\n", &margin, 42},
        {"comment ;", ";rig=60\n", &margin, 72},
        {"comment #", "#rig=60\n", &margin, 72},
        {"cr lf line", "rig=63\r\n", &margin, 63},
        {"last line without lf is not read", "rig=64", &margin, 72},
        {"value line in column 1 sets kil", "kill=^X\n", &MAXKILLER, 0},
        {"foreign= in column 1 sets for", "foreign=abcd\n", &PRTff, 0},
        {"key line with a blank does not", " kill=^X\n", &MAXKILLER, 400},
        {"negative where any int goes", "sea=-5\n", &zero, -5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        settingsDefaults();
        TempFile f(c.line);
        ASSERT_EQ(loadrc(f.path.c_str()), 1);
        EXPECT_EQ(*c.var, c.want);
    }
    // A line of more than 511 bytes is read in pieces, each a line of its
    // own: the piece after a long comment can set a value.
    settingsDefaults();
    TempFile f("#" + std::string(510, 'c') + "rig=65\n");
    ASSERT_EQ(loadrc(f.path.c_str()), 1);
    EXPECT_EQ(margin, 65);
}

TEST_F(Settings, MissingFileChangesNothing)
{
    EXPECT_EQ(loadrc("/nonexistent/wej/setup.rc"), 0);
    EXPECT_EQ(loadrc("/tmp"), 0);  // a directory reads as nothing: not a setup file
    EXPECT_EQ(margin, 72);
}

// Lines that would size a buffer to nonsense, index past a table or
// divide by zero are refused; the default stays. Junk around them is read
// past without harm and the good lines still count.
TEST_F(Settings, BadInputKeepsSaneValues)
{
    std::string bad =
        "lin=0\nlin=-5\nlin=99999\nlin=5\n"
        "blo=0\nblo=99999999\nblo=-16\n"
        "mos=-1\nmos=0\nmos=100000\n"
        "xms=0\nxms=-3\nxms=2147483647\n"
        "inf=0\ninf=1\ninf=-100\ninf=99999\n"
        "max=0\nmax=-3\nmax=9999999\n"
        "ava=-1\nava=5000\n"
        "row=5000\nrow=-1\ncol=0\ncol=-2\ncol=40000\n"
        "kil=-1\nfil=0\nscr=0\nscr=-8\nrig=-1\n"
        "dra=9\ndra=0\nbox=7\nimp=0\nexp=5\nsel=4\nbac=3\nsta=4\n"
        "rig=99999999999999999999\nlin=-99999999999999999999\n"
        "sea=2147483648\n"
        "rig\n"
        "\x01\xff\x7f=junk\xfe\n"
        + std::string("\0lin=1\n", 7)
        + std::string(600, '\xee') + "\n"
        + std::string(2000, '=') + "\n"
        + "abo=7\n"  // still read after all that
        + "xmo\n";   // no '=': unchanged
    TempFile f(bad);
    ASSERT_EQ(loadrc(f.path.c_str()), 1);
    for (const SetupEntry &e : setuptab) {
        SCOPED_TRACE(e.key);
        if (e.value == &abortkey)
            EXPECT_EQ(*e.value, 7);
        else
            EXPECT_EQ(*e.value, e.init);
    }
}

// The bounds leave every value a user could sensibly want alone.
TEST_F(Settings, SensibleValuesAccepted)
{
    struct Case {
        const char *line;
        int *var;
        int want;
    };
    const Case cases[] = {
        {"xms=2\n", &MAXXMS, 2},         {"kil=0\n", &MAXKILLER, 0},
        {"lin=20\n", &MAXLN, 20},        {"lin=4000\n", &MAXLN, 4000},
        {"blo=1\n", &SIZEKBLOCK, 1},     {"blo=1024\n", &SIZEKBLOCK, 1024},
        {"row=0\n", &ROWMAX, 0},         {"row=60\n", &ROWMAX, 60},
        {"col=250\n", &COLMAX, 250},     {"mos=1\n", &MAXROWS, 1},
        {"inf=2\n", &maxinfo, 2},        {"inf=500\n", &maxinfo, 500},
        {"ava=0\n", &MACNUM, 0},         {"max=1\n", &MAXMB, 1},
        {"max=4096\n", &MAXMB, 4096},    {"fil=4\n", &STOPS, 4},
        {"scr=1\n", &TSTOPS, 1},         {"rig=0\n", &margin, 0},
        {"dra=5\n", &drawstyle, 5},      {"box=4\n", &boxcharset, 4},
        {"imp=1\n", &intexttype, 1},     {"exp=4\n", &outtexttype, 4},
        {"sel=3\n", &KEYMODE, 3},        {"bac=2\n", &BACKUPS, 2},
        {"sta=0\n", &DOSTATUS, 0},       {"tbg=107\n", &textbgcolor, 107},
        {"abo=300\n", &abortkey, 300},   {"lpp=-1\n", &PRTlpp, -1},
        {"sea=-2147483648\n", &zero, -2147483647 - 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        settingsDefaults();
        TempFile f(c.line);
        ASSERT_EQ(loadrc(f.path.c_str()), 1);
        EXPECT_EQ(*c.var, c.want);
    }
}

// The table holds every key once, each with the editor's default, and
// every global starts at it.
TEST_F(Settings, TableKeysAndDefaults)
{
    struct Want {
        const char *key;
        int init;
    };
    const Want want[] = {
        {"sel", 1},   {"aut", 1},    {"han", 1},    {"wor", 0},    {"rig", 72},  {"bit", 0},
        {"det", 1},   {"fol", 1},    {"ins", 1},    {"bac", 1},    {"sta", 1},   {"scr", 8},
        {"fil", 8},   {"dra", 1},    {"imp", 3},    {"exp", 3},    {"rep", 1},   {"max", 256},
        {"inf", 100}, {"ava", 100},  {"oth", 7},    {"tit", 128},  {"win", 7},   {"bor", 112},
        {"mos", 40},  {"col", 79},   {"ret", 0},    {"cga", 1},    {"abo", 21},  {"lpp", 55},
        {"lef", 5},   {"top", 5},    {"bot", 6},    {"for", 1},    {"tab", 0},   {"sea", -128},
        {"kil", 400}, {"xms", 1024}, {"blo", 16},   {"act", 1},    {"tra", 0},   {"xmo", 0},
        {"ans", 1},   {"tfg", 30},   {"tbg", 106},  {"mfg", 37},   {"mbg", 44},  {"sus", 0},
        {"box", 0},   {"lin", 160},  {"row", 22},   {"utf", 0},    {"und", 64},
    };
    ASSERT_EQ(sizeof want / sizeof want[0], static_cast<size_t>(NSETUP));
    for (const Want &w : want) {
        SCOPED_TRACE(w.key);
        int found = 0;
        for (const SetupEntry &e : setuptab) {
            if (std::strcmp(e.key, w.key) != 0)
                continue;
            found++;
            EXPECT_EQ(e.init, w.init);
            EXPECT_EQ(*e.value, w.init);
            EXPECT_GE(e.init, e.lo);
            EXPECT_LE(e.init, e.hi);
        }
        EXPECT_EQ(found, 1);
    }
}

// The shipped system setup file sets every one of the settings, each to
// its default but the few it chooses, so loading it over changed values
// restores them all.
TEST_F(Settings, SystemSetupFileHoldsEveryDefault)
{
    std::string sys = std::string(WEJ_FIXTURES) + "/../../data/SYSwej.rc";
    for (const SetupEntry &e : setuptab)
        *e.value = e.lo == e.init ? e.init + 1 : e.lo;
    ASSERT_EQ(loadrc(sys.c_str()), 1);
    // The shipped file keeps tabs, long lines and RETURN's split, and caps
    // the block pool high enough for files of several GB.
    struct Shipped {
        const char *key;
        int value;
    };
    const Shipped shipped[] = {{"det", 0}, {"lin", 4000}, {"ret", 1}, {"xms", 1000000}};
    for (const SetupEntry &e : setuptab) {
        SCOPED_TRACE(e.key);
        int want = e.init;
        for (const Shipped &s : shipped)
            if (std::strcmp(s.key, e.key) == 0)
                want = s.value;
        EXPECT_EQ(*e.value, want);
    }
    // It opens with comment lines, and every settings line follows a comment.
    FILE *f = std::fopen(sys.c_str(), "r");
    ASSERT_NE(f, nullptr);
    char buf[LNBUFSIZE];
    int lines = 0, settings = 0, prevComment = 0;
    while (fgetLN(buf, f) >= 0) {
        int comment = isacommentline(buf);
        if (lines++ == 0)
            EXPECT_TRUE(comment);
        if (!comment) {
            settings++;
            EXPECT_TRUE(prevComment) << buf;
            EXPECT_NE(std::strchr(buf, '='), nullptr) << buf;
        }
        prevComment = comment;
    }
    std::fclose(f);
    EXPECT_EQ(settings, NSETUP);
}

}  // namespace
