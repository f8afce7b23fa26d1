// card_test.cpp: runs the built key card program, wejhelpbu.exe, over pipes
// and checks the screens it writes for the answers it reads.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

const std::string CLEAR = "\x1b[H\x1b[2J";
const std::string PROMPT = "Press [RETURN] to continue, [Q] to quit: ";
constexpr int DEADLINE_SECONDS = 30;

// The first screen exactly as the user sees it.
const char *const firstScreen[] = {
    "  *==[Function Keys]==*==[Basic Cursor Moves]==*==========[Other Keys]=======*",
    "  | Key tutor      ^Oh| Left          LeftArrow| Delete char right       DEL |",
    "  | Manual        ^O^H| Right        RightArrow| Delete char left        BS  |",
    "  | Goto line     ^O^G| Up              UpArrow| Insert/overwrite        INS |",
    "  | Focus cursor   ^Op| Down          DownArrow| Delete word             ^DEL|",
    "  | Split line    ^O^N| Line start         Home| Delete line             ^Y  |",
    "  | Center line    ^Oc| Line end            End| Insert line             ^N  |",
    "  | Erase lines   ^O^Y| Page up            PgUp| Kill to end of line     ^Q^T|",
    "  | Recover lines  ^O&| Page down          PgDn| Copy line to NotePad    F9  |",
    "  | Swap chars     ^Ot| Top of text       ^Home| Paste line              F10 |",
    "  | Swap lines     ^OT| End of text        ^End| Literal byte            ^X  |",
    "  | Upper word     ^OU| Next word        ^Right| Search forward          F5  |",
    "  | Lower word     ^OL| Previous word     ^Left| Search backward         F6  |",
    "  | Capitalize     ^OC|===[File  Operations]===| Set search string       ^Q^F|",
    "  | Fill phrase   ^O^C| Open file          ^K^L| Query-replace           ^F  |",
    "  | Paste phrase  ^O^V| Save               ^K^S| Record macro            F8  |",
    "  | Int math       ^Oi| Save as            ^K^W| Stop / run macro        F7  |",
    "  | Float math     ^Oj| Next file            ^L| Justify paragraph       ^P  |",
    "  | Tab & margin  ^O^T| Previous file      ^Q^L| ENTER: argument         F12 |",
    "  | Word wrap     ^O^W| Close file         ^K^Q| Next line             ENTER |",
    "  | Auto-indent   ^O^I| New file           ^K^U| Quit editor      ^K^Z Alt-x |",
    "  | Macro editor   ^Oe| Insert file        ^K^R| Save and exit           ^K^X|",
    "  | Shell         ^O^R| Find window        ^K^A| Menus             ^_ or KP5 |",
    "  *===================*========================*=============================*",
};

// The program sits at the top of the build tree; this test program one
// level below it, in tests/.
std::string
cardProgram()
{
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return "wejhelpbu.exe";
    std::string p(buf, static_cast<size_t>(n));
    p.erase(p.rfind('/'));
    p.erase(p.rfind('/') + 1);
    return p + "wejhelpbu.exe";
}

// One run of the program: its pipes, the input still to be written and
// everything it has written so far.
struct CardRun {
    pid_t pid = -1;
    int in = -1;
    int out = -1;
    std::string pending;
    std::string output;
    bool outEnded = false;
    bool ended = false;
    int status = 0;
};

void
startCard(CardRun &r)
{
    int inp[2], outp[2];
    ASSERT_EQ(pipe(inp), 0);
    ASSERT_EQ(pipe(outp), 0);
    std::string prog = cardProgram();
    ASSERT_EQ(access(prog.c_str(), X_OK), 0) << prog << " is missing: build the wejhelpbu target";
    r.pid = fork();
    ASSERT_GE(r.pid, 0);
    if (r.pid == 0) {
        dup2(inp[0], 0);
        dup2(outp[1], 1);
        close(inp[0]);
        close(inp[1]);
        close(outp[0]);
        close(outp[1]);
        execl(prog.c_str(), "wejhelpbu.exe", static_cast<char *>(nullptr));
        _exit(127);
    }
    close(inp[0]);
    close(outp[1]);
    r.in = inp[1];
    r.out = outp[0];
    fcntl(r.in, F_SETFL, fcntl(r.in, F_GETFL) | O_NONBLOCK);
}

void
closeInput(CardRun &r)
{
    if (r.in >= 0)
        close(r.in);
    r.in = -1;
}

// One round of moving bytes: write what input the pipe takes, read what
// output there is, note whether the program has ended.
void
pump(CardRun &r, bool closeWhenWritten)
{
    if (r.in >= 0 && r.pending.empty() && closeWhenWritten)
        closeInput(r);
    pollfd fds[2] = {{r.out, POLLIN, 0}, {r.in, POLLOUT, 0}};
    int nfds = (r.in >= 0 && !r.pending.empty()) ? 2 : 1;
    if (r.outEnded)
        fds[0].fd = -1;
    poll(fds, nfds, 50);
    if (nfds == 2 && (fds[1].revents & (POLLOUT | POLLERR))) {
        ssize_t n = write(r.in, r.pending.data(), r.pending.size());
        if (n > 0)
            r.pending.erase(0, static_cast<size_t>(n));
        else if (n < 0 && errno == EPIPE)
            r.pending.clear();
    }
    if (!r.outEnded && (fds[0].revents & (POLLIN | POLLHUP))) {
        char buf[65536];
        ssize_t n = read(r.out, buf, sizeof buf);
        if (n > 0)
            r.output.append(buf, static_cast<size_t>(n));
        else if (n == 0)
            r.outEnded = true;
    }
    if (!r.ended && waitpid(r.pid, &r.status, WNOHANG) == r.pid)
        r.ended = true;
}

// Moves bytes until done() holds; false when the deadline passed first.
bool
pumpUntil(CardRun &r, bool closeWhenWritten, const std::function<bool()> &done)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(DEADLINE_SECONDS);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        pump(r, closeWhenWritten);
    }
    return true;
}

// Waits for the program to end by itself and reads all it wrote. With
// keepOpen the input stays open, so the program must not be relying on
// the end of input to stop. A program still running at the deadline is
// killed and the run reported as failed.
bool
finishCard(CardRun &r, bool keepOpen)
{
    bool ok = pumpUntil(r, !keepOpen, [&] { return r.ended && r.outEnded; });
    if (!ok) {
        kill(r.pid, SIGKILL);
        if (!r.ended)
            waitpid(r.pid, &r.status, 0);
        r.ended = true;
    }
    closeInput(r);
    if (r.out >= 0)
        close(r.out);
    r.out = -1;
    return ok;
}

// Starts the program, feeds it input, waits for it to end.
void
runCard(CardRun &r, const std::string &input, bool keepOpen)
{
    startCard(r);
    if (r.pid <= 0)
        return;
    r.pending = input;
    EXPECT_TRUE(finishCard(r, keepOpen)) << "still running at the deadline; output so far:\n" << r.output;
}

// The screens in an output: each one starts by clearing the screen and
// ends with the prompt; what follows the last prompt is returned in tail.
std::vector<std::vector<std::string>>
screensOf(const std::string &output, std::string *tail)
{
    std::vector<std::vector<std::string>> screens;
    size_t at = 0;
    while (output.compare(at, CLEAR.size(), CLEAR) == 0) {
        size_t end = output.find(PROMPT, at);
        if (end == std::string::npos)
            break;
        std::vector<std::string> lines;
        size_t p = at + CLEAR.size();
        while (p < end) {
            size_t nl = output.find('\n', p);
            if (nl == std::string::npos || nl >= end)
                break;
            lines.push_back(output.substr(p, nl - p));
            p = nl + 1;
        }
        EXPECT_EQ(p, end) << "text between the last line end and the prompt";
        screens.push_back(lines);
        at = end + PROMPT.size();
    }
    *tail = output.substr(at);
    return screens;
}

bool
exitedWith(const CardRun &r, int code)
{
    return WIFEXITED(r.status) && WEXITSTATUS(r.status) == code;
}

class Card : public ::testing::Test {
protected:
    void SetUp() override { signal(SIGPIPE, SIG_IGN); }
};

TEST_F(Card, FirstScreenIsExact)
{
    CardRun r;
    runCard(r, "q\n", true);
    std::string want = CLEAR;
    for (const char *line : firstScreen)
        want += std::string(line) + "\n";
    want += PROMPT;
    EXPECT_EQ(r.output, want);
    EXPECT_TRUE(exitedWith(r, 0));
}

// Run the card with WEJCARDKEYS set as the editor sets it.
void
runCardWithKeys(CardRun &r, const std::string &keys, const std::string &input)
{
    setenv("WEJCARDKEYS", keys.c_str(), 1);
    runCard(r, input, true);
    unsetenv("WEJCARDKEYS");
}

// The editor's keys on the first screen: a key the card names that the
// editor still binds stays; a command whose keys changed shows the
// editor's keys (two at most), one without keys "-"; a name that is not
// printable is never shown. A key set shows only the first screen, whose
// keys are its own; the built-in table (set 0) all four.
TEST_F(Card, FirstScreenShowsTheEditorsKeys)
{
    const std::string keys = "1\n1147=^Oh\n1032=^X^S\tF2\tF12\n1080=\x1b[2J\n1101=^O^V\n";
    CardRun r;
    runCardWithKeys(r, keys, "\n");
    std::string tail;
    auto screens = screensOf(r.output, &tail);
    ASSERT_EQ(screens.size(), 1u) << r.output;
    const auto &first = screens[0];
    ASSERT_EQ(first.size(), 24u);
    EXPECT_EQ(first[0], firstScreen[0]);
    EXPECT_EQ(first[1], "  | Key tutor      ^Oh| Left                  -| Delete char right         - |");
    EXPECT_EQ(first[15], "  | Paste phrase  ^O^V| Save            ^X^S F2| Record macro              - |");
    EXPECT_EQ(first[20], "  | Auto-indent      -| New file              -| Quit editor               - |");
    EXPECT_EQ(first[23], firstScreen[23]);
    EXPECT_TRUE(exitedWith(r, 0));

    CardRun all;
    runCardWithKeys(all, "0" + keys.substr(1), "\n\n\n\n");
    EXPECT_EQ(screensOf(all.output, &tail).size(), 4u);
}

// RETURN at every prompt shows the whole card, then the program ends by
// itself after the last screen even though its input stays open.
TEST_F(Card, ReturnShowsEveryScreen)
{
    CardRun r;
    runCard(r, "\n\n\n\n", true);
    std::string tail;
    auto screens = screensOf(r.output, &tail);
    ASSERT_EQ(screens.size(), 4u) << r.output;
    const size_t sizes[] = {24, 24, 24, 22};
    const char *heads[] = {
        "  *==[Function Keys]==*==[Basic Cursor Moves]==*==========[Other Keys]=======*",
        "    [KEYPAD Definitions]             [ESCAPE KEYPAD MOVES]",
        "                      [101 KEYBOARD FUNCTION KEYS]",
        nullptr,
    };
    int corners = 0;
    for (size_t s = 0; s < screens.size(); s++) {
        SCOPED_TRACE("screen " + std::to_string(s + 1));
        EXPECT_EQ(screens[s].size(), sizes[s]);
        if (heads[s]) {
            EXPECT_EQ(screens[s].front(), heads[s]);
        }
        for (const std::string &line : screens[s]) {
            EXPECT_LE(line.size(), 79u) << line;
            for (size_t i = 0; i < line.size(); i++) {
                if (static_cast<unsigned char>(line[i]) == 217) {
                    corners++;
                    EXPECT_EQ(s, 3u);
                    EXPECT_EQ(i, line.size() - 1) << line;
                }
            }
        }
    }
    EXPECT_EQ(corners, 1);
    EXPECT_EQ(screens[2].back(), "            [WORDSTAR LAYOUT FOR STANDARD QWERTY KEYBOARDS]");
    const std::vector<std::string> lastLines = {
        " Wordstar keys are executed by holding down [ctrl], then press the key",
        "                   or keys required for the sequence.",
        "          For more help, press four ESC keys in the editor.",
    };
    EXPECT_EQ(std::vector<std::string>(screens[3].end() - 3, screens[3].end()), lastLines);
    EXPECT_EQ(tail, "") << "the screen is left as it is after the last answer";
    EXPECT_TRUE(exitedWith(r, 0));
}

// Only the first byte of an answer counts. The input stays open, so a
// quit answer has to end the program by itself.
TEST_F(Card, AnswersByTheirFirstByte)
{
    struct Case {
        const char *name;
        std::string input;
        size_t screens;
    };
    const Case cases[] = {
        {"quit", "quit\n", 1},
        {"Q", "Q\n", 1},
        {"q", "q\n", 1},
        {"E", "E\n", 1},
        {"e", "exit\n", 1},
        {"S", "S\n", 1},
        {"s", "stop\n", 1},
        {"ctrl-c", "\x03\n", 1},
        {"next", "next\nq\n", 2},
        {"blank before q", " q\nq\n", 2},
        {"NUL before q", std::string("\0q\n", 3) + "q\n", 2},
        {"high byte", "\xd9q\n\xffq\nq\n", 3},
        {"quit on the second screen", "\nQ\n", 2},
        {"quit on the last screen", "\n\n\nq\n", 4},
        {"anything else continues", "x\n1\n?\n#\n", 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CardRun r;
        runCard(r, c.input, true);
        std::string tail;
        EXPECT_EQ(screensOf(r.output, &tail).size(), c.screens);
        EXPECT_EQ(tail, "");
        EXPECT_TRUE(exitedWith(r, 0));
    }
}

// The end of input at a prompt ends the program with a line end; a last
// line without a line end is still an answer.
TEST_F(Card, EndOfInputEndsProgram)
{
    struct Case {
        const char *name, *input;
        size_t screens;
        const char *tail;
    };
    const Case cases[] = {
        {"no input at all", "", 1, "\n"},
        {"after one answer", "\n", 2, "\n"},
        {"at the last screen", "\n\n\n", 4, "\n"},
        {"unended q quits", "q", 1, ""},
        {"unended x continues", "x", 2, "\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CardRun r;
        runCard(r, c.input, false);
        std::string tail;
        EXPECT_EQ(screensOf(r.output, &tail).size(), c.screens);
        EXPECT_EQ(tail, c.tail);
        EXPECT_TRUE(exitedWith(r, 0));
    }
}

// An answer line longer than any buffer is still one answer: the rest of
// it, quit letters included, must not answer the following screens.
TEST_F(Card, LongLineIsOneAnswer)
{
    const size_t lengths[] = {126, 127, 4096, 1 << 20};
    for (size_t len : lengths) {
        SCOPED_TRACE("q letters after " + std::to_string(len) + " bytes");
        CardRun r;
        runCard(r, std::string(len, 'x') + std::string(len, 'q') + "\n\n\n\n", true);
        std::string tail;
        EXPECT_EQ(screensOf(r.output, &tail).size(), 4u);
        EXPECT_TRUE(exitedWith(r, 0));
    }
}

// Random bytes, line ends and NULs among them, against a plain model:
// screens follow one another until an answer begins with a quit byte, the
// input ends or the card does.
TEST_F(Card, BinaryJunk)
{
    const std::string special("QqEeSs\x03\n\n\n\0", 11);
    for (unsigned seed = 1; seed <= 40; seed++) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        std::string input(static_cast<size_t>(rng() % (seed % 4 ? 40 : 5000)), '\0');
        for (char &ch : input)
            ch = static_cast<char>(rng() % 6 == 0 ? special[rng() % special.size()] : rng() % 256);

        size_t screens = 0, at = 0;
        bool ended = false;
        while (screens < 4 && !ended) {
            screens++;
            if (at >= input.size()) {
                ended = true;
                break;
            }
            unsigned char first = static_cast<unsigned char>(input[at]);
            size_t nl = input.find('\n', at);
            at = nl == std::string::npos ? input.size() : nl + 1;
            if (std::string("QqEeSs\x03").find(static_cast<char>(first)) != std::string::npos)
                break;
        }

        CardRun r;
        runCard(r, input, false);
        std::string tail;
        EXPECT_EQ(screensOf(r.output, &tail).size(), screens);
        EXPECT_EQ(tail, ended ? "\n" : "");
        EXPECT_TRUE(exitedWith(r, 0));
    }
}

// Each screen and its prompt reach the reader before the program waits for
// the answer, and no further screen comes before that answer.
TEST_F(Card, PromptWaitsForAnswer)
{
    CardRun r;
    startCard(r);
    ASSERT_GT(r.pid, 0);
    auto prompts = [&] {
        size_t n = 0;
        for (size_t p = r.output.find(PROMPT); p != std::string::npos; p = r.output.find(PROMPT, p + 1))
            n++;
        return n;
    };
    ASSERT_TRUE(pumpUntil(r, false, [&] { return prompts() == 1; })) << r.output;
    for (int i = 0; i < 4; i++)
        pump(r, false);
    EXPECT_EQ(prompts(), 1u);
    EXPECT_FALSE(r.ended);
    r.pending = "\n";
    ASSERT_TRUE(pumpUntil(r, false, [&] { return prompts() == 2; })) << r.output;
    r.pending = "q\n";
    EXPECT_TRUE(finishCard(r, true));
    EXPECT_EQ(prompts(), 2u);
    EXPECT_TRUE(exitedWith(r, 0));
}

// When nobody reads the card any more the program stops and says so in
// its status instead of waiting for answers.
TEST_F(Card, OutputGoneEndsProgram)
{
    CardRun r;
    startCard(r);
    ASSERT_GT(r.pid, 0);
    close(r.out);
    r.out = -1;
    r.outEnded = true;
    EXPECT_TRUE(finishCard(r, true));
    EXPECT_TRUE(exitedWith(r, 1)) << "status " << r.status;
}

}  // namespace
