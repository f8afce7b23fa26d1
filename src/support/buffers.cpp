// buffers.cpp: the shared text buffers.
#include "support/buffers.h"

#include <cstdlib>
#include <unistd.h>

#include "support/memory.h"
#include "support/sizes.h"
#include "support/strutil.h"

namespace wej {

constexpr int CWDMAX = 255;  // characters of the working directory taken into cd

char *sysv = nullptr;
char *sysx = nullptr;
char *sysvv = nullptr;
char *optbuf = nullptr;
char *srcharg = nullptr;
char *lastarg = nullptr;
char *replarg = nullptr;
char *sysfile = nullptr;
char *cd = nullptr;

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


char *
cwd()
{
    // The text is built only while cd is empty, so later calls return the same directory until
    // something clears cd again.
    if (cd[0] == 0) {
        // A set, non-empty PWD is used first; otherwise getcwd fills cd.
        const char *pwd = std::getenv("PWD");
        if (pwd && *pwd)
            strncpy(cd, pwd, CDSIZE - 2);
        else if (::getcwd(cd, CWDMAX + 1) == nullptr)
            cd[0] = 0;
        // The trailing slash is added on each fill, including an empty one.
        addslash(cd);
    }
    return cd;
}

}  // namespace wej
