// calc_fuzz.cpp: fuzz target for the calculator and the phrase
// conversions. After a flags byte (bit 0: integer results; bit 1: the
// first line is the user's output format), each line of the input, cut to
// a line's length, is evaluated by the calculator in turn (variables carry
// over from line to line, as they do between uses) and converted by each
// phrase command, in buffers of exactly the size the editor gives them.
#include <cstring>
#include <string>
#include <vector>

#include "support/sizes.h"
#include "fuzzsupport.h"
#include "tools/calc.h"
#include "tools/calcinternal.h"
#include "tools/phrasemath.h"

namespace {

constexpr size_t MAXINPUT = 4096;
constexpr int LINELEN = 160;  // MAXLN: the longest phrase is MAXLN characters
constexpr int MAXSTATEMENTS = 16;

// A copy of text in a buffer of MAXLN + 1 bytes, as the phrase commands get it.
std::vector<char>
phrase(const std::string &text)
{
    std::vector<char> buf(static_cast<size_t>(LINELEN) + 1, 0);
    std::memcpy(buf.data(), text.data(), text.size());
    return buf;
}

void
evaluate(const std::string &text)
{
    for (int msgsize : {static_cast<int>(text.size()) + 128, 12}) {
        std::vector<char> t = phrase(text);
        std::vector<char> msg(static_cast<size_t>(msgsize));
        double v;
        int r = wej::evalexpr(t.data(), msg.data(), msgsize, &v);
        FUZZ_CHECK(r >= 0 && r <= 2);
        FUZZ_CHECK(std::strlen(msg.data()) < msg.size());
        if (r == 0) {
            char out[2048];
            wej::mathformat(v, out, sizeof out);
            FUZZ_CHECK(std::strlen(out) < sizeof out);
        }
    }
}

void
convert(const std::string &text)
{
    void (*const conversions[])(char *) = {wej::convert2int, wej::convert2double,
                                           wej::hexstrToBase10str, wej::octstrToBase10str};
    wej::calcnumber(text.c_str());
    for (auto conv : conversions) {
        std::vector<char> t = phrase(text);
        conv(t.data());
        FUZZ_CHECK(std::strlen(t.data()) < static_cast<size_t>(LINELEN));
    }
}

}  // namespace

extern "C" int
LLVMFuzzerInitialize(int *, char ***)
{
    wej::MAXLN = LINELEN;
    return 0;
}

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > MAXINPUT)
        return 0;
    int flags = data[0];
    std::string rest(reinterpret_cast<const char *>(data + 1), size - 1);
    std::vector<std::string> lines;
    for (size_t at = 0; at <= rest.size() && lines.size() < MAXSTATEMENTS + 1;) {
        size_t nl = rest.find('\n', at);
        std::string l = rest.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
        l = l.substr(0, std::min(std::strlen(l.c_str()), static_cast<size_t>(LINELEN)));
        lines.push_back(l);
        if (nl == std::string::npos)
            break;
        at = nl + 1;
    }
    std::string format = "%.08g";
    size_t first = 0;
    if ((flags & 2) && !lines.empty())
        format = lines[first++];
    wej::MATHFMT = format.c_str();
    wej::mathinteger = flags & 1;
    for (size_t i = first; i < lines.size(); i++) {
        evaluate(lines[i]);
        convert(lines[i]);
    }
    wej::MATHFMT = "%.08g";
    wej::mathinteger = 0;
    wej::calcstarted = 0;  // the next input starts with no variables
    return 0;
}
