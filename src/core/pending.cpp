// pending.cpp: entry points whose owning module is not written yet. Each
// definition here moves to its owner when that module arrives; until then
// it does the least that keeps the editor consistent.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "core/filecmds.h"
#include "core/loop.h"
#include "core/options.h"
#include "dialogs/linedraw.h"
#include "dialogs/lineinput.h"
#include "dialogs/menu.h"
#include "dialogs/menutables.h"
#include "files/browser.h"
#include "files/external.h"
#include "files/loader.h"
#include "keys/keyedit.h"
#include "keys/keyfiles.h"
#include "keys/macros.h"
#include "keys/tutor.h"
#include "search/notepad.h"
#include "search/region.h"
#include "search/search.h"
#include "search/words.h"
#include "support/buffers.h"
#include "support/memory.h"
#include "support/sizes.h"
#include "support/strutil.h"
#include "terminal/draw.h"
#include "terminal/keydecode.h"
#include "terminal/screen.h"
#include "terminal/tty.h"
#include "text/cursor.h"
#include "text/filetable.h"
#include "text/linestore.h"
#include "text/status.h"

namespace wej {

// The command loop's calls into modules not written yet.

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

}  // namespace wej
