// loader_fuzz.cpp: fuzz target for the file loader: reading a file into
// raw blocks (the carry across blocks, the cuts of long lines at block
// ends), the kind of its first line end, the conversion of every block to
// lines (with a spare block, or in place when the pool is exhausted), and
// saving it again in its kind. The first byte chooses the kind in force
// before the read (which line end a last line without one gets) and
// whether conversion runs in place; the rest is the file.
//
// Checked: every converted block is well formed; without cuts the lines
// are those the conversion rules give; a long line is always cut; and a
// file the code promises to keep (every line end of the detected kind's
// form, no NUL inside the lines of a text kind, no line cut) is saved
// byte for byte as it was read.
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/buffers.h"
#include "support/sizes.h"
#include "text/filetable.h"
#include "files/loader.h"
#include "files/saver.h"
#include "fuzzsupport.h"
#include "text/blocks.h"
#include "text/linestore.h"

namespace {

constexpr size_t MAXINPUT = 24576;  // at most about 28 blocks of 1 KiB
constexpr int LINECHARS = 39;       // MAXLN - 1: the longest line a block holds

// The lines the conversion rules make of the file's bytes: CR LF and CR NUL
// are one line end, so are a lone CR, LF or NUL; a last line without an end
// is a line.
std::vector<std::string>
modellines(const std::string &in)
{
    std::vector<std::string> out;
    std::string cur;
    bool open = false;
    for (size_t i = 0; i < in.size(); i++) {
        char c = in[i];
        if (c == '\r' || c == '\n' || c == 0) {
            if (c == '\r' && i + 1 < in.size() && (in[i + 1] == '\n' || in[i + 1] == 0))
                i++;
            out.push_back(cur);
            cur.clear();
            open = false;
        } else {
            cur += c;
            open = true;
        }
    }
    if (open)
        out.push_back(cur);
    return out;
}

// Whether every line end of in has the form of kind (1 CR LF, 2 CR, 3 LF,
// 4 NUL); so no NUL sits inside a line of a text kind.
bool
uniform(const std::string &in, int kind)
{
    for (size_t i = 0; i < in.size(); i++) {
        char c = in[i];
        bool crlf = c == '\r' && i + 1 < in.size() && in[i + 1] == '\n';
        if (c == '\r' || c == '\n' || c == 0) {
            bool ok = (kind == 1 && crlf) || (kind == 2 && c == '\r' && !crlf) ||
                      (kind == 3 && c == '\n') || (kind == 4 && c == 0);
            if (!ok)
                return false;
            i += crlf;
        }
    }
    return true;
}

// The slot's lines, every block converted and checked for its form.
std::vector<std::string>
convertedlines(int slot)
{
    std::vector<std::string> out;
    for (int p = 0; p < wej::finfo[slot].nblocks; p++) {
        int i = wej::getmeminfoindex(slot, p);
        FUZZ_CHECK(i >= 0);
        const wej::BlockInfo &r = wej::meminfo[i];
        FUZZ_CHECK(!r.raw && r.length >= 1 && r.length <= wej::SIZEBLOCK);
        const char *b = wej::getmemblock(r.block);
        FUZZ_CHECK(b[r.length - 1] == 0);
        int lines = 0;
        for (const char *q = b; q < b + r.length; q += std::strlen(q) + 1, lines++) {
            FUZZ_CHECK(std::strlen(q) <= static_cast<size_t>(LINECHARS));
            out.emplace_back(q);
        }
        FUZZ_CHECK(lines == r.lines);
    }
    return out;
}

// Take every free block, so conversion has no spare one; the blocks taken.
std::vector<int>
exhaustpool()
{
    std::vector<int> taken;
    for (int b; (b = wej::crBLOCK()) >= 0;)
        taken.push_back(b);
    return taken;
}

size_t
longestline(const std::vector<std::string> &lines)
{
    size_t max = 0;
    for (const std::string &l : lines)
        max = std::max(max, l.size());
    return max;
}

void
check(const std::string &in, int slot)
{
    std::vector<int> taken;
    if (wej::finfo[slot].nblocks > 0 && (in[0] & 4))
        taken = exhaustpool();
    std::vector<std::string> lines = convertedlines(slot);
    for (int b : taken)
        wej::rlBLOCK(b);
    std::string file = in.substr(1);
    std::vector<std::string> model = modellines(file);
    size_t longest = longestline(model);
    if (longest > static_cast<size_t>(LINECHARS))
        FUZZ_CHECK(wej::splitlines > 0);
    if (longest <= static_cast<size_t>(LINECHARS - 3))  // the carry never reaches a cut
        FUZZ_CHECK(wej::splitlines == 0);
    if (wej::splitlines > 0)
        return;
    FUZZ_CHECK(lines == model);
    int kind = wej::finfo[slot].intexttype;
    if (!uniform(file, kind))
        return;
    std::string out = fuzzsupport::scratchpath("saved");
    int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    FUZZ_CHECK(fd >= 0);
    FUZZ_CHECK(wej::writeslot(fd, slot, kind) == 1);
    FUZZ_CHECK(fuzzsupport::slurp(out) == file);
}

}  // namespace

// A small store, as the unit tests set it up: 1 KiB blocks, lines of at
// most 39 characters, four file slots, slot 1 current.
extern "C" int
LLVMFuzzerInitialize(int *, char ***)
{
    using namespace wej;
    ROWMAX = 4;
    COLMAX = 30;
    MAXLN = LINECHARS + 1;
    MAXROWS = 5;
    MAXFN = 256;
    SIZEKBLOCK = 1;
    MAXXMS = 64;
    maxinfo = 4;
    computeSizes();
    XMSinit();
    getcorememblock();
    getlinestorecore();
    allocTextBuffers();
    initfinfo();
    BLANKSTRIP = BITSTRIP = 0;
    DETABBER = 1;
    finfo[0].status = 1;
    finfo[1].status = 2;
    curfile = 1;
    return 0;
}

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace wej;
    if (size < 1 || size > MAXINPUT)
        return 0;
    std::string in(reinterpret_cast<const char *>(data), size);
    int kind = (data[0] & 3) + 1;
    intexttype = outtexttype = finfo[0].intexttype = finfo[0].outtexttype = kind;
    filekind = splitlines = blockflag = 0;
    std::string path = fuzzsupport::scratchfile("file", data + 1, size - 1);
    char name[256];
    std::snprintf(name, sizeof name, "%s", path.c_str());
    int slot = getafile(name);
    FUZZ_CHECK(slot >= 0);
    check(in, slot);
    scrapfile(slot);
    FUZZ_CHECK(meminfocount == 0 && USEDBLOCK == 0);
    intexttype = outtexttype = kind;
    return 0;
}
