// tutor.h: the key tutor, the macro library editor and the keypress
// display. Owns the list they show (filled each time a screen opens and
// released when it closes), keeplast and the help sheets of these screens.
#pragma once

namespace wej {

constexpr int TUTORMAX = 1020;  // entries a list may hold

extern int keeplast[2];  // selection when the tutor (0) and the macro editor (1) last closed

// The key tutor (*code not 1171) or the macro library editor (1171). On
// return *code holds the chosen entry's keycode, unchanged when nothing was
// chosen. 0, or 1 when the list cannot be built or is empty.
int HelpKeys(int *code);

// "X" and the readable form of the first key (slot order) bound to
// keycode into out (room for 4 bytes per key byte and 2 more); empty
// when the keycode has no key.
void identifytutorkey(int keycode, char *out);

// A key of the tutor's own ('+', '-', 'M', 'T', 'S') pressed on the entry
// of keycode: 1 when the list must be built again (a key or a title
// changed), 0 otherwise (also for any other key).
int tutorkey(int key, int keycode);

// The tutor's note on keycode for the status line: " Bad key X: - removes
// it" when the user's setup file holds a refused key of it (out, size
// bytes). 1 written, 0 none (out empty).
int tutornote(int keycode, char *out, int size);

void keypressMessage();  // the keypress help sheet
void keytutorMessage();  // the key tutor's help sheet
void keyMacroMessage();  // the macro library editor's help sheet


}  // namespace wej
