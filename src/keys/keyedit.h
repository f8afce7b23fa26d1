// keyedit.h: changing the key table while the editor runs, the conflict
// test every change passes, and the report on the whole table. Every change
// made here keeps the table's invariant (no sequence twice, none a prefix
// of another), sorts the table and records itself in the user's setup file.
#pragma once

namespace wej {

constexpr int KEYCAPSIZE = 264;   // key capture buffer: 263 bytes and the terminator
constexpr int KEYCONFSIZE = 260;  // room for a conflict description

// Results of the conflict test for a candidate sequence.
constexpr int KEYFREE = 0;        // no key overlaps, a free slot exists
constexpr int KEYFULL = -1;       // no key overlaps, the table is full
constexpr int KEYOVERLAP = -2;    // a key is a proper prefix of the sequence or the reverse
constexpr int KEYONLY = -3;       // the sequence is a key, the only one of its keycode
constexpr int KEYSHARED = -4;     // the sequence is a key of a keycode with several keys

// Modes of keyinsert.
constexpr int KEYDEFINE = 0;      // bind the sequence to a keycode
constexpr int KEYMACRO = 1;       // bind the sequence to the default macro
constexpr int KEYREMOVE = 2;      // remove the sequence

int getkeyslot();  // the first free slot of the table, -1 when it is full

// 2 when the two sequences are equal, 1 when one is a proper prefix of the
// other, 0 otherwise; an empty sequence overlaps nothing.
int isinside(const char *a, const char *b);

// Test seq against the table. *keycode and *slot name the first key (in
// slot order) that overlaps it, or for KEYFREE the free slot a new key
// would take (-1 for KEYFULL). desc (KEYCONFSIZE bytes, may be null) gets
// the one-line description. Returns one of the results above.
int keyconflict(const char *seq, int *keycode, int *slot, char *desc);
const char *errmsg(int result);  // the text shown when a key cannot be defined

// Free a slot: keycode -1, the empty sequence, a heap copy released.
void nulloutkey(int slot);

// Store a copy of seq for keycode in slot: 1 done, 0 no memory (the slot
// is left as it was).
int putkeyslot(int slot, int keycode, const char *seq);

// Capture the bytes of a key under "prompt: " into buf (KEYCAPSIZE bytes)
// until RETURN; ^P takes the next byte literally, DEL and Backspace take
// one back. 1 when at least one byte was captured, else 0.
int getkeyseq(const char *prompt, char *buf);

// Define (KEYDEFINE), bind to the default macro (KEYMACRO) or remove
// (KEYREMOVE) the key seq for keycode, with the messages of a refusal
// shown. 0 done (or nothing had to change), -1 refused or failed.
int keyinsert(const char *seq, int mode, int keycode);

int addkey(int keycode);      // capture "New key" and define it; -1 for keycode 0 or no key
int killkey(const char *seq); // remove a key of the keycode that owns seq (asks which when several)

// Write the key conflict report to a new temporary file whose name goes
// into path (at least 4096 bytes): 1 written there; 0 written to standard
// output instead.
int testKeymapsONLY(char *path);

}  // namespace wej
