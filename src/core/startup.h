// startup.h: start-up of the editor, from the command line to the command loop.
#pragma once

namespace wej {

int wejmain(int argc, char **argv);  // never returns normally; leaves through quit

}  // namespace wej
