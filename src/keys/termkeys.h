// termkeys.h: the keys the terminal description names (cursor keys, Home,
// End, Insert, Delete, PgUp, PgDn, F1..F12), added to the key table so a
// terminal whose keys send other bytes than the usual ones still works.
#pragma once

namespace wej {

// Bind each key capability of the description in use to the command the
// table gives that key's usual sequence (the Up arrow's \EOA and so on),
// as a further key: a sequence that equals, extends or is a prefix of a
// key already bound is left out. Returns how many keys were added. The
// caller sorts the table.
int addtermkeys();

}  // namespace wej
