// tty.h: the terminal's modes and the one write path to it. Only this
// module changes the terminal's settings or writes to its descriptor.
#pragma once

namespace wej {

// Leave the editor: 1 restore and exit 0, 2 restore and stop (suspend),
// 100 fatal: restore only the terminal modes and exit 0.
void quit(int how);

}  // namespace wej
