// bigfile.cpp: a 200 MB file end to end, through the pseudo-terminal
// harness: the time from the start until its first screen shows, the time
// until the whole file is in (the end of the text shown right after the
// first screen), and the time a save after a one-character change takes until it is complete and
// durable on disk; against cat reading the file and cp copying it followed
// by an fsync of the copy (sync FILE), in the same run, warm cache, medians
// of a few runs, as ratios. Also the editor's peak memory (VmHWM).
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "harness.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int RUNS = 3;
constexpr long TARGET = 200L * 1024 * 1024;

double
since(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double
median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double
timed(const std::string &cmd)
{
    auto t0 = Clock::now();
    if (std::system(cmd.c_str()) != 0)
        std::fprintf(stderr, "failed: %s\n", cmd.c_str());
    return since(t0);
}

// Lines of 20 to 79 characters up to 200 MB; the line count.
long
makefile(const std::string &path)
{
    std::ofstream out(path, std::ios::binary);
    long bytes = 0, lines = 0;
    unsigned seed = 4321;
    char buf[128];
    while (bytes < TARGET) {
        seed = seed * 1103515245u + 12345u;
        int len = 20 + static_cast<int>((seed >> 16) % 60);
        int n = std::snprintf(buf, sizeof buf, "%09ld ", lines + 1);
        for (; n < len; n++)
            buf[n] = static_cast<char>('a' + (seed >> (n % 16)) % 26);
        buf[n++] = '\n';
        out.write(buf, n);
        bytes += n;
        lines++;
    }
    return lines;
}

long
vmhwm(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string word;
    while (in >> word)
        if (word == "VmHWM:") {
            long kb = 0;
            in >> kb;
            return kb;
        }
    return -1;
}

}  // namespace

int
main()
{
    char tmpl[] = "/tmp/wej-bench-bigfile-XXXXXX";
    if (!mkdtemp(tmpl))
        return 1;
    const std::string dir = tmpl, file = dir + "/big.txt", copy = dir + "/copy.txt";
    long lines = makefile(file);
    struct stat st;
    stat(file.c_str(), &st);
    std::printf("file: %ld bytes, %ld lines of 20 to 79 characters (UNIX line ends)\n",
                static_cast<long>(st.st_size), lines);

    std::vector<double> cat, cp, open, whole, save;
    long peak = 0;
    for (int run = 0; run < RUNS; run++) {
        cat.push_back(timed("cat '" + file + "' > /dev/null"));
        cp.push_back(timed("cp '" + file + "' '" + copy + "' && sync '" + copy + "'"));
        std::remove(copy.c_str());

        e2e::Options o;
        o.setup = "bac=0\nxms=1000000\n";
        o.args = {file};
        {
            // The first screen comes before the whole file is read: the
            // time until all of it is in and the end of the text is shown.
            auto t0 = Clock::now();
            e2e::Term u(o);
            u.waitFor([&] { return u.row(1).rfind("000000001 ", 0) == 0; }, "the first screen", 600000);
            u.send(e2e::ctrl('q') + e2e::ctrl('c'));
            std::string at = "Line " + std::to_string(lines) + " ";
            u.waitFor([&] { return u.row(0).find(at) != std::string::npos; }, "the end of the text", 600000);
            whole.push_back(since(t0));
        }
        auto t0 = Clock::now();
        e2e::Term t(o);
        t.waitFor([&] { return t.row(1).rfind("000000001 ", 0) == 0; }, "the first screen", 600000);
        open.push_back(since(t0));
        t.settle(300);
        t.send("X");
        t.waitFor([&] { return t.row(1).rfind("X000000001 ", 0) == 0; }, "typed", 120000);
        auto t1 = Clock::now();
        t.send(e2e::ctrl('k') + e2e::ctrl('s'));
        t.waitFor([&] { return t.row(0).rfind("Saved ", 0) == 0; }, "saved", 600000);
        save.push_back(since(t1));
        peak = std::max(peak, vmhwm(t.pid()));
        char head[11] = {0};
        std::ifstream(file).read(head, 10);
        if (std::string(head) != "X000000001")
            std::fprintf(stderr, "the saved file starts with \"%s\"\n", head);
        makefile(file);
    }
    double c = median(cat), p = median(cp);
    std::printf("cat to /dev/null: %.1f ms; cp + fsync: %.1f ms (medians of %d runs)\n", c, p, RUNS);
    std::printf("open, first screen: %.1f ms = %.2f x cat (target 3)\n", median(open), median(open) / c);
    std::printf("open, then the end of the text shown: %.1f ms = %.2f x cat\n", median(whole),
                median(whole) / c);
    std::printf("save after a one-character change, durable: %.1f ms = %.2f x cp + fsync (target 1.5)\n",
                median(save), median(save) / p);
    std::printf("peak memory of the editor (VmHWM): %ld kB (file %ld kB)\n", peak,
                static_cast<long>(st.st_size) / 1024);
    std::string cmd = "rm -rf '" + dir + "'";
    return std::system(cmd.c_str()) == 0 ? 0 : 1;
}
