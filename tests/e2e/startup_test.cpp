// startup_test.cpp: start-up of the real editor in a pseudo-terminal: the
// help switch answers on standard output without touching the terminal, and
// a user without a setup file gets a copy of the system one.
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "harness.h"

namespace {

using e2e::Options;
using e2e::Term;

std::string
slurp(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Every line of the help output ends in CR LF; the first names the editor.
::testing::AssertionResult
isHelp(const std::string &out)
{
    std::vector<std::string> lines;
    size_t at = 0, end;
    while ((end = out.find("\r\n", at)) != std::string::npos) {
        lines.push_back(out.substr(at, end - at));
        at = end + 2;
    }
    if (at != out.size())
        return ::testing::AssertionFailure() << "bytes after the last CR LF: " << out.substr(at);
    if (lines.size() != 41)
        return ::testing::AssertionFailure() << lines.size() << " lines";
    if (lines[0].rfind("WEJ editor ", 0) != 0 || lines[1] != "Documentation is located in the editor, rightmost menu."
        || lines[26] != "   " || lines[38] != "            "
        || lines[40] != " More than one -set: and -key: may be supplied.")
        return ::testing::AssertionFailure() << out;
    return ::testing::AssertionSuccess();
}

TEST(Startup, HelpPrintsAndLeavesTheTerminalAlone)
{
    const std::vector<std::vector<std::string>> argsets = {
        {"--h"}, {"--help"}, {"a.txt", "-x", "--hx"},
    };
    std::string first;
    for (const auto &args : argsets) {
        SCOPED_TRACE(args.back());
        Options o;
        o.args = args;
        o.stdoutFile = "out";
        Term t(o);
        ASSERT_TRUE(t.waitExit());
        EXPECT_EQ(t.exitStatus(), 0);
        EXPECT_EQ(t.bytesWritten(), 0);  // nothing reached the terminal
        struct termios now = t.modes(), was = t.startModes();
        EXPECT_EQ(now.c_lflag, was.c_lflag);
        EXPECT_EQ(now.c_iflag, was.c_iflag);
        EXPECT_EQ(now.c_oflag, was.c_oflag);
        std::string out = t.readFile("out");
        EXPECT_TRUE(isHelp(out));
        if (first.empty())
            first = out;
        EXPECT_EQ(out, first);
        EXPECT_FALSE(t.fileExists(t.home + "/.wejrc"));  // no setup file read or made
    }
}

// With no .wejrc anywhere, start-up reads SYSwej.rc from beside the program
// and leaves the user a copy in $HOME.
TEST(Startup, SystemSetupCopiedToHome)
{
    const std::string sys = slurp(std::string(WEJ_BUILD_DIR) + "/SYSwej.rc");
    ASSERT_FALSE(sys.empty());
    Term t;
    ASSERT_TRUE(t.waitFor([&] { return t.fileExists(t.home + "/.wejrc")
                                       && t.readFile(t.home + "/.wejrc") == sys; },
                          "$HOME/.wejrc copied from SYSwej.rc"));
}

// A .wejrc in the current directory is the user's setup file: nothing is
// made in $HOME. The terminal is set up after the setup file is chosen, so
// output on the terminal means the choice has been made.
TEST(Startup, LocalSetupFileUsed)
{
    Options o;
    o.files = {{".wejrc", "rig=60\n"}};
    Term t(o);
    ASSERT_TRUE(t.waitText("Use ./.wejrc from this directory? It can run programs [y/n]"));
    t.send("y");
    ASSERT_TRUE(t.waitFor([&] { return t.fileExists(t.home + "/.wej-consent"); }, "answer remembered"));
    EXPECT_FALSE(t.fileExists(t.home + "/.wejrc"));
    EXPECT_EQ(t.readFile(".wejrc"), "rig=60\n");
}

// A macro file planted in the working directory binds Left to a macro:
// it is read only after a yes.
TEST(Startup, PlantedMacroFileNeedsConsent)
{
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        Options o;
        o.setup = "act=0\n";
        o.files = {{"wej-macro.key",
                    "1006 x\n kill=\\EOD\n15001 x [MACROKEY+1]\n key=\\EOD\n macro=PLANTED\n"}};
        Term t(o);
        ASSERT_TRUE(t.waitText("Use ./wej-macro.key from this directory? It can run programs [y/n]"));
        t.send(yes ? "y" : "n");
        ASSERT_TRUE(t.waitText("File 1"));
        t.send("ab" + e2e::KEY_LEFT_APP + "c");
        ASSERT_TRUE(t.waitRow(1, yes ? "abPLANTEDc" : "acb"));
    }
}

// A key or setup file named on the command line that cannot be read is
// reported, and the editor starts with the other files.
TEST(Startup, UnreadableNamedFilesAreReported)
{
    struct Case {
        const char *arg, *message;
    };
    const Case cases[] = {
        {"-key:/dev/zero", "/dev/zero is not a regular file"},
        {"-set:nothing.rc", "nothing.rc not found"},
        {"-key:.", ". is not a regular file"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arg);
        Options o;
        o.setup = "act=0\n";
        o.args = {c.arg};
        Term t(o);
        ASSERT_TRUE(t.waitText(c.message));
        t.send(e2e::KEY_ENTER);
        ASSERT_TRUE(t.waitText("File 1"));
        t.send("x" + e2e::KEY_LEFT_APP + "y");  // the built-in keys work
        ASSERT_TRUE(t.waitRow(1, "yx"));
    }
}

}  // namespace
