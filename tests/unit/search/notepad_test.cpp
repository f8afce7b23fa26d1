// Tests of the NotePad's records: finding record n from the end on
// NotePads of many small blocks (written by hand, against a model of the
// separator rules), adding records from lists, file lines and column
// strips (also while the NotePad is current), and pasting records as lines
// and as matrices.
#include <optional>
#include <random>
#include <string>

#include "notepad_fixture.h"
#include "search/notepad.h"
#include "terminal/screen.h"
#include "text/cursor.h"
#include "text/filetable.h"
#include "text/linestore.h"

using namespace wej;
using notepadtest::NotepadTest;
using storetest::Lines;

namespace {

const std::string S = "\001";  // a separator line

// Record n from the end by the rules, read line by line: a separator is a
// line holding only ^A, except the NotePad's last line; record n starts
// after the n-th such line from the end (or at the first line when there
// are n - 1) and runs to the next line holding only ^A.
std::optional<Lines>
modelRecord(const Lines &np, int n)
{
    std::vector<size_t> seps;
    for (size_t i = 0; i + 1 < np.size(); i++)
        if (np[i] == S)
            seps.push_back(i);
    size_t start;
    if (n >= 1 && static_cast<size_t>(n) <= seps.size())
        start = seps[seps.size() - static_cast<size_t>(n)] + 1;
    else if (static_cast<size_t>(n) == seps.size() + 1)
        start = 0;
    else
        return std::nullopt;
    Lines rec;
    for (size_t i = start; i < np.size() && np[i] != S; i++)
        rec.push_back(np[i]);
    return rec;
}

class Notepad : public NotepadTest {
protected:
    // Make the NotePad the current file, as a switch to it does.
    static void enterNotePad()
    {
        savefinfo(changeflag);
        ASSERT_EQ(newedit(0), 0);
        UnPackScreenBuffer(row);
        getfinfo(&changeflag);
    }

    static int paste(int matrix, int insert, int n, int *w = nullptr, int *mm = nullptr)
    {
        int width = 0, mismatch = 0;
        int k = poplines(matrix, insert, n, &width, &mismatch);
        if (w)
            *w = width;
        if (mm)
            *mm = mismatch;
        return k;
    }

    static char **fromFile()
    {
        static char *none[1] = {nullptr};
        return none;
    }
};

// Random hand-made NotePads cut into blocks of 8 to 64 bytes: every record
// n pastes exactly the model's lines; past the first record nothing.
TEST_F(Notepad, RecordsAcrossSmallBlocksFollowTheSeparatorRules)
{
    const char *pieces[] = {"a", "bb", "", "\001", "\001x", "x\001", "ccc", "\001\001", "dd d"};
    std::mt19937 rng(2024);
    for (int round = 0; round < 150; round++) {
        Lines np;
        int nlines = static_cast<int>(rng() % 30);
        for (int i = 0; i < nlines; i++)
            np.push_back(pieces[rng() % (sizeof pieces / sizeof *pieces)]);
        int per = 8 + static_cast<int>(rng() % 57);
        reload({"END"});
        setNotePad(np, per);
        ASSERT_TRUE(storetest::storeInvariants());
        for (int n = 1; n <= nlines + 2; n++) {
            SCOPED_TRACE("round " + std::to_string(round) + " seed 2024, record " + std::to_string(n));
            std::optional<Lines> want = modelRecord(np, n);
            int pos = -1, off = -1;
            ASSERT_EQ(findrecord(n, &pos, &off), want ? 1 : 0);
            int k = paste(0, 1, n);
            Lines expect = want ? *want : Lines{};
            ASSERT_EQ(k, static_cast<int>(expect.size()));
            expect.push_back("END");
            ASSERT_EQ(text(), expect);
            if (k > 0)
                reload({"END"});
        }
        ASSERT_EQ(notepad(), np);  // pasting reads the NotePad, never changes it
    }
}

TEST_F(Notepad, EmptyAndSeparatorOnlyNotePadsPasteNothing)
{
    struct Case {
        const char *name;
        Lines np;
    };
    const Case cases[] = {
        {"empty", {}},
        {"one separator", {S}},
        {"separators only", {S, S, S}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reload({"x"});
        setNotePad(c.np, 64);
        for (int n = 1; n <= 4; n++)
            EXPECT_EQ(paste(0, 1, n), 0);
        EXPECT_EQ(text(), Lines{"x"});
    }
}

// Records added from lists: a single line joins the last record (its
// separator taken off and put back after it), several lines make a record
// of their own; a negative count empties the NotePad first.
TEST_F(Notepad, RecordsFromLists)
{
    struct Case {
        const char *name;
        Lines before;
        Lines list;
        int count;
        Lines after;
    };
    const Case cases[] = {
        {"one line into an empty NotePad", {}, {"one"}, 1, {"one", S}},
        {"one line joins the last record", {"one", S}, {"two"}, 1, {"one", "two", S}},
        {"a count of 0 is one line", {"one", S}, {"two"}, 0, {"one", "two", S}},
        {"two lines start a record", {"one", S}, {"a", "b"}, 2, {"one", S, "a", "b", S}},
        {"two lines into an empty NotePad", {}, {"a", "b"}, 2, {"a", "b", S}},
        {"negative count empties first", {"one", S, "two", S}, {"a", "b"}, -2, {"a", "b", S}},
        {"hand edit without a final separator: joins", {"x", "y"}, {"z"}, 1, {"x", "y", "z", S}},
        {"hand edit without a final separator: closed", {"x", "y"}, {"a", "b"}, 2,
         {"x", "y", S, "a", "b", S}},
        {"an empty line is a line", {"one", S}, {""}, 1, {"one", "", S}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reload({"text"});
        setNotePad(c.before, 1024);
        std::vector<char *> list;
        for (const std::string &s : c.list)
            list.push_back(const_cast<char *>(s.c_str()));
        list.push_back(nullptr);
        finfo[0].dirty = 0;
        EXPECT_EQ(pushlines(0, 0, list.data(), c.count), static_cast<int>(c.list.size()));
        EXPECT_EQ(notepad(), c.after);
        EXPECT_EQ(finfo[0].dirty, 1);
        int lines = static_cast<int>(c.after.size());
        EXPECT_EQ(finfo[0].lncount, lines + 1);
        EXPECT_EQ(finfo[0].row, std::min(lines, ROWMAX / 2));
        EXPECT_EQ(text(), Lines{"text"});
        EXPECT_EQ(curfile, 1);
        EXPECT_TRUE(storetest::storeInvariants());
    }
}

// Lines from the cursor on, out of a file of many blocks into a NotePad of
// many blocks: every block the NotePad takes moves the file's block
// records, which must not change what is read.
TEST_F(Notepad, LinesFromAFileOfManyBlocks)
{
    Lines file;
    for (int i = 1; i <= 300; i++)
        file.push_back("line " + std::to_string(i) + " of the file");
    reload(file);
    Lines np;
    for (int i = 0; i < 60; i++) {
        np.push_back("old record " + std::to_string(i) + " with some text in it");
        np.push_back(S);
    }
    setNotePad(np, 1024);
    place(150, 3);
    int r = row, c = col, l = lncount;
    ASSERT_EQ(pushlines(0, 0, fromFile(), 40), 40);
    Lines want = np;
    for (int i = 150; i < 190; i++)
        want.push_back(file[static_cast<size_t>(i - 1)]);
    want.push_back(S);
    EXPECT_EQ(notepad(), want);
    EXPECT_GT(finfo[0].nblocks, 3);
    EXPECT_EQ(text(), file);
    EXPECT_EQ(std::make_tuple(row, col, lncount), std::make_tuple(r, c, l));
    EXPECT_TRUE(storetest::storeInvariants());

    // Past the end of the text only the lines that exist are taken.
    place(298, 0);
    EXPECT_EQ(pushlines(0, 0, fromFile(), 10), 3);
    Lines tail = notepad();
    EXPECT_EQ(Lines(tail.end() - 4, tail.end()), (Lines{file[297], file[298], file[299], S}));
}

TEST_F(Notepad, ColumnStripsArePaddedOrCut)
{
    reload({"abcdefgh", "ab", "abcd", "a\tbcdefghijk"});
    place(1, 0);
    EXPECT_EQ(pushlines(2, 4, fromFile(), 4), 4);
    EXPECT_EQ(notepad(), (Lines{"cdef", "    ", "cd  ", "    ", S}));
    // A strip of one line is a record of its own, not a joining line.
    EXPECT_EQ(pushlines(1, 2, fromFile(), 1), 1);
    EXPECT_EQ(notepad(), (Lines{"cdef", "    ", "cd  ", "    ", S, "bc", S}));
}

// While the NotePad is current, a copy of its own lines adds nothing (and
// a negative count does not empty it); a list is added as usual and the
// window shows the NotePad's end.
TEST_F(Notepad, CopiesWhileTheNotePadIsCurrent)
{
    reload({"text"});
    setNotePad({"a", "b", S}, 1024);
    enterNotePad();
    ASSERT_EQ(text(), (Lines{"a", "b", S}));
    place(1, 0);
    EXPECT_EQ(pushlines(0, 0, fromFile(), 2), 0);
    EXPECT_EQ(pushlines(0, 0, fromFile(), -2), 0);
    EXPECT_EQ(text(), (Lines{"a", "b", S}));
    char one[] = "c";
    char *list[] = {one, nullptr};
    changeflag = 0;
    EXPECT_EQ(pushlines(0, 0, list, 1), 1);
    EXPECT_EQ(text(), (Lines{"a", "b", "c", S}));
    EXPECT_EQ(lncount, 5);
    EXPECT_EQ(row, std::min(4, ROWMAX / 2));
    EXPECT_EQ(line[row][0], 0);
    EXPECT_EQ(std::string(line[row - 1]), S);
    EXPECT_EQ(changeflag, 1);
    EXPECT_TRUE(storetest::storeInvariants());
}

TEST_F(Notepad, MatrixPastesInsertOrPaint)
{
    const Lines np = {"ab", "cd", S, "x", "yyy", S};
    struct Case {
        const char *name;
        int matrix, insert, n;
        Lines after;
        int pasted, width, mismatch;
    };
    const Case cases[] = {
        {"insert", 1, 1, 2, {"12ab345", "67cd890", "abc"}, 2, 2, 0},
        {"insert stops at a line of another length", 1, 1, 1, {"12x345", "67890", "abc"}, 1, 1, -1},
        {"paint over", 1, 0, 1, {"12x45", "67yyy", "abc"}, 2, 3, 0},
        {"lines above the cursor line", 0, 1, 2, {"ab", "cd", "12345", "67890", "abc"}, 2, 2, 0},
        {"no such record", 1, 1, 3, {"12345", "67890", "abc"}, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reload({"12345", "67890", "abc"});
        setNotePad(np, 1024);
        place(1, 2);
        int r = row, w = -1, mm = 1;
        EXPECT_EQ(paste(c.matrix, c.insert, c.n, &w, &mm), c.pasted);
        EXPECT_EQ(text(), c.after);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(mm, c.mismatch);
        EXPECT_EQ(row, r);
        EXPECT_EQ(lncount, 1);
        if (c.pasted > 0) {
            EXPECT_EQ(curoff + col, c.matrix ? 2 : 0);
            EXPECT_EQ(markset, 1);
            EXPECT_EQ(markline, c.pasted);
            EXPECT_EQ(markcol, 2 + c.width - 1);
        }
        EXPECT_TRUE(storetest::storeInvariants());
    }
}

// A matrix running past the end of the text makes the lines it needs.
TEST_F(Notepad, MatrixPastBothEnds)
{
    reload({"12345"});
    setNotePad({"ab", "cd", "ef", S}, 1024);
    place(1, 3);
    EXPECT_EQ(paste(1, 1, 1), 3);
    EXPECT_EQ(text(), (Lines{"123ab45", "   cd", "   ef"}));
}

// Pasting while the NotePad is current copies the record first, so the
// lines it pastes into the NotePad do not disturb the reading.
TEST_F(Notepad, PasteIntoTheNotePadItself)
{
    reload({"text"});
    setNotePad({"a", "b", S, "c", "d", S}, 16);
    enterNotePad();
    place(1, 0);
    EXPECT_EQ(paste(0, 1, 1), 2);
    EXPECT_EQ(text(), (Lines{"c", "d", "a", "b", S, "c", "d", S}));
    EXPECT_EQ(lncount, 1);
    EXPECT_TRUE(storetest::storeInvariants());
}

}  // namespace
