// terminfo_fuzz.cpp: libFuzzer target for the compiled terminfo reader:
// any bytes as an entry (parsed, turned into a termcap entry text, and
// that text decoded by the termcap reader as at start-up), and the same
// bytes as a parameter string to convert.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzzsupport.h"
#include "terminal/termcap.h"
#include "terminal/terminfo.h"

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > static_cast<size_t>(wej::TIFILEMAX))
        return 0;
    // An exact-size copy, so reading one byte past the input is caught.
    std::vector<unsigned char> entry(data, data + size);
    wej::TermInfo ti;
    int r = wej::tinfoParse(entry.data(), static_cast<int>(size), &ti);
    FUZZ_CHECK(r == 1 || r == -1 || r == -2);
    if (r == 1) {
        int n = wej::tinfoTermcap(&ti, wej::mybuf, wej::TCBUFSIZE);
        FUZZ_CHECK(n >= 0 && n < wej::TCBUFSIZE && static_cast<int>(std::strlen(wej::mybuf)) == n);
        wej::eebuf = wej::mybuf;
        wej::decodetermcap(1, "fuzz");
        FUZZ_CHECK(std::strlen(wej::tgoto(wej::cm_termcap, 79, 23)) < static_cast<size_t>(wej::TGOTOSIZE));
        FUZZ_CHECK(std::strlen(wej::tgoto(wej::cs_termcap, 0, 23)) < static_cast<size_t>(wej::TGOTOSIZE));
    }
    std::vector<char> text(data, data + size);
    text.push_back(0);
    char conv[512];
    if (wej::tinfoParams(text.data(), conv, static_cast<int>(sizeof conv)) == 1) {
        FUZZ_CHECK(std::strlen(conv) < sizeof conv);
        FUZZ_CHECK(std::strlen(wej::tgoto(conv, 5, 7)) < static_cast<size_t>(wej::TGOTOSIZE));
    }
    return 0;
}
