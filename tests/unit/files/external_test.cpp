// External programs: the command lines built for the shell. Names the
// editor puts into a command reach the program as one argument whatever
// they hold (checked through a real shell); the browser's "&" moves to the
// end, where a background program's output is sent away from the screen;
// the key card runs in an xterm only under X; short buffers refuse; a
// program is found by path or on PATH.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "files/external.h"

using namespace wej;

namespace {

// What sh makes of "printf '%s|' " + args: each argument ended by '|'.
std::string
shellwords(const std::string &args)
{
    std::string cmd = "printf '%s|' " + args;
    FILE *p = popen(cmd.c_str(), "r");
    if (p == nullptr)
        return "<popen failed>";
    std::string out;
    int c;
    while ((c = std::fgetc(p)) != EOF)
        out += static_cast<char>(c);
    pclose(p);
    return out;
}

const char *const nastynames[] = {
    "plain.txt", "two words.txt", "it's.txt", "a;rm -rf x", "$HOME/`id`", "-n", "''", "\\'\"*?", "",
};

TEST(External, QuotedNamesReachTheProgramAsOneArgument)
{
    for (const char *name : nastynames) {
        SCOPED_TRACE(name);
        char buf[256];
        ASSERT_EQ(shellquote(buf, sizeof buf, name), 1);
        EXPECT_EQ(shellwords(buf), std::string(name) + "|");
        char cmd[512];
        ASSERT_EQ(printcommand(cmd, sizeof cmd, name, "/tmp/x y"), 1);
        EXPECT_EQ(shellwords(cmd), std::string(name) + "|/tmp/x y|");
    }
}

TEST(External, CommandLines)
{
    struct Case {
        const char *name;
        std::string built, want;
    };
    char a[256], b[256], c[256], d[256], e[256];
    htmlcommand(a, sizeof a, "firefox &", "/usr/local/lib/wejo/");
    htmlcommand(b, sizeof b, "lynx", "/opt/wej");
    htmlcommand(c, sizeof c, "lynx", "/opt/it's & more/");
    cardcommand(d, sizeof d, "/opt/wej/", 1);
    cardcommand(e, sizeof e, "/opt/wej", 0);
    const Case cases[] = {
        {"browser in the background", a,
         "firefox '/usr/local/lib/wejo/wejhelp.htm' </dev/null >/dev/null 2>&1 &"},
        {"slash added", b, "lynx '/opt/wej/wejhelp.htm'"},
        {"an '&' in the directory is part of the name", c, "lynx '/opt/it'\\''s & more/wejhelp.htm'"},
        {"card under X", d,
         "xterm -geometry 80x25 -e '/opt/wej/wejhelpbu.exe' </dev/null >/dev/null 2>&1 &"},
        {"card in this terminal", e, "'/opt/wej/wejhelpbu.exe'"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(k.built, k.want);
    }
}

TEST(External, ShortBuffersRefuse)
{
    char buf[16];
    EXPECT_EQ(shellquote(buf, sizeof buf, "0123456789abcd"), 0);
    EXPECT_EQ(shellquote(buf, sizeof buf, "0123456789abc"), 1);
    EXPECT_EQ(htmlcommand(buf, sizeof buf, "lynx", "/opt"), 0);
    EXPECT_EQ(cardcommand(buf, sizeof buf, "/opt", 0), 0);
    EXPECT_EQ(printcommand(buf, sizeof buf, "/a/printfilter", "/tmp/x"), 0);
}

TEST(External, ProgramsAreFoundByPathOrOnPath)
{
    struct Case {
        const char *cmd;
        int found;
    };
    const Case cases[] = {
        {"sh -c true", 1},          {"  sh", 1},
        {"/bin/sh &", 1},           {"sh&", 1},
        {"no-such-program-x1 &", 0}, {"/no/such/sh", 0},
        {"/etc/passwd", 0},         {"", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cmd);
        EXPECT_EQ(commandfound(c.cmd), c.found);
    }
}

}  // namespace
