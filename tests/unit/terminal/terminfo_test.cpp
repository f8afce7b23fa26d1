// Tests of the compiled terminfo reader: entries compiled here with the
// system's tic compared with what infocmp says of them, both number forms,
// the search path, the translation for the termcap reader, parameter
// strings, and truncated or corrupt files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/memory.h"
#include "terminal/termcap.h"
#include "terminal/terminfo.h"

using namespace wej;

namespace {

// Collects everything the shell command writes to stdout until it closes. The result is empty if
// popen fails; stderr is kept only where the command redirects it.
std::string
run(const std::string &cmd)
{
    std::string out;
    FILE *p = popen(cmd.c_str(), "r");
    if (p == nullptr)
        return out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    pclose(p);
    return out;
}

std::string
slurp(const std::string &path)
{
    // Reads the file in binary, because compiled entries hold NUL bytes. A file that cannot be
    // opened gives an empty string, which the callers check.
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// A value as infocmp writes it, decoded to its bytes.
std::string
decodeInfocmp(const std::string &v)
{
    std::string out;
    for (size_t i = 0; i < v.size(); i++) {
        char c = v[i];
        // "^?" stands for DEL, and any other caret pair keeps the low five bits of its letter, so
        // "^[" gives 0x1b.
        if (c == '^' && i + 1 < v.size()) {
            char n = v[++i];
            out += n == '?' ? '\x7f' : static_cast<char>(n & 0x1f);
        } else if (c == '\\' && i + 1 < v.size()) {
            char n = v[++i];
            static const std::map<char, char> esc = {{'E', 27}, {'e', 27}, {'n', 10}, {'r', 13}, {'t', 9},
                                                     {'b', 8},  {'f', 12}, {'s', ' '}, {'l', 10}};
            if (esc.count(n)) {
                out += esc.at(n);
            } else if (n >= '0' && n <= '7') {
                // Up to three octal digits are read from the first digit on, and i is then stepped
                // back so the outer i++ lands just after them; "\033" gives 27. A value of zero is
                // stored as 0200, since a terminfo string cannot hold a NUL.
                int val = 0, k = 0;
                for (; k < 3 && i < v.size() && v[i] >= '0' && v[i] <= '7'; k++)
                    val = val * 8 + (v[i++] - '0');
                i--;
                out += static_cast<char>(val == 0 ? 0200 : val);
            } else {
                // Other escaped characters such as "\\", "\^" and "\," stand for themselves.
                out += n;
            }
        } else {
            out += c;
        }
    }
    return out;
}

// Name -> value of every capability infocmp lists (numbers as text).
std::map<std::string, std::string>
infocmpCaps(const std::string &dir, const std::string &name)
{
    std::map<std::string, std::string> caps;
    // "-1" puts one capability on each line, "-x" includes the extended ones, and TERMINFO points
    // infocmp at the entries compiled into dir.
    std::stringstream s(run("TERMINFO=" + dir + " infocmp -x -1 " + name + " 2>/dev/null"));
    std::string line;
    while (std::getline(s, line)) {
        // Capability lines are indented with a tab, and the header line with the names is not, so
        // it is skipped.
        if (line.empty() || line[0] != '\t')
            continue;
        line = line.substr(1, line.size() - 2);  // tab and trailing comma
        // A string value may itself contain '#', so an '=' that comes before any '#' marks a
        // string. "cols#80" is a number, and booleans, which have neither, are left out.
        size_t eq = line.find('='), hash = line.find('#');
        if (eq != std::string::npos && (hash == std::string::npos || eq < hash))
            caps[line.substr(0, eq)] = decodeInfocmp(line.substr(eq + 1));
        else if (hash != std::string::npos)
            caps[line.substr(0, hash)] = line.substr(hash + 1);
    }
    return caps;
}

// The terminfo names of the strings the reader takes, in its order.
const char *const tinames[TISTRINGS] = {
    "cup",  "csr",  "il1",  "dl1",   "el",    "ed",    "ind",   "ri",    "bel",   "smkx", "rmkx",
    "smso", "rmso", "sgr0", "bold",  "rev",   "smcup", "rmcup", "clear", "kcuu1", "kcud1", "kcuf1",
    "kcub1", "khome", "kend", "kich1", "kdch1", "kpp",  "knp",   "kf1",   "kf2",   "kf3",  "kf4",
    "kf5",  "kf6",  "kf7",  "kf8",   "kf9",   "kf10",  "kf11",  "kf12",
};

class Terminfo : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::system("command -v tic >/dev/null && command -v infocmp >/dev/null") != 0)
            GTEST_SKIP() << "tic and infocmp are needed (ncurses-bin)";
        // mkdtemp fills in the six X's, and TearDown removes the directory again.
        char tmpl[] = "/tmp/wej-terminfo-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override
    {
        if (!dir.empty())
            run("rm -rf '" + dir + "'");
        // Some tests set TERMINFO, so it is cleared to keep it from reaching the next test.
        unsetenv("TERMINFO");
    }
    // Compile the system's description of name with tic into dir.
    std::string compile(const std::string &name)
    {
        // tic writes the entry under a subdirectory named by the first letter, so xterm-256color
        // ends up at dir/x/xterm-256color. If either command fails, the result is empty.
        run("infocmp -x " + name + " > '" + dir + "/" + name + ".src' 2>/dev/null && tic -x -o '" + dir + "' '"
            + dir + "/" + name + ".src' 2>/dev/null");
        return slurp(dir + "/" + name.substr(0, 1) + "/" + name);
    }
    std::string dir;
};

TEST_F(Terminfo, CompiledEntriesReadAsInfocmpShowsThem)
{
    // Indexed by ti.extended, so the two counts cover both number forms, and each must be met at
    // least once.
    int forms[2] = {0, 0};
    for (const char *name : {"xterm-256color", "screen", "tmux-256color", "linux", "vt220"}) {
        SCOPED_TRACE(name);
        std::string data = compile(name);
        ASSERT_FALSE(data.empty()) << "tic made no entry";
        TermInfo ti;
        ASSERT_EQ(tinfoParse(reinterpret_cast<const unsigned char *>(data.data()), static_cast<int>(data.size()), &ti),
                  1);
        forms[ti.extended]++;
        std::map<std::string, std::string> caps = infocmpCaps(dir, name);
        ASSERT_FALSE(caps.empty());
        // The names field starts with the primary name, and any aliases follow it.
        EXPECT_EQ(std::string(ti.names).substr(0, std::string(name).size()), name);
        // A number the entry lacks is expected to read as -1.
        EXPECT_EQ(std::to_string(ti.cols), caps.count("cols") ? caps["cols"] : "-1");
        EXPECT_EQ(std::to_string(ti.lines), caps.count("lines") ? caps["lines"] : "-1");
        for (int i = 0; i < TISTRINGS; i++) {
            SCOPED_TRACE(tinames[i]);
            // A string infocmp does not list must be null in the reader's result.
            if (caps.count(tinames[i]))
                EXPECT_EQ(ti.str[i] ? std::string(ti.str[i]) : "(absent)", caps[tinames[i]]);
            else
                EXPECT_EQ(ti.str[i], nullptr);
        }
    }
    EXPECT_GT(forms[0], 0) << "no entry in the legacy form";
    EXPECT_GT(forms[1], 0) << "no entry in the extended-number form";
}

// Through the search path into the termcap reader: the editor's names.
TEST_F(Terminfo, FoundByTheSearchPathAndReadByTheTermcapReader)
{
    compile("xterm-256color");
    setenv("TERMINFO", dir.c_str(), 1);
    // The buffer is static because eebuf points into it while tgetstr and tgetnum read it, until
    // eebuf is set back to mybuf.
    static char buf[TCBUFSIZE];
    ASSERT_EQ(tinfoEntry("xterm-256color", buf, TCBUFSIZE), 1);
    eebuf = buf;
    // The reader hands out termcap names and termcap parameter notation. cup becomes cm, kend
    // becomes @7 and kf12 becomes F2, and "%p1%d" becomes "%d".
    const struct {
        const char *cap, *want;
    } cases[] = {
        {"cm", "\x1b[%i%d;%dH"}, {"cs", "\x1b[%i%d;%dr"}, {"ce", "\x1b[K"},      {"al", "\x1b[L"},
        {"ti", "\x1b[?1049h\x1b[22;0;0t"}, {"ku", "\x1bOA"},  {"kh", "\x1bOH"},  {"@7", "\x1bOF"},
        {"kD", "\x1b[3~"},       {"k1", "\x1bOP"},          {"k;", "\x1b[21~"},  {"F2", "\x1b[24~"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cap);
        char area[512], *p = area;
        const char *v = tgetstr(c.cap, &p, sizeof area);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(std::string(v), c.want);
    }
    EXPECT_EQ(tgetnum("co"), 80);
    EXPECT_EQ(tgetnum("li"), 24);
    eebuf = mybuf;
    // 0 means no entry was found. -1 is the refusal for a name that is empty or that is a path or
    // a dot name.
    EXPECT_EQ(tinfoEntry("no-such-terminal-here", buf, TCBUFSIZE), 0);
    for (const char *bad : {"", "../x", "a/b", ".", ".."})
        EXPECT_EQ(tinfoEntry(bad, buf, TCBUFSIZE), -1) << bad;
}

TEST(TerminfoParams, ConvertedToTermcapNotation)
{
    const struct {
        const char *in, *out;
    } cases[] = {
        {"\x1b[%i%p1%d;%p2%dH", "\x1b[%i%d;%dH"},
        {"\x1b[%i%p2%d;%p1%dH", "%r\x1b[%i%d;%dH"},
        {"\x1bY%p1%' '%+%c%p2%' '%+%c", "\x1bY%+ %+ "},
        {"\x1b=%p1%{32}%+%c%p2%{32}%+%c", "\x1b=%+ %+ "},
        {"\x1b[%p1%03d;%p2%02dH$<5>", "\x1b[%3;%2H"},
        {"100%%", "100%%"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in);
        char out[64];
        ASSERT_EQ(tinfoParams(c.in, out, sizeof out), 1);
        EXPECT_EQ(std::string(out), c.out);
    }
    char out[64];
    // Arithmetic on two parameters, conditionals, %d with nothing pushed and a parameter used
    // twice all have no termcap form, so the call returns 0.
    for (const char *bad : {"%p1%p2%+%d", "%?%p1%t;%;", "%d", "%p1%d%p1%d"})
        EXPECT_EQ(tinfoParams(bad, out, sizeof out), 0) << bad;
    // The 8-byte output is too short for the converted cursor string, so the call must report
    // failure instead of writing past the end.
    EXPECT_EQ(tinfoParams("\x1b[%i%p1%d;%p2%dH", out, 8), 0) << "too small";
}

// Every prefix of a real entry and thousands of damaged copies: refused or
// read, never read past (the sanitizer watches) and never a crash.
TEST_F(Terminfo, TruncatedAndCorruptEntries)
{
    std::string data = compile("xterm-256color");
    ASSERT_GT(data.size(), 100u);
    TermInfo ti;
    static char out[TCBUFSIZE];
    // Every prefix shorter than the whole entry is tried. Anything under the 12-byte header must
    // be refused with -1, and any prefix that parses is also put through the termcap translation.
    for (size_t n = 0; n < data.size(); n++) {
        std::vector<unsigned char> cut(data.begin(), data.begin() + static_cast<long>(n));
        int r = tinfoParse(cut.data(), static_cast<int>(n), &ti);
        if (n < 12)
            EXPECT_EQ(r, -1) << n;
        if (r == 1)
            tinfoTermcap(&ti, out, TCBUFSIZE);
    }
    // The fixed seed makes every run damage the same bytes.
    std::mt19937 rng(4242);
    int refused = 0;
    for (int k = 0; k < 3000; k++) {
        std::vector<unsigned char> bad(data.begin(), data.end());
        // The bound is drawn afresh on each pass, so the number of bytes changed varies. Every
        // third copy is damaged only within the 12-byte header, and the others anywhere.
        for (int f = 0; f < 1 + static_cast<int>(rng() % 8); f++)
            bad[rng() % (k % 3 == 0 ? 12 : bad.size())] = static_cast<unsigned char>(rng());
        int r = tinfoParse(bad.data(), static_cast<int>(bad.size()), &ti);
        refused += r != 1;
        if (r == 1)
            EXPECT_GT(tinfoTermcap(&ti, out, TCBUFSIZE), 0);
    }
    EXPECT_GT(refused, 0);
    // A corrupt entry on the search path: reported, nothing used.
    run("mkdir -p '" + dir + "/b' && head -c 40 '" + dir + "/x/xterm-256color' > '" + dir + "/b/broken'");
    setenv("TERMINFO", dir.c_str(), 1);
    EXPECT_EQ(tinfoEntry("broken", out, TCBUFSIZE), -2);
}

}  // namespace
