// Block pool and block moves: slot reuse, spill boundaries, reloads and the
// whole-text moves to the end and the top.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "store_fixture.h"

using namespace wej;
using namespace storetest;

namespace {

char *
pushHi(const std::string &s)
{
    static char buf[4096];
    std::memcpy(buf, s.c_str(), s.size() + 1);
    return hiPush(buf);
}

char *
pushLo(const std::string &s)
{
    static char buf[4096];
    std::memcpy(buf, s.c_str(), s.size() + 1);
    return loPush(buf);
}

// count lines of width characters each (plus its NUL), numbered so each differs
Lines
linesOf(int count, int width, const char *tag = "")
{
    Lines out;
    for (int i = 0; i < count; i++) {
        std::string s = tag + std::to_string(i);
        out.push_back(s + std::string(static_cast<size_t>(width) - s.size(), '.'));
    }
    return out;
}

Lines
concat(Lines a, const Lines &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(BlockPool, AlwaysHasAtLeastFiveSlots)
{
    const int saved = MAXXMS, savedMax = MAXBLOCK;
    const int cases[][2] = {{2, 5}, {1, 5}, {5, 5}, {7, 7}, {1024, 1024}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c[0]);
        MAXXMS = c[0];
        XMSinit();
        EXPECT_EQ(MAXBLOCK, c[1]);
    }
    MAXXMS = saved;
    MAXBLOCK = savedMax;
}

TEST_F(StoreTest, ReleasedSlotIsHandedOutFirst)
{
    Settings s;
    s.maxxms = 2;
    startStore(s);
    ASSERT_EQ(MAXBLOCK, 5);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(crBLOCK(), i);
    char *mem1 = getmemblock(1);
    EXPECT_EQ(memmark[3], BLOCKNEW);
    EXPECT_EQ(rlBLOCK(1), 0);
    EXPECT_EQ(memmark[1], BLOCKFREE);
    EXPECT_EQ(USEDBLOCK, 2);
    EXPECT_EQ(crBLOCK(), 1);
    EXPECT_EQ(getmemblock(1), mem1);  // the memory is kept and reused
    EXPECT_EQ(memmark[1], BLOCKUSED);
    EXPECT_EQ(crBLOCK(), 3);
    EXPECT_EQ(crBLOCK(), 4);
    EXPECT_EQ(crBLOCK(), -1);
    EXPECT_EQ(USEDBLOCK, 5);
    EXPECT_EQ(rlBLOCK(4), 0);
    EXPECT_EQ(rlBLOCK(2), 0);
    EXPECT_EQ(crBLOCK(), 2);  // the lowest free slot, not the latest released
    EXPECT_EQ(crBLOCK(), 4);
}

// The slot tables start small and grow as blocks are taken, up to the cap;
// blocks already handed out keep their memory and their text.
TEST_F(StoreTest, PoolGrowsOnDemandUpToTheCap)
{
    Settings s;
    s.maxxms = 300;
    startStore(s);
    ASSERT_LT(POOLSLOTS, 300);
    std::vector<char *> mem;
    for (int i = 0; i < 300; i++) {
        ASSERT_EQ(crBLOCK(), i);
        std::snprintf(getmemblock(i), 16, "b%d", i);
        mem.push_back(getmemblock(i));
        ASSERT_EQ(addinfo(i, 1, 4, 0, i), 0);
    }
    EXPECT_EQ(POOLSLOTS, 300);
    EXPECT_EQ(crBLOCK(), -1);
    EXPECT_EQ(addinfo(0, 0, 1, 0, 0), -1);
    for (int i = 0; i < 300; i++) {
        EXPECT_EQ(getmemblock(i), mem[static_cast<size_t>(i)]);
        EXPECT_EQ(std::string(getmemblock(i)), "b" + std::to_string(i));
        EXPECT_EQ(meminfo[i].block, i);
    }
    while (killinfo(0) == 0) {
    }
}

// Block memory is carved from chunks of many blocks: across several chunks
// every block is whole and apart from the others (each filled to its last
// byte), a released block is reused with its memory, and a new start with a
// block size of another size carves fresh memory that fits it.
TEST_F(StoreTest, BlocksCarvedFromChunksStayApart)
{
    Settings s;
    s.maxxms = 6000;  // 6 MB of 1 KB blocks: more than the first chunks hold
    startStore(s);
    const int n = 6000;
    std::vector<char *> mem;
    for (int i = 0; i < n; i++) {
        ASSERT_EQ(crBLOCK(), i);
        std::memset(getmemblock(i), 'a' + i % 26, static_cast<size_t>(SIZEBLOCK));
        mem.push_back(getmemblock(i));
    }
    std::set<char *> distinct(mem.begin(), mem.end());
    EXPECT_EQ(distinct.size(), static_cast<size_t>(n));
    for (int i = 0; i < n; i++) {
        const char *b = getmemblock(i);
        ASSERT_EQ(b[0], 'a' + i % 26) << i;
        ASSERT_EQ(b[SIZEBLOCK - 1], 'a' + i % 26) << i;
    }
    EXPECT_EQ(crBLOCK(), -1);
    ASSERT_EQ(rlBLOCK(4321), 0);
    EXPECT_EQ(crBLOCK(), 4321);
    EXPECT_EQ(getmemblock(4321), mem[4321]);

    s.sizekblock = 4;
    s.maxxms = 10;
    startStore(s);
    for (int i = 0; i < 10; i++) {
        ASSERT_EQ(crBLOCK(), i);
        std::memset(getmemblock(i), '0' + i, static_cast<size_t>(SIZEBLOCK));
    }
    for (int i = 0; i < 10; i++)
        EXPECT_EQ(getmemblock(i)[SIZEBLOCK - 1], '0' + i);
}

// A reservation takes blocks from the heap ahead of need and keeps them
// free; past the cap it is refused and nothing is taken.
TEST_F(StoreTest, ReserveMakesBlocksReadyOrRefuses)
{
    Settings s;
    s.maxxms = 100;
    startStore(s);
    ASSERT_EQ(crBLOCK(), 0);
    EXPECT_EQ(poolreserve(99), 1);
    EXPECT_EQ(USEDBLOCK, 1);
    EXPECT_EQ(memmark[99], BLOCKFREE);
    EXPECT_EQ(poolreserve(100), 0);
    EXPECT_EQ(USEDBLOCK, 1);
    for (int i = 1; i < 100; i++)
        ASSERT_EQ(crBLOCK(), i);
    EXPECT_EQ(poolreserve(1), 0);
}

TEST_F(StoreTest, ReleasingASlotNotInUseChangesNothing)
{
    int b = crBLOCK();
    ASSERT_EQ(rlBLOCK(b), 0);
    for (int slot : {b, b + 1, -1, MAXBLOCK}) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(rlBLOCK(slot), -1);
        EXPECT_EQ(USEDBLOCK, 0);
    }
    EXPECT_EQ(memmark[b], BLOCKFREE);
    EXPECT_EQ(memmark[b + 1], BLOCKNEW);
}

TEST_F(StoreTest, BlockCopiesCountLines)
{
    int b = crBLOCK();
    const char text[] = "ab\0\0cd\0";
    EXPECT_EQ(CPtoBLOCK(b, text, 7), 3);
    char back[8] = {};
    CPfromBLOCK(b, back, 7);
    EXPECT_EQ(std::memcmp(back, text, 7), 0);
}

// A low stack of exactly SIZEBLOCK bytes spills whole; one byte more spills
// the lines that fit and keeps the rest.
TEST_F(StoreTest, LowSpillCutsAtTheLastWholeLine)
{
    ASSERT_EQ(SIZEBLOCK, 1024);
    struct Case {
        const char *name;
        Lines text, block, kept;
    };
    const Lines l32 = linesOf(32, 31), l31 = linesOf(31, 31), extra{std::string(32, 'x')};
    const Case cases[] = {
        {"exactly SIZEBLOCK", l32, l32, {}},
        {"one byte more", concat(l31, extra), l31, extra},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startStore(Settings{});
        pushLow(c.text);
        ASSERT_EQ(putLOWblock(), 0);
        EXPECT_EQ(finfo[1].lowblocks, 1);
        EXPECT_EQ(finfo[1].nblocks, 1);
        Lines block;
        {
            Views v;
            blockLines(1, 0, 1, v);
            block.assign(v.begin(), v.end());
        }
        EXPECT_EQ(block, c.block);
        EXPECT_EQ(meminfo[0].lines, static_cast<int>(c.block.size()));
        EXPECT_EQ(lowLines(), c.text);
        EXPECT_TRUE(storeInvariants());
        EXPECT_EQ(lbuf - bufbase + 1, static_cast<long>(c.kept.size() * 33));
    }
}

// The high side spills its far end, starting at a line, at most SIZEBLOCK bytes.
TEST_F(StoreTest, HighSpillTakesTheFarEndFromALineStart)
{
    const Lines l32 = linesOf(32, 31), l31 = linesOf(31, 31), first{std::string(32, 'x')};
    struct Case {
        const char *name;
        Lines text, block;
    };
    const Case cases[] = {
        {"exactly SIZEBLOCK", l32, l32},
        {"one byte more", concat(first, l31), l31},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startStore(Settings{});
        for (auto it = c.text.rbegin(); it != c.text.rend(); ++it)
            ASSERT_NE(pushHi(*it), nullptr);
        ASSERT_EQ(putHIblock(), 0);
        EXPECT_EQ(finfo[1].lowblocks, 0);
        EXPECT_EQ(finfo[1].nblocks, 1);
        EXPECT_EQ(slotLines(1), c.block);
        EXPECT_EQ(highLines(), c.text);
        EXPECT_TRUE(storeInvariants());
    }
}

TEST_F(StoreTest, EmptySidesHaveNothingToSpillOrLoad)
{
    EXPECT_EQ(putLOWblock(), -1);
    EXPECT_EQ(putHIblock(), -1);
    EXPECT_EQ(getLOWblock(), -1);
    EXPECT_EQ(getHIblock(), -1);
    EXPECT_EQ(HIBLtoLOW(), -1);
    EXPECT_EQ(LOBLtoHI(), -1);
    EXPECT_EQ(USEDBLOCK, 0);
}

// Spilled blocks come back in order as the stacks run empty, and each
// reload gives its block back to the pool.
TEST_F(StoreTest, PullsReloadBlocksInOrder)
{
    const Lines text = linesOf(200, 20, "t");
    pushLow(text);
    while (putLOWblock() == 0) {
    }
    ASSERT_GT(finfo[1].lowblocks, 3);
    Lines got;
    for (std::string s = pullLow(); s != "<top>"; s = pullLow())
        got.insert(got.begin(), s);
    EXPECT_EQ(got, text);
    EXPECT_EQ(USEDBLOCK, 0);
    EXPECT_TRUE(storeInvariants());
    for (auto it = text.rbegin(); it != text.rend(); ++it)
        ASSERT_NE(pushHi(*it), nullptr);
    while (putHIblock() == 0) {
    }
    got.clear();
    for (std::string s = pullHigh(); !s.empty(); s = pullHigh())
        got.push_back(s);
    EXPECT_EQ(got, text);
    EXPECT_EQ(USEDBLOCK, 0);
}

// Going to the end drops the empty lines that end the text, wherever they lie.
TEST_F(StoreTest, MoveToEndDropsTrailingEmptyLines)
{
    const Lines text = concat(linesOf(100, 20, "t"), {"last", "", ""});
    for (int f : {1, 0}) {
        for (bool inBlocks : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "f " << f << (inBlocks ? ", in blocks" : ", in the stack"));
            startStore(Settings{});
            pushLow(text);
            lohiPACK();
            if (inBlocks)
                while (putHIblock() == 0) {
                }
            EXPECT_EQ(HiToLowBlockMove(f), 1);
            EXPECT_EQ(lowLines(), Lines(text.begin(), text.end() - 2));
            EXPECT_EQ(hbuf, ebuf);
            EXPECT_EQ(finfo[1].lowblocks, finfo[1].nblocks);
            EXPECT_GT(hbuf - lbuf, HEADROOM);
            EXPECT_TRUE(storeInvariants());
        }
    }
}

// With blocks to spare, the jump to the end stores the edit buffer and
// counts every block as low: the blocks that held the text stay where they
// are instead of being copied through the buffer.
TEST_F(StoreTest, MoveToEndReinterpretsBlocks)
{
    const Lines text = linesOf(600, 20, "t");
    for (auto it = text.rbegin(); it != text.rend(); ++it)
        ASSERT_NE(pushHi(*it), nullptr);
    while (putHIblock() == 0) {
    }
    std::set<int> before;
    for (int i = 0; i < meminfocount; i++)
        before.insert(meminfo[i].block);
    ASSERT_GT(before.size(), 10u);
    EXPECT_EQ(HiToLowBlockMove(1), 1);
    int kept = 0;
    for (int i = 0; i < meminfocount; i++)
        kept += before.count(meminfo[i].block) ? 1 : 0;
    EXPECT_GE(kept, static_cast<int>(before.size()) - 1);  // only the last one was loaded
    EXPECT_EQ(lowLines(), text);
    EXPECT_TRUE(storeInvariants());
}

TEST_F(StoreTest, MoveToTopPutsTheWholeTextBelow)
{
    const Lines text = concat(linesOf(400, 20, "t"), {"", "z"});
    for (int f : {1, 0}) {
        SCOPED_TRACE(::testing::Message() << "f " << f);
        startStore(Settings{});
        pushLow(text);
        EXPECT_EQ(LowToHighBlockMove(f), 1);
        EXPECT_EQ(finfo[1].lowblocks, 0);
        EXPECT_EQ(lbuf, bufbase - 1);
        EXPECT_EQ(highLines(), text);
        EXPECT_GT(hbuf - lbuf, HEADROOM);
        EXPECT_TRUE(storeInvariants());
        EXPECT_EQ(pullHigh(), text[0]);
    }
}

// Empty rows pushed while the window was past the end go when the text
// moves to the top.
TEST_F(StoreTest, MoveToTopDropsTrailingEmptyLines)
{
    for (int f : {1, 0}) {
        SCOPED_TRACE(::testing::Message() << "f " << f);
        startStore(Settings{});
        pushLow({"a", "", "b", "", ""});
        EXPECT_EQ(LowToHighBlockMove(f), 1);
        EXPECT_EQ(highLines(), (Lines{"a", "", "b"}));
        EXPECT_TRUE(storeInvariants());
    }
}

// Append a block of whole lines to the current file's high blocks, as the
// loader stores a converted block.
void
addHighBlock(const Lines &lines)
{
    std::string bytes;
    for (const std::string &l : lines)
        bytes += l + '\0';
    int b = crBLOCK();
    ASSERT_GE(b, 0);
    int n = static_cast<int>(bytes.size());
    int count = CPtoBLOCK(b, bytes.data(), n);
    ASSERT_EQ(addinfo(b, count, n, 0, startindex(curfile) + finfo[curfile].nblocks), 0);
    finfo[curfile].nblocks++;
}

// Carrying the blocks one by one with the edit buffer nearly full (as it is
// right after the window rows are pushed), through full 1024-byte blocks
// whose line ends fall differently from one block to the next, so that the
// low stack's spills, cut at line ends from its bottom, come out shorter
// than the blocks loaded: the move still reaches the end, every line in order.
TEST_F(StoreTest, BlockByBlockMoveReachesTheEndFromAFullBuffer)
{
    Settings s;
    s.maxxms = 200;
    startStore(s);
    const std::string l40(39, 'a'), l41(40, 'b');
    Lines below;
    for (int k = 0; k < 80; k++) {
        Lines block(24, l41);
        if (k % 2)
            block.insert(block.begin(), l40);
        else
            block.push_back(l40);
        addHighBlock(block);
        below.insert(below.end(), block.begin(), block.end());
    }
    ASSERT_EQ(meminfo[0].length, 1024);
    Lines above;
    while (hbuf - lbuf > HEADROOM) {
        above.push_back(std::string(32, 'l'));
        ASSERT_NE(pushLo(above.back()), nullptr);
    }
    EXPECT_EQ(HiToLowBlockMove(0), 1);
    EXPECT_EQ(finfo[1].lowblocks, finfo[1].nblocks);
    EXPECT_EQ(lowLines(), concat(above, below));
    EXPECT_TRUE(storeInvariants());
}

// When the pool is exhausted and the buffer too full for the next block,
// the move stops short: it says "Out of room", keeps every line in order
// and drops no empty line that still has text after it.
TEST_F(StoreTest, MoveLeftShortReportsAndKeepsTheText)
{
    Settings s;
    s.maxxms = 2;
    startStore(s);
    const Lines below = concat(linesOf(30, 30, "h"), {"", "end"});
    for (auto it = below.rbegin(); it != below.rend(); ++it)
        ASSERT_NE(pushHi(*it), nullptr);
    while (putHIblock() == 0) {
    }
    Lines above;
    for (int i = 0; pushLo(std::string(30, 'a') + std::to_string(i)); i++)
        above.push_back(std::string(30, 'a') + std::to_string(i));
    ASSERT_EQ(crBLOCK(), -1);
    // Fill the gap past the room test, as far as the buffer physically allows.
    for (int i = 0; hbuf - lbuf > SIZEBLOCK / 2; i++) {
        static char buf[64];
        std::snprintf(buf, sizeof buf, "f%d", i);
        above.push_back(buf);
        ASSERT_NE(loPut(buf), nullptr);
    }
    const Lines text = concat(above, below);
    EXPECT_EQ(HiToLowBlockMove(1), -2);
    EXPECT_GT(finfo[1].nblocks, finfo[1].lowblocks);
    EXPECT_EQ(concat(lowLines(), highLines()), text);
    EXPECT_TRUE(storeInvariants());
}

}  // namespace
