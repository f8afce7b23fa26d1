// files_test.cpp: the open-file table end to end: the command-line walk,
// switching forward and back over the slots, the slot limit, opening by
// prompt, reloading, injecting, closing, the kind and split reports, the
// quit check, paste directory and new folder, and the recovery files written
// when the terminal goes away or a termination signal comes.
#include <algorithm>
#include <csignal>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "harness.h"

namespace {

using e2e::ctrl;
using e2e::Options;
using e2e::Term;
using e2e::statusFile;
using e2e::statusStarts;
using e2e::withFiles;

const std::string NEXT = ctrl('l');
const std::string PREV = ctrl('q') + ctrl('l');
const std::string OPEN = ctrl('k') + ctrl('l');
const std::string SAVE = ctrl('k') + ctrl('s');
const std::string QUIT = ctrl('k') + ctrl('z');
const std::string CLOSE = ctrl('k') + ctrl('q');
const std::string RELOAD = ctrl('k') + ctrl('e');
const std::string INJECT = ctrl('k') + ctrl('r');
const std::string NEWFILE = ctrl('k') + ctrl('u');
const std::string PASTEDIR = ctrl('k') + ctrl('f');
const std::string NEWFOLDER = ctrl('k') + ctrl('g');

std::string
numbered(const char *word, int n)
{
    std::string s;
    for (int i = 1; i <= n; i++)
        s += std::string(word) + " " + std::to_string(i) + "\n";
    return s;
}

// a at line 20 from "-g20"; b opens with the next-file key at line 1; the
// name given twice is opened once; then the keys cycle through the slots.
TEST(Files, CommandLineWalk)
{
    Term t(withFiles({{"a.txt", numbered("a", 50)}, {"b.txt", "b\n"}},
                     {"a.txt", "-g20", "a.txt", "b.txt"}));
    ASSERT_TRUE(statusStarts(t, "File 1: a.txt"));
    ASSERT_TRUE(t.waitFor([&] { return t.row(0).find("Line 20 ") != std::string::npos; }, "line 20"));
    EXPECT_TRUE(t.waitText("a 20"));
    t.send(NEXT);
    ASSERT_TRUE(statusStarts(t, "File 2: b.txt"));
    EXPECT_NE(t.row(0).find("Line 1 "), std::string::npos);
    t.send(NEXT);
    ASSERT_TRUE(statusStarts(t, "File 0: NotePad"));
    t.send(NEXT);
    ASSERT_TRUE(statusStarts(t, "File 1: a.txt"));
    EXPECT_NE(t.row(0).find("Line 20 "), std::string::npos);  // where it was left
}

// The walk's odd arguments: the -g of a name belongs to that name only, a
// -g without a number or past the largest line number, switches alone, and
// a name too long for a file-name buffer, which is passed over.
TEST(Files, CommandLineWalkOddArguments)
{
    struct Case {
        const char *name;
        std::vector<std::string> args;
        const char *status;  // the status line's start once the first file shows
        const char *line;    // the line field's start
    };
    const std::string longname(300, 'n');
    const std::vector<Case> cases = {
        {"a -g after the second name is the second name's", {"a.txt", "b.txt", "-g7"}, "File 1: a.txt", "Line 1 "},
        {"-g without a number", {"a.txt", "-g"}, "File 1: a.txt", "Line 1 "},
        {"-g past the largest number goes to the end", {"a.txt", "-g99999999999"}, "File 1: a.txt", "Line 50 "},
        {"switches only open an untitled file", {"-x", "-g3"}, "File 1: UnTitled", "Line 1 "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Term t(withFiles({{"a.txt", numbered("a", 50)}, {"b.txt", numbered("b", 9)}}, c.args, "act=0\n"));
        ASSERT_TRUE(statusStarts(t, c.status));
        EXPECT_TRUE(t.waitFor([&] { return t.row(0).find(c.line) != std::string::npos; }, c.line));
    }
    // A name too long for the buffers is refused with a message; the walk
    // goes on with the next name.
    {
        Term t(withFiles({{"b.txt", numbered("b", 9)}}, {longname, "b.txt"}, "act=0\n"));
        ASSERT_TRUE(t.waitText("Name too long, can't open"));
        ASSERT_TRUE(statusStarts(t, "Press return:"));
        t.send(e2e::KEY_ENTER);
        ASSERT_TRUE(statusStarts(t, "File 1: b.txt"));
    }
    // The -g of b.txt applies when the next-file key opens it.
    Term t(withFiles({{"a.txt", numbered("a", 50)}, {"b.txt", numbered("b", 9)}}, {"a.txt", "b.txt", "-g7"}));
    ASSERT_TRUE(statusStarts(t, "File 1: a.txt"));
    t.send(NEXT);
    ASSERT_TRUE(statusStarts(t, "File 2: b.txt"));
    EXPECT_TRUE(t.waitFor([&] { return t.row(0).find("Line 7 ") != std::string::npos; }, "line 7"));
}

// Files in slots 0, 1 and 3 (slot 2 closed): next goes 1 -> 3 -> 0 -> 1,
// previous 1 -> 0 -> 3 -> 1.
TEST(Files, NextAndPreviousOverSlots)
{
    Term t(withFiles({{"a", "a\n"}, {"b", "b\n"}, {"c", "c\n"}}, {"a", "b", "c"}));
    ASSERT_TRUE(statusStarts(t, "File 1: a"));
    t.send(NEXT);
    ASSERT_TRUE(statusStarts(t, "File 2: b"));
    t.send(NEXT);
    ASSERT_TRUE(statusStarts(t, "File 3: c"));
    t.send(PREV);
    ASSERT_TRUE(statusStarts(t, "File 2: b"));
    t.send(CLOSE);  // unchanged: no question; the next file upward shows
    ASSERT_TRUE(statusStarts(t, "File 3: c"));
    for (const char *want : {"File 0: NotePad", "File 1: a", "File 3: c"}) {
        t.send(NEXT);
        ASSERT_TRUE(statusStarts(t, want));
    }
    for (const char *want : {"File 1: a", "File 0: NotePad", "File 3: c", "File 1: a"}) {
        t.send(PREV);
        ASSERT_TRUE(statusStarts(t, want));
    }
    EXPECT_TRUE(t.waitRow(1, "a"));
}

// The NotePad takes one of the 100 slots: with 99 files open the next one
// is refused, and the editor goes on with the files it has.
TEST(Files, TooManyFiles)
{
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> args;
    for (int i = 0; i < 100; i++) {
        char name[16];
        std::snprintf(name, sizeof name, "f%03d", i);
        files.push_back({name, std::string(name) + "\n"});
        args.push_back(name);
    }
    Term t(withFiles(files, args));
    ASSERT_TRUE(statusStarts(t, "File 1: f000"));
    for (int slot = 2; slot <= 99; slot++) {
        t.send(NEXT);
        char want[32];
        std::snprintf(want, sizeof want, "File %d: f%03d", slot, slot - 1);
        ASSERT_TRUE(statusStarts(t, want));
    }
    t.send(NEXT);
    ASSERT_TRUE(t.waitText("Too many files, can't open"));
    EXPECT_TRUE(t.waitText("f099"));
    EXPECT_TRUE(statusStarts(t, "File 99: f098"));
}

// Two changed files are listed under "[Changes exist]"; anything but Y
// keeps the editor, Y leaves it with the files untouched on disk.
TEST(Files, QuitCheck)
{
    Term t(withFiles({{"a.txt", "a\n"}, {"b.txt", "b\n"}, {"c.txt", "c\n"}},
                     {"a.txt", "b.txt", "c.txt"}));
    ASSERT_TRUE(statusStarts(t, "File 1: a.txt"));
    t.send("X");
    t.send(NEXT);
    ASSERT_TRUE(statusStarts(t, "File 2: b.txt"));
    t.send(NEXT);
    ASSERT_TRUE(statusStarts(t, "File 3: c.txt"));
    t.send("Y");
    ASSERT_TRUE(t.waitRow(1, "Yc"));
    t.send(QUIT);
    ASSERT_TRUE(t.waitRow(1, "[Changes exist]"));
    EXPECT_EQ(t.row(2), "a.txt");
    EXPECT_EQ(t.row(3), "c.txt");
    EXPECT_EQ(t.row(4), "");
    ASSERT_TRUE(t.waitText("Quit Editor [y/n]? [N]:"));
    t.send("n");
    ASSERT_TRUE(statusStarts(t, "File 3: c.txt"));
    EXPECT_TRUE(t.waitRow(1, "Yc"));
    EXPECT_FALSE(t.exited());
    t.send(QUIT);
    ASSERT_TRUE(t.waitText("Quit Editor [y/n]? [N]:"));
    t.send("y");
    ASSERT_TRUE(t.waitExit());
    EXPECT_EQ(t.exitStatus(), 0);
    EXPECT_EQ(t.readFile("a.txt"), "a\n");
    EXPECT_EQ(t.readFile("c.txt"), "c\n");
}

// Reload reads the file again into another slot and comes back to the
// same line and column.
TEST(Files, ReloadKeepsLineAndColumn)
{
    Term t(withFiles({{"a.txt", numbered("line", 100)}}, {"a.txt"}));
    ASSERT_TRUE(statusStarts(t, "File 1: a.txt"));
    std::string keys;
    for (int i = 0; i < 49; i++)
        keys += e2e::KEY_DOWN_APP;
    for (int i = 0; i < 4; i++)
        keys += e2e::KEY_RIGHT_APP;
    t.send(keys);
    ASSERT_TRUE(t.waitFor([&] { return t.row(0).find("Line 50 ") != std::string::npos; }, "line 50"));
    ASSERT_TRUE(t.waitFor([&] { return t.cursor().col == 4; }, "column 4"));
    int crow = t.cursor().row;
    t.writeFile("a.txt", numbered("new", 100));
    t.send(RELOAD);
    ASSERT_TRUE(statusStarts(t, "File 2: a.txt"));
    ASSERT_TRUE(t.waitFor([&] { return t.row(0).find("Line 50 ") != std::string::npos; }, "line 50"));
    ASSERT_TRUE(t.waitFor([&] { return t.cursor().col == 4; }, "column 4"));
    EXPECT_EQ(t.row(t.cursor().row), "new 50");
    EXPECT_GT(crow, 0);
    t.send(NEXT);  // the old slot is gone: only the NotePad besides
    ASSERT_TRUE(statusStarts(t, "File 0: NotePad"));
}

// Reload of a changed file asks first; N keeps the changes.
TEST(Files, ReloadAsksWhenChanged)
{
    Term t(withFiles({{"a.txt", "old\n"}}, {"a.txt"}));
    ASSERT_TRUE(statusStarts(t, "File 1: a.txt"));
    t.send("X");
    ASSERT_TRUE(t.waitRow(1, "Xold"));
    t.writeFile("a.txt", "new\n");
    t.send(RELOAD);
    ASSERT_TRUE(t.waitText("Discard edit [y/n]? [N]:"));
    t.send("n");
    ASSERT_TRUE(statusStarts(t, "File 1: a.txt"));
    EXPECT_EQ(t.row(1), "Xold");
    t.send(RELOAD);
    ASSERT_TRUE(t.waitText("Discard edit [y/n]? [N]:"));
    t.send("y");
    ASSERT_TRUE(statusStarts(t, "File 2: a.txt"));
    EXPECT_TRUE(t.waitRow(1, "new"));
}

// The Open prompt: a unique prefix names the file; an open file's name
// asks "already loaded"; a missing name offers a new file of that name.
TEST(Files, OpenByPrompt)
{
    Term t(withFiles({{"a.txt", "a\n"}, {"uniquename.txt", "unique\n"}}, {"a.txt"}));
    ASSERT_TRUE(statusStarts(t, "File 1: a.txt"));
    t.send(OPEN);
    ASSERT_TRUE(t.waitText("Enter file to load: " + t.dir + "/"));
    t.send("uniq" + e2e::KEY_ENTER);
    ASSERT_TRUE(statusFile(t, 2, "/uniquename.txt"));
    EXPECT_TRUE(t.waitRow(1, "unique"));

    t.send(OPEN);
    ASSERT_TRUE(t.waitText("Enter file to load:"));
    t.send("uniquename.txt" + e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitText("already loaded. Load anyway [y/n]? [N]:"));
    t.send("n");
    ASSERT_TRUE(statusFile(t, 2, "/uniquename.txt"));

    t.send(OPEN);
    ASSERT_TRUE(t.waitText("Enter file to load:"));
    t.send("fresh.txt" + e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitText("Can't open"));
    ASSERT_TRUE(t.waitText("New File [y/n]? [N]:"));
    t.send("y");
    ASSERT_TRUE(statusFile(t, 3, "/fresh.txt"));
    t.send("fresh" + SAVE);
    ASSERT_TRUE(t.waitFor([&] { return t.fileExists("fresh.txt"); }, "fresh.txt"));
    EXPECT_EQ(t.readFile("fresh.txt"), "fresh\n");
}

// Inject puts the file before the cursor line and marks the file changed.
TEST(Files, InjectAtTheCursor)
{
    Term t(withFiles({{"a.txt", "a1\na2\n"}, {"b.txt", "b1\nb2\n"}}, {"a.txt"}));
    ASSERT_TRUE(statusStarts(t, "File 1: a.txt"));
    t.send(e2e::KEY_DOWN_APP + INJECT);
    ASSERT_TRUE(t.waitText("Enter file to inject:"));
    t.send("b.txt" + e2e::KEY_ENTER);
    ASSERT_TRUE(e2e::showsRows(t, {"a1", "b1", "b2", "a2"}));
    EXPECT_TRUE(t.waitCursor(2, 0));
    t.send(SAVE);
    ASSERT_TRUE(t.waitFor([&] { return t.readFile("a.txt") == "a1\nb1\nb2\na2\n"; }, "a.txt saved"));

    t.send(INJECT);
    ASSERT_TRUE(t.waitText("Enter file to inject:"));
    t.send("none.txt" + e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitText("Inject Failed - Press return:"));
    t.send(e2e::KEY_ENTER);
    ASSERT_TRUE(statusStarts(t, "File 1: a.txt"));
    EXPECT_EQ(t.row(2), "b1");
}

// The kind report after loading a file whose kind is not the default, and
// the split report for a line too long for the editor.
TEST(Files, KindAndSplitReports)
{
    Term t(withFiles({{"dos.txt", "one\r\ntwo\r\n"}, {"long.txt", std::string(200, 'x') + "\n"}},
                     {"dos.txt", "long.txt"}));
    ASSERT_TRUE(t.waitText("Detected file type MSDOS"));
    EXPECT_TRUE(t.waitText("Default or NotePad type is UNIX"));
    EXPECT_TRUE(t.waitText("File type set to MSDOS"));
    EXPECT_TRUE(t.waitText("Change using Export-Import (File menu)."));
    t.send(NEXT);
    ASSERT_TRUE(statusStarts(t, "File 2: long.txt"));
    ASSERT_TRUE(t.waitText("Long lines split"));
    EXPECT_TRUE(t.waitText("Inserted ^B [1 times]"));
}

// Closing a changed file asks; Close with only the NotePad left suspends.
TEST(Files, CloseAsksAndSuspends)
{
    Term t(withFiles({{"a.txt", "a\n"}}, {"a.txt"}));
    ASSERT_TRUE(statusStarts(t, "File 1: a.txt"));
    t.send("X" + CLOSE);
    ASSERT_TRUE(t.waitText("Discard edit [y/n]? [N]:"));
    t.send("y");
    ASSERT_TRUE(statusStarts(t, "File 0: NotePad"));
    EXPECT_EQ(t.readFile("a.txt"), "a\n");
    t.send(CLOSE);
    ASSERT_TRUE(t.waitStopped());
}

TEST(Files, NewFolderAndPasteDirectory)
{
    Term t(withFiles({{"a.txt", "a\n"}, {"one.lst", ""}, {"two.lst", ""}}, {"a.txt"}));
    ASSERT_TRUE(statusStarts(t, "File 1: a.txt"));
    t.send(NEWFOLDER);
    ASSERT_TRUE(t.waitText("Enter folder pathname:"));
    t.send("sub.lst" + e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitText("Created folder"));
    struct stat st;
    ASSERT_EQ(stat(t.path("sub.lst").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));

    t.send(PASTEDIR);
    ASSERT_TRUE(t.waitText("Enter filespec:"));
    t.send(t.dir + "/*.lst" + e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitText("3 Files"));
    std::vector<std::string> listed = {t.row(2), t.row(3), t.row(4)};
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(t.row(1), t.dir);
    EXPECT_EQ(listed, (std::vector<std::string>{"one.lst", "sub.lst/", "two.lst"}));
    EXPECT_EQ(t.row(5), "a");
}

// Rename changes only the buffer's name; the next save writes the new file.
TEST(Files, RenameThenSave)
{
    Term t(withFiles({{"a.txt", "a\n"}}, {"a.txt"}));
    ASSERT_TRUE(statusStarts(t, "File 1: a.txt"));
    t.send(ctrl('k') + ctrl('n'));
    ASSERT_TRUE(t.waitText("New name:"));
    t.send("b.txt" + e2e::KEY_ENTER);
    ASSERT_TRUE(statusStarts(t, "File 1: b.txt"));
    EXPECT_FALSE(t.fileExists("b.txt"));
    t.send(SAVE);
    ASSERT_TRUE(t.waitFor([&] { return t.fileExists("b.txt"); }, "b.txt"));
    EXPECT_EQ(t.readFile("b.txt"), "a\n");
    EXPECT_EQ(t.readFile("a.txt"), "a\n");
}

// Save then close on an unchanged file closes it; on the NotePad alone it
// leaves like Suspend, which with -x is only a redraw. Erasing the NotePad
// while it is shown empties the window.
TEST(Files, SaveCloseAndEraseNotePad)
{
    Term t(withFiles({{"a.txt", "a\n"}}, {"-x", "a.txt"}));
    ASSERT_TRUE(statusStarts(t, "File 1: a.txt"));
    t.send(ctrl('k') + ctrl('d'));
    ASSERT_TRUE(statusStarts(t, "File 0: NotePad"));
    t.send("note");
    ASSERT_TRUE(t.waitRow(1, "note"));
    t.send(ctrl('o') + ctrl('x'));
    ASSERT_TRUE(t.waitRow(1, ""));
    t.send(ctrl('k') + ctrl('d'));
    t.settle();
    ASSERT_TRUE(statusStarts(t, "File 0: NotePad"));
    EXPECT_FALSE(t.exited());
}

// Memory blocks run out while reading: "No blocks. Proceed"; yes keeps
// what was read under "UnTitled", so the file itself cannot be overwritten.
TEST(Files, BlocksRunOut)
{
    std::string text = numbered("line", 3000);
    Term t(withFiles({{"big.txt", text}}, {"big.txt"}, "bac=1\nblo=1\nxms=12\n"));
    ASSERT_TRUE(t.waitText("No blocks. Proceed [y/n]? [N]:"));
    t.send("y");
    ASSERT_TRUE(statusStarts(t, "File 1: UnTitled"));
    EXPECT_TRUE(t.waitRow(1, "line 1"));
    EXPECT_EQ(t.readFile("big.txt"), text);
}

// Block read: start block 2, count 1 loads the second block alone (with
// the line carried into it), says "Partial Read" and names it "UnTitled".
TEST(Files, BlockRead)
{
    std::string text = numbered("line", 1000);
    Term t(withFiles({{"a.txt", "a\n"}, {"big.txt", text}}, {"a.txt"}, "bac=1\nblo=1\n"));
    ASSERT_TRUE(statusStarts(t, "File 1: a.txt"));
    t.send(ctrl('k') + ctrl('t'));
    for (const char *prompt : {"Input [3]:", "Output [3]:", "Report import type [1]:"}) {
        ASSERT_TRUE(t.waitText(prompt));
        t.send(e2e::KEY_ENTER);
    }
    ASSERT_TRUE(t.waitText("Block read [0]:"));
    t.send("1" + e2e::KEY_ENTER);
    ASSERT_TRUE(statusStarts(t, "File 1: a.txt"));
    t.send(OPEN);
    ASSERT_TRUE(t.waitText("Enter file to load:"));
    t.send("big.txt" + e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitText("Start block [1]:"));
    t.send("2" + e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitText("Count [0]:"));
    t.send("1" + e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitText("Partial Read - Press return:"));
    t.send(e2e::KEY_ENTER);
    ASSERT_TRUE(statusStarts(t, "File 2: UnTitled"));
    // The second read began inside a line: that whole line comes first.
    std::string first = t.row(1);
    ASSERT_EQ(first.rfind("line ", 0), 0u) << t.screen();
    int n = std::stoi(first.substr(5));
    EXPECT_GT(n, 50);
    EXPECT_LT(n, 200);
    EXPECT_EQ(t.row(2), "line " + std::to_string(n + 1));
}

// The terminal goes away: every changed buffer is written beside its file
// (numbered when the name is taken) or, untitled, in $HOME; the files
// themselves stay as they were.
TEST(Recovery, HangUp)
{
    // The old recovery file is made first, so it is not newer than its file
    // and no recovery is offered at the start.
    Term t(withFiles({{"a.txt.wejsave", "older\n"}, {"a.txt", "hello\n"}, {"b.txt", "b\n"}},
                     {"a.txt", "b.txt"}));
    ASSERT_TRUE(statusStarts(t, "File 1: a.txt"));
    t.send("typed ");
    ASSERT_TRUE(t.waitRow(1, "typed hello"));
    t.send(NEXT);
    ASSERT_TRUE(statusStarts(t, "File 2: b.txt"));
    t.send(NEWFILE);
    ASSERT_TRUE(statusStarts(t, "File 3: UnTitled"));
    t.send("untitled text");
    ASSERT_TRUE(t.waitRow(1, "untitled text"));
    t.hangup();
    ASSERT_TRUE(t.waitExit());
    EXPECT_EQ(t.readFile("a.txt"), "hello\n");
    EXPECT_EQ(t.readFile("a.txt.wejsave"), "older\n");
    EXPECT_EQ(t.readFile("a.txt.wejsave.0000"), "typed hello\n");
    EXPECT_FALSE(t.fileExists("b.txt.wejsave"));
    EXPECT_EQ(t.readFile(t.home + "/UnTitled.wejsave"), "untitled text\n");
    EXPECT_FALSE(t.fileExists(t.home + "/NotePad.wejsave"));
}

// A termination signal: the same files, then the terminal restored and
// the recovery file named.
TEST(Recovery, TerminationSignal)
{
    Term t(withFiles({{"a.txt", "hello\n"}}, {"a.txt"}));
    ASSERT_TRUE(statusStarts(t, "File 1: a.txt"));
    t.send("more ");
    ASSERT_TRUE(t.waitRow(1, "more hello"));
    t.signal(SIGTERM);
    ASSERT_TRUE(t.waitText("Unsaved changes saved in " + t.dir + "/a.txt.wejsave"));
    ASSERT_TRUE(t.waitExit());
    EXPECT_EQ(t.exitStatus(), 0);
    EXPECT_EQ(t.readFile("a.txt.wejsave"), "more hello\n");
    EXPECT_EQ(t.readFile("a.txt"), "hello\n");
    struct termios now = t.modes(), was = t.startModes();
    EXPECT_EQ(now.c_lflag, was.c_lflag);
    EXPECT_EQ(now.c_iflag, was.c_iflag);
}

// The recovery file holds the text as it stands, its empty last lines
// included: one of two taken out leaves one.
TEST(Recovery, TrailingEmptyLinesAsEdited)
{
    Term t(withFiles({{"a.txt", "a\n\n\n"}}, {"a.txt"}));
    ASSERT_TRUE(statusStarts(t, "File 1: a.txt"));
    t.send(e2e::KEY_DOWN_APP + e2e::KEY_DOWN_APP + ctrl('y') + e2e::KEY_UP_APP);
    ASSERT_TRUE(t.waitCursor(2, 0));  // the line is gone once the cursor moved on
    t.signal(SIGTERM);
    ASSERT_TRUE(t.waitText("Unsaved changes saved in " + t.dir + "/a.txt.wejsave"));
    ASSERT_TRUE(t.waitExit());
    EXPECT_EQ(t.readFile("a.txt.wejsave"), "a\n\n");
    EXPECT_EQ(t.readFile("a.txt"), "a\n\n\n");
}

// Nothing changed: nothing written.
TEST(Recovery, NothingChanged)
{
    Term t(withFiles({{"a.txt", "hello\n"}}, {"a.txt"}));
    ASSERT_TRUE(statusStarts(t, "File 1: a.txt"));
    t.signal(SIGTERM);
    ASSERT_TRUE(t.waitExit());
    EXPECT_FALSE(t.fileExists("a.txt.wejsave"));
}

}  // namespace
