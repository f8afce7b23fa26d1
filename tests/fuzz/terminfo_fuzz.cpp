// terminfo_fuzz.cpp: libFuzzer target for the compiled terminfo reader:
// any bytes as an entry (parsed, then turned into a termcap entry text),
// and the same bytes as a parameter string to convert.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "terminal/terminfo.h"

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > static_cast<size_t>(wej::TIFILEMAX))
        return 0;
    // An exact-size copy, so reading one byte past the input is caught.
    std::vector<unsigned char> entry(data, data + size);
    wej::TermInfo ti;
    static char out[1536];
    if (wej::tinfoParse(entry.data(), static_cast<int>(size), &ti) == 1)
        wej::tinfoTermcap(&ti, out, static_cast<int>(sizeof out));
    std::vector<char> text(data, data + size);
    text.push_back(0);
    char conv[512];
    wej::tinfoParams(text.data(), conv, static_cast<int>(sizeof conv));
    return 0;
}
