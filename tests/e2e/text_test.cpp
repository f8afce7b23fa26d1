// text_test.cpp: text as it really is. UTF-8 in a UTF-8 locale (accents,
// CJK, emoji, combining marks, bytes that are not UTF-8), tabs kept by the
// shipped setup, long lines kept whole, RETURN splitting the line, and
// bracketed paste. Files on disk are compared byte for byte.
#include <sys/stat.h>

#include <csignal>
#include <string>
#include <vector>

#include "harness.h"

namespace {

using e2e::ctrl;
using e2e::Options;
using e2e::Term;

// The shipped setup selects the Emacs key set; a test's own setup runs
// with the built-in keys.
const std::string SAVE = ctrl('x') + ctrl('s');
const std::string BUILTINSAVE = ctrl('k') + ctrl('s');
const std::string LEFT = e2e::KEY_LEFT_APP, RIGHT = e2e::KEY_RIGHT_APP;
const std::string UP = e2e::KEY_UP_APP, DOWN = e2e::KEY_DOWN_APP;
const std::string HOME = ctrl('a'), END = ctrl('e');
const std::string GOTO = "\x1bgg";
const std::string PASTE_START = "\x1b[200~";
const std::string PASTE_END = "\x1b[201~";

// The shipped system setup (no .wejrc of the test's own) in a UTF-8 locale.
Options
shipped(const std::vector<std::pair<std::string, std::string>> &files, bool utf8 = true)
{
    Options o;
    o.files = files;
    for (const auto &f : files)
        o.args.push_back(f.first);
    if (utf8) {
        o.utf8 = true;
        o.env = {{"LANG", "C.UTF-8"}};
    }
    return o;
}

::testing::AssertionResult
waitURow(Term &t, int r, const std::string &want)
{
    return t.waitFor([&] { return t.u8row(r) == want; }, "row " + std::to_string(r) + " to be " + want);
}

::testing::AssertionResult
waitStatusEnds(Term &t, const std::string &tail)
{
    return t.waitFor(
        [&] {
            std::string s = t.row(0);
            return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
        },
        "the status line to end with " + tail);
}

::testing::AssertionResult
waitFile(Term &t, const std::string &name, const std::string &want)
{
    return t.waitFor([&] { return t.fileExists(name) && t.readFile(name) == want; },
                     name + " to hold the expected bytes");
}

const std::string E_ACUTE = "\xC3\xA9";          // é
const std::string ZHONG = "\xE4\xB8\xAD";        // 中, two cells
const std::string WEN = "\xE6\x96\x87";          // 文, two cells
const std::string GRIN = "\xF0\x9F\x98\x80";     // an emoji, two cells
const std::string ACUTE = "\xCC\x81";            // combining acute accent, no cell

// End, Left, Right, Delete and Backspace step over whole characters, the
// cursor sits where the screen shows them, and the saved file is valid.
TEST(Utf8Text, WholeCharactersOnScreenAndOnDisk)
{
    std::string text = "h" + E_ACUTE + "llo " + ZHONG + WEN + " " + GRIN + " e" + ACUTE + "x";
    Term t(shipped({{"u.txt", text + "\n"}}));
    std::string shown = "h" + E_ACUTE + "llo " + ZHONG + WEN + " " + GRIN + " ex";
    ASSERT_TRUE(waitURow(t, 1, shown));
    t.send(END);
    ASSERT_TRUE(t.waitCursor(1, 16));
    ASSERT_TRUE(waitStatusEnds(t, "[1,14]"));
    const int lefts[] = {15, 14, 13, 11, 10, 8, 6, 5};
    for (int want : lefts) {
        t.send(LEFT);
        ASSERT_TRUE(t.waitCursor(1, want));
    }
    const int rights[] = {6, 8, 10, 11, 13, 14, 15, 16};
    for (int want : rights) {
        t.send(RIGHT);
        ASSERT_TRUE(t.waitCursor(1, want));
    }
    // Backspace twice takes "x", then "e" with its accent; Delete on the
    // CJK character takes all three of its bytes.
    t.send(e2e::KEY_BACKSPACE + e2e::KEY_BACKSPACE);
    ASSERT_TRUE(waitURow(t, 1, "h" + E_ACUTE + "llo " + ZHONG + WEN + " " + GRIN));
    t.send(HOME + RIGHT + RIGHT + RIGHT + RIGHT + RIGHT + RIGHT);
    ASSERT_TRUE(t.waitCursor(1, 6));
    t.send(e2e::KEY_DELETE);
    ASSERT_TRUE(waitURow(t, 1, "h" + E_ACUTE + "llo " + WEN + " " + GRIN));
    t.send(e2e::KEY_BACKSPACE);
    ASSERT_TRUE(waitURow(t, 1, "h" + E_ACUTE + "llo" + WEN + " " + GRIN));
    ASSERT_TRUE(t.waitCursor(1, 5));
    ASSERT_TRUE(waitStatusEnds(t, "[1,6]"));
    // Typed multi-byte characters go in whole.
    t.send(E_ACUTE + ZHONG);
    ASSERT_TRUE(waitURow(t, 1, "h" + E_ACUTE + "llo" + E_ACUTE + ZHONG + WEN + " " + GRIN));
    ASSERT_TRUE(t.waitCursor(1, 8));
    t.send(SAVE);
    EXPECT_TRUE(waitFile(t, "u.txt", "h" + E_ACUTE + "llo" + E_ACUTE + ZHONG + WEN + " " + GRIN + " \n"));
}

// A byte that is not UTF-8 shows as a reverse-video hex pair, is stepped
// over and deleted as one byte, and a file holding one is saved unchanged.
// A prompt edits whole characters too: F10 takes a whole character from
// the text, Left, Right, Delete and Backspace step over and remove whole
// sequences, and the cursor stands after the cells shown; the phrase then
// pasted into the text is valid UTF-8.
TEST(Utf8Text, PromptEditsWholeCharacters)
{
    Options o;
    o.setup = "bac=0\n";
    o.files = {{"p.txt", ZHONG + WEN + "\n"}};
    o.args = {"p.txt"};
    o.utf8 = true;
    o.env = {{"LANG", "C.UTF-8"}};
    Term t(o);
    ASSERT_TRUE(t.waitFor([&] { return t.row(0).rfind("File 1: p.txt", 0) == 0; }, "the file"));
    t.send(e2e::KEY_F11);
    ASSERT_TRUE(t.waitText("Fill phrase:"));
    const int start = 13;  // after "Fill phrase: "
    ASSERT_TRUE(t.waitCursor(0, start));
    const struct {
        std::string keys;
        int col;
    } steps[] = {
        {e2e::KEY_F10, start + 2},          // 中 from the text
        {"a" + E_ACUTE, start + 4},         // 中aé
        {LEFT, start + 3},                  // before é
        {LEFT, start + 2},                  // before a
        {e2e::KEY_DELETE, start + 2},       // 中é
        {RIGHT, start + 3},                 // after é
        {e2e::KEY_BACKSPACE, start + 2},    // 中
        {"b", start + 3},                   // 中b
        {LEFT + LEFT, start},
        {RIGHT, start + 2},
    };
    for (size_t i = 0; i < std::size(steps); i++) {
        SCOPED_TRACE("step " + std::to_string(i + 1));
        t.send(steps[i].keys);
        ASSERT_TRUE(t.waitCursor(0, steps[i].col));
    }
    t.send(e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitFor([&] { return t.row(0).rfind("File 1: p.txt", 0) == 0; }, "the prompt closed"));
    t.send(ctrl('o') + ctrl('v') + BUILTINSAVE);
    EXPECT_TRUE(waitFile(t, "p.txt", ZHONG + "b" + ZHONG + WEN + "\n"));
}

// A marked region is shown in reverse video with its UTF-8 characters
// whole, also those whose bytes lie in the C1 range (€, 文).
TEST(Utf8Text, MarkedRegionShowsWholeCharacters)
{
    Options o;
    o.setup = "bac=0\n";
    o.files = {{"r.txt", "\u20AC \u6587\u5B57\nabc\n"}};
    o.args = {"r.txt"};
    o.utf8 = true;
    o.env = {{"LANG", "C.UTF-8"}};
    Term t(o);
    ASSERT_TRUE(t.waitFor([&] { return t.cell(1, 0) == 0x20AC; }, "the text"));
    t.send(ctrl('k') + ctrl('b') + DOWN + ctrl('k') + "s");
    ASSERT_TRUE(t.waitText("Region: 2 lines. SPACE toggles view. RETURN to exit:"));
    ASSERT_TRUE(t.waitFor([&] { return t.reverse(1, 0) && t.cell(1, 0) == 0x20AC; }, "the region in reverse"));
    EXPECT_EQ(t.cell(1, 2), 0x6587u);
    EXPECT_EQ(t.cell(1, 4), 0x5B57u);
    EXPECT_TRUE(t.reverse(1, 2));
    for (int c = 0; c < 80; c++)
        EXPECT_FALSE(t.cell(1, c) >= 0x80 && t.cell(1, c) < 0xA0) << c;
    t.send(e2e::KEY_ENTER);
    EXPECT_TRUE(t.waitFor([&] { return !t.reverse(1, 0) && t.cell(1, 0) == 0x20AC; }, "the region gone"));
}

TEST(Utf8Text, InvalidByteShownAsHexAndKept)
{
    // (An invalid byte before the first line end would make it a binary file.)
    Term t(shipped({{"b.txt", "first\na\xE9z\nsecond\n"}}));
    ASSERT_TRUE(t.waitRow(2, "aE9z"));
    EXPECT_FALSE(t.reverse(2, 0));
    EXPECT_TRUE(t.reverse(2, 1));
    EXPECT_TRUE(t.reverse(2, 2));
    EXPECT_FALSE(t.reverse(2, 3));
    t.send(DOWN + RIGHT);
    ASSERT_TRUE(t.waitCursor(2, 1));
    t.send(RIGHT);
    ASSERT_TRUE(t.waitCursor(2, 3));
    t.send(DOWN + HOME + "X" + SAVE);
    ASSERT_TRUE(waitFile(t, "b.txt", "first\na\xE9z\nXsecond\n"));
    t.send(UP + HOME + RIGHT + e2e::KEY_DELETE);
    ASSERT_TRUE(t.waitRow(2, "az"));
    t.send(SAVE);
    EXPECT_TRUE(waitFile(t, "b.txt", "first\naz\nXsecond\n"));
}

// A CJK line longer than the window: End shifts the view, which starts on
// a whole character; Home brings it back.
TEST(Utf8Text, ShiftedViewOfALongCjkLine)
{
    std::string text;
    for (int i = 0; i < 60; i++)
        text += e2e::utf8(0x4E00 + static_cast<unsigned>(i));
    Term t(shipped({{"c.txt", text + "\nnext\n"}}));
    std::string first;
    for (int i = 0; i < 39; i++)  // 79 columns: 39 whole characters, half of one cut
        first += e2e::utf8(0x4E00 + static_cast<unsigned>(i));
    ASSERT_TRUE(waitURow(t, 1, first));
    t.send(END);
    ASSERT_TRUE(waitStatusEnds(t, "[1,61]"));
    ASSERT_TRUE(t.waitFor(
        [&] {
            unsigned c0 = t.cell(1, 0);
            return c0 >= 0x4E00 && c0 < 0x4E00 + 60 && t.cursor().row == 1 &&
                   t.cursor().col == 2 * static_cast<int>(60 - (c0 - 0x4E00));
        },
        "a view starting on a whole character, the cursor after the last one"));
    unsigned c0 = t.cell(1, 0);
    std::string rest;
    for (unsigned cp = c0; cp < 0x4E00 + 60; cp++)
        rest += e2e::utf8(cp);
    EXPECT_EQ(t.u8row(1), rest);
    EXPECT_EQ(t.u8row(2), "");  // "next" is shorter than the shift
    t.send(LEFT);
    ASSERT_TRUE(t.waitCursor(1, 2 * static_cast<int>(59 - (c0 - 0x4E00))));
    t.send(HOME);
    ASSERT_TRUE(waitURow(t, 1, first));
    EXPECT_TRUE(t.waitCursor(1, 0));
}

// The shipped setup keeps tabs: shown as blanks to the next stop, stepped
// over as one character, and saved as they were after scrolling the whole
// file through the window and editing elsewhere.
TEST(TabsKept, OpenScrollEditSave)
{
    std::string text;
    for (int i = 0; i < 60; i++)
        text += "\tline" + std::to_string(i) + "\t=\t" + std::to_string(i) + "\n";
    text += "a\tb\n";
    Term t(shipped({{"Makefile", text}}, false));
    ASSERT_TRUE(t.waitRow(1, "        line0   =       0"));
    t.send(e2e::KEY_PGDN + e2e::KEY_PGDN + e2e::KEY_PGDN + e2e::KEY_PGUP);
    ASSERT_TRUE(t.waitText("line46"));
    t.send(GOTO);
    ASSERT_TRUE(t.waitRow(0, "GOTO line number:"));
    t.send("61" + e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitFor([&] { return t.row(0).find("Line 61 ") != std::string::npos; }, "line 61"));
    int r = t.cursor().row;
    ASSERT_EQ(t.row(r), "a       b");
    t.send(HOME + RIGHT);
    ASSERT_TRUE(t.waitCursor(r, 1));
    t.send(RIGHT);
    ASSERT_TRUE(t.waitCursor(r, 8));
    ASSERT_TRUE(waitStatusEnds(t, "[" + std::to_string(r) + ",3]"));
    t.send(LEFT);
    ASSERT_TRUE(t.waitCursor(r, 1));
    t.send("x");
    ASSERT_TRUE(t.waitRow(r, "ax      b"));
    t.send(SAVE);
    std::string want = text;
    want.replace(want.size() - 4, 4, "ax\tb\n");
    EXPECT_TRUE(waitFile(t, "Makefile", want));
}

// The shipped setup keeps lines up to 4000 bytes whole.
TEST(LongLines, ThreeThousandBytesRoundTrip)
{
    std::string longline(3000, 'y');
    longline[2999] = 'Z';
    Term t(shipped({{"l.txt", "first\n" + longline + "\nlast\n"}}, false));
    ASSERT_TRUE(t.waitRow(1, "first"));
    t.send(DOWN + DOWN + "!" + UP + END);
    ASSERT_TRUE(waitStatusEnds(t, "[2,3001]"));
    ASSERT_TRUE(t.waitText("yZ"));
    t.send(SAVE);
    EXPECT_TRUE(waitFile(t, "l.txt", "first\n" + longline + "\n!last\n"));
}

// RETURN splits the line in insert mode with the shipped setup.
TEST(ShippedSetup, ReturnSplitsTheLine)
{
    Term t(shipped({{"r.txt", "abcd\n"}}, false));
    ASSERT_TRUE(t.waitRow(1, "abcd"));
    t.send(RIGHT + RIGHT + e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitRow(2, "cd"));
    EXPECT_EQ(t.row(1), "ab");
    t.send(SAVE);
    EXPECT_TRUE(waitFile(t, "r.txt", "ab\ncd\n"));
}

// A paste of indented lines with CR LF, into overwrite mode with auto
// indent on, lands as the same lines; its bytes are never keys (^K^X in it
// is text).
TEST(Paste, IndentedCrLfLinesIntoOverwriteMode)
{
    Term t(shipped({{"p.txt", "AAAA\nBBBB\n"}}, false));
    ASSERT_TRUE(t.waitRow(1, "AAAA"));
    t.send(e2e::KEY_INSERT);
    ASSERT_TRUE(t.waitText("Insert OFF"));
    t.send(PASTE_START + "  one\r\n    two \x0b\x18\r\n\tthree" + PASTE_END);
    ASSERT_TRUE(t.waitRow(3, "        threeAAAA"));
    EXPECT_TRUE(t.waitCursor(3, 13));
    t.send(SAVE);
    EXPECT_TRUE(waitFile(t, "p.txt", "  one\n    two \x0b\x18\n\tthreeAAAA\nBBBB\n"));
}

// Bracketed paste is on while the editor has the screen: switched off at a
// suspend, for a shell and at the quit, on again on the way back. Read
// from the bytes the editor wrote: the last switch decides.
bool
pasteOn(const std::string &out)
{
    size_t on = out.rfind("\x1b[?2004h"), off = out.rfind("\x1b[?2004l");
    return on != std::string::npos && (off == std::string::npos || on > off);
}

bool
pasteOff(const std::string &out)
{
    size_t on = out.rfind("\x1b[?2004h"), off = out.rfind("\x1b[?2004l");
    return off != std::string::npos && (on == std::string::npos || off > on);
}

TEST(Paste, SwitchedOffAtEveryExit)
{
    Options o;
    o.setup = "bac=0\n";
    o.files = {{"a.txt", "hello\n"}, {"shell", "#!/bin/sh\necho started > started\nread line\n"}};
    o.args = {"a.txt"};
    o.env = {{"SHELL", "./shell"}};
    Term t(o);
    ASSERT_EQ(::chmod(t.path("shell").c_str(), 0755), 0);
    ASSERT_TRUE(t.waitRow(1, "hello"));
    ASSERT_TRUE(t.waitFor([&] { return pasteOn(t.output()); }, "paste switched on at the start"));

    t.send(ctrl('u') + ctrl('u'));  // suspend
    ASSERT_TRUE(t.waitStopped());
    ASSERT_TRUE(t.waitFor([&] { return pasteOff(t.output()); }, "paste switched off while suspended"));
    t.signal(SIGCONT);
    ASSERT_TRUE(t.waitFor([&] { return pasteOn(t.output()); }, "paste on again after continuing"));

    t.send(ctrl('o') + ctrl('r'));  // command shell
    ASSERT_TRUE(t.waitText("Resume WEJ with shell command 'exit'. Understood (y/n)?"));
    t.send("y" + e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitFor([&] { return t.fileExists("started") && pasteOff(t.output()); },
                          "paste switched off while the shell runs"));
    t.send(e2e::KEY_ENTER);  // the shell ends
    ASSERT_TRUE(t.waitFor([&] { return pasteOn(t.output()) && t.row(1) == "hello"; },
                          "paste on again after the shell"));

    t.send(ctrl('k') + ctrl('z'));  // quit
    ASSERT_TRUE(t.waitExit());
    EXPECT_TRUE(pasteOff(t.output()));
}

// Ten thousand pasted lines go in as one change with one redraw.
TEST(Paste, TenThousandLinesOneRedraw)
{
    Term t(shipped({{"q.txt", "end\n"}}, false));
    ASSERT_TRUE(t.waitRow(1, "end"));
    std::string paste, want;
    for (int i = 0; i < 10000; i++) {
        paste += "pasted line " + std::to_string(i) + "\n";
    }
    t.resetByteCount();
    t.send(PASTE_START + paste + PASTE_END);
    ASSERT_TRUE(t.waitFor([&] { return t.row(0).find("Line 10001 ") != std::string::npos; }, "line 10001"));
    t.settle();
    EXPECT_LT(t.bytesWritten(), 3 * 24 * 80) << "more than one redraw";
    t.send(SAVE);
    EXPECT_TRUE(waitFile(t, "q.txt", paste + "end\n"));
}

// A paste larger than memory allows is refused whole with a message; none
// of its bytes is inserted or taken for keys. Allocations past 1 MB fail
// here through the address checker, which only the checked build has
// (its warnings go to a file, not over the screen).
TEST(Paste, TooLargeForMemoryRefusedWhole)
{
#if defined(__SANITIZE_ADDRESS__)
    Options o = shipped({{"q.txt", "end\n"}}, false);
    o.env.push_back({"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1:allocator_may_return_null=1:max_allocation_size_mb=1:log_path=asan"});
    Term t(o);
    ASSERT_TRUE(t.waitRow(1, "end"));
    std::string paste;
    while (paste.size() < 3u << 20)
        paste += "pasted line " + std::to_string(paste.size()) + "\n";
    t.send(PASTE_START + paste + PASTE_END);
    ASSERT_TRUE(t.waitText("Paste not inserted: out of memory"));
    t.send("x");
    ASSERT_TRUE(t.waitRow(1, "xend"));
    EXPECT_TRUE(t.waitFor([&] { return t.row(2).empty(); }, "nothing pasted below"));
    t.send(SAVE);
    EXPECT_TRUE(waitFile(t, "q.txt", "xend\n"));
#else
    GTEST_SKIP() << "needs the address checker's allocation limit";
#endif
}

}  // namespace

namespace {

// In UTF-8 mode the box sets 1 to 4 are drawn with Unicode box-drawing
// characters (single, double, rounded, heavy), in a menu and in a window
// (the buffer list); no byte of the old sets reaches the screen.
TEST(Utf8Text, BoxSetsDrawnWithBoxCharacters)
{
    struct Case {
        int set;
        unsigned h, v, tl, br;
    };
    const Case cases[] = {
        {1, 0x2500, 0x2502, 0x250C, 0x2518},
        {2, 0x2550, 0x2551, 0x2554, 0x255D},
        {3, 0x2500, 0x2502, 0x256D, 0x256F},
        {4, 0x2501, 0x2503, 0x250F, 0x251B},
    };
    struct Opened {
        const char *name;
        std::string keys, shown;
    };
    std::string findwindow = std::string(4, '\x1b');  // the File menu's "Find window": the buffer list
    for (int i = 0; i < 13; i++)
        findwindow += DOWN;
    const Opened windows[] = {{"menu", std::string(4, '\x1b'), "Quit editor"},
                              {"buffer list", findwindow + e2e::KEY_ENTER, "01. UnTitled"}};
    for (const Case &c : cases)
        for (const auto &w : windows) {
            SCOPED_TRACE("box set " + std::to_string(c.set) + ", " + w.name);
            Options o;
            o.setup = "act=0\nbox=" + std::to_string(c.set) + "\n";
            o.utf8 = true;
            o.env = {{"LANG", "C.UTF-8"}};
            Term t(o);
            ASSERT_TRUE(t.waitText("File 1"));
            auto has = [&](unsigned cp) {
                for (int r = 0; r < 24; r++)
                    for (int col = 0; col < 80; col++)
                        if (t.cell(r, col) == cp)
                            return true;
                return false;
            };
            t.send(w.keys);
            ASSERT_TRUE(t.waitFor(
                [&] {
                    return t.screen().find(w.shown) != std::string::npos && has(c.h) && has(c.v) && has(c.tl)
                           && has(c.br);
                },
                "a box"));
            for (int r = 0; r < 24; r++)
                for (int col = 0; col < 80; col++)
                    EXPECT_FALSE(t.cell(r, col) >= 0x80 && t.cell(r, col) < 0x100) << r << "," << col;
        }
}

}  // namespace
