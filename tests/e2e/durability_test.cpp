// durability_test.cpp: no byte of the user's is lost or silently changed.
// Awkward files opened, scrolled through and saved come back byte for
// byte; the terminal hanging up while suspended, in a shell, at a prompt
// or a menu leaves recovery files, which the next start offers; a paste
// into a full pool goes in whole or not at all; saving keeps symbolic and
// hard links, owner, group and mode, and asks about read-only files and
// files changed behind the editor's back; files that are not files are
// refused; names are taken exactly as given.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "harness.h"

namespace {

using e2e::ctrl;
using e2e::Options;
using e2e::Term;
using e2e::statusStarts;

const std::string SAVE = ctrl('k') + ctrl('s');
const std::string PIPECMD = ctrl('q') + ctrl('p');
const std::string OPEN = ctrl('k') + ctrl('l');
const std::string SUSPEND = ctrl('u') + ctrl('u');
const std::string SHELLKEY = ctrl('o') + ctrl('r');
const std::string MENU = ctrl('_');
const std::string DUPLINE = ctrl('o') + ctrl('a');
const std::string PASTEBLOCK = ctrl('k') + "p";
const std::string ARGUMENT = e2e::KEY_ESC + e2e::KEY_ESC;

// Tabs kept (no expansion), 16 KiB blocks and 160-character lines, so the
// read boundaries below are where the test puts them.
const char *const SETUP = "bac=1\ndet=0\nblo=16\nlin=160\n";

Options
editing(const std::vector<std::pair<std::string, std::string>> &files,
        const std::vector<std::string> &args, const std::string &setup = SETUP)
{
    return e2e::withFiles(files, args, setup);
}

// Save and wait for the message that the save is done.
::testing::AssertionResult
saved(Term &t, const std::string &name)
{
    t.send(SAVE);
    return t.waitFor([&] { return t.row(0).rfind("Saved " + name + ",", 0) == 0; }, "the save of " + name);
}

// Bytes read per raw block with 16 KiB blocks and 160-character lines: a
// line meeting this offset meets the first read boundary.
constexpr int FIRSTREAD = 16384 - (16384 / (160 - 2) + 3) * 2;

// Filler lines, then a line of n characters placed so that its last
// character is the last byte of the first read (its line end starts the
// next read) or, with crlf, its CR is.
std::string
boundaryFile(int n, bool crlf)
{
    const std::string end = crlf ? "\r\n" : "\n";
    const int endlen = static_cast<int>(end.size());
    const int before = crlf ? n + 1 : n;  // bytes of the line inside the first read
    std::string s;
    int k = 0;
    while (FIRSTREAD - static_cast<int>(s.size()) - before > 70 + endlen + 2)
        s += std::string(70, static_cast<char>('a' + k++ % 26)) + end;
    s += std::string(static_cast<size_t>(FIRSTREAD - static_cast<int>(s.size()) - before - endlen), 'f') + end;
    s += std::string(static_cast<size_t>(n), 'z') + end;
    for (int i = 0; i < 30; i++)
        s += "after " + std::to_string(i) + end;
    return s;
}

// Open, page through the whole text so every line passes the window, save
// without an edit, compare.
TEST(RoundTrip, OpenAndSaveChangesNothing)
{
    struct Case {
        const char *name;
        std::string bytes;
    };
    const Case cases[] = {
        {"tabs", "\tindented\n\t\ttwo\tinner\ttabs\nend\t\n"},
        {"trailing blanks", "blanks   \ntab and blank \t \n"},
        {"trailing empty lines", "text\nmore\n\n\n\n"},
        {"only empty lines", "\n\n\n"},
        {"no final line end", "one\ntwo"},
        {"crlf", "one\r\ntwo\r\n\r\nfour\r\n\r\n"},
        {"lone cr", "one\rtwo\r\rfour\r"},
        {"latin-1 first line", "caf\xe9 cr\xe8me br\xfbl\xe9\nzwei\n"},
        {"utf-8", "h\xc3\xa9llo w\xc3\xb6rld \xe2\x82\xac \xe4\xb8\xad\nzwei\n"},
        {"control bytes", "a\x01" "b\x1b[31mred\x7f\n\x02starts with ^B\n\x0c\n"},
        {"157 characters, lf at the boundary", boundaryFile(157, false)},
        {"158 characters, lf at the boundary", boundaryFile(158, false)},
        {"157 characters, crlf cut", boundaryFile(157, true)},
        {"158 characters, crlf cut", boundaryFile(158, true)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Term t(editing({{"f", c.bytes}}, {"f"}));
        ASSERT_TRUE(statusStarts(t, "File 1: f"));
        std::string pages;
        for (int i = 0; i < 16; i++)
            pages += e2e::KEY_PGDN;
        t.send(pages);
        ASSERT_TRUE(saved(t, "f"));
        EXPECT_TRUE(t.readFile("f") == c.bytes) << "saved:\n" << t.readFile("f");
    }
}

// A NUL inside a line cannot be held: the file opens read-only with a
// message and a save never writes it back altered.
TEST(RoundTrip, NulInsideALineIsNeverWrittenBack)
{
    const std::string bytes("one\0two\nthree\n", 14);
    Term t(editing({{"f", bytes}}, {"f"}));
    ASSERT_TRUE(t.waitText("Text holds NUL bytes: opened read-only"));
    t.send(e2e::KEY_ENTER);
    ASSERT_TRUE(statusStarts(t, "File 1: f"));
    t.send("x" + SAVE);
    ASSERT_TRUE(t.waitText("NUL bytes in the text: not saved over the file - Press return:"));
    t.send(e2e::KEY_ENTER);
    ASSERT_TRUE(statusStarts(t, "File 1: f"));
    EXPECT_EQ(t.readFile("f"), bytes);
}

// ---------------------------------------------------------------- hang-ups

// A changed buffer, then the terminal closes in some state: the recovery
// file holds the text and the file is as it was.
void
changed(Term &t)
{
    ASSERT_TRUE(statusStarts(t, "File 1: a.txt"));
    t.send("typed ");
    ASSERT_TRUE(t.waitFor([&] { return t.row(1) == "typed hello"; }, "the typing"));
}

void
recovered(Term &t)
{
    ASSERT_TRUE(t.waitExit());
    EXPECT_EQ(t.readFile("a.txt"), "hello\n");
    EXPECT_EQ(t.readFile("a.txt.wejsave"), "typed hello\n");
}

TEST(HangUp, WhileSuspended)
{
    Term t(editing({{"a.txt", "hello\n"}}, {"a.txt"}));
    changed(t);
    t.send(SUSPEND);
    ASSERT_TRUE(t.waitStopped());
    t.hangup();
    recovered(t);
}

TEST(HangUp, WhileAShellRuns)
{
    Options o = editing({{"a.txt", "hello\n"}, {"shell", "#!/bin/sh\necho started > started\nread line\n"}},
                        {"a.txt"});
    o.env = {{"SHELL", "./shell"}};
    Term t(o);
    ASSERT_EQ(::chmod(t.path("shell").c_str(), 0755), 0);
    changed(t);
    t.send(SHELLKEY);
    ASSERT_TRUE(statusStarts(t, "Resume WEJ with shell command 'exit'. Understood (y/n)?"));
    t.send("y" + e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitFor([&] { return t.fileExists("started"); }, "the shell started"));
    t.hangup();
    recovered(t);
}

TEST(HangUp, AtAPromptOrAMenu)
{
    struct Case {
        const char *name;
        std::string keys, shown;
    };
    const Case cases[] = {
        {"prompt", OPEN, "Enter file to load:"},
        {"menu", MENU, "===File Menu===="},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Term t(editing({{"a.txt", "hello\n"}}, {"a.txt"}));
        changed(t);
        t.send(c.keys);
        ASSERT_TRUE(t.waitText(c.shown));
        t.hangup();
        recovered(t);
    }
}

// The next start on the file offers the newer recovery file as a buffer
// of its own; an older one is not offered.
TEST(HangUp, RecoveryOfferedAtTheNextStart)
{
    Term t(editing({{"a.txt", "hello\n"}, {"a.txt.wejsave", "typed hello\n"}}, {"a.txt"}));
    struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, t.path("a.txt").c_str(), old, 0), 0);
    ASSERT_TRUE(t.waitText("Unsaved changes were kept in "));
    ASSERT_TRUE(t.waitText("a.txt.wejsave. Open it [y/n]? [N]:"));
    t.send("y");
    ASSERT_TRUE(statusStarts(t, "File 2: "));
    EXPECT_TRUE(t.waitFor([&] { return t.row(1) == "typed hello"; }, "the recovered text"));
    EXPECT_EQ(t.readFile("a.txt"), "hello\n");

    Term u(editing({{"b.txt", "hello\n"}, {"b.txt.wejsave", "older\n"}}, {"b.txt"}));
    ASSERT_EQ(::utimensat(AT_FDCWD, u.path("b.txt.wejsave").c_str(), old, 0), 0);
    ASSERT_TRUE(statusStarts(u, "File 1: b.txt"));
    u.settle();
    EXPECT_EQ(u.row(0).find("Unsaved changes"), std::string::npos);
}

// A base name too long for the suffix still gets a recovery file, with a
// shortened name.
TEST(HangUp, LongNameGetsAShortenedRecoveryFile)
{
    const std::string name(250, 'n');
    Term t(editing({{name, "hello\n"}}, {name}));
    ASSERT_TRUE(t.waitFor([&] { return t.row(0).rfind("File 1: ", 0) == 0; }, "the file"));
    t.send("typed ");
    ASSERT_TRUE(t.waitFor([&] { return t.row(1) == "typed hello"; }, "the typing"));
    t.hangup();
    ASSERT_TRUE(t.waitExit());
    EXPECT_EQ(t.readFile(name), "hello\n");
    const std::string rec = name.substr(0, 255 - 9 - 5) + ".wejsave";
    EXPECT_EQ(t.readFile(rec), "typed hello\n");
}

// ---------------------------------------------------------------- memory

// A pool of 16 blocks of 1 KiB: a paste of a 4 KiB record cannot be
// stored whole, so nothing of it goes in; saving still works.
TEST(FullPool, PasteIsRefusedWholeAndSavingWorks)
{
    std::string text;
    for (int i = 0; i < 100; i++) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "line %03d of the text in a small pool....\n", i);
        text += buf;
    }
    Term t(editing({{"f", text}}, {"f"}, "bac=0\ndet=0\nblo=1\nxms=16\n"));
    ASSERT_TRUE(statusStarts(t, "File 1: f"));
    t.send(ARGUMENT + "100" + DUPLINE);  // 100 lines to the NotePad, the cursor one down
    ASSERT_TRUE(t.waitFor([&] { return t.row(0).find("Line 2 ") != std::string::npos; }, "the copy"));
    t.send(PASTEBLOCK);
    ASSERT_TRUE(t.waitText("Pasting method [123]:"));
    t.send("1");
    ASSERT_TRUE(t.waitText("Out of room: nothing pasted"));
    ASSERT_TRUE(saved(t, "f"));
    EXPECT_TRUE(t.readFile("f") == text) << "the saved file differs";
}

// The same pool: a bracketed paste and a program's output larger than the
// room left go in whole or not at all, with a message; the text and the
// saved file stay as they were.
TEST(FullPool, BracketedPasteAndPipeOutputRefusedWhole)
{
    const std::string text = "first\nsecond\n";
    std::string paste;
    for (int i = 0; i < 2000; i++)
        paste += "pasted line " + std::to_string(i) + "\n";
    Term t(editing({{"f", text}}, {"f"}, "bac=0\ndet=0\nblo=1\nxms=16\n"));
    ASSERT_TRUE(t.waitRow(2, "second"));
    t.send("\x1b[200~" + paste + "\x1b[201~");
    ASSERT_TRUE(t.waitText("Paste not inserted: out of room"));
    t.send(PIPECMD + "seq 1 20000" + e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitText("Out of room for the output of seq 1 20000: nothing inserted"));
    EXPECT_TRUE(e2e::showsText(t, {"first", "second"}));
    ASSERT_TRUE(saved(t, "f"));
    EXPECT_EQ(t.readFile("f"), text);
}

// ---------------------------------------------------------------- saving

TEST(SaveKeeps, SymbolicLink)
{
    Term t(editing({{"real.txt", "old\n"}, {"other.txt", "other\n"}}, {"other.txt"}));
    ASSERT_EQ(::symlink("real.txt", t.path("link.txt").c_str()), 0);
    ASSERT_TRUE(statusStarts(t, "File 1: other.txt"));
    t.send(OPEN + "link.txt" + e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitFor([&] { return t.row(1) == "old"; }, "the file through the link"));
    t.send("new ");
    ASSERT_TRUE(t.waitFor([&] { return t.row(1) == "new old"; }, "the typing"));
    t.send(SAVE);
    ASSERT_TRUE(t.waitFor([&] { return t.readFile("real.txt") == "new old\n"; }, "the save"));
    struct stat st;
    ASSERT_EQ(::lstat(t.path("link.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST(SaveKeeps, HardLinksOwnerAndMode)
{
    Term t(editing({{"a.txt", "old\n"}, {"other.txt", "other\n"}}, {"other.txt"}));
    ASSERT_TRUE(statusStarts(t, "File 1: other.txt"));
    ASSERT_EQ(::link(t.path("a.txt").c_str(), t.path("b.txt").c_str()), 0);
    ASSERT_EQ(::chmod(t.path("a.txt").c_str(), 02751), 0);
    bool root = ::geteuid() == 0;
    if (root)
        ASSERT_EQ(::chown(t.path("a.txt").c_str(), 1234, 5678), 0);
    struct stat before;
    ASSERT_EQ(::stat(t.path("a.txt").c_str(), &before), 0);
    t.send(OPEN + "a.txt" + e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitFor([&] { return t.row(1) == "old"; }, "the file"));
    t.send("new ");
    ASSERT_TRUE(t.waitFor([&] { return t.row(1) == "new old"; }, "the typing"));
    t.send(SAVE);
    ASSERT_TRUE(t.waitFor([&] { return t.readFile("b.txt") == "new old\n"; }, "both links see the save"));
    struct stat after;
    ASSERT_EQ(::stat(t.path("a.txt").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    ASSERT_TRUE(t.waitFor([&] { return t.fileExists(t.home + "/WEJbackups/a.txt.0000"); }, "the backup"));
    EXPECT_EQ(t.readFile(t.home + "/WEJbackups/a.txt.0000"), "old\n");
}

// The owner, group and mode of a file replaced by a new one.
TEST(SaveKeeps, OwnerAndModeOfAReplacedFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file another owner needs root";
    Term t(editing({{"a.txt", "old\n"}}, {"a.txt"}));
    ASSERT_EQ(::chown(t.path("a.txt").c_str(), 1234, 5678), 0);
    ASSERT_EQ(::chmod(t.path("a.txt").c_str(), 0640), 0);
    ASSERT_TRUE(statusStarts(t, "File 1: a.txt"));
    t.send("new ");
    ASSERT_TRUE(saved(t, "a.txt"));
    struct stat st;
    ASSERT_EQ(::stat(t.path("a.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_uid, 1234u);
    EXPECT_EQ(st.st_gid, 5678u);
    EXPECT_EQ(t.readFile("a.txt"), "new old\n");
}

TEST(SaveKeeps, AsksBeforeReplacingAReadOnlyFile)
{
    Term t(editing({{"ro.txt", "old\n"}}, {"ro.txt"}));
    ASSERT_EQ(::chmod(t.path("ro.txt").c_str(), 0444), 0);
    ASSERT_TRUE(statusStarts(t, "File 1: ro.txt"));
    t.send("new " + SAVE);
    ASSERT_TRUE(t.waitText("ro.txt is read-only. Overwrite [y/n]?"));
    t.send("n");
    ASSERT_TRUE(statusStarts(t, "File 1: ro.txt"));
    EXPECT_EQ(t.readFile("ro.txt"), "old\n");
    t.send(SAVE);
    ASSERT_TRUE(t.waitText("ro.txt is read-only. Overwrite [y/n]?"));
    t.send("y");
    ASSERT_TRUE(t.waitFor([&] { return t.readFile("ro.txt") == "new old\n"; }, "the save"));
    struct stat st;
    ASSERT_EQ(::stat(t.path("ro.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
}

// Another program (or another editor) saved the file meanwhile.
TEST(SaveKeeps, AsksWhenTheFileChangedOnDisk)
{
    Term t(editing({{"a.txt", "old\n"}}, {"a.txt"}));
    ASSERT_TRUE(statusStarts(t, "File 1: a.txt"));
    t.send("mine ");
    ASSERT_TRUE(t.waitFor([&] { return t.row(1) == "mine old"; }, "the typing"));
    t.writeFile("a.txt", "theirs, longer\n");
    t.send(SAVE);
    ASSERT_TRUE(t.waitFor([&] { return t.row(0) == "File changed on disk since it was loaded. Overwrite [y/n]?"; },
                          "the question"));
    t.send("n");
    ASSERT_TRUE(statusStarts(t, "File 1: a.txt"));
    EXPECT_EQ(t.readFile("a.txt"), "theirs, longer\n");
    t.send(SAVE);
    ASSERT_TRUE(t.waitText("File changed on disk since it was loaded. Overwrite [y/n]?"));
    t.send("y");
    ASSERT_TRUE(t.waitFor([&] { return t.readFile("a.txt") == "mine old\n"; }, "the save"));
    // Saved by the editor itself: no question the next time.
    t.send("x" + SAVE);
    ASSERT_TRUE(t.waitFor([&] { return t.readFile("a.txt") == "mine xold\n"; }, "the next save"));
}

// ---------------------------------------------------------------- not files, names

// A FIFO is refused at once (it would wait for a writer); the editor goes
// on and a termination signal ends it.
TEST(NotAFile, FifoIsRefused)
{
    Term t(editing({{"other.txt", "other\n"}}, {"other.txt"}));
    ASSERT_EQ(::mkfifo(t.path("fifo").c_str(), 0600), 0);
    ASSERT_TRUE(statusStarts(t, "File 1: other.txt"));
    t.send(OPEN + "fifo" + e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitText("Not a regular file, can't open"));
    t.send(e2e::KEY_ENTER);
    t.signal(SIGTERM);
    ASSERT_TRUE(t.waitExit());
}

TEST(Names, TakenExactly)
{
    // dir//file is dir/file.
    {
        Options o = editing({}, {"-c", "mkdir d && echo inside > d/f.txt && exec \"$0\" d//f.txt", WEJ_BINARY});
        o.program = "/bin/sh";
        Term t(o);
        ASSERT_TRUE(statusStarts(t, "File 1: d/f.txt"));
        EXPECT_TRUE(t.waitFor([&] { return t.row(1) == "inside"; }, "the file"));
    }
    // A name that does not exist is a new file of exactly that name, even
    // when a longer name starts with it.
    {
        Term t(editing({{"notes.txt", "other\n"}}, {"notes"}));
        ASSERT_TRUE(t.waitText("New File [y/n]? [N]:"));
        t.send("y");
        ASSERT_TRUE(statusStarts(t, "File 1: notes"));
        t.send("mine");
        ASSERT_TRUE(saved(t, "notes"));
        EXPECT_EQ(t.readFile("notes"), "mine\n");
        EXPECT_EQ(t.readFile("notes.txt"), "other\n");
    }
    // A path too long for the name buffers is refused with a message.
    {
        Term t(editing({}, {std::string(300, 'p')}));
        ASSERT_TRUE(t.waitText("Name too long, can't open"));
    }
}

// Files of 17, 40 and 200 MB open, take an edit at both ends and save
// byte for byte.
TEST(BigFiles, EditAndSaveByteForByte)
{
    for (int mb : {17, 40, 200}) {
        SCOPED_TRACE(mb);
        Term t(editing({}, {"big.txt"}, "bac=0\ndet=0\nxms=1000000\n"));
        ASSERT_TRUE(t.waitText("New File"));
        std::string text;
        text.reserve(static_cast<size_t>(mb) << 20);
        char buf[80];
        for (long i = 0; text.size() < (static_cast<size_t>(mb) << 20); i++) {
            std::snprintf(buf, sizeof buf, "%09ld the quick brown fox jumps over the lazy dog\n", i);
            text += buf;
        }
        t.writeFile("big.txt", text);
        t.send("n");
        t.send(OPEN + "big.txt" + e2e::KEY_ENTER);
        ASSERT_TRUE(t.waitFor([&] { return t.row(1).rfind("000000000 the quick", 0) == 0; }, "the first screen",
                              300000));
        t.send("<" + ctrl('q') + ctrl('c') + ">");
        ASSERT_TRUE(t.waitFor(
            [&] {
                for (const std::string &r : t.rows())
                    if (r.size() > 9 && r.compare(r.size() - 9, 9, "lazy dog>") == 0)
                        return true;
                return false;
            },
            "the end of the text", 120000));
        t.send(SAVE);
        ASSERT_TRUE(t.waitFor([&] { return t.row(0).rfind("Saved ", 0) == 0 && t.row(0).find("big.txt, ") != std::string::npos; },
                              "the save", 120000));
        std::string want = "<" + text.substr(0, text.size() - 1) + ">\n";
        EXPECT_TRUE(t.readFile("big.txt") == want) << "the saved file differs";
    }
}

// ---------------------------------------------------------------- reading on later

// A file of 32 MB or more shows its first screen once its first part is
// read; the rest is read while the editor waits, and before any key acts.
std::string
numbered(long from, size_t bytes, const char *end)
{
    std::string text;
    text.reserve(bytes + 100);
    char buf[80];
    for (long i = from; text.size() < bytes; i++) {
        std::snprintf(buf, sizeof buf, "%09ld the quick brown fox jumps over the lazy dog%s", i, end);
        text += buf;
    }
    return text;
}

// The editor still has the file open: the rest is not read yet.
bool
holdsOpen(Term &t, const std::string &name)
{
    std::string want = t.path(name), fds = "/proc/" + std::to_string(t.pid()) + "/fd/";
    for (int fd = 0; fd < 64; fd++) {
        char link[4096];
        ssize_t n = ::readlink((fds + std::to_string(fd)).c_str(), link, sizeof link - 1);
        if (n > 0 && std::string(link, static_cast<size_t>(n)) == want)
            return true;
    }
    return false;
}

const char *const BIGSETUP = "bac=0\ndet=0\nxms=1000000\n";

// With no key typed the rest comes in, and what the whole file shows is
// reported then: here LF lines first and CR LF lines after the first part,
// a mixture, as a read of the whole file would report it.
TEST(ReadLater, RestIsReadWhileTheEditorWaits)
{
    std::string text = numbered(0, 36u << 20, "\n");
    text += numbered(static_cast<long>(std::count(text.begin(), text.end(), '\n')), 4u << 20, "\r\n");
    Term t(editing({}, {"big.txt"}, BIGSETUP));
    ASSERT_TRUE(t.waitText("New File"));
    t.writeFile("big.txt", text);
    t.send("n");
    t.send(OPEN + "big.txt" + e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitFor([&] { return t.row(1).rfind("000000000 the quick", 0) == 0; }, "the first screen",
                          120000));
    ASSERT_TRUE(t.waitText("Detected file type BINARY", 120000));
    EXPECT_FALSE(holdsOpen(t, "big.txt"));
    t.send(ctrl('q') + ctrl('c'));
    const std::string last = text.substr(text.rfind('\n', text.size() - 3) + 1, 9);
    EXPECT_TRUE(t.waitFor(
        [&] {
            for (const std::string &r : t.rows())
                if (r.rfind(last + " the quick", 0) == 0)
                    return true;
            return false;
        },
        "the last line", 120000));
}

// A NUL inside a line past the first screen's part is reported once the
// rest is in, and the file is never written back altered.
TEST(ReadLater, NulPastTheFirstPartIsReported)
{
    const std::string text = numbered(0, 36u << 20, "\n") + std::string("a\0b\n", 4);
    Term t(editing({{"big.txt", text}}, {"big.txt"}, BIGSETUP));
    ASSERT_TRUE(t.waitFor([&] { return t.row(1).rfind("000000000 the quick", 0) == 0; }, "the first screen",
                          120000));
    ASSERT_TRUE(t.waitText("Text holds NUL bytes: opened read-only", 120000));
    t.send(e2e::KEY_ENTER + "x" + SAVE);
    ASSERT_TRUE(t.waitText("NUL bytes in the text: not saved over the file - Press return:", 120000));
    t.send(e2e::KEY_ENTER);
    EXPECT_TRUE(t.readFile("big.txt") == text);
}

// A line to start at (-g) waits for the whole text.
TEST(ReadLater, StartAtTheLastLine)
{
    const std::string text = numbered(0, 40u << 20, "\n");
    const long lines = static_cast<long>(std::count(text.begin(), text.end(), '\n'));
    Term t(editing({{"big.txt", text}}, {"big.txt", "-g" + std::to_string(lines)}, BIGSETUP));
    const std::string at = "Line " + std::to_string(lines) + " [";
    ASSERT_TRUE(t.waitFor([&] { return t.row(0).find(at) != std::string::npos; }, "the last line number", 120000));
    const std::string last = text.substr(text.rfind('\n', text.size() - 2) + 1, 9);
    EXPECT_TRUE(
        t.waitFor([&] { return t.row(t.cursor().row).rfind(last, 0) == 0; }, "the last line", 120000));
}

// The terminal closing while the rest is read: the editor ends as at any
// other wait, a changed buffer goes to its recovery file, the file read is
// untouched and gets none (it was not changed).
TEST(ReadLater, HangUpWhileTheRestIsRead)
{
    Term t(editing({{"a.txt", "hello\n"}}, {"a.txt"}, BIGSETUP));
    changed(t);
    const std::string text = numbered(0, 200u << 20, "\n");
    t.writeFile("big.txt", text);
    t.send(OPEN + "big.txt" + e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitFor([&] { return t.row(1).rfind("000000000 the quick", 0) == 0; }, "the first screen",
                          120000));
    t.hangup();
    recovered(t);
    EXPECT_TRUE(t.readFile("big.txt") == text);
    EXPECT_FALSE(t.fileExists("big.txt.wejsave"));
}

}  // namespace
