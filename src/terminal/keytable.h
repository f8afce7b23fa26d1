// keytable.h: the built-in key bindings, the table the editor starts from
// (the WordStar-like set). Constant: the active table ourkeys is filled
// from it and edited there.
#pragma once
#include "terminal/keydecode.h"

namespace wej {

constexpr int BUILTINKEYS = 181;  // bindings of the built-in table, slots 0..180

// The built-in bindings in slot order. Four sequences are bound twice
// (^F, \E[3z, ^Q^E, ^Q^X); the decoder's search picks one of each pair.
extern const KeyEntry ourkeysLINUX[BUILTINKEYS];

}  // namespace wej
