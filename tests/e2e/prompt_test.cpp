// prompt_test.cpp: the status-line prompt end to end, through the
// argument prefix ("ENTER:"): its colours and the marked file cursor, the
// history keys, the search string keys, the length limit with its message
// on standard output, the help page toggled with the page keys, and file
// name completion.
#include <string>

#include "harness.h"

namespace {

using e2e::ctrl;
using e2e::Options;
using e2e::Term;
using e2e::untitled;

const std::string ARGUMENT = e2e::KEY_ESC + e2e::KEY_ESC;  // "ENTER:"
const std::string HOME = ctrl('q') + ctrl('s'), END = ctrl('q') + ctrl('d');

::testing::AssertionResult
promptGone(Term &t)
{
    return t.waitFor([&] { return t.row(0).rfind("ENTER:", 0) != 0; }, "the prompt closed");
}

TEST(Prompt, ColoursAndTheMarkedFileCursor)
{
    Term t(untitled());
    ASSERT_TRUE(t.waitText("File 1"));
    t.send("abc" + e2e::KEY_LEFT_APP + e2e::KEY_LEFT_APP);
    ASSERT_TRUE(t.waitCursor(1, 1));
    t.send(ARGUMENT + "xy");
    ASSERT_TRUE(t.waitRow(0, "ENTER:xy"));
    EXPECT_TRUE(t.waitCursor(0, 8));
    EXPECT_TRUE(t.bold(0, 0));
    EXPECT_TRUE(t.bold(0, 5));
    EXPECT_FALSE(t.bold(0, 6));  // the text after the prompt is plain
    EXPECT_TRUE(t.reverse(1, 1));  // the character at the file cursor
    EXPECT_FALSE(t.reverse(1, 0));
    t.send(e2e::KEY_ENTER);
    ASSERT_TRUE(promptGone(t));
    EXPECT_TRUE(t.waitFor([&] { return !t.reverse(1, 1); }, "file cursor unmarked"));
    EXPECT_EQ(t.row(1), "abc");
}

TEST(Prompt, EditingKeys)
{
    Term t(untitled());
    ASSERT_TRUE(t.waitText("File 1"));
    t.send(ARGUMENT + "acd" + HOME + e2e::KEY_DELETE + "x" + END + "e" +
           e2e::KEY_LEFT_APP + e2e::KEY_LEFT_APP + e2e::KEY_LEFT_APP + "b" + e2e::KEY_BACKSPACE + "B");
    ASSERT_TRUE(t.waitRow(0, "ENTER:xBcde"));
    EXPECT_TRUE(t.waitCursor(0, 8));
}

// Up, Up, Up: the first press inserts the next entry, the second takes it
// out, the third inserts the entry after it; Down steps back.
TEST(Prompt, HistoryUpAndDown)
{
    Term t(untitled());
    ASSERT_TRUE(t.waitText("File 1"));
    for (const char *s : {"alpha", "beta", "gamma"}) {
        t.send(ARGUMENT + s + e2e::KEY_ENTER);
        ASSERT_TRUE(promptGone(t));
    }
    t.send(ARGUMENT + "<" + e2e::KEY_UP_APP);
    ASSERT_TRUE(t.waitRow(0, "ENTER:<beta"));
    t.send(e2e::KEY_UP_APP);
    ASSERT_TRUE(t.waitRow(0, "ENTER:<"));
    t.send(e2e::KEY_UP_APP);
    ASSERT_TRUE(t.waitRow(0, "ENTER:<gamma"));
    t.send(e2e::KEY_DOWN_APP);
    ASSERT_TRUE(t.waitRow(0, "ENTER:<"));
    t.send(e2e::KEY_DOWN_APP);
    ASSERT_TRUE(t.waitRow(0, "ENTER:<beta"));
    t.send(e2e::KEY_ENTER);
    ASSERT_TRUE(promptGone(t));
}

// Every non-empty answer becomes the search string; F5 in an empty prompt
// fills it in, a second F5 searches.
TEST(Prompt, AnswersBecomeTheSearchString)
{
    Term t(untitled());
    ASSERT_TRUE(t.waitText("File 1"));
    t.send("one" + e2e::KEY_ENTER + "two word" + e2e::KEY_ENTER + ctrl('q') + ctrl('r'));
    ASSERT_TRUE(t.waitCursor(1, 0));
    t.send(ARGUMENT + "word" + e2e::KEY_ENTER);
    ASSERT_TRUE(promptGone(t));
    t.send(ARGUMENT + e2e::KEY_F5);
    ASSERT_TRUE(t.waitRow(0, "ENTER:word"));
    t.send(e2e::KEY_F5);
    ASSERT_TRUE(t.waitText("Forward Search: WORD"));
    EXPECT_TRUE(t.waitCursor(2, 4));
}

TEST(Prompt, TooLongTextStopsWithAMessageOnStandardOutput)
{
    Options o = untitled();
    o.stdoutFile = "out";
    Term t(o);
    ASSERT_TRUE(t.waitText("File 1"));
    t.send(ARGUMENT + std::string(160, 'x') + "y");
    // 158 characters fit (MAXLN 160); the status line shows the first 73.
    ASSERT_TRUE(t.waitRow(0, "ENTER:" + std::string(73, 'x')));
    EXPECT_TRUE(t.waitCursor(0, 78));
    t.send(HOME + "z");
    ASSERT_TRUE(t.waitRow(0, "ENTER:z" + std::string(72, 'x')));
    t.send(e2e::KEY_ENTER);
    ASSERT_TRUE(promptGone(t));
    std::string out = t.readFile("out");
    std::string line = "Exceeded string length\n";
    std::string want;
    for (int i = 0; i < 3; i++)
        want += line;  // the 159th x, the 160th and the y
    EXPECT_EQ(out, want);
}

TEST(Prompt, PageKeysToggleTheHelpPage)
{
    Term t(untitled());
    ASSERT_TRUE(t.waitText("File 1"));
    t.send(ARGUMENT + e2e::KEY_PGDN);
    ASSERT_TRUE(t.waitText("===Enter Text used for a Function==="));
    EXPECT_TRUE(t.waitText("PgUp, PgDn: Toggle on/off this help page"));
    EXPECT_TRUE(t.waitRow(0, "ENTER:"));
    t.send(e2e::KEY_ENTER);
    ASSERT_TRUE(promptGone(t));
    // It stays on: the next "ENTER:" shows it at once.
    t.send(ARGUMENT);
    ASSERT_TRUE(t.waitText("===Enter Text used for a Function==="));
    t.send(e2e::KEY_PGUP);
    ASSERT_TRUE(t.waitFor([&] { return t.screen().find("===Enter Text") == std::string::npos; },
                          "the help page gone"));
    t.send(e2e::KEY_ENTER);
    ASSERT_TRUE(promptGone(t));
}

// Tab completes the last word of the text to the one file it names.
TEST(Prompt, TabCompletesAFileName)
{
    Options o = untitled();
    o.files = {{"alphabet.txt", "x\n"}, {"beta1", ""}, {"beta2", ""}};
    Term t(o);
    ASSERT_TRUE(t.waitText("File 1"));
    t.send(ARGUMENT + "see alph" + e2e::KEY_TAB);
    auto completed = [&] {
        std::string r = t.row(0);
        return r.size() > 12 && r.compare(r.size() - 12, 12, "alphabet.txt") == 0;
    };
    ASSERT_TRUE(t.waitFor(completed, "the name completed"));
    EXPECT_EQ(t.row(0).rfind("ENTER:see ", 0), 0u) << t.row(0);  // only the last word changes
    t.send(e2e::KEY_ENTER);
    ASSERT_TRUE(promptGone(t));
    t.send(ARGUMENT + "beta" + e2e::KEY_TAB + "!");  // two names: nothing changes
    ASSERT_TRUE(t.waitRow(0, "ENTER:beta!"));
    t.send(e2e::KEY_ENTER);
    ASSERT_TRUE(promptGone(t));
}

}  // namespace
