// termcap_fuzz.cpp: fuzz target for the termcap reader and tgoto. The
// input is a flags byte, a terminal name up to the first line feed, then
// a description file (or, by the flags, the TERMCAP variable's text). The
// entry found is decoded as at start-up, and its cursor motion, and the
// input itself taken as one, are expanded by tgoto.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzzsupport.h"
#include "terminal/termcap.h"

namespace {

constexpr size_t MAXINPUT = 16384;

// Cursor positions tried on every format: ordinary, the corners of a
// large screen and values that overflow the arithmetic.
const int positions[][2] = {{0, 0}, {79, 23}, {999, 999}, {INT_MAX, INT_MAX}, {-1, INT_MIN}};

void
expand(const char *cm)
{
    for (const auto &p : positions) {
        const char *s = wej::tgoto(cm, p[0], p[1]);
        FUZZ_CHECK(std::strlen(s) < static_cast<size_t>(wej::TGOTOSIZE));
    }
}

// The notation decoder into a small and a large destination.
void
notation(const char *text)
{
    char small[8], large[wej::TCVALSIZE];
    for (int size : {1, static_cast<int>(sizeof small)}) {
        int n = wej::tcap_to_string(text, small, size);
        FUZZ_CHECK(n == -1 || (n < size && small[n] == 0));
    }
    int n = wej::tcap_to_string(text, large, sizeof large);
    FUZZ_CHECK(n == -1 || (n < wej::TCVALSIZE && large[n] == 0));
}

}  // namespace

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > MAXINPUT)
        return 0;
    int flags = data[0];
    std::string rest(reinterpret_cast<const char *>(data + 1), size - 1);
    size_t nl = rest.find('\n');
    std::string name = rest.substr(0, nl == std::string::npos ? rest.size() : nl);
    std::string file = nl == std::string::npos ? std::string() : rest.substr(nl + 1);
    name = name.substr(0, std::min(name.size(), std::strlen(name.c_str())));
    if (name.size() >= static_cast<size_t>(wej::TCNAMESIZE))
        name.resize(wej::TCNAMESIZE - 1);

    std::string path = fuzzsupport::scratchfile("termcap", reinterpret_cast<const uint8_t *>(file.data()), file.size());
    wej::termcapfile = path.c_str();
    if (flags & 1) {
        std::string env = file.substr(0, std::strlen(file.c_str()));
        ::setenv("TERMCAP", env.c_str(), 1);
    } else {
        ::unsetenv("TERMCAP");
    }
    wej::eebuf = wej::mybuf;
    int r = wej::tgetent(wej::mybuf, name.c_str());
    FUZZ_CHECK(r >= -1 && r <= 1);
    FUZZ_CHECK(std::strlen(wej::mybuf) < static_cast<size_t>(wej::TCBUFSIZE));
    int d = wej::decodetermcap(r, name.c_str());
    FUZZ_CHECK(d >= -2 && d <= 1);
    // A present but empty cm (or one that is only a delay) is taken as it
    // is: only a missing one sends the reader to the built-in entry.
    FUZZ_CHECK(wej::cm_termcap != nullptr && wej::ce_termcap != nullptr && wej::cd_termcap != nullptr);
    FUZZ_CHECK(*wej::ce_termcap != 0 || *wej::cd_termcap != 0);
    expand(wej::cm_termcap);
    expand(wej::cs_termcap);

    // Lookups by any code, the input's first bytes taken as one.
    char area[wej::TCVALSIZE];
    char *p = area;
    std::string id = name.substr(0, 2);
    wej::tgetnum(id.c_str());
    if (wej::tgetstr(id.c_str(), &p, sizeof area))
        FUZZ_CHECK(std::strlen(area) < sizeof area);
    wej::skipdelay(wej::mybuf);

    // The file's text as a format and as key notation.
    std::string text = file.substr(0, std::strlen(file.c_str()));
    expand(text.c_str());
    notation(text.c_str());
    ::unsetenv("TERMCAP");
    wej::termcapfile = "/etc/termcap";
    return 0;
}
