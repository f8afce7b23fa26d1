// pending.cpp: entry points whose owning module is not written yet. Each
// definition here moves to its owner when that module arrives; until then
// it does the least that keeps the editor consistent.
#include <cstdlib>

#include "terminal/tty.h"

namespace wej {

void
quit(int how)
{
    std::exit(0);
}

}  // namespace wej
