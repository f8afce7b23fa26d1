// blocks_test.cpp: marked blocks end to end: the block question with its
// two views and the region in reverse video, a column block copied and
// moved to the NotePad and pasted back as a matrix, the missing-mark
// message, and the word and character keys.
#include <string>
#include <vector>

#include "harness.h"

namespace {

using e2e::ctrl;
using e2e::Options;
using e2e::Term;
using e2e::times;
using e2e::statusStarts;
using e2e::showsText;

const std::string SETMARK = ctrl('k') + ctrl('b');
const std::string SHOWBLOCK = ctrl('k') + "s";
const std::string SWAPMARK = ctrl('k') + ctrl('k');
const std::string COPYBLOCK = ctrl('k') + "c";
const std::string MOVEBLOCK = ctrl('k') + "m";
const std::string PASTEBLOCK = ctrl('k') + "p";
const std::string NEXTFILE = ctrl('l');
const std::string NEXTWORD = "\x1b[1;5C", PREVWORD = "\x1b[1;5D";
const std::string SWAPCHARS = ctrl('o') + "t", SWAPLINES = ctrl('o') + "T";
const std::string DOWN = e2e::KEY_DOWN_APP, UP = e2e::KEY_UP_APP;
const std::string RIGHT = e2e::KEY_RIGHT_APP, LEFT = e2e::KEY_LEFT_APP;
const std::string ALPHA = "abcdefghijklmnopqrstuvwxyz";

Options
withfile(const std::string &text)
{
    Options o;
    o.setup = "bac=0\n";
    o.files = {{"a.txt", text}};
    o.args = {"a.txt"};
    return o;
}

::testing::AssertionResult
atLine(Term &t, int n, int c)
{
    std::string want = "Line " + std::to_string(n) + " [";
    return t.waitFor(
        [&] { return t.row(0).find(want) != std::string::npos && t.cursor().col == c; },
        "line " + std::to_string(n) + ", column " + std::to_string(c));
}

// Twenty lines of the alphabet.
std::string
alphabetFile()
{
    std::string s;
    for (int i = 0; i < 20; i++)
        s += ALPHA + "\n";
    return s;
}

std::vector<std::string>
rowsWith(int first, int last, const std::string &inside)
{
    std::vector<std::string> rows(20, ALPHA);
    for (int i = first; i <= last; i++)
        rows[static_cast<size_t>(i - 1)] = inside;
    return rows;
}

// Mark at line 10 column 5, cursor at line 14 column 20: 5 lines, or 5 by
// 16 after a blank. The columns are copied, moved (leaving the lines
// without them) and pasted back as a matrix, which gives the text back.
TEST(Blocks, ColumnBlockCopiedMovedAndPastedBack)
{
    Term t(withfile(alphabetFile()));
    ASSERT_TRUE(statusStarts(t, "File 1: a.txt"));
    ASSERT_TRUE(t.waitRow(1, ALPHA));
    t.send(times(DOWN, 9) + times(RIGHT, 5) + SETMARK);
    ASSERT_TRUE(t.waitText("Block start. Move cursor to end of block."));
    t.send(times(DOWN, 4) + times(RIGHT, 15) + COPYBLOCK);
    ASSERT_TRUE(t.waitText("Region: 5 lines. SPACE toggles view. Copy to NotePad [N]? [YN]:"));
    EXPECT_TRUE(t.reverse(10, 0));
    EXPECT_TRUE(t.reverse(14, 25));
    EXPECT_FALSE(t.reverse(15, 0));
    t.send(" ");
    ASSERT_TRUE(t.waitText("Region: 5 by 16. SPACE toggles view. Copy to NotePad [N]? [YN]:"));
    ASSERT_TRUE(t.waitFor([&] { return !t.reverse(10, 0); }, "the line view taken away"));
    EXPECT_TRUE(t.reverse(10, 5));
    EXPECT_TRUE(t.reverse(14, 20));
    EXPECT_FALSE(t.reverse(12, 21));
    t.send("y");
    ASSERT_TRUE(atLine(t, 10, 5));
    EXPECT_FALSE(t.reverse(10, 5));

    // The view chosen last comes first; the mark is still set.
    t.send(MOVEBLOCK);
    ASSERT_TRUE(t.waitText("Region: 5 by 16. SPACE toggles view. Move to NotePad [N]? [YN]:"));
    t.send("y");
    std::string cut = "abcde" + ALPHA.substr(21);
    ASSERT_TRUE(showsText(t, rowsWith(10, 14, cut)));

    t.send(NEXTFILE);
    ASSERT_TRUE(statusStarts(t, "File 0: NotePad"));
    std::string strip = ALPHA.substr(5, 16);
    // Twelve lines, the window from line 2 down to the empty line after them.
    EXPECT_TRUE(showsText(t, {strip, strip, strip, strip, "A", strip, strip, strip, strip, strip, "A"}));
    t.send(NEXTFILE);
    ASSERT_TRUE(statusStarts(t, "File 1: a.txt"));
    ASSERT_TRUE(atLine(t, 10, 5));
    t.send(PASTEBLOCK + "2");
    ASSERT_TRUE(t.waitText("Region: 5 by 16. SPACE toggles view. P=Previous. Save it [N]? [YNP]:"));
    t.send("y");
    EXPECT_TRUE(showsText(t, rowsWith(10, 14, ALPHA)));
}

// The mark below and left of the cursor: the question still reports the
// rectangle between the two, with the cursor at its top-left corner.
TEST(Blocks, RevealBlockNormalisesTheCorners)
{
    Term t(withfile(alphabetFile()));
    ASSERT_TRUE(t.waitRow(1, ALPHA));
    t.send(times(DOWN, 4) + times(RIGHT, 2) + SETMARK + UP + UP + times(RIGHT, 6) + SHOWBLOCK);
    ASSERT_TRUE(t.waitText("Region: 3 lines. SPACE toggles view. RETURN to exit:"));
    t.send(" ");
    ASSERT_TRUE(t.waitText("Region: 3 by 7. SPACE toggles view. RETURN to exit:"));
    t.send("z");  // not an answer: the question stays
    t.send(e2e::KEY_ENTER);
    ASSERT_TRUE(statusStarts(t, "File 1: a.txt"));
    EXPECT_TRUE(atLine(t, 3, 2));
    EXPECT_FALSE(t.reverse(3, 2));
}

TEST(Blocks, NoMarkSaysHowToSetOne)
{
    Term t(withfile("abc\n"));
    ASSERT_TRUE(t.waitRow(1, "abc"));
    t.send(SHOWBLOCK);
    ASSERT_TRUE(t.waitRow(0, "Block not marked. On menu use: Begin block set mark"));
    EXPECT_TRUE(t.reverse(0, 31));
    EXPECT_FALSE(t.reverse(0, 0));
    t.send(COPYBLOCK);
    EXPECT_TRUE(t.waitRow(0, "Block not marked. On menu use: Begin block set mark"));
}

// Swap mark with cursor exchanges them; pressed again it swaps back and
// shows the block.
TEST(Blocks, SwapMarkTwiceShowsTheBlock)
{
    Term t(withfile(alphabetFile()));
    ASSERT_TRUE(t.waitRow(1, ALPHA));
    t.send(RIGHT + SETMARK + DOWN + DOWN + RIGHT + RIGHT + SWAPMARK);
    ASSERT_TRUE(atLine(t, 1, 1));
    t.send(SWAPMARK);
    ASSERT_TRUE(t.waitText("Region: 3 lines. SPACE toggles view. RETURN to exit:"));
    t.send(e2e::KEY_ENTER);
    EXPECT_TRUE(atLine(t, 3, 3));
}

TEST(Blocks, WordAndCharacterKeys)
{
    Term t(withfile("foo bar\nL2\nL3\n"));
    ASSERT_TRUE(t.waitRow(1, "foo bar"));
    t.send(NEXTWORD);
    ASSERT_TRUE(atLine(t, 1, 3));
    t.send(NEXTWORD);
    ASSERT_TRUE(atLine(t, 1, 4));
    t.send(NEXTWORD);
    ASSERT_TRUE(atLine(t, 2, 0));
    t.send(PREVWORD);
    ASSERT_TRUE(atLine(t, 1, 7));
    t.send(PREVWORD);
    ASSERT_TRUE(atLine(t, 1, 4));
    t.send(PREVWORD);
    ASSERT_TRUE(atLine(t, 1, 3));
    t.send(RIGHT + SWAPCHARS);
    ASSERT_TRUE(t.waitRow(1, "fo obar"));
    t.send(DOWN + DOWN + SWAPLINES);
    EXPECT_TRUE(showsText(t, {"fo obar", "L3", "L2"}));
    EXPECT_TRUE(atLine(t, 3, 4));
}

}  // namespace
