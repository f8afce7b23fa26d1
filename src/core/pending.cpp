// pending.cpp: entry points whose owning module is not written yet. Each
// definition here moves to its owner when that module arrives; until then
// it does the least that keeps the editor consistent.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "core/buffers.h"
#include "core/filecmds.h"
#include "core/loop.h"
#include "core/options.h"
#include "core/sizes.h"
#include "dialogs/linedraw.h"
#include "dialogs/lineinput.h"
#include "dialogs/menu.h"
#include "dialogs/menutables.h"
#include "files/browser.h"
#include "files/external.h"
#include "files/filetable.h"
#include "files/loader.h"
#include "keys/keydecode.h"
#include "keys/keyedit.h"
#include "keys/keyfiles.h"
#include "keys/macros.h"
#include "keys/tutor.h"
#include "search/notepad.h"
#include "search/region.h"
#include "search/search.h"
#include "search/words.h"
#include "support/memory.h"
#include "terminal/draw.h"
#include "terminal/screen.h"
#include "terminal/strutil.h"
#include "terminal/tty.h"
#include "text/cursor.h"
#include "text/linestore.h"
#include "text/status.h"

namespace wej {

// The command loop's calls into modules not written yet.

// Repeated key names blanked out from the second on, then every blank
// removed: "Keymap:^Q^E:^Q^E" becomes "Keymap:^Q^E".
void
killduplicates(char *description)
{
    for (char *item = std::strchr(description, ':'); item != nullptr; item = std::strchr(item + 1, ':')) {
        char *next = std::strchr(item + 1, ':');
        if (next == nullptr)
            break;
        size_t n = static_cast<size_t>(next - item);
        for (char *p = next; *p; p++)
            if (std::strncmp(p, item, n) == 0)
                std::memset(p, ' ', n);
    }
    char *out = description;
    for (const char *in = description; *in; in++)
        if (*in != ' ')
            *out++ = *in;
    *out = 0;
}

// No key tutor, macro editor or keypress display yet.
int
HelpKeys(int *code)
{
    return 1;
}

void
keypressMessage()
{
}

void
DisplayKeySeq(const char *prompt, char *bytes, int size)
{
}

}  // namespace wej
