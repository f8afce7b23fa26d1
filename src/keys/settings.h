// settings.h: the settings read from setup files. Owns the table that pairs
// each three-letter settings key with its integer, loadrc, which applies the
// settings lines of one file, and the start-up search for the setup file.
// Only loadrc and settingsDefaults change the settings through the table;
// the dialogs change the same integers directly.
#pragma once

namespace wej {

// One settings key: a line whose first three characters are key and that
// holds "=" sets *value to the number after the first "=". A number outside
// lo..hi (or beyond an int) is refused and the setting keeps its value.
struct SetupEntry {
    const char *key;  // three characters, compared case-sensitively
    int *value;       // the setting
    int init;         // its default
    int lo, hi;       // accepted range
};

constexpr int NSETUP = 53;            // settings keys
extern const SetupEntry setuptab[NSETUP];  // every settings key, in file order

// Apply the settings lines of the file at path. 1 read, 0 cannot be opened
// (nothing changed).
int loadrc(const char *path);

// Which of the settings a key set also decides the setup files have set
// (they then win): NAMEDTAB "tab", NAMEDRET "ret". Cleared by settingsDefaults.
constexpr int NAMEDTAB = 1, NAMEDRET = 2;
extern int modesnamed;

void settingsDefaults();  // every setting of the table back to its default

// The start-up search: support directory, then the setup file, read with
// loadrc. 1 a setup file was read, 0 none was found.
int loadinifile(int argc, char **argv);
void getsetupsSET(const char *text, int *loaded);   // first loadable "-s" file becomes USERFILE

// Offer a copy of USERFILE in the current directory; 1 when the copy was
// made and became USERFILE, 0 otherwise.
int queryLocalWejSet();

}  // namespace wej
