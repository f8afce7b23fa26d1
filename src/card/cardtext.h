// cardtext.h: the key summary card, fixed text compiled into the program.
// It describes the editor's built-in key table; cardkeys.h puts the keys of
// the editor that started the card into the first screen as it is shown.
#pragma once

namespace wej {

constexpr int HLPLINES = 94;           // lines of the card
constexpr int PAGELINES = 24;          // lines shown per screen
extern const char *const hlp[HLPLINES]; // the card, one entry per line, no line ends

}  // namespace wej
