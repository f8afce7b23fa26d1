// keydecode_fuzz.cpp: fuzz target for the key decoder. The input, after a
// flags byte (bit 0: UTF-8 mode), is typed ahead and decoded into keys
// over the built-in table, as the command loop reads them; every key's
// bytes and bindings are then shown the ways the editor shows them. The
// input is followed by an end of paste and more than a sequence's worth
// of plain letters, so every sequence started ends without the keyboard.
#include <cstring>
#include <string>

#include "support/commands.h"
#include "fuzzsupport.h"
#include "terminal/keydecode.h"
#include "terminal/paste.h"
#include "terminal/input.h"
#include "terminal/utf8.h"

namespace {

const std::string padding = "\x1b[201~" + std::string(80, 'a');
const size_t MAXINPUT = static_cast<size_t>(wej::SAVBUFSIZE - 1) - padding.size();

// The texts that show the sequence just read and the keys of its code.
void
show(int key)
{
    FUZZ_CHECK(wej::getkeynchars >= 0 && wej::getkeynchars < wej::KEYBUFSIZE);
    FUZZ_CHECK(std::strlen(wej::getkeybuf) <= static_cast<size_t>(wej::getkeynchars));
    char out[16 + 4 * wej::KEYBUFSIZE + wej::KEYNAMEMAX];
    wej::printseq("Key: ", wej::getkeybuf, out);
    wej::printseq(" key=", wej::getkeybuf, out);
    char desc[wej::KEYDESCSIZE];
    wej::identifykey(key, desc);
    FUZZ_CHECK(std::strlen(desc) < sizeof desc);
}

}  // namespace

extern "C" int
LLVMFuzzerInitialize(int *, char ***)
{
    fuzzsupport::silentkeyboard();
    // Three abort keys in a row empty the input after a second's pause:
    // nothing to find there, and it would slow every run that has them.
    wej::abortkey = -1;
    wej::loadbuiltinkeys();
    wej::sorttable();
    return 0;
}

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > MAXINPUT + 1)
        return 0;
    wej::UTF8MODE = data[0] & 1;
    wej::clrcon();
    wej::repeats = 1;
    for (size_t i = 1; i < size; i++)
        wej::bufput(data[i]);
    for (char c : padding)
        wej::bufput(static_cast<unsigned char>(c));
    // Keys until the decoder reaches the padding.
    while (wej::savcount > 0 && static_cast<size_t>(wej::curchr) < size - 1) {
        int key = wej::getkey();
        FUZZ_CHECK(key > 0);
        if (wej::pasteready)
            FUZZ_CHECK(wej::pastelen >= 0 && (wej::pastelen == 0 || wej::pastetext != nullptr));
        else
            show(key);
    }
    wej::clrcon();
    wej::UTF8MODE = 0;
    return 0;
}
