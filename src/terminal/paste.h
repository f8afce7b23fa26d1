// paste.h: bracketed paste. Once asked, the terminal sends pasted text
// between "\E[200~" and "\E[201~"; this module asks for that at start,
// turns it off on every way out, and reads a paste's bytes as text, never
// as keys. Only this module owns the paste buffer.
#pragma once

namespace wej {

extern char *pastetext;        // the last paste read, pastelen bytes (no NUL added)
extern long pastelen;
extern int pasteready;         // a paste was read for the command loop to insert
extern int pastelost;          // the last paste did not fit in memory: nothing of it is held

void pastemode(int on);        // ask the terminal for bracketed paste (1) or stop (0)
// After an ESC byte was taken: 1 when the type-ahead's next bytes are the
// rest of the paste start, which is then consumed (a start cut short by
// the read is given a moment to arrive).
int pastefollows();
// Read the paste up to its end bracket into pastetext; returns pastelen.
long readpaste();

}  // namespace wej
