// keydecode.h: the active key table and the decoder that turns terminal
// bytes into keycodes, plus the texts that show a key sequence to the user.
// Only this module reorders the table's index (sorttable); the key editors
// and file readers change slots and then call sorttable.
#pragma once

namespace wej {

// One key binding: the keycode delivered for a byte sequence. A free slot
// has keycode -1 and the empty sequence. A sequence never holds byte 0; it
// is a built-in constant or a heap copy owned by the table.
struct KeyEntry {
    int keycode;      // delivered keycode, -1 for a free slot
    const char *seq;  // bytes the terminal sends, NUL-terminated
};

// A named key: the name shown for a whole sequence.
struct KeyName {
    const char *name;  // "F7", "^Left", "Alt-x" ...
    const char *seq;   // its bytes
};

constexpr int MAXKEYS = 298;      // slots 0..297 of the key table
constexpr int KEYBUFSIZE = 22;    // getkeybuf: 20 bytes, the terminator and one spare
constexpr int MAXKEYSEQ = 19;     // longest sequence the decoder can complete
constexpr int KEYDESCSIZE = 128;  // room identifykey may fill, terminator included
constexpr int KEYNAMEMAX = 9;     // longest key name ("BackSpace", "^KP_Begin")
constexpr int NTRANSLATE = 57;    // entries of translateTable
constexpr int NPCTERMINAL = 8;    // entries of pcterminal

// The key table and its sorted index.
extern KeyEntry ourkeys[MAXKEYS + 1];  // active table; the last record is never used
extern int iSort[MAXKEYS];        // slots by sequence ascending, unsigned bytes; free slots first
extern char *LeadinSTR;           // every distinct first byte, slot order (MAXKEYS + 1 bytes)

// Decoder state.
extern char getkeybuf[KEYBUFSIZE];  // bytes of the last sequence read, NUL-terminated
extern int getkeynchars;          // bytes held in getkeybuf
extern int repeats;               // above 1: getkey hands out repkey again instead of reading
extern int repkey;                // the keycode being repeated or pushed back
extern int lastidentifykey;       // last slot found by identifykey, -1 for none

// Key names.
extern const KeyName translateTable[NTRANSLATE];  // names of whole sequences, searched in order
extern const KeyName pcterminal[NPCTERMINAL];     // PC key names shown in braces

// Put the built-in bindings into slots 0..180 and free every other slot
// (heap copies already in the table are not released). The table starts
// out this way; tests and a full reset use it. Call sorttable afterwards.
void loadbuiltinkeys();

// Rebuild iSort over all MAXKEYS slots, then LeadinSTR. Needed after every
// change to the table and before the next getkey.
void sorttable();
void makeLeadinCharString();      // rebuild LeadinSTR (allocated on first use)

// Byte-string comparison with bytes taken as unsigned: the difference of
// the first differing bytes, 0 when equal. MYstrncmp looks at most n bytes.
int MYstrcmp(const char *a, const char *b);
int MYstrncmp(const char *a, const char *b, int n);

// Whether seq can be a key: 1 yes; -1 empty or starting with a typed
// character (32..126: the decoder hands that byte out as text and would
// never complete the key); -2 longer than MAXKEYSEQ bytes (never completed).
int keyusable(const char *seq);

// Read and decode the next key; waits until a key is complete. Returns a
// printable character 32..126 (in UTF-8 mode also the bytes 128..255 of
// typed characters), the keycode bound to the sequence, or 1085
// for input that no binding starts with (or the end of a macro replay). A
// bracketed paste is read whole as text (terminal/paste.h) and also gives
// 1085, with pasteready set until the next call.
int getkey();

// "Keymap" followed by ":" and the readable form of every key bound to
// keycode, in slot order; keys that do not fit into KEYDESCSIZE - 1
// characters are left out and ":..." ends the text. Returns how many keys
// are bound (all of them, shown or not); lastidentifykey is the last slot.
int identifykey(int keycode, char *out);

// out = prefix followed by seq rendered: a prefix starting with a blank
// selects the escaped form (files), any other prefix the readable form
// (the user). out needs room for the prefix, 4 characters per sequence
// byte but at least KEYNAMEMAX, and the terminator.
void printseq(const char *prefix, const char *seq, char *out);

int findInTranslateTable(const char *seq);  // index of the entry naming seq exactly, or -1
// seq is one of the pcterminal keys: "{NAME}" into out and the length of
// seq returned; otherwise 0 and out untouched.
int functionkey(const char *seq, char *out);
int isSeqMatch(const char *seq, const char *text);  // 1 when the escaped form of seq is text

// Remove repeated key names from a description made by identifykey.
void killduplicates(char *description);

// The codes the command loop handles, kept between keystrokes (the loop
// sets them; prompts and macros look at them).
extern int keycode;         // the code being handled, kept for the next iteration
extern int lastkeycode;     // the code handled before the current one
extern int currentkeycode;  // the code as key decoding delivered it, before replacement

}  // namespace wej
