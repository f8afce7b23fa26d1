// replay.cpp: runs a fuzz target's entry point over every file of the
// directories (or files) named on the command line, in name order, so the
// test suite keeps every input that once failed passing without libFuzzer.
// A failing input aborts through the sanitizers or the target's checks.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int *argc, char ***argv);

namespace {

std::vector<std::string>
inputs(const char *arg)
{
    std::vector<std::string> out;
    struct stat st;
    if (::stat(arg, &st) != 0)
        return out;
    if (!S_ISDIR(st.st_mode)) {
        out.push_back(arg);
        return out;
    }
    DIR *d = ::opendir(arg);
    if (!d)
        return out;
    while (struct dirent *e = ::readdir(d)) {
        std::string path = std::string(arg) + "/" + e->d_name;
        if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            out.push_back(path);
    }
    ::closedir(d);
    std::sort(out.begin(), out.end());
    return out;
}

bool
readall(const std::string &path, std::vector<uint8_t> &buf)
{
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    buf.clear();
    uint8_t chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        buf.insert(buf.end(), chunk, chunk + n);
    std::fclose(f);
    return true;
}

}  // namespace

int
main(int argc, char **argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    int count = 0;
    for (int i = 1; i < argc; i++) {
        std::vector<std::string> files = inputs(argv[i]);
        if (files.empty()) {
            std::fprintf(stderr, "%s: no inputs\n", argv[i]);
            return 1;
        }
        for (const std::string &path : files) {
            std::vector<uint8_t> buf;
            if (!readall(path, buf)) {
                std::fprintf(stderr, "%s: cannot read\n", path.c_str());
                return 1;
            }
            std::fprintf(stderr, "%s\n", path.c_str());
            // An exact-size copy, so a read past the input is caught.
            std::vector<uint8_t> exact(buf);
            LLVMFuzzerTestOneInput(exact.data(), exact.size());
            count++;
        }
    }
    std::printf("%d inputs replayed\n", count);
    return count > 0 ? 0 : 1;
}
