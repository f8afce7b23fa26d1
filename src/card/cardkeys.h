// cardkeys.h: the keys the card shows, as the editor that started it has
// them. The editor hands its key table over in the environment variable
// WEJCARDKEYS: the key set's number on the first line, then one line per
// command, "keycode=NAME<TAB>NAME...", each NAME a key in the card's
// notation. Without the variable (the card run on its own) the card shows
// its text as it stands, which describes the built-in key table. Owns the
// first screen as it is shown (built once) and the parsed key names.
#pragma once

namespace wej {

constexpr int CARDLINEMAX = 79;  // longest card line, in bytes

// Read WEJCARDKEYS (text may stand for it; null reads the environment) and
// build the first screen: with a key set each command shows the set's keys
// (two at most, "-" for none); with the built-in table the card's key is
// kept when the editor still has it, else replaced likewise.
void cardkeys(const char *text);

// Card line i as it is shown.
const char *cardline(int i);

// Lines of the card to show: every line for the built-in table or the card
// run on its own; only the first screen for a key set (1..3), whose keys
// the other screens' drawings of the built-in table do not describe.
int cardlines();

}  // namespace wej
