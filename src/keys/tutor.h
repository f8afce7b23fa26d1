// tutor.h: the key tutor, the macro library editor and the keypress display.
#pragma once

namespace wej {

// The key tutor (*code not 1171) or the macro library editor (1171). On
// return *code holds the chosen entry's keycode, unchanged when nothing was
// chosen. 0, or 1 when the list cannot be built or is empty.
int HelpKeys(int *code);

void keypressMessage();  // the keypress help sheet

}  // namespace wej
