// menutables.h: the menu bar's ten pull-down menus as data: each entry is
// a label and the keycode it issues, and each menu a name, its place in
// the bar, its box title and its items. The item tables are constant; only
// the menu code changes a menu's count, its last entry and, while the Tools
// box is open, the Tools menu's items.
#pragma once

namespace wej {

// One entry of a menu (also of the key tutor's lists and the Tools menu).
// A table of items ends with an entry whose label is null.
struct MenuItem {
    const char *label;
    int keycode;
};

// One pull-down menu of the bar.
struct MenuBarEntry {
    const char *name;       // the word shown in the bar
    int col;                // 1-based position of the name in the bar's inner line
    const MenuItem *items;  // its entries (the Tools menu's are rebuilt on opening)
    const char *title;      // the title on the pull-down box
    int count;              // number of items, counted each time the menu opens
    int current;            // 1-based item highlighted last; the menu reopens on it
};

constexpr int NMENUS = 10;        // menus in the bar
constexpr int TOOLSMENU = 3;      // the Tools menu's number (1-based)
constexpr int NBUILTINTOOLS = 5;  // built-in entries of the Tools menu

extern MenuBarEntry Maininfo[NMENUS];  // the bar, in order

// The item tables, each ended by a null label.
extern const MenuItem File[];
extern const MenuItem Keys[];
extern const MenuItem Tools[];   // the built-in tools; user tools follow them in UserTools
extern const MenuItem Search[];
extern const MenuItem Edit[];
extern const MenuItem Word[];
extern const MenuItem Block[];
extern const MenuItem Values[];
extern const MenuItem Other[];
extern const MenuItem Help[];

int menucount(const MenuItem *items);  // entries before the null label

}  // namespace wej
