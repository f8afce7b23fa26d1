// Tests of the command table: it must be sorted for the binary search, and
// its dispatch groups and argument forms must be exactly the published
// lists (key files and macros depend on which codes keep a repetition
// alive and which take an argument).
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "core/dispatch.h"
#include "support/commands.h"

using namespace wej;

namespace {

// Expand (first, last) ranges into a set of codes.
std::set<int>
expand(const std::vector<std::pair<int, int>> &ranges)
{
    std::set<int> s;
    for (const auto &r : ranges)
        for (int c = r.first; c <= r.second; c++)
            s.insert(c);
    return s;
}

std::set<int>
tablecodes(bool (*pick)(const Command &))
{
    std::set<int> s;
    for (int i = 0; i < ncommands; i++)
        if (pick(commandtab[i]))
            s.insert(commandtab[i].code);
    return s;
}

TEST(CommandTable, SortedAndFoundByCode)
{
    for (int i = 1; i < ncommands; i++)
        EXPECT_LT(commandtab[i - 1].code, commandtab[i].code) << "entry " << i;
    for (int i = 0; i < ncommands; i++) {
        EXPECT_EQ(findcommand(commandtab[i].code), &commandtab[i]);
        EXPECT_NE(commandtab[i].run, nullptr);
    }
    const int absent[] = {-1, 0, 65, 999, NOKEY, 1035, 1167, 1182, 1183, 1999, 6012, MACROKEY + 1};
    for (int code : absent)
        EXPECT_EQ(findcommand(code), nullptr) << code;
}

// The codes that keep a pending repetition alive: the plain ones that are
// examined in the first group count too, for they never reach the cancel.
TEST(CommandTable, RepeatableCodes)
{
    std::set<int> want = expand({{1001, 1007}, {1009, 1011}, {1013, 1014}, {1016, 1017}, {1019, 1023},
                                 {1031, 1031}, {1036, 1036}, {1040, 1041}, {1048, 1048}, {1081, 1084},
                                 {1089, 1090}, {1095, 1095}, {1110, 1110}, {1120, 1121}, {1128, 1130},
                                 {1134, 1134}, {1141, 1141}, {1145, 1145}, {1148, 1153}, {1156, 1162},
                                 {1166, 1166}, {1172, 1173}, {6001, 6001}, {6010, 6010}, {6013, 6014},
                                 {6016, 6017}, {6019, 6021}, {6036, 6036}, {6048, 6048}, {6089, 6089},
                                 {6121, 6121}, {6157, 6158}});
    std::set<int> first = expand({{1022, 1022}, {1041, 1041}, {1095, 1095}, {1141, 1141}, {1148, 1153},
                                  {1160, 1162}, {1172, 1173}});
    EXPECT_EQ(tablecodes([](const Command &c) { return c.group == GFIRST; }), first);
    std::set<int> got = tablecodes([](const Command &c) { return c.group != GOTHER; });
    for (int c : first)
        want.erase(c);
    for (int c : first)
        got.erase(c);
    EXPECT_EQ(got, want);
}

TEST(CommandTable, ArgumentFormsWithAnAction)
{
    std::set<int> want = {6001, 6010, 6013, 6014, 6016, 6017, 6018, 6019, 6020, 6021,
                          6023, 6024, 6028, 6029, 6032, 6036, 6042, 6048, 6049, 6086,
                          6087, 6089, 6091, 6121, 6122, 6157, 6158, 6169};
    EXPECT_EQ(tablecodes([](const Command &c) { return c.code > ARGFORM && c.code < MACROKEY; }), want);
}

}  // namespace
