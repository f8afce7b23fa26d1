// startup.cpp: start-up order of the editor.
#include "core/startup.h"

#include "core/sizes.h"
#include "terminal/tty.h"

namespace wej {

int
wejmain(int argc, char **argv)
{
    computeSizes();
    quit(1);
    return 0;
}

}  // namespace wej
