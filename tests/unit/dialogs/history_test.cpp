// Search history: adding (each string once, a repeat moved to the most
// recent place), the search string and anchor flags it sets, stepping
// newer and older, and the wrap after 50 different strings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../text/store_fixture.h"
#include "dialogs/history.h"
#include "search/search.h"
#include "support/buffers.h"

using namespace wej;

namespace {

class History : public storetest::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        clearhistory();
    }
    void TearDown() override
    {
        clearhistory();
        StoreTest::TearDown();
    }
    // The places in use, place 0 first.
    static std::vector<std::string> places()
    {
        std::vector<std::string> out;
        for (int i = 0; i < HISTSIZE && srchlist[i]; i++)
            out.push_back(srchlist[i]);
        return out;
    }
    using Strings = std::vector<std::string>;
};

TEST_F(History, AddsInOrderOfUseAndMovesARepeatToTheNewestPlace)
{
    for (const char *s : {"one", "two", "three"})
        copysrcharg(s);
    EXPECT_EQ(places(), (Strings{"one", "two", "three"}));
    copysrcharg("one");
    EXPECT_EQ(places(), (Strings{"two", "three", "one"}));
    copysrcharg("one");  // already the newest: nothing moves
    EXPECT_EQ(places(), (Strings{"two", "three", "one"}));
    EXPECT_EQ(srchlistSize(), 3);
    EXPECT_EQ(gotfirstone, 1);
    EXPECT_EQ(std::string(srcharg), "one");
}

TEST_F(History, EmptyTextIsNotAddedButStillSetsTheSearchString)
{
    copysrcharg("abc");
    copysrcharg("");
    EXPECT_EQ(srchlistSize(), 1);
    EXPECT_EQ(std::string(srcharg), "");
}

TEST_F(History, SteppingOnAnEmptyHistory)
{
    char out[64] = "junk";
    EXPECT_EQ(getsrchargNewer(out), -1);
    EXPECT_STREQ(out, "");
    std::strcpy(out, "junk");
    EXPECT_EQ(getsrchargOlder(out), -1);
    EXPECT_STREQ(out, "");
}

TEST_F(History, SteppingByPlace)
{
    for (const char *s : {"a", "b", "c"})
        copysrcharg(s);
    char out[64];
    lastoneGlobal = 0;
    EXPECT_EQ(getsrchargOlder(out), -2);  // at the oldest end: its string
    EXPECT_STREQ(out, "a");
    EXPECT_EQ(getsrchargNewer(out), 1);
    EXPECT_STREQ(out, "b");
    lastoneGlobal = 1;
    EXPECT_EQ(getsrchargNewer(out), 2);
    EXPECT_STREQ(out, "c");
    lastoneGlobal = 2;
    EXPECT_EQ(getsrchargNewer(out), -2);  // at the newest end: its string
    EXPECT_STREQ(out, "c");
    EXPECT_EQ(getsrchargOlder(out), 1);
    EXPECT_STREQ(out, "b");
}

TEST_F(History, The51stStringOverwritesTheOldest)
{
    for (int i = 1; i <= 51; i++)
        copysrcharg(("s" + std::to_string(i)).c_str());
    EXPECT_EQ(srchlistSize(), HISTSIZE);
    EXPECT_STREQ(srchlist[0], "s51");
    EXPECT_STREQ(srchlist[1], "s2");
    EXPECT_STREQ(srchlist[49], "s50");
    EXPECT_EQ(firstone, 1);
    // A repeat of s3 moves it to the newest place (0), wrapping around.
    copysrcharg("s3");
    EXPECT_STREQ(srchlist[0], "s3");
    EXPECT_STREQ(srchlist[49], "s51");
    EXPECT_STREQ(srchlist[1], "s2");
    EXPECT_STREQ(srchlist[2], "s4");
    EXPECT_EQ(srchlistSize(), HISTSIZE);
}

TEST_F(History, NeighbouringPlacesWrap)
{
    EXPECT_EQ(circularlist(49, -1), 0);
    EXPECT_EQ(circularlist(0, 1), 49);
    EXPECT_EQ(circularlist(5, -1), 6);
    EXPECT_EQ(circularlist(5, 0), 4);
}

TEST_F(History, AnchorsOfTheNewSearchString)
{
    copysrcharg("\x80" "foo");
    EXPECT_EQ(zeroleft, 1);
    EXPECT_EQ(zeroright, 0);
    copysrcharg("\x80\x80");
    EXPECT_EQ(zeroleft, 1);
    EXPECT_EQ(zeroright, 1);
    copysrcharg("foo");
    EXPECT_EQ(zeroleft, 0);
    EXPECT_EQ(zeroright, 0);
}

}  // namespace
