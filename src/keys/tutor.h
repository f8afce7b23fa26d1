// tutor.h: the key tutor, the macro library editor and the keypress display.
#pragma once

namespace wej {

// The key tutor (*code not 1171) or the macro library editor (1171). On
// return *code holds the chosen entry's keycode, unchanged when nothing was
// chosen. 0, or 1 when the list cannot be built or is empty.
int HelpKeys(int *code);

// Remove repeated key names from a description made by identifykey.
void killduplicates(char *description);

void keypressMessage();  // the keypress help sheet

// Show prompt and the bytes of the keys pressed (bytes, size bytes of room,
// holds the start) until RETURN.
void DisplayKeySeq(const char *prompt, char *bytes, int size);

}  // namespace wej
