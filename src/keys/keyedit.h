// keyedit.h: changing the key table while the editor runs, the conflict
// test every change passes, and the report on the whole table.
#pragma once

namespace wej {

// Write the key conflict report to a new temporary file whose name goes
// into path (at least 4096 bytes): 1 written there; 0 written to standard
// output instead.
int testKeymapsONLY(char *path);

}  // namespace wej
