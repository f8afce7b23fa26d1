// Line input: the prompt editor's keys typed at the (pseudo) terminal,
// history insertion and take-out, the search string and file-text keys,
// the limits, the prompts built on it, and getbyte's macro hooks.
#include <string>

#include "../search/search_fixture.h"
#include "core/loop.h"
#include "dialogs/history.h"
#include "dialogs/lineinput.h"
#include "support/buffers.h"
#include "support/commands.h"
#include "support/sizes.h"
#include "terminal/input.h"
#include "terminal/keydecode.h"
#include "terminal/screen.h"

using namespace wej;
using storetest::Lines;

namespace {

// Bytes the built-in key table knows (application cursor keys).
const std::string UP = "\x1bOA", DOWN = "\x1bOB", LEFT = "\x1bOD", RIGHT = "\x1bOC";
// These byte sequences are decoded through the built-in key table that the fixture's terminal
// uses.
const std::string HOME = "\x1bOH", END = "\x1bOF", DEL = "\x1b[3~", BS = "\x7f";
const std::string F5 = "\x1b[15~", F6 = "\x1b[17~", F7 = "\x1b[18~", F10 = "\x1b[21~", F11 = "\x1b[23~";
const std::string PGDN = "\x1b[6~", ENTERKEY = "\x1b\x1b", RET = "\r", LF = "\n";
const std::string CTRLX = "\x18", CTRLAT = std::string(1, '\0'), FILENAME = "\x0b\x06";
const std::string COLUMN = "\x0b" "C", ROW = "\x0b" "R";

// Each test types its keys at the fixture's terminal before the editor runs, so the editor reads
// them as if from a user.
class LineInput : public searchtest::SearchTest {
protected:
    // Type keys, then run the prompt editor on buf (starting with start).
    int edit(const std::string &keys, const std::string &start = "")
    {
        // The keys are queued before ggetstr starts, because ggetstr reads its input while it
        // runs.
        type(keys);
        // snprintf cuts a start text longer than buf and always leaves a terminator.
        std::snprintf(buf, sizeof buf, "%s", start.c_str());
        // ggetstr returns the key code that ended the input and leaves the edited text in buf.
        return ggetstr("Test: ", buf);
    }
    char buf[512] = {};
};

// An empty answer leaves the history untouched. A non-empty one is copied into lastarg and srcharg
// and added once; a line feed ends the input as well as Return, but reports LINEFEED.
TEST_F(LineInput, ReturnEndsAndANonEmptyTextGoesIntoTheHistory)
{
    load({"text"});
    EXPECT_EQ(edit(RET), RETURNKEY);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(srchlistSize(), 0);
    EXPECT_EQ(edit("abc" + LF), LINEFEED);
    EXPECT_STREQ(buf, "abc");
    EXPECT_STREQ(lastarg, "abc");
    EXPECT_STREQ(srcharg, "abc");
    EXPECT_EQ(srchlistSize(), 1);
}

// The editor starts with the cursor after the start text, which is why typed text is appended in
// the first case.
TEST_F(LineInput, EditingKeys)
{
    load({"text"});
    struct {
        const char *name;
        std::string keys, start, result;
    } cases[] = {
        {"typing after the default", "de" + RET, "abc", "abcde"},
        {"insert inside", "ab" + LEFT + "X" + RET, "", "aXb"},
        {"home and end", HOME + "<" + END + ">" + RET, "ab", "<ab>"},
        {"right stops at the end", HOME + RIGHT + RIGHT + RIGHT + "!" + RET, "ab", "ab!"},
        {"backspace", BS + BS + RET, "abc", "a"},
        {"backspace at the start does nothing", HOME + BS + RET, "abc", "abc"},
        {"delete under the cursor", HOME + DEL + RET, "abc", "bc"},
        {"delete at the end does nothing", DEL + RET, "abc", "abc"},
        {"literal control byte", CTRLX + "\x01" + RET, "", "\x01"},
        {"Ctrl-@ is the anchor byte", CTRLAT + RET, "", "\x80"},
    };
    // Each case starts from its own start text, so one case's result cannot leak into the next.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(edit(c.keys, c.start), RETURNKEY);
        EXPECT_EQ(std::string(buf), c.result);
    }
}

// ENTERKEY ends the input with ARGPREFIX and keeps the text; an escape sequence that matches no
// binding ends it with NOKEY.
TEST_F(LineInput, OtherCommandKeysEndTheInput)
{
    load({"text"});
    EXPECT_EQ(edit("ab" + ENTERKEY), ARGPREFIX);
    EXPECT_STREQ(buf, "ab");
    EXPECT_EQ(edit("\x1bq"), NOKEY);  // no binding starts with "\Eq"
}

// Appending stops at MAXLN - 2 characters, so of MAXLN + 5 typed x's, 7 are refused, and each
// refusal prints the message once. Inserting before the end allows one more, MAXLN - 1.
TEST_F(LineInput, TheTextStopsBeforeTheLengthLimit)
{
    load({"text"});
    std::string many(MAXLN + 5, 'x');
    testing::internal::CaptureStdout();
    EXPECT_EQ(edit(many + RET), RETURNKEY);
    std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(static_cast<int>(std::strlen(buf)), MAXLN - 2);
    std::string once = "Exceeded string length\n", want;
    for (int i = 0; i < 7; i++)
        want += once;  // one for each x that did not fit
    EXPECT_EQ(said, want);
    EXPECT_EQ(edit(HOME + "y" + RET, std::string(MAXLN - 2, 'x')), RETURNKEY);
    EXPECT_EQ(static_cast<int>(std::strlen(buf)), MAXLN - 1);  // inside the text one more fits
    EXPECT_EQ(buf[0], 'y');
}

// Up, Up, Up: insert the next entry, take it out, insert the one after it.
// Each case starts from the history one, two, three (oldest first) with
// the stepping position at place `from` (every answer is added to it).
TEST_F(LineInput, HistoryKeysAlternateInsertAndTakeOut)
{
    // An inserted entry goes in at the cursor and the cursor stays in front of it. In the last
    // case, Up inserts "two", "!" is typed before it, and the next Up inserts "three" at the
    // cursor, giving "!threetwo". Typing in between makes the next Up insert again rather than
    // take the entry out.
    load({"text"});
    struct {
        const char *name;
        std::string keys, start;
        int from;
        const char *result;
    } cases[] = {
        {"inserted at the cursor", UP, "x", 0, "xtwo"},
        {"second press takes it out", UP + UP, "x", 0, "x"},
        {"third inserts the next", UP + UP + UP, "", 0, "three"},
        {"the newest end gives the newest again", UP, "", 2, "three"},
        {"down steps older", DOWN, "", 2, "two"},
        {"the oldest end gives the oldest again", DOWN, "", 0, "one"},
        {"another key keeps what is shown", UP + "!" + UP, "", 0, "!threetwo"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The history is rebuilt per case because each answer is added to it and would shift the
        // places.
        clearhistory();
        for (const char *s : {"one", "two", "three"})
            copysrcharg(s);
        lastoneGlobal = c.from;
        EXPECT_EQ(edit(c.keys + RET, c.start), RETURNKEY);
        EXPECT_STREQ(buf, c.result);
    }
}

// With no history, Up and Down leave the text exactly as it was.
TEST_F(LineInput, HistoryKeysOnAnEmptyHistoryKeepTheText)
{
    load({"text"});
    EXPECT_EQ(edit(UP + DOWN + RET, "abc"), RETURNKEY);
    EXPECT_STREQ(buf, "abc");
}

// F5 on an empty text fills in the search string and a second F5 ends the input with SEARCHFWD. F6
// on a non-empty text ends at once, and that text becomes the search string.
TEST_F(LineInput, SearchKeysFillAnEmptyTextOrEndTheInput)
{
    load({"text"});
    setSearch("needle");
    EXPECT_EQ(edit(F5 + F5), SEARCHFWD);
    EXPECT_STREQ(buf, "needle");
    setSearch("pin");
    EXPECT_EQ(edit(F6, "hay"), SEARCHREV);
    EXPECT_STREQ(buf, "hay");
    EXPECT_STREQ(srcharg, "hay");  // the answer is the search string now
}

// F11 takes the next word from the file at the cursor, leading blanks included; F10 takes one
// character. Past the end of the line both add nothing. The file name key inserts sysfile, and the
// column and row keys append numbers taken from the cursor set by place(1, 3).
TEST_F(LineInput, KeysThatTakeTextFromTheFile)
{
    load({"  hello world", "x"});
    place(0, 0);
    std::snprintf(sysfile, static_cast<size_t>(MAXFN), "%s", "dir/a.txt");
    EXPECT_EQ(edit(F11 + RET), RETURNKEY);
    EXPECT_STREQ(buf, "  hello");
    EXPECT_EQ(edit(F11 + F11 + F11 + RET), RETURNKEY);
    EXPECT_STREQ(buf, "  hello world");  // nothing more at the end of the line
    EXPECT_EQ(edit(F10 + F10 + F10 + RET), RETURNKEY);
    EXPECT_STREQ(buf, "  h");
    place(0, 8);
    EXPECT_EQ(edit(F11 + RET), RETURNKEY);
    EXPECT_STREQ(buf, "world");
    EXPECT_STREQ(line[0], "  hello world");  // the file text is not touched
    place(1, 3);  // past the end of "x": nothing to take, nothing padded
    EXPECT_EQ(edit(F11 + F10 + RET, "z"), RETURNKEY);
    EXPECT_STREQ(buf, "z");
    EXPECT_STREQ(line[1], "x");
    EXPECT_EQ(edit(FILENAME + COLUMN + ROW + RET, "f="), RETURNKEY);
    EXPECT_STREQ(buf, "f=dir/a.txt42");
}

// The phrase in optbuf goes in at the cursor. Starting from MAXLN - 4 characters, only 2 fit under
// the MAXLN - 2 limit for appending, so "PH" is kept.
TEST_F(LineInput, PhraseIsInsertedAtTheCursorCutToFit)
{
    load({"text"});
    std::snprintf(optbuf, static_cast<size_t>(LNSIZE), "%s", "PHRASE");
    const std::string PASTE = "\x0f\x16";  // ^O^V
    EXPECT_EQ(edit(HOME + PASTE + RET, "ab"), RETURNKEY);
    EXPECT_STREQ(buf, "PHRASEab");
    std::string start(MAXLN - 4, 'x');
    EXPECT_EQ(edit(PASTE + RET, start), RETURNKEY);
    EXPECT_EQ(std::string(buf), start + "PH");
}

// Each PgDn flips showENTERmessage, so two presses return it to 1.
TEST_F(LineInput, PageKeysToggleTheHelpPage)
{
    load({"text"});
    EXPECT_EQ(edit(PGDN + RET), RETURNKEY);
    EXPECT_EQ(showENTERmessage, 0);
    EXPECT_EQ(edit(PGDN + RET), RETURNKEY);
    EXPECT_EQ(showENTERmessage, 1);
}

// The output must show the prompt in its colours and the cursor colour set, the file's cursor cell
// drawn reversed at (0, 1), and that cell redrawn plain after the cursor colour is set back.
TEST_F(LineInput, PromptColoursAndTheMarkedFileCursor)
{
    load({"abc"});
    place(0, 1);
    take();
    edit(RET);
    std::string out = take();
    EXPECT_NE(out.find("\x1b[96m\x1b[40m\x1b[1mTest: \x1b[0m\x1b]12;red\a"), std::string::npos) << out;
    EXPECT_NE(out.find(at(0, 1) + "\x1b[90m\x1b[7mb"), std::string::npos) << out;
    size_t leave = out.find("\x1b]12;black\a");
    ASSERT_NE(leave, std::string::npos) << out;
    EXPECT_NE(out.find(at(0, 1) + "b", leave), std::string::npos) << out;
}

// A value is stored only if it lies in [lo, hi], with hi below lo meaning no upper limit.
// Non-numeric text reads as 0, and leading blanks and trailing junk are ignored, so " -2x" gives
// -2.
TEST_F(LineInput, NumberPrompt)
{
    load({"text"});
    struct {
        const char *keys;
        int lo, hi, start, result;
    } cases[] = {
        {"5\r", 1, 0, 3, 5},         // max below min: no upper limit
        {"500000\r", 1, 0, 3, 500000},
        {"0\r", 1, 0, 3, 3},         // below min
        {"\r", 1, 10, 3, 3},         // empty: unchanged
        {"abc\r", 1, 10, 3, 3},      // 0 is not in range
        {"abc\r", 0, 10, 3, 0},
        {"11\r", 0, 10, 3, 3},
        {" -2x\r", -5, 5, 3, -2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keys);
        int v = c.start;
        type(c.keys);
        EXPECT_EQ(getnumquery("Count", &v, c.lo, c.hi), RETURNKEY);
        EXPECT_EQ(v, c.result);
    }
    // The number is stored whatever key ends the input, and that key is returned, here ARGPREFIX.
    int v = 7;
    type("9" + ENTERKEY);  // stored whatever key ended the input
    take();
    EXPECT_EQ(getnumquery("Count", &v, 0, 10), ARGPREFIX);
    EXPECT_EQ(v, 9);
}

// Only 'y' or 'Y' counts as yes; every other key, Return and escape included, is no, and the
// prompt shows the question with its [y/n] suffix.
TEST_F(LineInput, YesNoTakesOnlyY)
{
    load({"text"});
    struct {
        std::string key;
        int yes;
    } cases[] = {{"y", 1}, {"Y", 1}, {"n", 0}, {"\r", 0}, {"\x1b", 0}, {"x", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        type(c.key);
        take();
        EXPECT_EQ(getyesno("Discard"), c.yes);
        EXPECT_NE(take().find("Discard [y/n]? [N]: "), std::string::npos);
    }
}

// Digits ended by Return set sysarg and return NOKEY; ENTERKEY alone opens the menu; digits ended
// by ENTERKEY give ARGPREFIX; digits ended by a command key return that command with the number in
// sysarg.
TEST_F(LineInput, ArgumentPrefix)
{
    load({"text"});
    type("12" + RET);
    EXPECT_EQ(entkey(), NOKEY);
    EXPECT_EQ(sysarg, 12);
    type(ENTERKEY);
    EXPECT_EQ(entkey(), OPENMENU);
    type("7" + ENTERKEY);
    EXPECT_EQ(entkey(), ARGPREFIX);
    type("3" + F5);
    EXPECT_EQ(entkey(), SEARCHFWD);
    EXPECT_EQ(sysarg, 3);
}

// F7 ends the input with MACROSTOP only after a non-zero number; after 0 or empty text it is
// ignored and Return ends the input.
TEST_F(LineInput, F7EndsOnlyOnANumber)
{
    load({"text"});
    EXPECT_EQ(edit("0" + F7 + RET), RETURNKEY);
    EXPECT_EQ(edit(F7 + RET), RETURNKEY);
    EXPECT_EQ(edit("4" + F7), MACROSTOP);
    EXPECT_STREQ(buf, "4");
}

// secondkill is 1 only after the four kill commands and secondpush only after COPYLINE; after any
// other command both are 0.
TEST_F(LineInput, SecondKillAndPushFollowThePreviousCommand)
{
    int keep = lastkeycode;
    for (int k : {DELLINE, KILLTOEND, KILLWHOLELINE, DELWORD}) {
        lastkeycode = k;
        EXPECT_EQ(secondkill(), 1) << k;
        EXPECT_EQ(secondpush(), 0) << k;
    }
    lastkeycode = COPYLINE;
    EXPECT_EQ(secondkill(), 0);
    EXPECT_EQ(secondpush(), 1);
    lastkeycode = CURSORDOWN;
    EXPECT_EQ(secondkill() + secondpush(), 0);
    lastkeycode = keep;
}

// ---------------------------------------------------------------- getbyte

TEST_F(LineInput, MacroReplayRunsItsPassesThenStops)
{
    char mac[] = "ab";
    macbuf = mac;
    macmax = 2;
    macind = 0;
    macrep = 2;
    macrun = 1;
    std::string got;
    for (int i = 0; i < 4; i++)
        got += static_cast<char>(getbyte());
    EXPECT_EQ(got, "abab");
    EXPECT_EQ(getbyte(), -1);
    EXPECT_EQ(macrun, 0);
    EXPECT_EQ(macrep, 1);
}

// A key typed during replay lets the current pass finish, then stops the replay, and is read on
// the next call.
TEST_F(LineInput, AKeyTypedDuringARepeatedMacroStopsItAfterThePass)
{
    char mac[] = "ab";
    macbuf = mac;
    macmax = 2;
    macind = 0;
    macrep = 100;
    macrun = 1;
    EXPECT_EQ(getbyte(), 'a');
    type("z");
    EXPECT_EQ(getbyte(), 'b');
    EXPECT_EQ(getbyte(), -1);
    EXPECT_EQ(macrun, 0);
    EXPECT_EQ(getbyte(), 'z');  // the key is then read normally
}

// NUL arrives as 128 and is recorded as byte 0x80. When macmax reaches MAXMB (3), recording stops
// with the bell, so 'c' is returned but not stored.
TEST_F(LineInput, RecordingStopsWithTheBellWhenTheBufferIsFull)
{
    char mac[8] = {};
    macbuf = mac;
    MAXMB = 3;
    macmax = 0;
    record = 1;
    type(std::string("ab") + '\0' + "c");
    take();
    EXPECT_EQ(getbyte(), 'a');
    EXPECT_EQ(getbyte(), 'b');
    EXPECT_EQ(getbyte(), 128);  // NUL arrives as 128
    EXPECT_STREQ(mac, "ab\x80");
    EXPECT_EQ(getbyte(), 'c');
    EXPECT_EQ(record, 0);
    EXPECT_EQ(macmax, 3);
    EXPECT_NE(take().find('\a'), std::string::npos);
}

// macabort stops replay and recording, rewinds macind and sets macrep back to 1.
TEST_F(LineInput, MacabortClearsReplayAndRecording)
{
    macrun = record = 1;
    macind = 5;
    macrep = 9;
    macabort();
    EXPECT_EQ(macrun + record + macind, 0);
    EXPECT_EQ(macrep, 1);
}

}  // namespace
