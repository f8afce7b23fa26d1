// tools_test.cpp: the text tools end to end. Reform a paragraph to the
// margin key by key and save it, centre lines, run the calculator and the
// conversions on the phrase and at a prompt (with an error that waits for
// Return and a chosen output format), and browse the text manual: its
// topic pages, a long topic screen by screen, hidden markup, the manual
// that ships with the editor, a missing manual and a screen too small.
#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "harness.h"

namespace {

using e2e::ctrl;
using e2e::Options;
using e2e::Term;
using e2e::statusStarts;

const std::string REFORM = ctrl('p');
const std::string CENTRE = ctrl('o') + "c";
const std::string SAVE = ctrl('k') + ctrl('s');
const std::string FILLPHRASE = e2e::KEY_F11;
const std::string PASTEPHRASE = ctrl('o') + ctrl('v');
const std::string INTMATH = ctrl('o') + "i";
const std::string FLOATMATH = ctrl('o') + "j";
const std::string FORMAT = ctrl('o') + "M";
const std::string SCICALC = ctrl('o') + "k";
const std::string HEXTODEC = ctrl('o') + "H";
const std::string OCTTODEC = ctrl('o') + "O";
const std::string MANUAL = ctrl('o') + ctrl('h');
const std::string DOWN = e2e::KEY_DOWN_APP;

// wej editing p.txt (made from text) with these settings.
Options
editing(const std::string &text, const std::string &setup)
{
    Options o;
    o.setup = setup;
    o.files = {{"p.txt", text}};
    o.args = {"p.txt"};
    return o;
}

// The text rows from screen row 1 are exactly rows (the rest empty) and
// the cursor is at (r, c).
::testing::AssertionResult
shows(Term &t, const std::vector<std::string> &rows, int r, int c)
{
    auto same = [&] {
        for (int i = 1; i < 24; i++) {
            size_t k = static_cast<size_t>(i - 1);
            if (t.row(i) != (k < rows.size() ? rows[k] : std::string()))
                return false;
        }
        return t.cursor() == e2e::Cursor{r, c};
    };
    std::string want = "cursor " + std::to_string(r) + "," + std::to_string(c);
    for (const std::string &s : rows)
        want += "\n  " + s;
    return t.waitFor(same, want);
}

TEST(Tools, ReformAParagraphKeyByKeyAndSaveIt)
{
    Term t(editing("The quick brown fox jumps over\nthe lazy dog.  It barked.\n\n   Next one here\n",
                   "rig=20\naut=0\n"));
    ASSERT_TRUE(shows(t, {"The quick brown fox jumps over", "the lazy dog.  It barked.", "",
                          "   Next one here"}, 1, 0));
    const struct {
        std::vector<std::string> rows;
        int r, c;
    } steps[] = {
        {{"The quick brown fox", "jumps over", "the lazy dog.  It barked.", "", "   Next one here"}, 2, 0},
        {{"The quick brown fox", "jumps over the lazy", "dog.  It barked.", "", "   Next one here"}, 3, 0},
        {{"The quick brown fox", "jumps over the lazy", "dog.  It barked.", "", "   Next one here"}, 3, 16},
        {{"The quick brown fox", "jumps over the lazy", "dog.  It barked.", "", "   Next one here"}, 4, 0},
        {{"The quick brown fox", "jumps over the lazy", "dog.  It barked.", "", "   Next one here"}, 5, 3},
    };
    for (size_t i = 0; i < std::size(steps); i++) {
        SCOPED_TRACE("step " + std::to_string(i + 1));
        t.send(REFORM);
        ASSERT_TRUE(shows(t, steps[i].rows, steps[i].r, steps[i].c));
    }
    t.send(SAVE);
    ASSERT_TRUE(t.waitFor([&] { return t.readFile("p.txt").rfind("The quick brown fox\n", 0) == 0; },
                          "p.txt saved"));
    EXPECT_EQ(t.readFile("p.txt"),
              "The quick brown fox\njumps over the lazy\ndog.  It barked.\n\n   Next one here\n");
}

// The text rows equal the file's lines, the rows after it are empty.
bool
screenIsFile(Term &t, const std::string &file)
{
    std::vector<std::string> lines;
    size_t p = 0;
    while (p < file.size()) {
        size_t e = file.find('\n', p);
        lines.push_back(e2e::rtrim(file.substr(p, e - p)));
        p = e == std::string::npos ? file.size() : e + 1;
    }
    for (int i = 1; i < 24; i++) {
        size_t k = static_cast<size_t>(i - 1);
        if (t.row(i) != (k < lines.size() ? lines[k] : std::string()))
            return false;
    }
    return true;
}

// Reform step by step through paragraphs that carry words down, pull
// words up, take whole lines up (the line below is deleted), keep two
// blanks after a sentence and meet a word longer than the margin: after
// each step the screen shows exactly what a save writes.
TEST(Tools, ReformStepsDrawWhatTheFileHolds)
{
    struct Case {
        const char *name, *setup, *text;
        int steps;
    };
    const Case cases[] = {
        {"whole lines pulled up", "rig=20\naut=0\n",
         "aa bb\ncc\ndd\nee ff\ngg\n\nhh ii jj kk ll mm nn oo pp\nqq\n", 12},
        {"auto indent", "rig=16\naut=1\n",
         "  one two three four five six\n  seven\n  eight nine\n\n    ten eleven twelve\nthirteen\n", 12},
        {"sentences and a long word", "rig=12\naut=0\n",
         "Stop.  Go now.\nabcdefghijklmnopq r\ns t\nu v w x y z a b c d e f\n", 12},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Term t(editing(c.text, std::string("bac=0\n") + c.setup));
        ASSERT_TRUE(t.waitFor([&] { return screenIsFile(t, c.text); }, "the text shown"));
        for (int i = 1; i <= c.steps; i++) {
            SCOPED_TRACE("step " + std::to_string(i));
            // The step drawn in full before the save; then the screen and the
            // saved file must agree.
            t.send(REFORM);
            t.settle();
            t.send(SAVE);
            ASSERT_TRUE(t.waitFor([&] { return screenIsFile(t, t.readFile("p.txt")); },
                                  "the screen as the saved file"));
        }
    }
}

TEST(Tools, ReformWithAutoIndentHangsUnderTheLineAbove)
{
    Term t(editing("    alpha beta\ngamma delta epsilon zeta eta\n", "rig=20\naut=1\n"));
    ASSERT_TRUE(shows(t, {"    alpha beta", "gamma delta epsilon zeta eta"}, 1, 0));
    t.send(DOWN + REFORM);
    EXPECT_TRUE(shows(t, {"    alpha beta", "gamma delta epsilon", "    zeta eta"}, 3, 4));
}

TEST(Tools, AWordLongerThanTheMarginStays)
{
    Term t(editing("abcdefghijklmnopqrstuvwxyz0123 x\nnext\n", "rig=20\naut=0\n"));
    ASSERT_TRUE(shows(t, {"abcdefghijklmnopqrstuvwxyz0123 x", "next"}, 1, 0));
    t.send(REFORM);
    EXPECT_TRUE(shows(t, {"abcdefghijklmnopqrstuvwxyz0123 x", "next"}, 2, 4));
}

TEST(Tools, CentreLines)
{
    Term t(editing("abc\n  two words  \nthis line is longer than twenty\n", "rig=20\n"));
    ASSERT_TRUE(shows(t, {"abc", "  two words", "this line is longer than twenty"}, 1, 0));
    t.send(CENTRE);
    ASSERT_TRUE(shows(t, {"        abc", "  two words", "this line is longer than twenty"}, 2, 0));
    t.send(CENTRE);
    ASSERT_TRUE(shows(t, {"        abc", "     two words", "this line is longer than twenty"}, 3, 0));
    t.send(CENTRE);  // too long: only the bell, the cursor stays
    t.send("X");
    EXPECT_TRUE(shows(t, {"        abc", "     two words", "Xthis line is longer than twenty"}, 3, 1));
}

// A margin beyond the line limit: centring uses the limit and says so. A
// blank line becomes half that width of blanks.
TEST(Tools, CentreWithAMarginBeyondTheLineLimit)
{
    Term t(editing("abc\n\nnext\n", "bac=0\nlin=100\nrig=300\n"));
    ASSERT_TRUE(shows(t, {"abc", "", "next"}, 1, 0));
    t.send(CENTRE);
    ASSERT_TRUE(shows(t, {std::string(47, ' ') + "abc", "", "next"}, 2, 0));
    ASSERT_TRUE(t.waitRow(0, "Margin 300 is beyond the line limit: centred within 98"));
    t.settle();
    EXPECT_EQ(t.row(0), "Margin 300 is beyond the line limit: centred within 98");
    t.send(CENTRE + SAVE);
    ASSERT_TRUE(t.waitFor([&] { return t.readFile("p.txt") != "abc\n\nnext\n"; }, "p.txt saved"));
    EXPECT_EQ(t.readFile("p.txt"), std::string(47, ' ') + "abc\n" + std::string(49, ' ') + "\nnext\n");
}

// Fill the phrase with text, run a command on it, paste the phrase into
// the text: the row shows the result.
struct PhraseCase {
    const char *name;
    std::string text, command, result;
};

TEST(Tools, CalculatorAndConversionsOnThePhrase)
{
    const PhraseCase cases[] = {
        {"calculator", "2+3*4", SCICALC, "14"},
        {"calculator with functions", "hypot(3,4)*pi", SCICALC, "15.707963"},
        {"integer arithmetic", "2+3*4", INTMATH, "20"},
        {"floating arithmetic", "1e3+1.5", FLOATMATH, "1001.5"},
        {"hexadecimal", "0x1F", HEXTODEC, "31"},
        {"octal", "\\17", OCTTODEC, "15"},
    };
    for (const PhraseCase &c : cases) {
        SCOPED_TRACE(c.name);
        Term t(editing("\n", ""));
        ASSERT_TRUE(statusStarts(t, "File 1: p.txt"));
        t.send(FILLPHRASE);
        ASSERT_TRUE(statusStarts(t, "Fill phrase:"));
        t.send(c.text + e2e::KEY_ENTER);
        ASSERT_TRUE(statusStarts(t, "File 1: p.txt"));
        t.send(c.command + PASTEPHRASE);
        EXPECT_TRUE(t.waitRow(1, c.result));
    }
}

// Every calculator example of the shipped manual ("  TEXT   COMMAND gives
// RESULT"), run on the phrase with the keys the manual gives for them.
TEST(Manual, CalculatorExamplesGiveWhatTheManualShows)
{
    std::ifstream in(std::string(WEJ_BUILD_DIR) + "/wejhelp.htm");
    const std::map<std::string, std::string> commands = {
        {"IntMath", INTMATH}, {"FloatMath", FLOATMATH}, {"SciCalc", SCICALC},
        {"HexToBase10", HEXTODEC}, {"OctToBase10", OCTTODEC},
    };
    std::regex example("^  (\\S+) +(\\w+) gives (\\S+)$");
    std::string l;
    int count = 0;
    while (std::getline(in, l)) {
        std::smatch m;
        if (!std::regex_match(l, m, example) || !commands.count(m[2]))
            continue;
        SCOPED_TRACE(l);
        count++;
        std::string text = m[1];
        for (size_t p; (p = text.find("&amp;")) != std::string::npos;)
            text.replace(p, 5, "&");
        Options o = editing("\n", "");  // the shipped setup: the Emacs set
        o.env = {{"rate", "1.25"}};
        Term t(o);
        ASSERT_TRUE(statusStarts(t, "File 1: p.txt"));
        t.send(FILLPHRASE);
        ASSERT_TRUE(statusStarts(t, "Fill phrase:"));
        t.send(text + e2e::KEY_ENTER);
        ASSERT_TRUE(statusStarts(t, "File 1: p.txt"));
        t.send(commands.at(m[2]) + PASTEPHRASE);
        EXPECT_TRUE(t.waitRow(1, m[3].str()));
    }
    EXPECT_GE(count, 10);
}

TEST(Tools, CalculatorAtAPrompt)
{
    Term t(editing("\n", ""));
    ASSERT_TRUE(statusStarts(t, "File 1: p.txt"));
    t.send(FILLPHRASE + "x=6" + SCICALC);  // an assignment empties the text
    ASSERT_TRUE(t.waitRow(0, "Fill phrase:"));
    t.send("x*7" + SCICALC);
    ASSERT_TRUE(t.waitRow(0, "Fill phrase: 42"));
    t.send("+ff" + HEXTODEC);  // the whole text, upper-cased, read as hex: 0x42
    ASSERT_TRUE(t.waitRow(0, "Fill phrase: 66"));
    t.send(e2e::KEY_ENTER + PASTEPHRASE);
    EXPECT_TRUE(t.waitRow(1, "66"));
}

TEST(Tools, ACalculatorErrorWaitsForReturn)
{
    Term t(editing("\n", ""));
    ASSERT_TRUE(statusStarts(t, "File 1: p.txt"));
    t.send(FILLPHRASE + "(1+2" + e2e::KEY_ENTER);
    ASSERT_TRUE(statusStarts(t, "File 1: p.txt"));
    t.send(SCICALC);
    ASSERT_TRUE(t.waitRow(0, "EvalExpr: Unbalanced parenthesis :  [(1+2]"));
    t.send("xy");  // only Return ends the wait
    t.settle();
    EXPECT_EQ(t.row(0), "EvalExpr: Unbalanced parenthesis :  [(1+2]");
    t.send(e2e::KEY_ENTER + PASTEPHRASE);
    EXPECT_TRUE(t.waitRow(1, "(1+2"));
}

TEST(Tools, TheOutputFormatAndIntegerData)
{
    Term t(editing("\n", ""));
    ASSERT_TRUE(statusStarts(t, "File 1: p.txt"));
    t.send(FORMAT);
    ASSERT_TRUE(statusStarts(t, "Math format (printf):"));
    t.send("%d" + e2e::KEY_ENTER);
    ASSERT_TRUE(statusStarts(t, "Double (0) or integer (1) data? [0]:"));
    t.send("1" + e2e::KEY_ENTER);
    t.send(FILLPHRASE + "7/2" + SCICALC);
    ASSERT_TRUE(t.waitRow(0, "Fill phrase: 3"));
    t.send(e2e::KEY_ENTER + PASTEPHRASE);
    EXPECT_TRUE(t.waitRow(1, "3"));
}

// ---------------------------------------------------------------- manual

// A manual of n topics "Topic 1" ... in the working directory; topic 18
// holds 50 numbered lines, hidden markup and a line with inline tags.
std::string
manual(int n)
{
    std::string s = "<!-- test manual -->\n<html>\nbefore any topic\n";
    for (int i = 1; i <= n; i++) {
        s += "<a name=\"Topic " + std::to_string(i) + "\"></a>\n<pre>\n";
        if (i == 18) {
            s += "<p>\nText with <b>bold</b>\n";
            for (int k = 1; k <= 49; k++)
                s += "line " + std::to_string(k) + "\n";
        } else {
            s += "Body of topic " + std::to_string(i) + "\n";
        }
        s += "</pre>\n";
    }
    return s;
}

Options
withmanual(const std::string &text, int rows = 24)
{
    Options o;
    o.setup = "act=0\n";
    o.args = {"-dir:."};
    o.files = {{"wejhelp.htm", text}};
    o.rows = rows;
    return o;
}

// The topic menu's page: its title and the topics first..last.
::testing::AssertionResult
menupage(Term &t, int page, int pages, int first, int last)
{
    std::vector<std::string> want = {"        HELP TOPICS " + std::to_string(page) + " of " + std::to_string(pages),
                                     "", ""};
    for (int i = first; i <= last; i++)
        want.push_back("        " + std::to_string(i - first + 1) + "  -  Topic " + std::to_string(i));
    for (const char *s : {"", "        N  -  Next Screen", "        P  -  Previous Screen", "        Q  -  Quit",
                          "", "Select:"})
        want.push_back(s);
    auto same = [&] {
        for (size_t i = 0; i < 24; i++)
            if (t.row(static_cast<int>(i)) != (i < want.size() ? want[i] : std::string()))
                return false;
        return true;
    };
    return t.waitFor(same, "menu page " + std::to_string(page) + " of " + std::to_string(pages));
}

TEST(Manual, TopicPagesWrapAround)
{
    Term t(withmanual(manual(20)));
    ASSERT_TRUE(t.waitText("UnTitled"));
    t.send(MANUAL);
    ASSERT_TRUE(menupage(t, 1, 3, 1, 8));
    t.send("P");
    ASSERT_TRUE(menupage(t, 3, 3, 17, 20));
    t.send("N");
    ASSERT_TRUE(menupage(t, 1, 3, 1, 8));
    t.send(" ");
    ASSERT_TRUE(menupage(t, 2, 3, 9, 16));
    t.send(e2e::KEY_BACKSPACE);
    ASSERT_TRUE(menupage(t, 1, 3, 1, 8));
    t.send("9");  // no such entry: the bell, the page stays
    t.send("Q");
    EXPECT_TRUE(t.waitText("UnTitled"));
    EXPECT_EQ(t.row(1), "");
}

TEST(Manual, SixteenTopicsMakeTwoPages)
{
    Term t(withmanual(manual(16)));
    ASSERT_TRUE(t.waitText("UnTitled"));
    t.send(MANUAL);
    ASSERT_TRUE(menupage(t, 1, 2, 1, 8));
    t.send("p");
    ASSERT_TRUE(menupage(t, 2, 2, 9, 16));
    t.send("5");  // topic 13 on page 2
    ASSERT_TRUE(t.waitRow(0, "Topic 13"));
    EXPECT_TRUE(t.reverse(0, 0));
    ASSERT_TRUE(t.waitRow(23, "END OF SECTION. Press Q to quit:"));
    EXPECT_EQ(t.row(1), "Body of topic 13");
    t.send("q");
    ASSERT_TRUE(menupage(t, 2, 2, 9, 16));
    t.send("x");
    EXPECT_TRUE(t.waitText("UnTitled"));
}

TEST(Manual, ALongTopicScreenByScreenThenTheNextTopic)
{
    Term t(withmanual(manual(20)));
    ASSERT_TRUE(t.waitText("UnTitled"));
    t.send(MANUAL);
    ASSERT_TRUE(menupage(t, 1, 3, 1, 8));
    t.send("P2");  // page 3, its second entry: topic 18
    ASSERT_TRUE(t.waitRow(23, "--MORE--"));
    EXPECT_EQ(t.row(0), "Topic 18");
    EXPECT_TRUE(t.reverse(0, 3));
    EXPECT_EQ(t.row(1), "Text with <b>bold</b>");  // "<p>" is not shown
    EXPECT_EQ(t.row(2), "line 1");
    EXPECT_EQ(t.row(22), "line 21");
    t.send(" ");
    ASSERT_TRUE(t.waitRow(22, "--MORE--"));
    EXPECT_EQ(t.row(0), "Topic 18");
    EXPECT_EQ(t.row(1), "line 22");
    EXPECT_EQ(t.row(21), "line 42");
    t.send(e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitText("END OF SECTION. Press Q to quit:"));
    EXPECT_EQ(t.row(0), "Topic 18");
    EXPECT_EQ(t.row(1), "line 43");
    EXPECT_EQ(t.row(7), "line 49");
    EXPECT_EQ(t.row(8), "");
    t.send("n");  // any key but Q, X, S: the next topic
    ASSERT_TRUE(t.waitRow(0, "Topic 19"));
    EXPECT_EQ(t.row(1), "Body of topic 19");
    ASSERT_TRUE(t.waitRow(23, "END OF SECTION. Press Q to quit:"));
    t.send(" ");
    ASSERT_TRUE(t.waitRow(0, "Topic 20"));
    ASSERT_TRUE(t.waitRow(23, "END OF SECTION. Press Q to quit:"));
    t.send(" ");  // after the last topic: the menu again
    ASSERT_TRUE(menupage(t, 3, 3, 17, 20));
    t.send("2");
    ASSERT_TRUE(t.waitRow(23, "--MORE--"));
    t.send("Q");  // the topic ends at once
    ASSERT_TRUE(t.waitText("END OF SECTION. Press Q to quit:"));
    t.send("S");
    ASSERT_TRUE(menupage(t, 3, 3, 17, 20));
    t.send(std::string(1, '\x03'));
    EXPECT_TRUE(t.waitText("UnTitled"));
}

// The manual that ships, read straight through at 80x24: every screen
// starts with its topic's name in inverse video, no markup or character
// reference shows, and every topic is reached.
TEST(Manual, TheShippedManual)
{
    Options o;
    o.setup = "act=0\n";
    Term t(o);
    ASSERT_TRUE(t.waitText("UnTitled"));
    t.send(MANUAL);
    ASSERT_TRUE(t.waitRow(0, "        HELP TOPICS 1 of 4"));
    EXPECT_TRUE(t.waitRow(3, "        1  -  Getting started"));
    t.send("1");
    ASSERT_TRUE(t.waitRow(0, "Getting started"));
    EXPECT_TRUE(t.waitRow(1, "Start the editor with the files to edit:"));
    std::vector<std::string> topics;
    bool emacskeys = false;
    for (int screens = 0; screens < 200; screens++) {
        ASSERT_TRUE(t.waitFor([&] {
            std::string all = t.screen();
            return t.row(0).find("HELP TOPICS") != std::string::npos
                   || all.find("END OF SECTION. Press Q to quit:") != std::string::npos
                   || all.find("--MORE--") != std::string::npos;
        }, "a screen of the manual"));
        if (t.row(0).find("HELP TOPICS") != std::string::npos)
            break;
        std::string name = t.row(0);
        EXPECT_TRUE(t.reverse(0, 0)) << name;
        if (topics.empty() || topics.back() != name)
            topics.push_back(name);
        for (int r = 1; r < 24; r++) {
            std::string row = t.row(r);
            SCOPED_TRACE(name + ": " + row);
            for (const char *markup : {"<a ", "<pre", "</", "<!--", "<h2", "&lt;", "&gt;", "&amp;", "&quot;"})
                EXPECT_EQ(row.find(markup), std::string::npos);
            emacskeys = emacskeys || row == "  M-<, M->         top, end of the text";
        }
        // The rows, not the cursor: a cursor move alone may come first.
        std::vector<std::string> before = t.rows();
        t.send(" ");
        ASSERT_TRUE(t.waitFor([&] { return t.rows() != before; }, "the next screen"));
    }
    std::ifstream in(std::string(WEJ_BUILD_DIR) + "/wejhelp.htm");
    size_t anchors = 0;
    for (std::string l; std::getline(in, l);)
        anchors += l.rfind("<a name=", 0) == 0;
    EXPECT_GE(anchors, 25u);
    EXPECT_EQ(topics.size(), anchors);
    EXPECT_TRUE(emacskeys) << "references shown as their characters";
    t.send("q");
    EXPECT_TRUE(t.waitText("UnTitled"));
}

TEST(Manual, AMissingManualIsReported)
{
    Options o;
    o.setup = "act=0\n";
    o.args = {"-dir:nowhere"};
    Term t(o);
    ASSERT_TRUE(t.waitText("UnTitled"));
    t.send(MANUAL);
    ASSERT_TRUE(t.waitRow(0, "Can't open file nowhere/wejhelp.htm - Press return:"));
    t.send(e2e::KEY_ENTER);
    EXPECT_TRUE(t.waitText("UnTitled"));
}

TEST(Manual, TheScreenMustHaveFifteenLines)
{
    {
        Term t(withmanual(manual(3), 14));
        ASSERT_TRUE(t.waitText("UnTitled"));
        t.send(MANUAL);
        ASSERT_TRUE(t.waitRow(0, "Screen size too small for manual - Press return:"));
        t.send(e2e::KEY_ENTER);
        EXPECT_TRUE(t.waitText("UnTitled"));
    }
    {
        Term t(withmanual(manual(3), 15));
        ASSERT_TRUE(t.waitText("UnTitled"));
        t.send(MANUAL);
        EXPECT_TRUE(t.waitText("HELP TOPICS 1 of 1"));
        t.send("q");
        EXPECT_TRUE(t.waitText("UnTitled"));
    }
}

// At 15 lines the menu drops its empty lines and a topic's screens are
// shorter, so the title and the topic's name stay on the top row.
TEST(Manual, TitlesStayInSightOnFifteenLines)
{
    Term t(withmanual(manual(20), 15));
    ASSERT_TRUE(t.waitText("UnTitled"));
    t.send(MANUAL);
    std::vector<std::string> want = {"        HELP TOPICS 1 of 3"};
    for (int i = 1; i <= 8; i++)
        want.push_back("        " + std::to_string(i) + "  -  Topic " + std::to_string(i));
    for (const char *s : {"        N  -  Next Screen", "        P  -  Previous Screen", "        Q  -  Quit", "Select:"})
        want.push_back(s);
    ASSERT_TRUE(t.waitFor([&] {
        std::vector<std::string> rows = t.rows();
        return std::equal(want.begin(), want.end(), rows.begin()) && rows[13].empty();
    }, "the whole menu from the top row"));
    t.send("N2");  // topic 10 on page 2
    ASSERT_TRUE(t.waitRow(0, "Topic 10"));
    EXPECT_TRUE(t.waitRow(1, "Body of topic 10"));
    t.send(" ");  // the next topic: 11 ... up to 18, 50 lines
    for (int i = 11; i <= 18; i++) {
        ASSERT_TRUE(t.waitRow(0, "Topic " + std::to_string(i)));
        if (i < 18)
            t.send(" ");
    }
    // 13 lines under the name, then "--MORE--" on the last row.
    ASSERT_TRUE(t.waitRow(14, "--MORE--"));
    EXPECT_EQ(t.row(1), "Text with <b>bold</b>");
    EXPECT_EQ(t.row(13), "line 12");
    t.send(" ");
    ASSERT_TRUE(t.waitRow(1, "line 13"));
    EXPECT_EQ(t.row(0), "Topic 18");
    t.send("q");
    ASSERT_TRUE(t.waitText("END OF SECTION. Press Q to quit:"));
    t.send("q");
    ASSERT_TRUE(t.waitText("HELP TOPICS"));
    t.send("q");
    EXPECT_TRUE(t.waitText("UnTitled"));
}

}  // namespace
