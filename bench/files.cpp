// files.cpp: the editor's speed on large files, end to end through the
// pseudo-terminal harness (80x24), as a table of scenario, the editor's
// time, the floor it is held against (cat of the same file to /dev/null,
// or cp plus fsync of the copy, timed in the same run) and the ratio.
//
// For a 15 MB text (medians of several runs): open to the first screen;
// search from the top to a word on the last line right after opening,
// folded and exact; search backward from the end to a word on the first
// line; the end of the text right after opening; start at the last line
// with -g; save after a one-character change until it is on disk; the
// editor's peak memory (VmHWM). For a 1 GB text (skipped with a message
// when the disk or the memory is short): open to the first screen (median
// of three, each time printed), open until the whole file is in (the end
// of the text shown right after the first screen), search, save and peak
// memory, once each; and, for comparison,
// the time to fault in 1 GB of new memory with no file at all, which on a
// virtual machine can be many times cat by itself. The files are made in
// a temporary directory and removed.
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "harness.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr long MB = 1024L * 1024;

double
since(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double
median(std::vector<double> v)
{
    if (v.empty())
        return 0;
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

// Text lines of 20 to 79 characters, about target bytes; the first line
// holds "firstword", the last "zebraword", nowhere else. Returns the line
// count; last is the last line.
long
makefile(const std::string &path, long target, std::string &last)
{
    std::FILE *out = std::fopen(path.c_str(), "wb");
    if (!out)
        return 0;
    long bytes = 0, lines = 0;
    unsigned seed = 12345;
    char buf[128];
    while (bytes < target) {
        seed = seed * 1103515245u + 12345u;
        int len = 20 + static_cast<int>((seed >> 16) % 60);
        int n = std::snprintf(buf, sizeof buf, "%07ld ", lines + 1);
        for (; n < len; n++)
            buf[n] = static_cast<char>('a' + (seed >> (n % 16)) % 26);
        if (lines == 0)
            std::memcpy(buf + 8, "firstword", 9);
        buf[n] = 0;
        if (bytes + n + 1 >= target)
            std::memcpy(buf + 8, "zebraword", 9);
        last = buf;
        std::fputs(buf, out);
        std::fputc('\n', out);
        bytes += n + 1;
        lines++;
    }
    std::fclose(out);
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

const std::string ARGUMENT = e2e::KEY_ESC + e2e::KEY_ESC;  // the "ENTER:" prompt
const std::string ENDTEXT = e2e::ctrl('q') + e2e::ctrl('c');
const std::string SAVE = e2e::ctrl('k') + e2e::ctrl('s');
constexpr int WAIT = 600000;

e2e::Options
options(const std::string &file, const std::string &setup, const std::vector<std::string> &extra = {})
{
    e2e::Options o;
    o.setup = "bac=1\nxms=80000\n" + setup;
    o.args = {file};
    o.args.insert(o.args.end(), extra.begin(), extra.end());
    return o;
}

bool
statusHas(e2e::Term &t, const std::string &text)
{
    return t.waitFor([&] { return t.row(0).find(text) != std::string::npos; }, text, WAIT);
}

std::string
lineField(long n)
{
    return "Line " + std::to_string(n) + " ";
}

// Open the file; milliseconds until its first line shows.
double
opened(e2e::Term &t, Clock::time_point t0)
{
    statusHas(t, "File 1:");
    t.waitFor([&] { return t.row(1).rfind("0000001 ", 0) == 0; }, "first line", WAIT);
    return since(t0);
}

// Milliseconds of one search for word (forward or backward) until the
// status line shows line n; the word is typed at the prompt first.
double
searched(e2e::Term &t, const std::string &word, bool forward, long n)
{
    t.send(ARGUMENT + word);
    t.waitFor([&] { return t.row(0).find(word) != std::string::npos; }, "the prompt", WAIT);
    auto t0 = Clock::now();
    t.send(forward ? e2e::KEY_F5 : e2e::KEY_F6);
    statusHas(t, lineField(n));
    return since(t0);
}

// Milliseconds of a save after one character typed before "firstword" (the
// cursor is on it), until the old version is in the backups (the new file
// is in place by then).
double
saved(e2e::Term &t, const std::string &file)
{
    t.settle(300);
    t.send("X");
    t.waitFor([&] { return t.row(1).find("Xfirstword") != std::string::npos; }, "typed", WAIT);
    std::string backup = t.home + "/WEJbackups/" + file.substr(file.rfind('/') + 1) + ".0000";
    auto t0 = Clock::now();
    t.send(SAVE);
    t.waitFor([&] { return access(backup.c_str(), F_OK) == 0; }, "saved", WAIT);
    double ms = since(t0);
    std::remove(backup.c_str());
    return ms;
}

struct Row {
    std::string scenario, size;
    double ms;
    std::string floorname;
    double floorms;
    std::string target;
};
std::vector<Row> table;

void
add(const std::string &scenario, const std::string &size, double ms, const std::string &floorname,
    double floorms, const std::string &target)
{
    table.push_back(Row{scenario, size, ms, floorname, floorms, target});
}

struct Floors {
    double cat, cpsync;
};

Floors
floors(const std::string &file, const std::string &dir, int runs)
{
    std::vector<double> cat, cp;
    for (int i = 0; i < runs; i++) {
        cat.push_back(timed("cat '" + file + "' > /dev/null"));
        cp.push_back(timed("cp '" + file + "' '" + dir + "/copy.txt' && sync '" + dir + "/copy.txt'"));
        std::remove((dir + "/copy.txt").c_str());
    }
    return Floors{median(cat), median(cp)};
}

// The 15 MB scenarios, each a median of runs.
void
medium(const std::string &dir, int runs)
{
    const std::string file = dir + "/big.txt";
    std::string last;
    long lines = makefile(file, 15 * MB, last);
    std::vector<double> first, fold, exact, back, backexact, end, gotolast, save;
    long peak = 0;
    for (int run = 0; run < runs; run++) {
        auto t0 = Clock::now();
        {
            e2e::Term t(options(file, ""));
            first.push_back(opened(t, t0));
            fold.push_back(searched(t, "zebraword", true, lines));
            back.push_back(searched(t, "firstword", false, 1));
            save.push_back(saved(t, file));
            char head[20] = {0};
            std::ifstream(file).read(head, 18);
            if (std::string(head) != "0000001 Xfirstword")
                std::fprintf(stderr, "the saved file starts with \"%s\"\n", head);
            peak = std::max(peak, vmhwm(t.pid()));
        }
        makefile(file, 15 * MB, last);  // as it was for the next run
        {
            e2e::Term t(options(file, "fol=0\n"));
            opened(t, Clock::now());
            exact.push_back(searched(t, "zebraword", true, lines));
            backexact.push_back(searched(t, "firstword", false, 1));
        }
        {
            e2e::Term t(options(file, ""));
            opened(t, Clock::now());
            auto t1 = Clock::now();
            t.send(ENDTEXT);
            statusHas(t, lineField(lines));
            end.push_back(since(t1));
        }
        auto t2 = Clock::now();
        {
            e2e::Term t(options(file, "", {"-g" + std::to_string(lines)}));
            statusHas(t, lineField(lines));
            t.waitText(last, WAIT);
            gotolast.push_back(since(t2));
            peak = std::max(peak, vmhwm(t.pid()));
        }
    }
    Floors f = floors(file, dir, runs);
    add("open, first screen", "15 MB", median(first), "cat", f.cat, "2x");
    add("search to the last line, folded", "15 MB", median(fold), "cat", f.cat, "1.5x");
    add("search to the last line, exact", "15 MB", median(exact), "cat", f.cat, "1.5x");
    add("  folded against exact", "15 MB", median(fold), "exact", median(exact), "2x");
    add("search back to line 1, folded", "15 MB", median(back), "cat", f.cat, "1.5x");
    add("search back to line 1, exact", "15 MB", median(backexact), "cat", f.cat, "1.5x");
    add("end of text right after opening", "15 MB", median(end), "1 ms", 1.0, "1x");
    add("open at the last line (-g)", "15 MB", median(gotolast), "cat", f.cat, "3x");
    add("save after a change, on disk", "15 MB", median(save), "cp+fsync", f.cpsync, "1.5x");
    struct stat st;
    stat(file.c_str(), &st);
    add("peak memory (VmHWM), MB", "15 MB", peak / 1024.0, "file MB", st.st_size / double(MB), "1.1x+");
    std::remove(file.c_str());
}

// The time to fault in n bytes of new memory in huge pages, as the
// editor's text is: on a virtual machine the host may back fresh memory
// slowly, and this shows how much of an open that is.
double
faulted(long n)
{
    auto t0 = Clock::now();
    void *m = mmap(nullptr, static_cast<size_t>(n), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED)
        return 0;
    char *p = static_cast<char *>(m);
    madvise(p, static_cast<size_t>(n), MADV_HUGEPAGE);
    for (long i = 0; i < n; i += 4096)
        p[i] = 1;
    double ms = since(t0);
    munmap(m, static_cast<size_t>(n));
    return ms;
}

// The 1 GB scenarios: the open three times (memory that is new to the
// system costs the first open most), the rest once, when there is room for the file, its saved
// copy and cp's copy on disk and for the text in memory.
void
huge(const std::string &dir)
{
    const long size = 1024 * MB;
    struct statvfs vfs;
    long avail = statvfs(dir.c_str(), &vfs) == 0 ? static_cast<long>(vfs.f_bavail * vfs.f_frsize) : 0;
    long memfree = sysconf(_SC_AVPHYS_PAGES) * sysconf(_SC_PAGESIZE);
    if (avail < 4 * size || memfree < 3 * size) {
        std::printf("1 GB rows skipped: %ld MB free on disk (4096 needed), %ld MB free memory (3072 needed)\n",
                    avail / MB, memfree / MB);
        return;
    }
    const std::string file = dir + "/huge.txt";
    std::string last;
    long lines = makefile(file, size, last);
    Floors f = floors(file, dir, 3);
    // Each run: the time to the first screen, which comes before the whole
    // file is read, and the time until all of it is in and the end of the
    // text is shown (the end key sent as soon as the first screen shows).
    std::vector<double> opens, wholes;
    for (int run = 0; run < 3; run++) {
        auto t0 = Clock::now();
        e2e::Term u(options(file, ""));
        opens.push_back(opened(u, t0));
        u.send(ENDTEXT);
        statusHas(u, lineField(lines));
        wholes.push_back(since(t0));
    }
    e2e::Term t(options(file, ""));
    opened(t, Clock::now());
    std::printf("1 GB opens: first screen %.1f, %.1f, %.1f ms; the whole text %.1f, %.1f, %.1f ms\n", opens[0],
                opens[1], opens[2], wholes[0], wholes[1], wholes[2]);
    add("open, first screen (median of 3)", "1 GB", median(opens), "cat", f.cat, "3x");
    add("open, whole text in (median of 3)", "1 GB", median(wholes), "cat", f.cat, "");
    add("  new memory faulted in, no file", "1 GB", faulted(size), "cat", f.cat, "");
    add("search to the last line, folded", "1 GB", searched(t, "zebraword", true, lines), "cat", f.cat, "1.5x");
    add("search back to line 1, folded", "1 GB", searched(t, "firstword", false, 1), "cat", f.cat, "1.5x");
    add("save after a change, on disk", "1 GB", saved(t, file), "cp+fsync", f.cpsync, "1.5x");
    add("peak memory (VmHWM), MB", "1 GB", vmhwm(t.pid()) / 1024.0, "file MB", size / double(MB), "1.1x+");
}

}  // namespace

int
main(int argc, char **argv)
{
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    char tmpl[] = "/tmp/wej-bench-files-XXXXXX";
    if (!mkdtemp(tmpl))
        return 1;
    const std::string dir = tmpl;
    medium(dir, runs);
    huge(dir);
    std::printf("%-36s %-6s %10s  %-9s %10s %7s %7s\n", "scenario", "file", "wej", "floor", "floor",
                "ratio", "target");
    for (const Row &r : table)
        std::printf("%-36s %-6s %10.1f  %-9s %10.1f %6.2fx %7s\n", r.scenario.c_str(), r.size.c_str(),
                    r.ms, r.floorname.c_str(), r.floorms, r.ms / r.floorms, r.target.c_str());
    std::printf("times in ms (memory in MB); 15 MB rows are medians of %d runs, 1 GB rows one run\n"
                "but the open (median of 3);\n"
                "the floor is timed in the same run; the machine may be shared and loaded.\n",
                runs);
    std::string cmd = "rm -rf '" + dir + "'";
    return std::system(cmd.c_str()) == 0 ? 0 : 1;
}
