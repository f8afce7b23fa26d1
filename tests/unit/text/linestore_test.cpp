// Line store: pushes and pulls at both stacks, the flags that shape stored
// text, the room test, the whole-stack moves, and a randomized run checked
// against a plain model of the text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "store_fixture.h"

using namespace wej;
using namespace storetest;

namespace {

// Push a copy of s (the push may shorten its buffer).
char *
pushLo(const std::string &s)
{
    static char buf[4096];
    std::memcpy(buf, s.c_str(), s.size() + 1);
    return loPush(buf);
}

char *
pushHi(const std::string &s)
{
    static char buf[4096];
    std::memcpy(buf, s.c_str(), s.size() + 1);
    return hiPush(buf);
}

TEST_F(StoreTest, EmptyFileHasNothingAboveAndEmptyLinesBelow)
{
    int got = -1;
    pullLow(&got);
    EXPECT_EQ(got, 0);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(pullHigh(), "");
    EXPECT_EQ(lbuf, bufbase - 1);
    EXPECT_EQ(hbuf, ebuf);
    EXPECT_TRUE(storeInvariants());
}

TEST_F(StoreTest, PushedLinesComeBackInOrder)
{
    pushLow({"one", "", "three"});
    ASSERT_NE(pushHi("last"), nullptr);
    ASSERT_NE(pushHi("first"), nullptr);
    EXPECT_EQ(lowLines(), (Lines{"one", "", "three"}));
    EXPECT_EQ(highLines(), (Lines{"first", "last"}));
    EXPECT_TRUE(storeInvariants());
    EXPECT_EQ(pullLow(), "three");
    EXPECT_EQ(pullLow(), "");
    EXPECT_EQ(pullLow(), "one");
    EXPECT_EQ(pullLow(), "<top>");
    EXPECT_EQ(pullHigh(), "first");
    EXPECT_EQ(pullHigh(), "last");
    EXPECT_EQ(pullHigh(), "");
    EXPECT_TRUE(storeInvariants());
}

// An empty line pushed above is kept only when text follows it.
TEST_F(StoreTest, EmptyLineAboveIsKeptOnlyWhenTextFollows)
{
    struct Case {
        const char *name;
        int following;  // 0 nothing, 1 a line on the high stack, 2 a high block
        Lines high;
    };
    const Case cases[] = {
        {"end of text", 0, {}},
        {"line follows", 1, {"", "z"}},
        {"block follows", 2, {"", "z"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startStore(Settings{});
        if (c.following) {
            ASSERT_NE(pushHi("z"), nullptr);
        }
        if (c.following == 2) {
            ASSERT_EQ(putHIblock(), 0);
        }
        EXPECT_NE(pushHi(""), nullptr);
        EXPECT_EQ(highLines(), c.high);
        EXPECT_TRUE(storeInvariants());
    }
}

TEST_F(StoreTest, BlankStripShortensPushedLinesOfFilesOnly)
{
    struct Case {
        const char *name;
        int file, strip;
        const char *in, *stored;
    };
    const Case cases[] = {
        {"file, strip on", 1, 1, "ab  ", "ab"},
        {"tab is not a blank", 1, 1, "ab\t ", "ab\t"},
        {"blanks only", 1, 1, "   ", ""},
        {"strip off", 1, 0, "ab  ", "ab  "},
        {"NotePad", 0, 1, "ab  ", "ab  "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (int side = 0; side < 2; side++) {
            startStore(Settings{});
            curfile = c.file;
            BLANKSTRIP = c.strip;
            ASSERT_NE(pushLo("before"), nullptr);  // so an emptied line is kept above
            ASSERT_NE(pushHi("after"), nullptr);
            char buf[64];
            std::strcpy(buf, c.in);
            ASSERT_NE(side ? hiPush(buf) : loPush(buf), nullptr);
            EXPECT_STREQ(buf, c.stored);  // the caller's buffer changes too
            if (side)
                EXPECT_EQ(highLines(), (Lines{c.stored, "after"}));
            else
                EXPECT_EQ(lowLines(), (Lines{"before", c.stored}));
        }
    }
}

// Pull the line s from above or from below and return the pieces in text order.
Lines
piecesOf(const std::string &s, bool fromBelow, int stops)
{
    startStore(Settings{});
    STOPS = stops;
    Lines got;
    if (fromBelow) {
        pushLow({"before", s});
        int r;
        for (std::string p = pullLow(&r); r && p != "before"; p = pullLow(&r))
            got.insert(got.begin(), p);
    } else {
        pushHi("after");
        pushHi(s);
        for (std::string p = pullHigh(); p != "after" && got.size() < 20; p = pullHigh())
            got.push_back(p);
    }
    EXPECT_TRUE(storeInvariants());
    return got;
}

// Tabs expand on pulling; an expansion that would reach MAXLN - 1 columns
// (here 39) is cut, and both sides cut it into the same pieces in order.
TEST_F(StoreTest, TabExpansionSplitsAtTheColumnLimitKeepingOrder)
{
    const std::string x30(30, 'x'), b32(32, ' '), b8(8, ' ');
    struct Case {
        const char *name;
        int stops;
        std::string in;
        Lines pieces;
    };
    const Case cases[] = {
        {"stops 8", 8, "a\tb", {"a       b"}},
        {"stops 4", 4, "a\tbc\td", {"a   bc  d"}},
        {"exactly MAXLN - 2", 8, x30 + "\t" + "yyyyyy", {x30 + "  yyyyyy"}},
        {"one column over", 8, x30 + "\t" + "yyyyyyy", {x30 + "  yyyyyy", "y"}},
        {"tab crossing the limit", 8, "\t\t\t\t\tabc", {b32, b8 + "abc"}},
        {"three pieces", 2, std::string(38, '\t') + "z",
         {std::string(38, ' '), std::string(38, ' '), "z"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (bool below : {false, true}) {
            SCOPED_TRACE(below ? "from below" : "from above");
            EXPECT_EQ(piecesOf(c.in, below, c.stops), c.pieces);
        }
    }
}

TEST_F(StoreTest, NotePadAndDetabOffKeepTabs)
{
    for (int file : {0, 1}) {
        startStore(Settings{});
        curfile = file;
        DETABBER = file ? 0 : 1;  // the NotePad ignores the flag
        pushLow({"a\tb"});
        ASSERT_NE(pushHi("c\td"), nullptr);
        EXPECT_EQ(pullLow(), "a\tb");
        EXPECT_EQ(pullHigh(), "c\td");
    }
}

// A tab wider than the whole line limit cannot be expanded: it comes through
// as itself instead of as an endless run of empty pieces.
TEST_F(StoreTest, TabWiderThanTheLimitComesThroughWhole)
{
    Settings s;
    s.maxln = 20;
    s.colmax = 10;
    for (bool below : {false, true}) {
        SCOPED_TRACE(below ? "from below" : "from above");
        startStore(s);
        STOPS = 32;
        Lines got;
        if (below) {
            pushLow({"\tab\t"});
            int r;
            for (std::string p = pullLow(&r); r && got.size() < 10; p = pullLow(&r))
                got.insert(got.begin(), p);
        } else {
            ASSERT_NE(pushHi("\tab\t"), nullptr);
            for (std::string p = pullHigh(); !p.empty() && got.size() < 10; p = pullHigh())
                got.push_back(p);
        }
        EXPECT_EQ(got, (Lines{"\t", "ab", "\t"}));
    }
}

TEST_F(StoreTest, BitStripClearsBitSevenButKeeps0x80)
{
    const std::string in = "\x80\x81\xC1\xFF" "a";
    const std::string stripped = "\x80\x01\x41\x7F" "a";
    for (int file : {0, 1}) {
        startStore(Settings{});
        curfile = file;
        BITSTRIP = 1;
        pushLow({in});
        ASSERT_NE(pushHi(in), nullptr);
        EXPECT_EQ(pullLow(), file ? stripped : in);
        EXPECT_EQ(pullHigh(), file ? stripped : in);
    }
}

// Filling the gap spills a block from the side that has one to give.
TEST_F(StoreTest, LowGapSpillsFromTheLargerSide)
{
    const std::string l20(20, 'l'), h20(20, 'h');
    for (bool highFirst : {false, true}) {
        SCOPED_TRACE(highFirst ? "high side full" : "low side full");
        startStore(Settings{});
        Lines low, high;
        if (highFirst) {
            for (int i = 0; i < 60; i++) {  // 1260 bytes above SIZEBLOCK on the high stack
                std::string s = h20 + std::to_string(i);
                ASSERT_NE(pushHi(s), nullptr);
                high.insert(high.begin(), s);
            }
        }
        while (hbuf - lbuf > HEADROOM) {
            std::string s = l20 + std::to_string(low.size());
            ASSERT_NE(pushLo(s), nullptr);
            low.push_back(s);
        }
        ASSERT_EQ(finfo[1].nblocks, 0);
        ASSERT_NE(pushLo("spill"), nullptr);
        low.push_back("spill");
        EXPECT_EQ(finfo[1].nblocks, 1);
        EXPECT_EQ(finfo[1].lowblocks, highFirst ? 0 : 1);
        EXPECT_GT(hbuf - lbuf, HEADROOM);
        EXPECT_EQ(lowLines(), low);
        EXPECT_EQ(highLines(), high);
        EXPECT_TRUE(storeInvariants());
    }
}

// Everything a failed push must leave alone.
struct Snapshot {
    Lines low, high;
    char *l, *h;
    std::vector<char> bytes;
    int used, records;
    bool operator==(const Snapshot &) const = default;
};

Snapshot
snap()
{
    return Snapshot{lowLines(), highLines(), lbuf, hbuf,
                    std::vector<char>(bufbase - 1, ebuf + 1), USEDBLOCK, meminfocount};
}

// With every block in use a push reports "Out of room" and changes nothing.
TEST_F(StoreTest, ExhaustedPoolRefusesPushAndChangesNothing)
{
    Settings s;
    s.maxxms = 2;  // still 5 slots
    startStore(s);
    ASSERT_EQ(MAXBLOCK, 5);
    ASSERT_NE(pushHi("below"), nullptr);
    const std::string l30(30, 'q');
    Snapshot before;
    for (int n = 0;; n++) {
        ASSERT_LT(n, 10000);
        before = snap();
        if (pushLo(l30 + std::to_string(n)) == nullptr)
            break;
    }
    EXPECT_EQ(USEDBLOCK, 5);
    EXPECT_TRUE(snap() == before);
    EXPECT_EQ(pushHi("lost"), nullptr);
    EXPECT_EQ(stillroom(), 0);
    EXPECT_TRUE(snap() == before);
    EXPECT_EQ(highLines(), (Lines{"below"}));
    EXPECT_TRUE(storeInvariants());
}

TEST_F(StoreTest, PackingBothWaysKeepsTheText)
{
    pushLow({"a", "", "b\tc"});
    ASSERT_NE(pushHi("z"), nullptr);
    ASSERT_NE(pushHi(""), nullptr);
    ASSERT_NE(pushHi("y"), nullptr);
    const Lines all{"a", "", "b\tc", "y", "", "z"};
    hiloPACK();
    EXPECT_EQ(lowLines(), all);
    EXPECT_EQ(hbuf, ebuf);
    EXPECT_TRUE(storeInvariants());
    lohiPACK();
    EXPECT_EQ(highLines(), all);
    EXPECT_EQ(lbuf, bufbase - 1);
    EXPECT_TRUE(storeInvariants());
}

TEST_F(StoreTest, RowCountersMoveTogether)
{
    row = 2;
    lncount = 10;
    incrROW();
    EXPECT_EQ(row, 3);
    EXPECT_EQ(lncount, 11);
    decrROW();
    decrROW();
    EXPECT_EQ(row, 1);
    EXPECT_EQ(lncount, 9);
}

// ---------------------------------------------------------------- model

// The text as plain strings: lo above the window, the window rows, hi below.
// Each store operation has a plain counterpart here; the driver applies
// both and the whole text is compared after every step.
struct Model {
    Lines lo;
    std::deque<std::string> hi;
    Lines win;
};

bool
shapes()
{
    return curfile != 0;
}

std::string
pushShape(std::string s)
{
    if (shapes() && BLANKSTRIP)
        while (!s.empty() && s.back() == ' ')
            s.pop_back();
    return s;
}

std::string
pullShape(std::string s)
{
    if (shapes() && BITSTRIP)
        for (char &c : s)
            if (c & 0x7f)
                c = static_cast<char>(c & 0x7f);
    return s;
}

// Expand the piece of s from `from`: at most MAXLN - 2 columns, at least
// one byte (a tab too wide for the limit passes as itself). *next is where
// the next piece starts, npos when the line is used up.
std::string
expandPiece(const std::string &s, size_t from, size_t *next)
{
    std::string out;
    int col = 0;
    size_t i = from;
    for (; i < s.size(); i++) {
        int w = s[i] == '\t' ? STOPS - col % STOPS : 1;
        if (col + w >= MAXLN - 1)
            break;
        out += s[i] == '\t' ? std::string(static_cast<size_t>(w), ' ') : std::string(1, s[i]);
        col += w;
    }
    if (i == from && i < s.size())
        out = s.substr(i++, 1);
    *next = i < s.size() ? i : std::string::npos;
    return out;
}

bool
detabs(const std::string &s)
{
    return shapes() && DETABBER && s.find('\t') != std::string::npos;
}

bool
modelLoPull(Model &m, std::string *out)
{
    if (m.lo.empty())
        return false;
    std::string raw = m.lo.back();
    m.lo.pop_back();
    *out = raw;
    if (detabs(raw)) {
        size_t piece = 0, next;
        while (*out = expandPiece(raw, piece, &next), next != std::string::npos)
            piece = next;
        if (piece > 0)
            m.lo.push_back(raw.substr(0, piece));
    }
    *out = pullShape(*out);
    return true;
}

std::string
modelHiPull(Model &m)
{
    if (m.hi.empty())
        return "";
    std::string raw = m.hi.front(), out = raw;
    m.hi.pop_front();
    if (detabs(raw)) {
        size_t next;
        out = expandPiece(raw, 0, &next);
        if (next != std::string::npos)
            m.hi.push_front(raw.substr(next));
    }
    return pullShape(out);
}

void
modelHiPush(Model &m, const std::string &s)
{
    std::string t = pushShape(s);
    if (!t.empty() || !m.hi.empty())
        m.hi.push_front(t);
}

void
modelDropTrailing(Model &m)
{
    std::string x;
    while (modelLoPull(m, &x))
        if (!x.empty()) {
            m.lo.push_back(pushShape(x));
            return;
        }
}

struct RunConfig {
    const char *name;
    Settings settings;
    int lines;       // the text
    int steps;       // random operations
    int current;     // the edited slot
    bool neighbours; // other slots hold blocks before and after it
    unsigned seeds[2];
};

class Driver {
public:
    Driver(unsigned seed, const RunConfig &c) : rng(seed), cfg(c) {}

    std::mt19937 rng;
    const RunConfig &cfg;
    Model m;
    std::vector<Lines> others;  // the other slots' texts, which must not change
    std::string what;           // the step being done, for failure messages
    int outOfRoom = 0;          // pushes and moves refused with "Out of room"
    int shortMoves = 0;         // whole-text moves that could not complete
    Views low, high;            // the store's text, read in place

    int pick(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }

    std::string randomLine()
    {
        static const char alphabet[] = "abcxyz    \t\t\x80\xC3\xFF";
        if (pick(5) == 0)
            return "";
        std::string s;
        int n = 1 + pick(MAXLN - 3);
        for (int i = 0; i < n; i++)
            s += alphabet[pick(sizeof alphabet - 1)];
        return s;
    }

    void setRow(int r, const std::string &s)
    {
        std::memcpy(line[r], s.c_str(), s.size() + 1);
        m.win[static_cast<size_t>(r)] = s;
    }

    void rotateUp()
    {
        char *t = line[0];
        std::memmove(line, line + 1, static_cast<size_t>(ROWMAX) * sizeof(char *));
        line[ROWMAX] = t;
    }

    void rotateDown()
    {
        char *t = line[ROWMAX];
        std::memmove(line + 1, line, static_cast<size_t>(ROWMAX) * sizeof(char *));
        line[0] = t;
    }

    bool loPushRow(int r)
    {
        std::string s = m.win[static_cast<size_t>(r)];
        if (loPush(line[r]) == nullptr) {
            outOfRoom++;
            return false;
        }
        m.lo.push_back(pushShape(s));
        return true;
    }

    bool hiPushRow(int r)
    {
        std::string s = m.win[static_cast<size_t>(r)];
        if (hiPush(line[r]) == nullptr) {
            outOfRoom++;
            return false;
        }
        modelHiPush(m, s);
        return true;
    }

    void hiPullRow(int r)
    {
        hiPull(line[r]);
        m.win[static_cast<size_t>(r)] = modelHiPull(m);
    }

    void loPullRow(int r)
    {
        std::string x;
        int got = loPull(line[r]);
        EXPECT_EQ(got, modelLoPull(m, &x) ? 1 : 0) << what;
        if (!got)
            line[r][0] = 0;
        m.win[static_cast<size_t>(r)] = got ? x : "";
    }

    // The window moves one line down the text.
    void scrollDown()
    {
        if (!loPushRow(0))
            return;
        rotateUp();
        m.win.erase(m.win.begin());
        m.win.push_back("");
        hiPullRow(ROWMAX);
    }

    // The window moves one line up the text; at the top nothing changes.
    void scrollUp()
    {
        if (!hiPushRow(ROWMAX))
            return;
        rotateDown();
        m.win.pop_back();
        m.win.insert(m.win.begin(), "");
        std::string x;
        bool above = !m.lo.empty();
        if (loPull(line[0])) {
            EXPECT_TRUE(above) << what;
            modelLoPull(m, &x);
            m.win[0] = x;
            return;
        }
        EXPECT_FALSE(above) << what;
        rotateUp();
        m.win.erase(m.win.begin());
        m.win.push_back("");
        hiPullRow(ROWMAX);
    }

    // Delete row r: the rows below move up, the last row pulls the next line.
    void deleteRow(int r)
    {
        char *t = line[r];
        std::memmove(line + r, line + r + 1, static_cast<size_t>(ROWMAX - r) * sizeof(char *));
        line[ROWMAX] = t;
        m.win.erase(m.win.begin() + r);
        m.win.push_back("");
        hiPullRow(ROWMAX);
    }

    // Insert an empty row at r: the last row goes onto the high stack first.
    void insertRow(int r)
    {
        if (!hiPushRow(ROWMAX))
            return;
        char *t = line[ROWMAX];
        std::memmove(line + r + 1, line + r, static_cast<size_t>(ROWMAX - r) * sizeof(char *));
        line[r] = t;
        m.win.pop_back();
        m.win.insert(m.win.begin() + r, "");
        setRow(r, "");
    }

    // Put the window into the stacks around row c: rows above it onto the
    // low stack, the rest onto the high stack. When a push fails the lines
    // pushed are pulled back, and the window is as it was.
    bool pack(int c)
    {
        int lo = 0, hi = 0;
        while (lo < c && loPushRow(lo))
            lo++;
        bool ok = lo == c;
        while (ok && ROWMAX - hi >= c && (ok = hiPushRow(ROWMAX - hi)))
            hi++;
        if (ok)
            return true;
        for (int r = ROWMAX - hi + 1; r <= ROWMAX; r++)
            hiPullRow(r);
        for (int r = lo - 1; r >= 0; r--)
            loPullRow(r);
        return false;
    }

    void unpack(int c)
    {
        for (int r = c - 1; r >= 0; r--)
            loPullRow(r);
        for (int r = c; r <= ROWMAX; r++)
            hiPullRow(r);
    }

    void jumpEnd(int f)
    {
        if (!pack(pick(ROWMAX + 1)))
            return;
        int r = HiToLowBlockMove(f);
        outOfRoom += r < 0;
        m.lo.insert(m.lo.end(), m.hi.begin(), m.hi.end());
        m.hi.clear();
        if (finfo[curfile].nblocks == finfo[curfile].lowblocks)
            modelDropTrailing(m);
        else
            leftShort(r);
        unpack(pick(ROWMAX + 1));
    }

    void jumpTop(int f)
    {
        if (!pack(pick(ROWMAX + 1)))
            return;
        bool noHigh = finfo[curfile].nblocks <= finfo[curfile].lowblocks;
        int r = LowToHighBlockMove(f);
        outOfRoom += r < 0;
        if (noHigh) {
            m.lo.insert(m.lo.end(), m.hi.begin(), m.hi.end());
            m.hi.clear();
            modelDropTrailing(m);
        }
        m.hi.insert(m.hi.begin(), m.lo.begin(), m.lo.end());
        m.lo.clear();
        if (finfo[curfile].lowblocks > 0)
            leftShort(r);
        unpack(0);
    }

    // A whole-text move stopped short for want of blocks: it must say so,
    // and the text stays in order around wherever the store now divides it.
    void leftShort(int r)
    {
        EXPECT_EQ(r, -2) << what << ": a short move must report \"Out of room\"";
        shortMoves++;
        Lines all(m.lo);
        all.insert(all.end(), m.hi.begin(), m.hi.end());
        lowViews(low);
        size_t k = std::min(low.size(), all.size());
        m.lo.assign(all.begin(), all.begin() + static_cast<long>(k));
        m.hi.assign(all.begin() + static_cast<long>(k), all.end());
    }

    // Store a slot's text wholly in blocks, as a file switch does.
    void stow()
    {
        while (putHIblock() == 0) {
        }
        while (putLOWblock() == 0) {
        }
    }

    void fillOtherSlots()
    {
        others.assign(static_cast<size_t>(maxinfo), Lines());
        if (!cfg.neighbours)
            return;
        for (int s : {0, maxinfo - 1}) {
            if (s == cfg.current)
                continue;
            curfile = s;
            Lines text;
            for (int i = 0; i < 150; i++)
                text.push_back(randomLine());
            for (std::string &t : text) {
                char buf[256];
                std::memcpy(buf, t.c_str(), t.size() + 1);
                ASSERT_NE(loPush(buf), nullptr);
            }
            stow();
            ASSERT_EQ(lbuf, bufbase - 1);
            others[static_cast<size_t>(s)] = slotLines(s);
            ASSERT_EQ(others[static_cast<size_t>(s)], text);
        }
    }

    void start()
    {
        curfile = cfg.current;
        finfo[curfile].status = 2;
        BLANKSTRIP = BITSTRIP = 0;
        DETABBER = 1;
        m.win.assign(static_cast<size_t>(ROWMAX + 1), "");
        for (int i = 0; i < cfg.lines; i++) {
            std::string s = randomLine();
            char buf[256];
            std::memcpy(buf, s.c_str(), s.size() + 1);
            ASSERT_NE(loPush(buf), nullptr) << "the text does not fit the pool";
            m.lo.push_back(s);
        }
        jumpTop(1);
    }

    void flags()
    {
        BLANKSTRIP = pick(4) == 0;
        DETABBER = pick(3) != 0;
        BITSTRIP = pick(4) == 0;
        STOPS = 2 << pick(3);
    }

    void step()
    {
        int op = pick(100);
        int n = 1 + pick(op < 75 ? 150 : 6);
        if (op < 40) {
            what = "scroll down";  // a run stops a step past the end of the text
            for (int i = 0; i < n && !(i > 0 && m.hi.empty() && m.win.back().empty()); i++)
                scrollDown();
        } else if (op < 75) {
            what = "scroll up";
            for (int i = 0; i < n; i++)
                scrollUp();
        } else if (op < 79) {
            what = "edit row";
            setRow(pick(ROWMAX + 1), randomLine());
        } else if (op < 83) {
            what = "delete rows";
            for (int i = 0; i < n; i++)
                deleteRow(pick(ROWMAX + 1));
        } else if (op < 85) {
            what = "insert row";
            insertRow(pick(ROWMAX + 1));
        } else if (op < 89) {
            what = "jump to end";
            jumpEnd(pick(2));
        } else if (op < 93) {
            what = "jump to top";
            jumpTop(pick(2));
        } else if (op < 97) {
            what = "spill";
            int k = pick(3);
            if (k == 0)
                putLOWblock();
            else if (k == 1)
                putHIblock();
            else
                stow();
        } else {
            what = "flags";
            flags();
        }
    }

    // Where two texts part, for the failure message.
    template <typename A, typename B>
    static std::string firstDifference(const A &store, const B &model)
    {
        size_t i = 0;
        while (i < store.size() && i < model.size() && store[i] == model[i])
            i++;
        ::testing::Message msg;
        msg << "at line " << i << " of " << store.size() << " (model " << model.size() << "): store \""
            << (i < store.size() ? std::string(store[i]) : "<none>") << "\" model \""
            << (i < model.size() ? std::string(model[i]) : "<none>") << "\"";
        return msg.GetString();
    }

    template <typename A, typename B>
    static bool same(const A &store, const B &model)
    {
        return store.size() == model.size() && std::equal(store.begin(), store.end(), model.begin());
    }

    ::testing::AssertionResult matches()
    {
        ::testing::AssertionResult inv = storeInvariants();
        if (!inv)
            return inv;
        lowViews(low);
        highViews(high);
        Lines win = windowLines();
        if (!same(low, m.lo))
            return ::testing::AssertionFailure() << "above the window, " << firstDifference(low, m.lo);
        if (win != m.win)
            return ::testing::AssertionFailure() << "in the window, " << firstDifference(win, m.win);
        if (!same(high, m.hi))
            return ::testing::AssertionFailure() << "below the window, " << firstDifference(high, m.hi);
        for (int s = 0; s < maxinfo; s++)
            if (s != cfg.current && slotLines(s) != others[static_cast<size_t>(s)])
                return ::testing::AssertionFailure() << "slot " << s << " changed";
        return ::testing::AssertionSuccess();
    }
};

const RunConfig runs[] = {
    {"file between neighbours", Settings{1, 40, 4, 30, 400, 4}, 2500, 1500, 1, true, {1, 2}},
    {"NotePad, neighbour after", Settings{1, 40, 4, 30, 400, 4}, 1000, 800, 0, true, {1, 2}},
    // The pool runs out now and then (with these seeds) and recovers.
    {"pool nearly full", Settings{1, 40, 4, 30, 13, 3}, 700, 1500, 1, false, {1, 3}},
    {"longer lines, more rows", Settings{2, 90, 12, 80, 200, 3}, 2000, 800, 2, true, {1, 2}},
};

// Long random runs of scrolling, editing, spills, reloads and whole-text
// moves never lose, duplicate or reorder a line.
TEST_F(StoreTest, RandomRunsKeepTheText)
{
    for (const RunConfig &c : runs) {
        for (unsigned seed : c.seeds) {
            SCOPED_TRACE(::testing::Message() << c.name << ", seed " << seed);
            startStore(c.settings);
            Driver d(seed, c);
            d.fillOtherSlots();
            d.start();
            ASSERT_TRUE(d.matches()) << "after loading";
            for (int i = 0; i < c.steps; i++) {
                d.step();
                ASSERT_TRUE(d.matches()) << "step " << i << ": " << d.what;
            }
            if (std::string(c.name) == "pool nearly full") {
                EXPECT_GT(d.outOfRoom, 0) << "the pool never ran out";
            }
        }
    }
}

}  // namespace
