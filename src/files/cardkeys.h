// cardkeys.h: the key table handed to the key card program, so that the
// card shows the keys of the table in use. Owns the card's key names
// ("UpArrow", "^Home", "F5", "Alt-x", "^K^S" ...) and the text of the
// WEJCARDKEYS variable: the key set on the first line, then one line per
// keycode with a key, "keycode=NAME<TAB>NAME...", typed keys first, each
// kind in slot order.
#pragma once

namespace wej {

constexpr int CARDNAMEMAX = 12;         // longest key name handed to the card
constexpr int CARDKEYTEXTSIZE = 16384;  // the WEJCARDKEYS text, as much as the card reads

// The card's name of a key into out (CARDNAMEMAX + 1 bytes): 1 a named key
// (arrows, Home, F5 ...), 2 a typed one (^K^S, Alt-x), 0 a key the card has
// no name for (an escape sequence of no known key, bytes above 126, or a
// name too long).
int cardkeyname(const char *seq, char *out);

// The WEJCARDKEYS text for the table in use and key set keyset into out
// (size bytes); commands that do not fit are left out. Its length.
int cardkeytext(int keyset, char *out, int size);

}  // namespace wej
