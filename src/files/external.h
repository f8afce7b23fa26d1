// external.h: running outside programs, command pipes and printing.
#pragma once

namespace wej {

extern int PIPEopen;  // keys come from a command's output, not the keyboard

// The next keycode from the command pipe; -1 at the end of its output
// (the pipe is closed and the terminal back in raw mode).
int getpipe();

void getSHELL();  // SHELL from the environment variable of that name, default "sh"

}  // namespace wej
