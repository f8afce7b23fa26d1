// manual_fuzz.cpp: fuzz target for the manual viewer's reader. The input
// is a manual file: its topics are indexed, then each topic is read back
// from its header the way the viewer shows it (the header found again at
// its position, lines in pieces, markup lines passed over, character
// references decoded).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fuzzsupport.h"
#include "tools/manual.h"

namespace {

constexpr size_t MAXINPUT = 65536;
constexpr int MAXSHOWN = 64;  // topics read back per input

// One topic from its header up to the next one; the lines read.
int
readtopic(std::FILE *f, int t)
{
    char buf[wej::HELPLINE + 1];
    FUZZ_CHECK(std::fseek(f, wej::helppos[t], SEEK_SET) == 0);
    FUZZ_CHECK(wej::fgetline(buf, f) == 1);
    FUZZ_CHECK(wej::isaheader(buf) == 1);
    FUZZ_CHECK(std::strcmp(buf, wej::helpnames[t]) == 0);
    int lines = 0;
    while (wej::fgetline(buf, f) && !wej::isaheader(buf)) {
        FUZZ_CHECK(std::strlen(buf) <= static_cast<size_t>(wej::HELPLINE));
        FUZZ_CHECK(std::strchr(buf, '\n') == nullptr && std::strchr(buf, '\r') == nullptr);
        lines++;
        if (wej::isHTML(buf))
            continue;
        for (const char *p = buf; *p; p++) {
            char c;
            int n = *p == '&' ? wej::helpreference(p, &c) : 0;
            FUZZ_CHECK(n >= 0 && n <= static_cast<int>(std::strlen(p)));
            if (n > 0)
                p += n - 1;
        }
    }
    return lines;
}

}  // namespace

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > MAXINPUT)
        return 0;
    std::vector<uint8_t> copy(data, data + size);
    std::FILE *f = ::fmemopen(copy.data(), copy.size(), "r");
    FUZZ_CHECK(f != nullptr);
    int n = wej::helpindex(f);
    FUZZ_CHECK(n == wej::helpcount && n >= 0 && n <= wej::MAXTOPICS);
    for (int t = 0; t < n; t++) {
        FUZZ_CHECK(wej::helppos[t] >= 0 && wej::helppos[t] < static_cast<long>(size));
        FUZZ_CHECK(t == 0 || wej::helppos[t] > wej::helppos[t - 1]);
        FUZZ_CHECK(wej::helpnames[t] != nullptr);
    }
    for (int t = 0; t < n && t < MAXSHOWN; t++)
        readtopic(f, t);
    FUZZ_CHECK(wej::helppages(n) >= 1);
    wej::helpfree();
    std::fclose(f);
    return 0;
}
