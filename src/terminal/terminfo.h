// terminfo.h: the reader of compiled terminfo entries (the system's terminal
// descriptions in the term(5) format, legacy and extended-number forms).
// Used when no termcap description names the terminal: the capabilities
// the editor uses are turned into one termcap entry text, so the termcap
// reader fetches them like any other (key capabilities included, under
// their termcap names ku, kd, kr, kl, kh, @7, kI, kD, kP, kN, k1..k9, k;,
// F1, F2). Owns no state between calls.
#pragma once

namespace wej {

constexpr int TIFILEMAX = 32768;  // a compiled entry is never bigger

// The capabilities read from one entry. Strings are raw bytes as the entry
// holds them (parameters and delays still in terminfo notation); null when
// absent or cancelled. They point into the caller's data.
constexpr int TISTRINGS = 41;     // strings of interest (tistrings in the .cpp)
struct TermInfo {
    const char *names;            // the names field, '|'-separated
    int cols, lines;              // -1 when absent
    const char *str[TISTRINGS];   // by the order of the table in terminfo.cpp
    int extended;                 // 1: the extended-number form (32-bit numbers)
};

// Parse a compiled entry of n bytes. 1 parsed; -1 too short or a wrong
// magic number; -2 a section runs past the end or an offset is bad. Never
// reads outside data[0..n).
int tinfoParse(const unsigned char *data, int n, TermInfo *ti);

// The termcap entry text for a parsed entry into out (size bytes, NUL
// included; fields that do not fit are left out). Parameter strings (cm,
// cs) are converted to termcap's %-notation; one that cannot be converted
// is left out. Delays ($<n>) are dropped. Returns its length.
int tinfoTermcap(const TermInfo *ti, char *out, int size);

// Find the compiled entry of name along the search path ($TERMINFO,
// ~/.terminfo, each of $TERMINFO_DIRS, /etc/terminfo, /lib/terminfo,
// /usr/share/terminfo; in each, c/name or the hexadecimal xx/name of the
// first character) and turn it into a termcap entry text in out (size
// bytes). 1 found and converted; 0 no entry; -1 a name that cannot be a
// file name (empty, a '/', "." or ".."); -2 the entry found is corrupt.
int tinfoEntry(const char *name, char *out, int size);

// Convert one terminfo parameter string to termcap's %-notation for tgoto
// (first value the line, second the column). 1 done; 0 not convertible.
int tinfoParams(const char *in, char *out, int size);

}  // namespace wej
