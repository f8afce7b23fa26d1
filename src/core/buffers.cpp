// buffers.cpp: the shared text buffers.
#include "core/buffers.h"

#include "core/sizes.h"
#include "support/memory.h"

namespace wej {

// The pointers stay null until allocTextBuffers runs; nothing here frees them.
char *sysv = nullptr;
char *sysx = nullptr;
char *sysvv = nullptr;
char *optbuf = nullptr;
char *srcharg = nullptr;
char *lastarg = nullptr;
char *replarg = nullptr;
char *sysfile = nullptr;
char *cd = nullptr;

// Each buffer comes from core() with a size from core/sizes.h. Both benches call computeSizes
// before this, so those sizes are set first.
void
allocTextBuffers()
{
    optbuf = static_cast<char *>(core(LNSIZE));
    sysv = static_cast<char *>(core(TXTSIZE));
    sysx = static_cast<char *>(core(TXTSIZE));
    sysvv = static_cast<char *>(core(TXTSIZE));
    srcharg = static_cast<char *>(core(LNSIZE));
    lastarg = static_cast<char *>(core(LNSIZE));
    replarg = static_cast<char *>(core(LNSIZE));
    sysfile = static_cast<char *>(core(MAXFN));
    cd = static_cast<char *>(core(CDSIZE));
}

}  // namespace wej
