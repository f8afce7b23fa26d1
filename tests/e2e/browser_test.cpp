// browser_test.cpp: the file browser end to end: a prompt answered with a
// directory opens it, directories are entered and left with the cursor
// back on the directory just left, a file chosen is loaded, marked entries
// are deleted after the question, Tab completes a unique prefix, a huge
// directory lists 1023 entries, the buffer list of "Find window", and
// names full of blanks, quotes, wildcards, odd bytes and 255 characters.
#include <string>
#include <sys/stat.h>
#include <vector>

#include "harness.h"

namespace {

using e2e::ctrl;
using e2e::Options;
using e2e::Term;
using e2e::statusStarts;

const std::string OPEN = ctrl('k') + ctrl('l');
const std::string INJECT = ctrl('k') + ctrl('r');
const std::string PASTEDIR = ctrl('k') + ctrl('f');
const std::string MENU = ctrl('_');
const std::string MARK = ctrl('y');    // 1010: mark for deletion
const std::string UNMARK = ctrl('n');  // 1009
const std::string UP = e2e::KEY_UP_APP, DOWN = e2e::KEY_DOWN_APP;
const std::string END = "\x1bOF";  // End in application mode

constexpr int LISTCOL = 3;    // screen column of the list's entries
constexpr int FIRSTROW = 2;   // screen row of the first entry
constexpr int PAGEROWS = 16;  // entries a page shows on 24 lines

Options
untitled(const std::vector<std::pair<std::string, std::string>> &files = {})
{
    Options o;
    o.setup = "act=0\n";
    o.files = files;
    return o;
}

// The entry text at list row r (cut at the first blank run of the margin).
std::string
entryAt(Term &t, int r)
{
    std::string s = t.row(r);
    if (s.size() <= LISTCOL)
        return std::string();
    s = s.substr(LISTCOL);
    size_t end = s.find("  ");
    return end == std::string::npos ? s : s.substr(0, end);
}

// The list's entries on the page shown, top down.
std::vector<std::string>
page(Term &t)
{
    std::vector<std::string> v;
    for (int r = FIRSTROW; r < FIRSTROW + PAGEROWS; r++) {
        std::string e = entryAt(t, r);
        if (e.empty() || e.find_first_not_of('=') == std::string::npos)
            break;
        v.push_back(e);
    }
    return v;
}

int
rowOf(Term &t, const std::string &entry)
{
    for (int r = FIRSTROW; r < FIRSTROW + PAGEROWS; r++)
        if (entryAt(t, r) == entry)
            return r;
    return -1;
}

// The list is drawn and waits for a key: the selected entry highlighted,
// the cursor in column 10 of its line.
bool
waiting(Term &t)
{
    e2e::Cursor c = t.cursor();
    return c.col == LISTCOL + 9 && t.reverse(c.row, LISTCOL);
}

// The browser shows directory (its title) with entry on the page.
::testing::AssertionResult
listing(Term &t, const std::string &directory, const std::string &entry)
{
    return t.waitFor(
        [&] { return t.row(1).find("==" + directory + "==") != std::string::npos && rowOf(t, entry) > 0 && waiting(t); },
        "the list of " + directory + " with " + entry);
}

// The highlighted entry is entry.
::testing::AssertionResult
onEntry(Term &t, const std::string &entry)
{
    return t.waitFor(
        [&] {
            // Column LISTCOL + 1: a control byte at the start of a name is
            // shown in reverse video as well.
            int r = rowOf(t, entry);
            if (r < 0 || !t.reverse(r, LISTCOL + 1) || t.cursor().row != r)
                return false;
            int n = static_cast<int>(page(t).size());
            for (int o = FIRSTROW; o < FIRSTROW + n; o++)
                if (o != r && t.reverse(o, LISTCOL + 1))
                    return false;
            return true;
        },
        "the cursor on " + entry);
}

// Move the highlight from where it is to entry to on the same page.
void
walk(Term &t, const std::string &to)
{
    ASSERT_TRUE(t.waitFor([&] { return waiting(t); }, "the list"));
    int a = t.cursor().row, b = rowOf(t, to);
    ASSERT_GT(b, 0) << t.screen();
    for (; a < b; a++)
        t.send(DOWN);
    for (; a > b; a--)
        t.send(UP);
    ASSERT_TRUE(onEntry(t, to));
}

// Make directory d (in the editor's directory) with files in it.
void
makedir(Term &t, const std::string &d, const std::vector<std::string> &files = {})
{
    ASSERT_EQ(::mkdir(t.path(d).c_str(), 0700), 0);
    for (const std::string &f : files)
        t.writeFile(d + "/" + f, f == "inner.txt" ? "inner\n" : "");
}

// Enter a prompt with RETURN on its default (the current directory).
void
browse(Term &t, const std::string &key, const std::string &prompt)
{
    t.send(key);
    ASSERT_TRUE(t.waitText(prompt + t.dir + "/"));
    t.send(e2e::KEY_ENTER);
    ASSERT_TRUE(listing(t, t.dir + "/", "../"));
}

// A directory answer opens the browser; a subdirectory is entered and left
// with "../", which puts the cursor back on it; a file chosen is loaded,
// and the next prompt starts in its directory.
TEST(Browser, DirectoriesAndParent)
{
    Term t(untitled({{"a.txt", "a\n"}}));
    ASSERT_TRUE(statusStarts(t, "File 1: UnTitled"));
    makedir(t, "sub", {"inner.txt"});
    makedir(t, "sub/deep");
    browse(t, OPEN, "Enter file to load: ");
    std::vector<std::string> top = page(t);
    ASSERT_GE(top.size(), 3u) << t.screen();
    EXPECT_EQ(top[0], "../");
    EXPECT_EQ(top.back(), "a.txt");
    EXPECT_EQ(top[top.size() - 2], "sub/");
    ASSERT_TRUE(onEntry(t, "../"));
    t.send("s" + e2e::KEY_ENTER);  // the first entry starting with s
    ASSERT_TRUE(listing(t, t.dir + "/sub/", "inner.txt"));
    std::vector<std::string> sub = page(t);
    EXPECT_EQ(sub[0], "../");
    EXPECT_EQ(sub[sub.size() - 2], "deep/");  // directories first
    EXPECT_EQ(sub.back(), "inner.txt");
    ASSERT_TRUE(onEntry(t, "../"));
    t.send(e2e::KEY_ENTER);
    ASSERT_TRUE(listing(t, t.dir + "/", "a.txt"));
    ASSERT_TRUE(onEntry(t, "sub/"));
    t.send(e2e::KEY_ENTER);
    ASSERT_TRUE(listing(t, t.dir + "/sub/", "inner.txt"));
    walk(t, "inner.txt");
    t.send(e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitFor([&] { return t.row(0).rfind("File 2: ", 0) == 0 && t.row(0).find("/sub/inner.txt [") != std::string::npos; },
                          "sub/inner.txt loaded"));
    EXPECT_TRUE(t.waitRow(1, "inner"));

    t.send(OPEN);  // the current directory follows the edited file
    ASSERT_TRUE(t.waitText("Enter file to load: " + t.dir + "/sub/"));
    t.send(e2e::KEY_ENTER);
    ASSERT_TRUE(listing(t, t.dir + "/sub/", "inner.txt"));
    ASSERT_TRUE(onEntry(t, "inner.txt"));  // the last spot
}

// Two files marked; the answer A to the first question removes both
// without a second one. Then Y, N and Q: one removed, the rest kept.
TEST(Browser, DeletingMarkedEntries)
{
    Term t(untitled({{"d1.txt", "1"}, {"d2.txt", "2"}, {"d3.txt", "3"}, {"keep.txt", "k"}}));
    ASSERT_TRUE(statusStarts(t, "File 1: UnTitled"));
    browse(t, INJECT, "Enter file to inject: ");
    walk(t, "d1.txt");
    t.send(MARK);
    ASSERT_TRUE(onEntry(t, "d2.txt"));
    EXPECT_EQ(t.row(rowOf(t, "d1.txt")).back(), 'D');  // the mark, in the column after the text
    t.send(MARK + MARK);
    ASSERT_TRUE(onEntry(t, "keep.txt"));
    t.send(UP + UNMARK);  // d3.txt unmarked again
    ASSERT_TRUE(onEntry(t, "keep.txt"));
    EXPECT_TRUE(t.waitFor([&] { return t.row(rowOf(t, "d3.txt")).back() == 't'; }, "d3.txt unmarked"));
    EXPECT_EQ(t.row(rowOf(t, "d2.txt")).back(), 'D');
    t.send(" ");  // leaving without a choice still offers the marked entries
    ASSERT_TRUE(t.waitRow(0, "d1.txt: Remove file [y/n/a/q]?"));
    t.send("a");
    ASSERT_TRUE(t.waitFor([&] { return !t.fileExists("d1.txt") && !t.fileExists("d2.txt"); }, "both removed"));
    ASSERT_TRUE(statusStarts(t, "File 1: UnTitled"));
    EXPECT_TRUE(t.fileExists("d3.txt"));
    EXPECT_TRUE(t.fileExists("keep.txt"));

    t.writeFile("e1", "");
    t.writeFile("e2", "");
    t.writeFile("e3", "");
    makedir(t, "emptydir");
    browse(t, INJECT, "Enter file to inject: ");
    walk(t, "emptydir/");
    t.send(MARK);
    ASSERT_TRUE(onEntry(t, "d3.txt"));
    walk(t, "e1");
    t.send(MARK + MARK + MARK + " ");
    ASSERT_TRUE(t.waitRow(0, "emptydir/: Remove directory [y/n/a/q]?"));
    t.send("y");
    ASSERT_TRUE(t.waitRow(0, "e1: Remove file [y/n/a/q]?"));
    t.send("n");
    ASSERT_TRUE(t.waitRow(0, "e2: Remove file [y/n/a/q]?"));
    t.send("q");
    ASSERT_TRUE(statusStarts(t, "File 1: UnTitled"));
    struct stat st;
    EXPECT_NE(::stat(t.path("emptydir").c_str(), &st), 0);
    EXPECT_TRUE(t.fileExists("e1"));
    EXPECT_TRUE(t.fileExists("e2"));
    EXPECT_TRUE(t.fileExists("e3"));
}

// Tab completes the last word when one name starts with it; with two the
// bell rings and the text stays.
TEST(Browser, TabCompletesAUniquePrefix)
{
    Term t(untitled({{"uniquename.txt", "u\n"}, {"twin1", ""}, {"twin2", ""}}));
    ASSERT_TRUE(statusStarts(t, "File 1: UnTitled"));
    makedir(t, "sub");
    struct Case {
        const char *typed, *shown;
    };
    const Case cases[] = {
        {"uniq", "/uniq#uename.txt"},  // the cursor stays where it was
        {"twin", "/twin#"},  // two names start with it: the bell, the text as typed
        {"su", "/su#b"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        t.send(INJECT);
        ASSERT_TRUE(t.waitText("Enter file to inject: " + t.dir + "/"));
        t.send(c.typed + e2e::KEY_TAB + "#");
        ASSERT_TRUE(t.waitRow(0, "Enter file to inject: " + t.dir + c.shown));
        t.send(e2e::KEY_F12);  // ends the prompt without an answer
        ASSERT_TRUE(statusStarts(t, "File 1: UnTitled"));
    }
    t.send(OPEN);
    ASSERT_TRUE(t.waitText("Enter file to load: " + t.dir + "/"));
    t.send("uniquen" + e2e::KEY_ENTER);  // a unique prefix loads the file
    ASSERT_TRUE(statusStarts(t, "File 2: "));
    EXPECT_NE(t.row(0).find("/uniquename.txt ["), std::string::npos);
    EXPECT_TRUE(t.waitRow(1, "u"));
}

// 2000 files: the list holds the first 1023 entries read, sorted; its last
// page shows 1023 - 63 * 16 = 15 of them.
TEST(Browser, AHugeDirectoryListsTheFirst1023)
{
    Term t(untitled());
    ASSERT_TRUE(statusStarts(t, "File 1: UnTitled"));
    std::vector<std::string> files;
    char name[16];
    for (int i = 0; i < 2000; i++) {
        std::snprintf(name, sizeof name, "f%04d", i);
        files.push_back(name);
    }
    makedir(t, "big", files);
    t.send(INJECT);
    ASSERT_TRUE(t.waitText("Enter file to inject: "));
    t.send("big" + e2e::KEY_ENTER);
    ASSERT_TRUE(listing(t, t.dir + "/big/", "../"));
    EXPECT_NE(t.row(FIRSTROW + PAGEROWS + 1).find(" + "), std::string::npos);  // the footer
    std::string all;
    for (int i = 0; i < 63; i++)
        all += e2e::KEY_PGDN;
    t.send(all);
    ASSERT_TRUE(t.waitFor([&] { return page(t).size() == 15 && waiting(t) && t.cursor().row == FIRSTROW; }, "the last page"));
    std::vector<std::string> last = page(t);
    for (size_t i = 1; i < last.size(); i++)
        EXPECT_LT(last[i - 1], last[i]);
    t.send(e2e::KEY_PGDN + END);  // no page after it; End goes to its last entry
    ASSERT_TRUE(onEntry(t, last.back()));
}

// "Find window" from the File menu: the buffer list with the cursor on the
// current file; choosing another entry switches to it.
TEST(Browser, FindWindowFromTheMenu)
{
    Options o = untitled({{"a.txt", "a\n"}, {"b.txt", "b\n"}});
    o.args = {"a.txt", "b.txt"};
    Term t(o);
    ASSERT_TRUE(statusStarts(t, "File 1: a.txt"));
    t.send(ctrl('l'));
    ASSERT_TRUE(statusStarts(t, "File 2: b.txt"));
    t.send(MENU);
    ASSERT_TRUE(t.waitFor([&] { return t.row(5).find("Open") != std::string::npos; }, "the File menu"));
    for (int i = 0; i < 13; i++)
        t.send(DOWN);
    ASSERT_TRUE(t.waitRow(0, "Keymap:^K^A"));
    t.send(e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitFor([&] { return page(t) == std::vector<std::string>{"00. NotePad", "01. a.txt", "02. b.txt"}; },
                          "the buffer list"));
    ASSERT_TRUE(onEntry(t, "02. b.txt"));
    t.send(UP + e2e::KEY_ENTER);
    ASSERT_TRUE(statusStarts(t, "File 1: a.txt"));
    EXPECT_TRUE(t.waitRow(1, "a"));
}

TEST(Browser, PasteDirectoryCountsOneFile)
{
    Term t(untitled({{"only.one", ""}, {"other", ""}}));
    ASSERT_TRUE(statusStarts(t, "File 1: UnTitled"));
    t.send(PASTEDIR);
    ASSERT_TRUE(t.waitText("Enter filespec:"));
    t.send(t.dir + "/only*" + e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitRow(0, "1 File"));
    EXPECT_EQ(t.row(1), t.dir);
    EXPECT_EQ(t.row(2), "only.one");
}

// The entries of a page other than "../" and "./".
std::vector<std::string>
named(Term &t)
{
    std::vector<std::string> v;
    for (const std::string &e : page(t))
        if (e != "../" && e != "./")
            v.push_back(e);
    return v;
}

// Names that a shell would take apart, bytes that are not UTF-8, a control
// sequence and a 255-byte name: listed (the control byte shown, not sent),
// completed, chosen and read through the prompt, and all deleted with one
// answer.
TEST(Browser, OddNamesAreOnlyNames)
{
    const std::string longname(255, 'n');
    const std::vector<std::string> odd = {
        "-rf", "quote\"'s.txt", "star*.txt", "what?.txt", "with blank.txt", "\x1b[2J.txt", "\xff\xfe.txt", longname,
    };
    std::vector<std::pair<std::string, std::string>> files;
    for (size_t i = 0; i < odd.size(); i++)
        files.push_back({odd[i], "text " + std::to_string(i) + "\n"});
    Term t(untitled(files));
    ASSERT_TRUE(statusStarts(t, "File 1: UnTitled"));

    t.send(INJECT);  // a name with a "*" typed at a prompt opens the browser on it
    ASSERT_TRUE(t.waitText("Enter file to inject: "));
    t.send("star*" + e2e::KEY_ENTER);
    ASSERT_TRUE(listing(t, t.dir + "/", "star*.txt"));
    EXPECT_EQ(named(t), std::vector<std::string>{"star*.txt"});
    t.send("s" + e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitRow(1, "text 2"));

    t.send(INJECT);
    ASSERT_TRUE(t.waitText("Enter file to inject: "));
    t.send("-r" + e2e::KEY_TAB);
    ASSERT_TRUE(t.waitRow(0, "Enter file to inject: " + t.dir + "/-rf"));
    t.send(e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitRow(1, "text 0"));

    browse(t, INJECT, "Enter file to inject: ");
    std::vector<std::string> shown = named(t);
    // Sorted by signed bytes (0xff first); the escape shown as a reverse
    // "[", the long name cut to the screen.
    ASSERT_EQ(shown.size(), odd.size()) << t.screen();
    EXPECT_EQ(shown[0], "\xff\xfe.txt");
    EXPECT_EQ(shown[1], "[[2J.txt");
    EXPECT_TRUE(t.reverse(rowOf(t, shown[1]), LISTCOL));
    EXPECT_FALSE(t.reverse(rowOf(t, shown[1]), LISTCOL + 1));
    EXPECT_EQ(shown[2], "-rf");
    EXPECT_EQ(shown[3], std::string(72, 'n'));
    EXPECT_EQ(shown[4], "quote\"'s.txt");
    EXPECT_EQ(shown[7], "with blank.txt");
    walk(t, "quote\"'s.txt");
    t.send(e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitRow(1, "text 1"));

    browse(t, INJECT, "Enter file to inject: ");
    walk(t, shown[0]);
    for (size_t i = 0; i < shown.size(); i++)
        t.send(MARK);
    t.send(" ");
    ASSERT_TRUE(t.waitText(": Remove file [y/n/a/q]?"));
    t.send("a");
    ASSERT_TRUE(t.waitFor(
        [&] {
            for (const std::string &n : odd)
                if (t.fileExists(n))
                    return false;
            return true;
        },
        "every odd name removed"));
    ASSERT_TRUE(statusStarts(t, "File 1: UnTitled"));
}

}  // namespace
