// card.h: the key card program. It shows the card of cardtext.h, with the
// keys cardkeys.h hands it, a screen at a time on standard output and
// reads the answer to each screen as a line from standard input. It keeps
// no state and changes no terminal settings;
// it only asks the terminal for its size, so that a page's first line stays
// in sight above the prompt.
#pragma once

namespace wej {

void clrscr();             // cursor home, clear the screen
int getch();               // first byte of the next input line ('\n' for an empty one); -1 at end of input
int cardQuits(int c);      // 1 when an answer starting with c ends the program, else 0
int cardShow(const int *shown, int n);  // card lines shown[0..n), then the prompt; 1 done, -1 output failed
int cardRun();             // all screens; 1 done (finished, quit or end of input), -1 output failed

// The terminal's rows when standard output is a terminal, else 0.
int cardRows();
// The screen that starts at card line first on a terminal of rows lines
// (0: unknown): the page's lines when they fit above the prompt; else
// without the page's closing line that only draws and then without empty
// lines; else the rows that fit. Puts the card lines to show in shown
// (PAGELINES entries) and their count in *n; returns where the next screen
// starts.
int cardScreen(int first, int rows, int *shown, int *n);

}  // namespace wej
