// filetable_test.cpp: the open-file table on the store fixture: searching
// for the next open slot, the buffer list, freeing and reusing slots,
// switching files through the blocks, and packing the window with an exact
// undo when the store runs out of room.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../text/store_fixture.h"
#include "support/buffers.h"
#include "support/memory.h"
#include "support/setupvalues.h"
#include "support/sizes.h"
#include "terminal/screen.h"
#include "text/blocks.h"
#include "text/filetable.h"
#include "text/linestore.h"

namespace {

using storetest::Lines;

class FileTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = storetest::saveGlobals();
        storetest::Settings s;
        s.maxinfo = 16;
        storetest::startStore(s);
        wej::corefinfo(0, "NotePad");
        wej::corefinfo(1, "one");
    }
    void TearDown() override
    {
        storetest::releaseStore();
        storetest::restoreGlobals(saved);
    }
    void open(int slot, const char *name)
    {
        wej::corefinfo(slot, name);
        wej::finfo[slot].status = 1;
    }
    storetest::Saved saved{};
};

// Slots 0, 1, 3 and 9 open of 16.
TEST_F(FileTable, NextOpenSlotWraps)
{
    open(3, "three");
    open(9, "nine");
    struct Case {
        const char *name;
        int start, dir, want;
    };
    const Case cases[] = {
        {"open start", 1, 1, 1},      {"up to the next", 2, 1, 3},   {"up past the top", 10, 1, 0},
        {"down", 8, -1, 3},           {"down to 0", 0, -1, 0},       {"below 0 wraps", -1, -1, 9},
        {"far below wraps", -14, -1, 1}, {"past the table", 17, 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wej::nextslot(c.start, c.dir), c.want);
    }
    // nextfile: |n| as the start, the sign as the direction, a start past
    // the table as 0; so "Next File" goes 1 -> 3 -> 9 -> 0 -> 1.
    EXPECT_EQ(wej::nextfile(1 + 1), 3);
    EXPECT_EQ(wej::nextfile(3 + 1), 9);
    EXPECT_EQ(wej::nextfile(9 + 1), 0);
    EXPECT_EQ(wej::nextfile(0 + 1), 1);
    EXPECT_EQ(wej::nextfile(16), 0);
    EXPECT_EQ(wej::nextfile(-8), 3);
}

TEST_F(FileTable, NamesMatchWhole)
{
    open(3, "notes.txt");
    EXPECT_EQ(wej::isinfo("notes.txt"), 4);
    EXPECT_EQ(wej::isinfo("notes"), 0);
    EXPECT_EQ(wej::isinfo("notes.txt2"), 0);
    EXPECT_EQ(wej::isinfo("Notes.txt"), 0);
    EXPECT_EQ(wej::usedfiles(), 3);
}

TEST_F(FileTable, BufferList)
{
    open(12, "twelve");
    wej::curfile = 12;
    char *list[8];
    int cur = -1;
    int n = wej::getbufferlist(list, 8, &cur);
    ASSERT_EQ(n, 3);
    const char *want[] = {"00. NotePad", "01. one", "12. twelve"};
    for (int i = 0; i < n; i++) {
        EXPECT_STREQ(list[i], want[i]);
        EXPECT_EQ(list[i][std::strlen(list[i]) + 1], ' ');  // the status byte
        std::free(list[i]);
    }
    EXPECT_EQ(cur, 2);
    EXPECT_EQ(wej::getbufferlist(list, 2, &cur), 2);  // no more than the room
    std::free(list[0]);
    std::free(list[1]);
}

// A closed slot and its blocks are given back; the slot comes back first,
// with every counter 0 and the NotePad's kinds.
TEST_F(FileTable, ScrappedSlotIsReusedClean)
{
    open(2, "two");
    wej::finfo[0].intexttype = wej::finfo[0].outtexttype = 1;
    wej::FileInfo &f = wej::finfo[2];
    f.markset = f.markcol = f.markline = 7;
    f.row = f.col = f.lncount = f.dirty = 5;
    f.intexttype = f.outtexttype = 4;
    for (int i = 0; i < 3; i++) {
        int b = wej::crBLOCK();
        std::memcpy(wej::getmemblock(b), "x", 2);
        ASSERT_EQ(wej::addinfo(b, 1, 2, 0, wej::startindex(2) + f.nblocks), 0);
        f.nblocks++;
    }
    int used = wej::USEDBLOCK;
    wej::scrapfile(2);
    EXPECT_EQ(wej::USEDBLOCK, used - 3);
    EXPECT_EQ(f.status, 0);
    EXPECT_EQ(f.fname, nullptr);
    EXPECT_EQ(wej::getslot(), 2);
    EXPECT_EQ(f.nblocks + f.markset + f.markcol + f.markline + f.row + f.col + f.lncount + f.dirty, 0);
    EXPECT_EQ(f.intexttype, 1);
    EXPECT_EQ(f.outtexttype, 1);
    EXPECT_TRUE(storetest::storeInvariants());
}

// Switching away stores the whole edit buffer in the file's blocks;
// switching back brings the same window.
TEST_F(FileTable, SwitchStowsAndRestores)
{
    char buf[64];
    for (int i = 60; i >= 1; i--) {
        std::snprintf(buf, sizeof buf, "line %d", i);
        ASSERT_NE(wej::hiPush(buf), nullptr);
    }
    wej::UnPackScreenBuffer(0);
    for (int i = 0; i < 20; i++) {  // scroll: rows go to the low stack
        wej::loPush(wej::line[0]);
        for (int r = 0; r < wej::ROWMAX; r++)
            std::swap(wej::line[r], wej::line[r + 1]);
        wej::hiPull(wej::line[wej::ROWMAX]);
        wej::lncount++;
    }
    wej::row = 2;
    wej::lncount += 2;
    Lines window = storetest::windowLines();
    open(2, "two");
    ASSERT_EQ(wej::newedit(2), 0);
    EXPECT_EQ(wej::curfile, 2);
    EXPECT_EQ(wej::finfo[1].status, 1);
    EXPECT_EQ(wej::finfo[1].row, 2);
    EXPECT_EQ(wej::finfo[1].lncount, 23);
    Lines stored = storetest::slotLines(1);
    ASSERT_EQ(stored.size(), 60u);
    EXPECT_EQ(stored[20], "line 21");
    ASSERT_EQ(wej::newedit(1), 0);
    wej::UnPackScreenBuffer(wej::row);
    EXPECT_EQ(storetest::windowLines(), window);
    EXPECT_EQ(wej::lncount, 23);
    EXPECT_TRUE(storetest::storeInvariants());
}

// With every block taken and the gap a few lines above HEADROOM, packing
// fails part of the way: what it stored is taken back byte for byte (tab
// lines included, which a shaped pull would expand or split), and the rows
// still hold the window. Where it fits, pack and unpack keep the text.
TEST_F(FileTable, PackUndoesExactly)
{
    std::vector<int> taken;
    for (int b; (b = wej::crBLOCK()) >= 0;)
        taken.push_back(b);
    const Lines rows = {"\t\t\t\t\t\tsix tabs", "row one  ", "", "row three", ""};
    for (int margin = 0; margin < 70; margin += 3) {
        SCOPED_TRACE(margin);
        wej::emptystore();
        char buf[16];
        std::strcpy(buf, "0123456789");
        while (wej::hbuf - wej::lbuf - 11 > wej::HEADROOM + margin)
            ASSERT_NE(wej::loPut(buf), nullptr);
        for (int r = 0; r <= wej::ROWMAX; r++)
            std::strcpy(wej::line[r], rows[static_cast<size_t>(r)].c_str());
        std::string low(wej::bufbase, static_cast<size_t>(wej::lbuf - wej::bufbase + 1));
        std::string high(wej::hbuf, static_cast<size_t>(wej::ebuf - wej::hbuf));
        if (wej::PackScreenBuffer(2) == 0) {
            EXPECT_EQ(wej::packed, 1);
            wej::UnPackScreenBuffer(2);
            EXPECT_EQ(wej::line[1], rows[1]);
            EXPECT_EQ(std::string(wej::line[3]), rows[3]);
        } else {
            EXPECT_EQ(std::string(wej::bufbase, static_cast<size_t>(wej::lbuf - wej::bufbase + 1)), low);
            EXPECT_EQ(std::string(wej::hbuf, static_cast<size_t>(wej::ebuf - wej::hbuf)), high);
            EXPECT_EQ(storetest::windowLines(), rows);
        }
    }
    for (int b : taken)
        wej::rlBLOCK(b);
}

// ---------------------------------------------------------------- block list

TEST_F(FileTable, FreshTableIsZeroed)
{
    for (int i = 0; i < wej::maxinfo; i++)
        std::free(wej::finfo[i].fname);
    std::free(wej::finfo);
    wej::finfo = nullptr;
    wej::curfile = 1;
    wej::initfinfo();  // a new table, as the editor's start-up makes it
    EXPECT_EQ(wej::curfile, 0);
    for (int i = 0; i < wej::maxinfo; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(wej::finfo[i].status, 0);
        EXPECT_EQ(wej::finfo[i].nblocks, 0);
        EXPECT_EQ(wej::finfo[i].fname, nullptr);
    }
}

// Slot s's records start after those of every lower slot, free slots included.
TEST_F(FileTable, StartIndexCountsLowerSlots)
{
    const int nblocks[] = {2, 0, 3, 1};
    for (int i = 0; i < 4; i++)
        wej::finfo[i].nblocks = nblocks[i];
    const int cases[][2] = {{0, 0}, {1, 2}, {2, 2}, {3, 5}, {4, 6}, {-1, -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(wej::startindex(c[0]), c[1]);
    }
    EXPECT_EQ(wej::startindex(wej::maxinfo), -1);
    for (int i = 0; i < 4; i++)
        wej::finfo[i].nblocks = 0;
}

std::vector<int>
recordBlocks()
{
    std::vector<int> out;
    for (int i = 0; i < wej::meminfocount; i++)
        out.push_back(wej::meminfo[i].block);
    return out;
}

// Records stay packed: an insert moves the later ones up, a removal down.
TEST_F(FileTable, RecordsStayPacked)
{
    ASSERT_EQ(wej::addinfo(10, 1, 5, 0, 0), 0);
    ASSERT_EQ(wej::addinfo(30, 3, 7, 0, 1), 0);
    ASSERT_EQ(wej::addinfo(20, 2, 6, 1, 1), 0);
    ASSERT_EQ(wej::addinfo(5, 0, 9, 0, 0), 0);
    EXPECT_EQ(recordBlocks(), (std::vector<int>{5, 10, 20, 30}));
    EXPECT_EQ(wej::meminfo[2].lines, 2);
    EXPECT_EQ(wej::meminfo[2].length, 6);
    EXPECT_EQ(wej::meminfo[2].raw, 1);
    EXPECT_EQ(wej::killinfo(1), 0);
    EXPECT_EQ(recordBlocks(), (std::vector<int>{5, 20, 30}));
    EXPECT_EQ(wej::killinfo(2), 0);
    EXPECT_EQ(recordBlocks(), (std::vector<int>{5, 20}));
    // Nothing past the live records: no holes, nothing to remove.
    struct Case {
        const char *name;
        int index;
    };
    const Case refused[] = {{"past the records", 3}, {"negative", -1}, {"past the table", wej::MAXBLOCK}};
    for (const Case &c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wej::addinfo(1, 0, 1, 0, c.index), -1);
    }
    EXPECT_EQ(wej::killinfo(2), -1);
    EXPECT_EQ(wej::killinfo(wej::MAXBLOCK), -1);
    EXPECT_EQ(recordBlocks(), (std::vector<int>{5, 20}));
    while (wej::killinfo(0) == 0) {
    }
    EXPECT_EQ(wej::meminfocount, 0);
}

TEST_F(FileTable, FullRecordTableRefusesInserts)
{
    for (int i = 0; i < wej::MAXBLOCK; i++)
        ASSERT_EQ(wej::addinfo(i, 0, 1, 0, i), 0);
    EXPECT_EQ(wej::addinfo(99, 0, 1, 0, 0), -1);
    EXPECT_EQ(wej::meminfo[0].block, 0);
    EXPECT_EQ(wej::meminfo[wej::MAXBLOCK - 1].block, wej::MAXBLOCK - 1);
    while (wej::killinfo(0) == 0) {
    }
}

// A file's block at a position is found after every lower slot's records.
TEST_F(FileTable, BlockPositionsOfASlot)
{
    for (int i = 0; i < 5; i++)
        ASSERT_EQ(wej::addinfo(i, 1, 2, 0, i), 0);
    wej::finfo[0].nblocks = 2;
    wej::finfo[2].nblocks = 3;
    struct Case {
        int slot, position, index;
    };
    const Case cases[] = {{0, 0, 0}, {0, 1, 1}, {0, 2, -1}, {2, 0, 2}, {2, 2, 4},
                          {2, 3, -1}, {2, -1, -1}, {1, 0, -1}, {-1, 0, -1}, {wej::maxinfo, 0, -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "slot " << c.slot << " position " << c.position);
        EXPECT_EQ(wej::getmeminfoindex(c.slot, c.position), c.index);
    }
    wej::finfo[0].nblocks = 0;
    wej::finfo[2].nblocks = 0;
    while (wej::killinfo(0) == 0) {
    }
}

}  // namespace
