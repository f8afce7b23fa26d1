// setup_fuzz.cpp: fuzz target for the setup and keymap file readers. The
// input is one file, read as the editor reads a setup file at start-up:
// first its settings lines, then (with the settings back at their defaults,
// as the buffers were sized for them) its header, key, kill, macro,
// foreign and browser lines into the key table and the macro slots. After
// both, the settings lie in their ranges and the sorted key table is one
// the decoder can use.
#include <cstring>
#include <string>

#include "fuzzsupport.h"
#include "terminal/keydecode.h"
#include "keys/keyedit.h"
#include "keys/keyfiles.h"
#include "keys/macros.h"
#include "keys/settings.h"
#include "support/setupvalues.h"
#include "support/sizes.h"
#include "support/memory.h"

namespace {

constexpr size_t MAXINPUT = 32768;

void
freshtable()
{
    for (int i = 0; i < wej::MAXKEYS; i++)
        wej::nulloutkey(i);
    wej::loadbuiltinkeys();
    wej::sorttable();
}

// Every settings key holds a value of its range or its default.
void
checksettings()
{
    for (const wej::SetupEntry &e : wej::setuptab) {
        int v = *e.value;
        FUZZ_CHECK((v >= e.lo && v <= e.hi) || v == e.init);
    }
}

// Every key is usable, the index is sorted, and no key is the start of a
// longer one (the decoder would never deliver it). The same sequence may
// be bound twice (the built-in table binds ^F so); the first slot wins.
void
checktable()
{
    const char *prev = nullptr;
    for (int i = 0; i < wej::MAXKEYS; i++) {
        const wej::KeyEntry &k = wej::ourkeys[wej::iSort[i]];
        if (k.keycode == -1) {
            FUZZ_CHECK(prev == nullptr);
            continue;
        }
        FUZZ_CHECK(k.seq != nullptr && wej::keyusable(k.seq) == 1);
        if (prev) {
            size_t n = std::strlen(prev);
            FUZZ_CHECK(wej::MYstrcmp(prev, k.seq) <= 0);
            FUZZ_CHECK(std::strlen(k.seq) == n || std::strncmp(prev, k.seq, n) != 0);
        }
        prev = k.seq;
    }
}

}  // namespace

extern "C" int
LLVMFuzzerInitialize(int *, char ***)
{
    fuzzsupport::returnkeyboard();
    wej::settingsDefaults();
    wej::getmacrocore();
    freshtable();
    return 0;
}

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > MAXINPUT)
        return 0;
    std::string path = fuzzsupport::scratchfile("setup.rc", data, size);
    FUZZ_CHECK(wej::loadrc(path.c_str()) == 1);
    checksettings();
    wej::settingsDefaults();
    FUZZ_CHECK(wej::loadkeymap(path.c_str()) == 1);
    wej::sorttable();
    checktable();
    for (int i = 1; i <= wej::MACNUM; i++)
        wej::setmacro(i, nullptr, 0);
    wej::freeup(wej::accentchars);
    wej::accentchars = nullptr;
    wej::NUMACCENT = 0;
    freshtable();
    return 0;
}
