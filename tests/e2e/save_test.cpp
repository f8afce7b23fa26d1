// save_test.cpp: saving end to end, compared byte for byte with what the
// test expects on disk: unchanged files of every kind come back as they
// were (a large one read in many 1 KiB blocks too), backups are numbered in
// WEJbackups, permissions stay, and a save that fails (read-only or full
// directory, a file-size limit, a rename refused) leaves the target as it
// was and says where the text went.
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "harness.h"

namespace {

using e2e::ctrl;
using e2e::Options;
using e2e::Term;
using e2e::statusFile;
using e2e::statusStarts;
using e2e::withFiles;

const std::string SAVE = ctrl('k') + ctrl('s');
const std::string SAVEAS = ctrl('k') + ctrl('w');
const std::string SAVEEXIT = ctrl('k') + ctrl('x');
const std::string EXPORT = ctrl('k') + ctrl('t');

std::string
backup(Term &t, const std::string &name)
{
    return t.home + "/WEJbackups/" + name;
}

// Save the file named on the command line, unchanged, and wait until its
// old version is in the backups (the new one is then in place).
void
saveUnchanged(Term &t, const std::string &name, bool binary)
{
    t.send(SAVE);
    if (binary) {
        ASSERT_TRUE(t.waitText("Binary output file type"));
        ASSERT_TRUE(t.waitText("Proceed [y/n]? [N]:"));
        t.send("y");
    }
    ASSERT_TRUE(t.waitFor([&] { return t.fileExists(backup(t, name + ".0000")); }, "the backup"));
}

TEST(Save, UnchangedFilesComeBackByteForByte)
{
    struct Case {
        const char *name;
        std::string bytes;
        std::string saved;  // what the disk must hold afterwards
        bool binary;
    };
    const std::string l200(200, 'w');
    const Case cases[] = {
        {"msdos", "one\r\ntwo\r\n\r\nfour\r\n", "one\r\ntwo\r\n\r\nfour\r\n", false},
        {"mac", "one\rtwo\r\rfour\r", "one\rtwo\r\rfour\r", false},
        {"unix", "one\ntwo\n\nfour\n", "one\ntwo\n\nfour\n", false},
        {"binary", std::string("one\0two\0\0four\0", 14), std::string("one\0two\0\0four\0", 14), true},
        {"no final line end", "one\ntwo", "one\ntwo", false},
        {"empty", "", "", false},
        {"utf-8 first line", "h\xc3\xa9llo w\xc3\xb6rld \xe2\x82\xac\nzwei\n",
         "h\xc3\xa9llo w\xc3\xb6rld \xe2\x82\xac\nzwei\n", false},
        {"long line split", l200 + "\nnext\n",
         l200.substr(0, 159) + "\n\x02" + l200.substr(159) + "\nnext\n", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Term t(withFiles({{"f", c.bytes}}, {"f"}));
        ASSERT_TRUE(statusStarts(t, "File 1: f"));
        saveUnchanged(t, "f", c.binary);
        EXPECT_EQ(t.readFile("f"), c.saved);
        EXPECT_EQ(t.readFile(backup(t, "f.0000")), c.bytes);
    }
}

// 1 KiB blocks, lines of 17 characters and CR LF: every raw block ends
// with a CR whose LF starts the next read.
TEST(Save, ManyBlocksWithCrLfAcrossBoundaries)
{
    std::string text;
    char buf[32];
    for (int i = 0; i < 20000; i++) {
        std::snprintf(buf, sizeof buf, "%017d\r\n", i);
        text += buf;
    }
    Term t(withFiles({{"big.txt", text}}, {"big.txt"}, "bac=1\nblo=1\n"));
    ASSERT_TRUE(statusStarts(t, "File 1: big.txt"));
    EXPECT_TRUE(t.waitText("Detected file type MSDOS"));
    saveUnchanged(t, "big.txt", false);
    EXPECT_TRUE(t.readFile("big.txt") == text) << "the saved file differs";
}

TEST(Save, OutputKindFromExportImport)
{
    Term t(withFiles({{"f", "a\nb\n"}}, {"f"}));
    ASSERT_TRUE(statusStarts(t, "File 1: f"));
    t.send(EXPORT);
    ASSERT_TRUE(t.waitText("(1=DOS,2=MAC,3=UNIX,4=BINARY) Input [3]:"));
    t.send(e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitText("(1=DOS,2=MAC,3=UNIX,4=BINARY) Output [3]:"));
    t.send("1" + e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitText("(0=OFF,1=ON) Report import type"));
    t.send(e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitText("(0=OFF,1=prompts ON) Block read"));
    t.send(e2e::KEY_ENTER);
    saveUnchanged(t, "f", false);
    EXPECT_EQ(t.readFile("f"), "a\r\nb\r\n");
}

// notes.txt.0000 then .0001; the permission bits stay with the file.
TEST(Save, NumberedBackupsAndPermissions)
{
    Term t(withFiles({{"notes.txt", "v1\n"}}, {"notes.txt"}));
    ASSERT_EQ(chmod(t.path("notes.txt").c_str(), 0640), 0);
    ASSERT_TRUE(statusStarts(t, "File 1: notes.txt"));
    t.send("2" + SAVE);
    ASSERT_TRUE(t.waitFor([&] { return t.readFile("notes.txt") == "2v1\n"; }, "first save"));
    t.send("3" + SAVE);
    // The old version goes to the backup just after the new text takes the name.
    ASSERT_TRUE(t.waitFor([&] {
        return t.readFile("notes.txt") == "23v1\n" && !t.readFile(backup(t, "notes.txt.0001")).empty();
    }, "second save"));
    EXPECT_EQ(t.readFile(backup(t, "notes.txt.0000")), "v1\n");
    EXPECT_EQ(t.readFile(backup(t, "notes.txt.0001")), "2v1\n");
    struct stat st;
    ASSERT_EQ(stat(t.path("notes.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // Nothing else was left beside the file.
    std::string cmd = "test \"$(ls -A '" + t.dir + "')\" = notes.txt";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

TEST(Save, BackupModes)
{
    struct Case {
        const char *name;
        const char *setup;
        const char *file;
        const char *backupdir;  // relative to HOME, "." for the working directory, "" none
        const char *backupname;
    };
    const Case cases[] = {
        {"hidden file", "bac=1\n", ".profile", "home", "#profile.0000"},
        {"current directory", "bac=2\n", "notes.txt", "work", "notes.txt.0000"},
        {"off", "bac=0\n", "notes.txt", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Term t(withFiles({{c.file, "old\n"}}, {c.file}, c.setup));
        ASSERT_TRUE(statusStarts(t, std::string("File 1: ") + c.file));
        t.send("n" + SAVE);
        std::string home = t.home + "/WEJbackups", work = t.dir + "/WEJbackups";
        std::string made = std::string(c.backupdir) == "home"   ? home + "/" + c.backupname
                           : std::string(c.backupdir) == "work" ? work + "/" + c.backupname
                                                                : t.path(c.file);
        // The backup is made after the new text is in place.
        ASSERT_TRUE(t.waitFor([&] { return t.readFile(c.file) == "nold\n" && t.fileExists(made); },
                              "the save and its backup"));
        if (std::string(c.backupdir) == "home")
            EXPECT_EQ(t.readFile(home + "/" + c.backupname), "old\n");
        if (std::string(c.backupdir) == "work") {
            EXPECT_EQ(t.readFile(work + "/" + c.backupname), "old\n");
            EXPECT_FALSE(t.fileExists(home));
        }
        if (std::string(c.backupdir).empty()) {
            EXPECT_FALSE(t.fileExists(home));
            std::string cmd = std::string("test \"$(ls -A '") + t.dir + "')\" = " + c.file;
            EXPECT_EQ(std::system(cmd.c_str()), 0);
        }
    }
}

// A new file: no old version, so no backup.
TEST(Save, NewFileMakesNoBackup)
{
    Term t(withFiles({}, {"new.txt"}));
    ASSERT_TRUE(t.waitText("New File [y/n]? [N]:"));
    t.send("y");
    ASSERT_TRUE(statusStarts(t, "File 1: new.txt"));
    t.send("fresh" + SAVE);
    ASSERT_TRUE(t.waitFor([&] { return t.readFile("new.txt") == "fresh\n"; }, "the save"));
    struct stat st;
    ASSERT_EQ(stat(t.path("new.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(t.fileExists(t.home + "/WEJbackups/new.txt.0000"));
}

// Save as to an existing file asks; N writes nothing, Y writes it and the
// buffer keeps its own name.
TEST(Save, SaveAsAsksBeforeOverwriting)
{
    Term t(withFiles({{"a.txt", "a\n"}, {"b.txt", "b\n"}}, {"a.txt"}));
    ASSERT_TRUE(statusStarts(t, "File 1: a.txt"));
    t.send(SAVEAS);
    ASSERT_TRUE(t.waitText("Enter new file name:"));
    t.send("b.txt" + e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitText("b.txt exists, Overwrite?"));
    t.send("n");
    ASSERT_TRUE(statusStarts(t, "File 1: a.txt"));
    EXPECT_EQ(t.readFile("b.txt"), "b\n");
    t.send(SAVEAS);
    ASSERT_TRUE(t.waitText("Enter new file name:"));
    t.send("b.txt" + e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitText("b.txt exists, Overwrite?"));
    t.send("y");
    ASSERT_TRUE(t.waitFor([&] { return t.readFile("b.txt") == "a\n"; }, "b.txt written"));
    ASSERT_TRUE(statusStarts(t, "Saved " + t.dir + "/b.txt, 1 line"));
    t.send(e2e::KEY_RIGHT_APP);  // the message stays until the next key
    EXPECT_TRUE(statusStarts(t, "File 1: a.txt"));
}

// The empty lines that end a file are kept through a save without edits
// and follow the edits made at the end: a line typed into, taken out of or
// put in among them, text typed past the end, undo. The keys run from the
// cursor at the top of the file; the saved bytes are compared.
TEST(Save, TrailingEmptyLinesFollowTheEdits)
{
    const std::string DOWN = e2e::KEY_DOWN_APP, UP = e2e::KEY_UP_APP;
    const std::string DELLINE = ctrl('y'), LINEEND = ctrl('q') + ctrl('d');
    const std::string SWAPLINES = ctrl('o') + "T", SPLIT = ctrl('j'), UNDO = "\x1b[25~", PASTELINE = e2e::KEY_F10;
    const std::string NEXT = ctrl('l'), PREV = ctrl('q') + ctrl('l');
    std::string tall;
    for (int i = 1; i <= 30; i++)
        tall += "line " + std::to_string(i) + "\n";
    tall += "\n\n\n";
    struct Case {
        const char *name;
        std::string bytes, keys, saved;
    };
    const Case cases[] = {
        {"only a line end", "\n", "", "\n"},
        {"two trailing empty lines", "a\n\n\n", DOWN + DOWN + DOWN, "a\n\n\n"},
        {"empty lines inside, no last line end", "a\n\n\nb", DOWN + DOWN + DOWN, "a\n\n\nb"},
        {"scrolled past the end and back", tall, e2e::times(DOWN, 40) + e2e::times(UP, 40), tall},
        {"typed into the only empty line", "\n", "x", "x\n"},
        {"typed on the last empty line", "a\n\n\n", DOWN + DOWN + "x", "a\n\nx\n"},
        {"last empty line taken out", "a\n\n\n", DOWN + DOWN + DELLINE, "a\n\n"},
        {"both taken out", "a\n\n\n", DOWN + DOWN + DELLINE + UP + DELLINE, "a\n"},
        {"line past the end taken out", "a\n\n", DOWN + DOWN + DOWN + DELLINE, "a\n\n"},
        {"last text line taken out", "a\n\nb\n", DOWN + DOWN + DELLINE, "a\n\n"},
        {"split at the end of the last line", "a\n", LINEEND + SPLIT, "a\n\n"},
        {"split among the empty lines", "a\n\n", DOWN + SPLIT, "a\n\n\n"},
        {"split at the end, no last line end", "a", LINEEND + SPLIT, "a\n"},
        {"typed far below the end", "a\n", DOWN + DOWN + DOWN + DOWN + "x", "a\n\n\n\nx\n"},
        {"typed past the end, then split", "a\n", DOWN + DOWN + "x" + SPLIT, "a\n\nx\n\n"},
        {"lines past the end changing places", "a\n", DOWN + DOWN + SWAPLINES, "a\n"},
        {"last line changing places with the one after", "a\nb\n", DOWN + DOWN + SWAPLINES, "a\n\nb\n"},
        {"empty line taken out and pasted back", "a\n\n\n", DOWN + DELLINE + PASTELINE, "a\n\n\n"},
        {"taking out undone", "a\n\n\n", DOWN + DOWN + DELLINE + UP + DELLINE + UNDO + UNDO, "a\n\n\n"},
        {"kept over a switch to another file", "a\n\n", DOWN + DELLINE + NEXT + PREV, "a\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Term t(withFiles({{"f", c.bytes}, {"g", "other\n"}}, {"f", "g"}, "bac=0\n2001 Undo\n key=\\E[25~\n"));
        ASSERT_TRUE(statusStarts(t, "File 1: f"));
        t.send(c.keys + SAVE);
        ASSERT_TRUE(t.waitText("Saved f,"));
        EXPECT_EQ(t.readFile("f"), c.saved);
    }
    // A file put in on the line after the end brings its empty last lines.
    Term t(withFiles({{"f", "a\n"}, {"h", "inj\n\n"}}, {"f"}, "bac=0\n"));
    ASSERT_TRUE(statusStarts(t, "File 1: f"));
    t.send(DOWN + ctrl('k') + ctrl('r'));
    ASSERT_TRUE(t.waitText("Enter file to inject:"));
    t.send("h" + e2e::KEY_ENTER);
    ASSERT_TRUE(e2e::showsRows(t, {"a", "inj"}));
    t.send(SAVE);
    ASSERT_TRUE(t.waitText("Saved f,"));
    EXPECT_EQ(t.readFile("f"), "a\ninj\n\n");
}

// Save then exit quits outright for a name with ".mm-outgoing" in it, and
// suspends otherwise.
TEST(Save, SaveThenExit)
{
    {
        Term t(withFiles({{"x.mm-outgoing", "m\n"}}, {"x.mm-outgoing"}));
        ASSERT_TRUE(statusStarts(t, "File 1: x.mm-outgoing"));
        t.send("1" + SAVEEXIT);
        ASSERT_TRUE(t.waitExit());
        EXPECT_EQ(t.exitStatus(), 0);
        EXPECT_EQ(t.readFile("x.mm-outgoing"), "1m\n");
    }
    {
        Term t(withFiles({{"a.txt", "a\n"}}, {"a.txt"}));
        ASSERT_TRUE(statusStarts(t, "File 1: a.txt"));
        t.send("1" + SAVEEXIT);
        ASSERT_TRUE(t.waitStopped());
        EXPECT_EQ(t.readFile("a.txt"), "1a\n");
    }
}

// ---------------------------------------------------------------- failures

// A small file system of its own for the failure tests, unmounted and
// removed at the end. Skipped where mounting is not allowed.
class Mount {
public:
    explicit Mount(const char *options)
    {
        char tmpl[] = "/tmp/wej-mount-XXXXXX";
        if (mkdtemp(tmpl) == nullptr)
            return;
        path = tmpl;
        ok = ::mount("tmpfs", path.c_str(), "tmpfs", 0, options) == 0;
    }
    ~Mount()
    {
        if (ok)
            ::umount(path.c_str());
        if (!path.empty())
            ::rmdir(path.c_str());
    }
    void write(const std::string &name, const std::string &text) const
    {
        FILE *f = std::fopen((path + "/" + name).c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    std::string read(const std::string &name) const
    {
        std::string s;
        FILE *f = std::fopen((path + "/" + name).c_str(), "rb");
        if (!f)
            return "<missing>";
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            s.append(buf, n);
        std::fclose(f);
        return s;
    }
    bool readonly() { return ::mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }
    std::string path;
    bool ok = false;
};

// The text of the file the screen names after prefix, read from disk.
std::string
namedfile(Term &t, const std::string &prefix)
{
    for (const std::string &r : t.rows()) {
        size_t at = r.find(prefix);
        if (at != std::string::npos)
            return r.substr(at + prefix.size());
    }
    return "";
}

// The file system is read-only: no temporary file can be made and the file
// cannot be written in place; the user is told and asked for another name,
// and can save elsewhere.
TEST(SaveFails, ReadOnlyDirectory)
{
    Mount m("size=64k");
    if (!m.ok)
        GTEST_SKIP() << "no tmpfs mount here";
    m.write("ro.txt", "old\n");
    ASSERT_TRUE(m.readonly());
    Term t(withFiles({}, {m.path + "/ro.txt"}));
    ASSERT_TRUE(statusFile(t, 1, "/ro.txt"));
    t.send("new " + SAVE);
    ASSERT_TRUE(t.waitText("Can't open to write: " + m.path + "/ro.txt"));
    t.send(e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitText("Enter output file name: " + m.path + "/"));
    std::string erase;
    for (size_t i = 0; i <= m.path.size(); i++)
        erase += e2e::KEY_BACKSPACE;
    t.send(erase + t.dir + "/elsewhere.txt" + e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitFor([&] { return t.fileExists("elsewhere.txt"); }, "the other file"));
    EXPECT_EQ(t.readFile("elsewhere.txt"), "new old\n");
    EXPECT_EQ(m.read("ro.txt"), "old\n");
    ASSERT_TRUE(statusStarts(t, "Saved " + t.dir + "/elsewhere.txt, 1 line"));
    t.send(e2e::KEY_RIGHT_APP);  // the message stays until the next key
    ASSERT_TRUE(statusFile(t, 1, "/elsewhere.txt"));
}

// Where the file's directory cannot take the recovery file, $HOME does.
TEST(SaveFails, RecoveryFallsBackToHome)
{
    Mount m("size=64k");
    if (!m.ok)
        GTEST_SKIP() << "no tmpfs mount here";
    m.write("ro.txt", "old\n");
    ASSERT_TRUE(m.readonly());
    Term t(withFiles({}, {m.path + "/ro.txt"}));
    ASSERT_TRUE(statusFile(t, 1, "/ro.txt"));
    t.send("typed ");
    ASSERT_TRUE(t.waitRow(1, "typed old"));
    t.hangup();
    ASSERT_TRUE(t.waitExit());
    EXPECT_EQ(t.readFile(t.home + "/ro.txt.wejsave"), "typed old\n");
    EXPECT_EQ(m.read("ro.txt"), "old\n");
}

// The disk fills during the write: "File not saved", the text goes to
// /tmp, and the screen names that file; the target is unchanged.
TEST(SaveFails, FullDisk)
{
    Mount m("size=8k");
    if (!m.ok)
        GTEST_SKIP() << "no tmpfs mount here";
    std::string text;
    for (int i = 0; i < 200; i++)
        text += "line " + std::to_string(i) + " of the full disk\n";
    m.write("full.txt", text);
    Term t(withFiles({}, {m.path + "/full.txt"}));
    ASSERT_TRUE(statusFile(t, 1, "/full.txt"));
    t.send("X" + SAVE);
    ASSERT_TRUE(t.waitText("File not saved - Press return:"));
    t.send(e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitRow(3, "Disk file " + m.path + "/full.txt is unchanged."));
    EXPECT_EQ(t.row(1), "Out of disk space:");
    std::string saved = namedfile(t, "The editor image has been partially saved in ");
    ASSERT_EQ(saved.rfind("/tmp/wej", 0), 0u) << t.screen();
    t.send(e2e::KEY_ENTER);
    ASSERT_TRUE(statusFile(t, 1, "/full.txt"));
    EXPECT_EQ(m.read("full.txt"), text);
    EXPECT_EQ(t.readFile(saved), "X" + text);
    std::remove(saved.c_str());
    std::string cmd = "test \"$(ls -A '" + m.path + "')\" = full.txt";
    EXPECT_EQ(std::system(cmd.c_str()), 0);  // no temporary file left behind
}

// A file-size limit on the editor: both attempts fail; the target stays.
TEST(SaveFails, FileSizeLimit)
{
    std::string text;
    for (int i = 0; i < 2000; i++)
        text += "line " + std::to_string(i) + "\n";
    Options o = withFiles({{"big.txt", text}}, {"-c", "ulimit -f 8; exec \"$0\" \"$@\"", WEJ_BINARY, "big.txt"});
    o.program = "/bin/sh";
    Term t(o);
    ASSERT_TRUE(statusStarts(t, "File 1: big.txt"));
    t.send("X" + SAVE);
    ASSERT_TRUE(t.waitText("File not saved - Press return:"));
    // The second attempt, in /tmp, fails the same way: the message comes
    // again after the screen has changed.
    t.resetByteCount();
    t.send(e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitFor([&] { return t.bytesWritten() > 0 && t.row(0) == "File not saved - Press return:"; },
                          "the second failure"));
    // The same prompt twice: the editor drops keys typed ahead of it, so the
    // answer waits until the editor has gone quiet at the second one.
    t.settle(300);
    t.send(e2e::KEY_ENTER);
    ASSERT_TRUE(t.waitRow(3, "Disk file big.txt is unchanged."));
    ASSERT_TRUE(t.waitRow(0, "Press return:"));
    t.settle(300);
    EXPECT_EQ(t.row(1), "Out of disk space:");
    std::string partial = namedfile(t, "The editor image has been partially saved in ");
    t.send(e2e::KEY_ENTER);
    ASSERT_TRUE(statusStarts(t, "File 1: big.txt"));
    EXPECT_EQ(t.readFile("big.txt"), text);
    std::remove(partial.c_str());
}

// The old version cannot be moved aside (the name is now a directory): the
// new text stays in the temporary file the screen names.
TEST(SaveFails, RenameRefused)
{
    Term t(withFiles({}, {"d"}));
    ASSERT_TRUE(t.waitText("New File [y/n]? [N]:"));
    t.send("y");
    ASSERT_TRUE(statusStarts(t, "File 1: d"));
    t.send("kept");
    ASSERT_TRUE(t.waitRow(1, "kept"));
    ASSERT_EQ(mkdir(t.path("d").c_str(), 0755), 0);
    t.writeFile("d/inside", "x");
    t.send(SAVE);
    ASSERT_TRUE(t.waitRow(4, "Disk file d is unchanged."));
    EXPECT_EQ(t.row(1), "Original file d");
    EXPECT_EQ(t.row(2).rfind("Could not be renamed to wej", 0), 0u);
    std::string tmp = namedfile(t, "The file was saved as: ");
    ASSERT_EQ(tmp.rfind("wej", 0), 0u);
    EXPECT_EQ(t.readFile(tmp), "kept\n");
    EXPECT_EQ(t.readFile("d/inside"), "x");
    t.send(e2e::KEY_ENTER);
    ASSERT_TRUE(statusStarts(t, "File 1: d"));
}

}  // namespace
