// main.cpp: the wej program's entry point.
#include "core/startup.h"

int
main(int argc, char **argv)
{
    return wej::wejmain(argc, argv);
}
