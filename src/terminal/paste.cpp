// paste.cpp: bracketed paste. The start bracket is recognised in the
// type-ahead before key decoding sees it, so neither bracket nor text is
// ever matched against the key table.
#include "terminal/paste.h"

#include <poll.h>

#include <cstdlib>
#include <cstring>

#include "support/memory.h"
#include "terminal/input.h"
#include "terminal/tty.h"

namespace wej {

char *pastetext = nullptr;
long pastelen = 0;
int pasteready = 0;
int pastelost = 0;
static long pastesize = 0;

static const char START[] = "\x1b[200~";
static const char END[] = "\x1b[201~";
constexpr int BRACKET = 6;  // bytes of either bracket

void
pastemode(int on)
{
    etype(on ? "\x1b[?2004h" : "\x1b[?2004l");
}

// Bytes of the start bracket after its ESC that the type-ahead holds from
// its next byte on (all of them, BRACKET - 1), 0 when it holds something
// else.
static int
restheld()
{
    int n = savcount - curchr;
    int k = 0;
    while (k < BRACKET - 1 && k < n &&
           savbuf[curchr + k] == static_cast<unsigned char>(START[k + 1]))
        k++;
    return k == BRACKET - 1 || k == n ? k : 0;
}

int
pastefollows()
{
    // A terminal writes the bracket in one piece; a read may still have
    // cut it, so a held beginning ("[2" at least) waits briefly.
    for (int tries = 0; tries < 10; tries++) {
        testkey();
        int k = restheld();
        if (k == BRACKET - 1)
            break;
        if (k < 2)
            return 0;
        struct pollfd p = {0, POLLIN, 0};
        poll(&p, 1, 20);
    }
    if (restheld() != BRACKET - 1)
        return 0;
    curchr += BRACKET - 1;
    if (curchr >= savcount)
        curchr = savcount = 0;
    return 1;
}

// Double the paste buffer; 0 when memory ran out (the buffer stays).
static int
grow()
{
    long size = pastesize ? 2 * pastesize : 4096;
    char *p = static_cast<char *>(std::malloc(static_cast<size_t>(size)));
    if (p == nullptr)
        return 0;
    if (pastelen > 0)
        std::memcpy(p, pastetext, static_cast<size_t>(pastelen));
    std::free(pastetext);
    pastetext = p;
    pastesize = size;
    return 1;
}

// A paste that does not fit in memory is read to its end bracket and
// dropped whole (pastelost): never a part of it inserted, never its rest
// taken for keys.
long
readpaste()
{
    static char window[BRACKET];  // the last bytes read once the paste is lost
    pastelen = 0;
    pastelost = 0;
    for (;;) {
        char c = static_cast<char>(bufget());
        if (!pastelost && pastelen + 1 > pastesize && !grow()) {
            pastelost = 1;
            long keep = pastelen < BRACKET - 1 ? pastelen : BRACKET - 1;
            if (keep > 0)
                std::memcpy(window, pastetext + pastelen - keep, static_cast<size_t>(keep));
            pastelen = keep;
        }
        char *buf = pastelost ? window : pastetext;
        if (pastelost && pastelen == BRACKET) {
            std::memmove(window, window + 1, BRACKET - 1);
            pastelen--;
        }
        buf[pastelen++] = c;
        if (pastelen >= BRACKET && std::memcmp(buf + pastelen - BRACKET, END, BRACKET) == 0) {
            pastelen = pastelost ? 0 : pastelen - BRACKET;
            return pastelen;
        }
    }
}

}  // namespace wej
