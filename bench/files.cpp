// files.cpp: loading and saving a large file end to end, through the
// pseudo-terminal harness: the time until the first screen of a 15 MB file
// shows, until its last line shows when opened with -g, and until a save
// after a one-character change is complete on disk; each against the time
// cat takes to read the file and cp to copy it in the same run (medians of
// several runs, as ratios), and the editor's peak memory (VmHWM).
#include <sys/stat.h>
#include <sys/wait.h>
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
constexpr int RUNS = 5;
constexpr long TARGET = 15L * 1024 * 1024;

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

// Milliseconds a shell command takes.
double
timed(const std::string &cmd)
{
    auto t0 = Clock::now();
    if (std::system(cmd.c_str()) != 0)
        std::fprintf(stderr, "failed: %s\n", cmd.c_str());
    return since(t0);
}

// Text lines of 20 to 79 characters, about 15 MB; returns the line count
// and the last line.
long
makefile(const std::string &path, std::string &last)
{
    std::ofstream out(path, std::ios::binary);
    long bytes = 0, lines = 0;
    unsigned seed = 12345;
    char buf[128];
    while (bytes < TARGET) {
        seed = seed * 1103515245u + 12345u;
        int len = 20 + static_cast<int>((seed >> 16) % 60);
        int n = std::snprintf(buf, sizeof buf, "%07ld ", lines + 1);
        for (; n < len; n++)
            buf[n] = static_cast<char>('a' + (seed >> (n % 16)) % 26);
        buf[n] = 0;
        last = buf;
        out << buf << '\n';
        bytes += n + 1;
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

e2e::Options
options(const std::string &file, const std::vector<std::string> &extra = {})
{
    e2e::Options o;
    o.setup = "bac=1\n";
    o.args = {file};
    o.args.insert(o.args.end(), extra.begin(), extra.end());
    return o;
}

bool
statusHas(e2e::Term &t, const std::string &text, int ms = 120000)
{
    return t.waitFor([&] { return t.row(0).find(text) != std::string::npos; }, text, ms);
}

}  // namespace

int
main()
{
    char tmpl[] = "/tmp/wej-bench-files-XXXXXX";
    if (!mkdtemp(tmpl))
        return 1;
    const std::string dir = tmpl, file = dir + "/big.txt";
    std::string last;
    long lines = makefile(file, last);
    struct stat st;
    stat(file.c_str(), &st);
    std::printf("file: %ld bytes, %ld lines of 20 to 79 characters (UNIX line ends)\n",
                static_cast<long>(st.st_size), lines);

    std::vector<double> cat, cp, first, gotolast, save, small;
    long peak = 0;
    const std::string tiny = dir + "/tiny.txt";
    std::ofstream(tiny) << "0000001 tiny\n";
    for (int run = 0; run < RUNS; run++) {
        // The editor's own start-up, for scale: a one-line file.
        auto ts = Clock::now();
        {
            e2e::Term t(options(tiny));
            t.waitFor([&] { return t.row(1) == "0000001 tiny"; }, "tiny file", 120000);
            small.push_back(since(ts));
        }

        cat.push_back(timed("cat '" + file + "' > /dev/null"));
        cp.push_back(timed("cp '" + file + "' '" + dir + "/copy.txt'"));
        std::remove((dir + "/copy.txt").c_str());

        auto t0 = Clock::now();
        {
            e2e::Term t(options(file));
            statusHas(t, "File 1:");
            t.waitFor([&] { return t.row(1).rfind("0000001 ", 0) == 0; }, "first line", 120000);
            first.push_back(since(t0));

            // One character, then the save until the old version is in the
            // backups (the new file is in place by then).
            t.settle(300);
            t.send("X");
            t.waitFor([&] { return t.row(1).rfind("X0000001 ", 0) == 0; }, "typed", 120000);
            std::string backup = t.home + "/WEJbackups/big.txt.0000";
            auto t1 = Clock::now();
            t.send(e2e::ctrl('k') + e2e::ctrl('s'));
            t.waitFor([&] { return access(backup.c_str(), F_OK) == 0; }, "saved", 120000);
            save.push_back(since(t1));
            peak = std::max(peak, vmhwm(t.pid()));
            char head[10] = {0};
            std::ifstream(file).read(head, 9);
            if (std::string(head) != "X0000001 ")
                std::fprintf(stderr, "the saved file starts with \"%s\"\n", head);
            std::remove(backup.c_str());
        }
        // Put the file back as it was for the next run.
        makefile(file, last);

        auto t2 = Clock::now();
        {
            e2e::Term t(options(file, {"-g" + std::to_string(lines)}));
            statusHas(t, "Line " + std::to_string(lines) + " ");
            t.waitText(last, 120000);
            gotolast.push_back(since(t2));
            peak = std::max(peak, vmhwm(t.pid()));
        }
    }
    double c = median(cat), p = median(cp);
    std::printf("cat to /dev/null: %.1f ms; cp: %.1f ms (medians of %d runs)\n", c, p, RUNS);
    std::printf("open a one-line file, first screen (start-up alone): %.1f ms\n", median(small));
    std::printf("open, first screen: %.1f ms = %.1f x cat\n", median(first), median(first) / c);
    std::printf("open with -g on the last line, last line shown: %.1f ms = %.1f x cat\n",
                median(gotolast), median(gotolast) / c);
    std::printf("save after a one-character change, complete on disk: %.1f ms = %.1f x cp\n",
                median(save), median(save) / p);
    std::printf("peak memory of the editor (VmHWM): %ld kB\n", peak);
    std::string cmd = "rm -rf '" + dir + "'";
    return std::system(cmd.c_str()) == 0 ? 0 : 1;
}
