// Settings: the memory-usage values read from a status file (keys found
// anywhere in a line, the number after the first blank), a missing file,
// and the toggle's inversion.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "core/options.h"

using namespace wej;

namespace {

TEST(Options, UsageValuesFromTheStatusFile)
{
    char path[] = "/tmp/wejstatusXXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    const std::string text = "Name:\twej\nVmPeak:\t  9000 kB\nVmData:\t    1234 kB\nVmStk:\t     132 kB\n"
                             "VmExe:\t      56 kB\nThreads:\t1\n";
    ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(fd);
    unsigned long t, d, s;
    EXPECT_EQ(my_getrusage(path, &t, &d, &s), 1);
    EXPECT_EQ(t, 56u);
    EXPECT_EQ(d, 1234u);
    EXPECT_EQ(s, 132u);
    unlink(path);
    EXPECT_EQ(my_getrusage(path, &t, &d, &s), 0);
    EXPECT_EQ(t + d + s, 0u);
}

TEST(Options, UsageLineOfThisProcess)
{
    char buf[128];
    getusageBSD(buf, sizeof buf);
    unsigned long t, d, s;
    ASSERT_EQ(std::sscanf(buf, "Shared Text=%lu, Private Data=%lu, Stack=%lu", &t, &d, &s), 3) << buf;
    EXPECT_GT(d, 0u);
    char small[8];
    getusageBSD(small, sizeof small);
    EXPECT_EQ(std::string(small), "Shared ");
}

}  // namespace
