// status.h: the status line on screen line 0. Only this module writes the
// file part and the line-number field; screen operations that disturb the
// line set statblank (screen.h) so that the next update rewrites it whole.
#pragma once

namespace wej {

constexpr int OLDSIZE = 40;  // bytes of the line-number field as last written

extern int drawline;  // line-drawing mode is on (linedraw.h switches it)
extern char old[OLDSIZE];  // the line-number field as last written

// Fixed texts of the file part. The command code INSERTMODE (commands.h)
// holds the plain name, so the overwrite-mode flag text is INSERTMODESTR.
extern const char HELPSTR[];        // " [Menu=four ESC]"
extern const char INSERTMODESTR[];  // " [NoInsert]", shown in overwrite mode
extern const char LINEDRAWMODE[];   // "[Line Drawing]"
extern const char UNTITLED[];       // "UnTitled", the name of a new file

void lcount();         // update the status line when nothing is pending, then put the cursor back
void lnumcount();      // update only the line-number field (DOSTATUS 1), from its first change
void recordbanner();   // recording on (announced when it was off) and how to stop it
int makeasciistatus(); // codes of the character under the cursor: 1 shown; 0 no character

// The file part's text (name, key-mode suffix for an untitled file, menu
// hint, overwrite flag) cut to its last w characters the way the status
// line shows it, into out (at least w + 1 bytes). Returns its length.
int statustext(char *out, int w);

// The digits of byte b in base 2 (eight), 8 (three), 16 (two) or 10 (no
// leading zeros; any other base counts as 10), then the terminator byte.
// Returns the position after the terminator.
char *char2asciiBASE(int b, char *out, int base, int term);

}  // namespace wej
