// menu.h: the pull-down menus. The bar (mainwind) shows the ten menu names;
// each menu opens as a box (tmpwin) under its name and lets the user pick
// an entry with the selection window, whose keycode the command loop then
// runs. While an entry is highlighted the status line shows the keys bound
// to it. Only this module changes `last` and the menus' `current` entries.
#pragma once

#include "dialogs/menutables.h"
#include "terminal/keydecode.h"

namespace wej {

extern int last;  // index (0-based) of the menu opened last; the menus open on it again

// Run the menus (sysv emptied, sysarg 0 first); the chosen entry's keycode,
// or 1085 when the user leaves without choosing or the terminal is narrower
// than 40 columns.
int menu();

void opnmain();                 // the bar line inside the bar window
void hilite(int index, int on); // menu index's name in the bar, reverse video when on

// Run the pull-down of menu m (1..10) in its open box; with an entry chosen
// (result 2) its keycode goes into *keycode. Returns the selection
// window's result.
int opnselection(int m, int *keycode);

// Set tmpwin's corners, title and footer for menu m (1..10) and count its
// items; the box's text width and visible lines into *width and *height.
void setupwindow(int m, int *width, int *height);

// A key pressed while the bar has the focus, *pos the highlighted index
// (moved by Left and Right): a menu number (1..n) to open, 0 or -1 to stay
// in the bar, -2 to leave the menus.
int translate(int keycode, int *pos, int n);

// The first menu from start up to end - 1, then from 0 up to start - 1,
// whose name holds character c: its 1-based number, or -1.
int menusearch(int c, int start, int end);

int tounsignedupper(int c);     // 'a'..'z' to upper case, everything else unchanged

// Free the labels of the first n items and the array itself (lists built
// on the heap: the Tools menu, the key tutor's lists).
void releaseMenu(MenuItem *items, int n);

// Cut text just before the character preceding the last occurrence of c,
// unless that occurrence is the text's first character.
void strTruncate(char *text, int c);

// Set by the keys layer at start-up: build the Tools menu's entries and
// return them (ended by a null label; null when memory ran out), and
// release them. Without the hooks the Tools menu shows the built-in tools.
extern MenuItem *(*toolsopenhook)();
extern void (*toolsclosehook)();

}  // namespace wej
