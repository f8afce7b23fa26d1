// menus.h: the pull-down menus. Each entry is a label and a keycode; the
// menus hold no actions of their own.
#pragma once

namespace wej {

// Run the menus (sysv emptied, sysarg 0 first); the chosen entry's keycode,
// or 1085 when the user leaves without choosing.
int menu();

}  // namespace wej
