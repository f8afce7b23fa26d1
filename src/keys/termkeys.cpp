// termkeys.cpp: key capabilities of the terminal description as further
// keys of the commands their keys have.
#include "keys/termkeys.h"

#include <cstring>

#include "terminal/keydecode.h"
#include "keys/keyedit.h"
#include "terminal/termcap.h"

namespace wej {

// A key capability and the sequence the key usually sends, whose binding
// the capability's key shares.
struct TermKey {
    const char *cap;
    const char *usual;
};

static const TermKey termkeys[] = {
    {"ku", "\033OA"},    {"kd", "\033OB"},    {"kr", "\033OC"},    {"kl", "\033OD"},
    {"kh", "\033OH"},    {"@7", "\033OF"},    {"kI", "\033[2~"},   {"kD", "\033[3~"},
    {"kP", "\033[5~"},   {"kN", "\033[6~"},   {"k1", "\033OP"},    {"k2", "\033OQ"},
    {"k3", "\033OR"},    {"k4", "\033OS"},    {"k5", "\033[15~"},  {"k6", "\033[17~"},
    {"k7", "\033[18~"},  {"k8", "\033[19~"},  {"k9", "\033[20~"},  {"k;", "\033[21~"},
    {"F1", "\033[23~"},  {"F2", "\033[24~"},
};

// The keycode bound to exactly seq, or 0.
static int
boundto(const char *seq)
{
    for (int i = 0; i < MAXKEYS; i++)
        if (ourkeys[i].keycode != -1 && std::strcmp(ourkeys[i].seq, seq) == 0)
            return ourkeys[i].keycode;
    return 0;
}

int
addtermkeys()
{
    int added = 0;
    for (const TermKey &t : termkeys) {
        char value[KEYCAPSIZE];
        char *area = value;
        const char *seq = tgetstr(t.cap, &area, KEYCAPSIZE);
        int code = boundto(t.usual);
        if (seq == nullptr || code == 0 || keyusable(seq) < 0)
            continue;
        int kc, slot;
        if (keyconflict(seq, &kc, &slot, nullptr) == KEYFREE && putkeyslot(slot, code, seq))
            added++;
    }
    return added;
}

}  // namespace wej
