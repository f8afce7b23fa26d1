// card.h: the key card program. It shows the card of cardtext.h a screen at
// a time on standard output and reads the answer to each screen as a line
// from standard input. It keeps no state and changes no terminal settings.
#pragma once

namespace wej {

void clrscr();             // cursor home, clear the screen
int getch();               // first byte of the next input line ('\n' for an empty one); -1 at end of input
int cardQuits(int c);      // 1 when an answer starting with c ends the program, else 0
int cardShow(int first);   // one screen from line first, then the prompt; 1 done, -1 output failed
int cardRun();             // all screens; 1 done (finished, quit or end of input), -1 output failed

}  // namespace wej
