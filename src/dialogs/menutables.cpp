// menutables.cpp: the labels and keycodes of every menu. The meaning of
// each keycode belongs to the command it names; the menus only issue it.
#include "dialogs/menutables.h"

namespace wej {

// The File menu's entries; the entry with a null label ends the table, so menucount gives 16 here.
const MenuItem File[] = {
    {"Open", 1028},
    {"New file", 1093},
    {"New folder", 1181},
    {"Reload", 1170},
    {"Rename", 1099},
    {"Save to disk", 1032},
    {"Save as ...", 1086},
    {"Save then exit", 1026},
    {"Save then close", 1049},
    {"Close", 1055},
    {"Inject file", 1029},
    {"Paste directory", 1027},
    {"Print file", 1135},
    {"Find window", 1156},
    {"Export-import", 1098},
    {"Quit editor", 1080},
    {nullptr, 0},
};

// The Keys menu; "Save macro" issues keycode 15000, which lies outside the 1000s and 2000s used by
// every other entry in these tables.
const MenuItem Keys[] = {
    {"Start recording keys (macro)", 1041},
    {"Stop recording + run macro", 1022},
    {"Run macro n times", 1095},
    {"Save macro in ~/.wejrc", 15000},
    {"Key tutor and editor", 1147},
    {"Macro editor", 1171},
    {"Key conflict test", 1184},
    {"Show keypress", 1180},
    {nullptr, 0},
};

// The five built-in tools (NBUILTINTOOLS). While the Tools box is open, pulldown may show the
// hook's list instead, and it puts this table back when the box closes.
const MenuItem Tools[] = {
    {"Execute program", 1122},
    {"Execute script", 1169},
    {"Command shell", 1042},
    {"Inject command pipe", 1177},
    {"Suspend editor", 1034},
    {nullptr, 0},
};

// The leading blank in " ... within Line" sets each of these labels under the search entry above
// it, which it narrows to the line.
const MenuItem Search[] = {
    {"Set search string", 1089},
    {"Forward search", 1013},
    {" ... within Line", 1157},
    {"Reverse search", 1014},
    {" ... within Line", 1158},
    {"Query-replace", 1110},
    {"Fold case on-off", 1054},
    {nullptr, 0},
};

// With 19 entries this is the longest menu. On a short terminal setupwindow shows at most ROWMAX -
// 5 of them and sets the " + " footer; for example, ROWMAX 20 shows 15.
const MenuItem Edit[] = {
    {"Goto line # ", 1087},
    {"Focus at cursor", 1166},
    {"Goto bookmark", 1165},
    {"Set Bookmark", 1164},
    {"Center line", 1090},
    {"Justify line", 1040},
    {"Split line", 1031},
    {"Insert line", 1009},
    {"Delete line", 1010},
    {"Kill to end", 1021},
    {"Erase # lines", 1104},
    {"Copy line", 1023},
    {"Paste line", 1024},
    {"Scroll ahead", 1017},
    {"Scroll back", 1019},
    {"Recover lines", 1139},
    {"Memory purge", 1140},
    {"Undo", 2001},
    {"Redo", 2002},
    {nullptr, 0},
};

const MenuItem Word[] = {
    {"Next word", 1129},
    {"Previous word", 1130},
    {"Delete word", 1134},
    {"Capitalize word", 1128},
    {"Lowercase word", 1082},
    {"Uppercase word", 1084},
    {"Fill phrase string", 1100},
    {"Paste phrase string", 1101},
    {"Kill phrase match", 1103},
    {"Copy phrase to notepad", 1102},
    {"IntMath on phrase", 1153},
    {"HexToBase10 on phrase", 1172},
    {"OctToBase10 on phrase", 1173},
    {"FloatMath on phrase", 1160},
    {"SciCalc on phrase", 1162},
    {"FloatMath format", 1161},
    {nullptr, 0},
};

const MenuItem Block[] = {
    {"Begin block set mark", 1124},
    {"Swap mark with cursor", 1126},
    {"Reveal block setup", 1125},
    {"Copy block to notepad", 1118},
    {"Move block to notepad", 1116},
    {"Paste block from notepad", 1114},
    {"Erase the notepad", 1092},
    {"Dup line onto notepad", 1091},
    {"Kill line, add on notepad", 1036},
    {nullptr, 0},
};

const MenuItem Values[] = {
    {"Word wrap", 1044},
    {"Auto-indent", 1039},
    {"Hanging indent", 1174},
    {"Detab mode", 1051},
    {"Trailing space", 1179},
    {"Insert mode", 1012},
    {"Highbit strip", 1052},
    {"Tab and margin", 1037},
    {"Backup modes", 1141},
    {"Status line", 1038},
    {"Show ascii code", 1136},
    {"Printer", 1137},
    {"Mouse enable", 1151},
    {"Mouse disable", 1152},
    {nullptr, 0},
};

const MenuItem Other[] = {
    {"Window resize", 1109},
    {"Menu box setup", 1178},
    {"Color & menu setup", 1131},
    {"Box and line draw", 1096},
    {"Write wej-macro.key", 1127},
    {"Write wej-dump.key", 1108},
    {"Read a keymap file", 1111},
    {"Set Emacs keys", 1142},
    {"Set Wordstar keys", 1143},
    {"Set WordPerfect keys", 1144},
    {nullptr, 0},
};

// "Quit editor" issues 1080 here as in the File menu, so both entries run the same command.
const MenuItem Help[] = {
    {"Internal info", 1053},
    {"Brief manual", 1094},
    {"HTML manual", 1175},
    {"Set browser", 1176},
    {"Text manual", 1043},
    {"Quit editor", 1080},
    {nullptr, 0},
};

// Each col is where the name starts when every name has two blanks before and after it: "File" at
// 3 ends at 6, so "Keys" starts at 9. barlayout keeps these columns only if the 47 name characters
// plus 22 blanks (69) fit. count starts at 0 and setupwindow fills it in; current 1 makes each
// menu open on its first item.
MenuBarEntry Maininfo[NMENUS] = {
    {"File", 3, File, "File Menu", 0, 1},
    {"Keys", 9, Keys, "Keyboard", 0, 1},
    {"Tools", 15, Tools, "Custom Tools", 0, 1},
    {"Search", 22, Search, "Search", 0, 1},
    {"Edit", 30, Edit, "Edit Line", 0, 1},
    {"Word", 36, Word, "Word Operations", 0, 1},
    {"Block", 42, Block, "Block Operations", 0, 1},
    {"Values", 49, Values, "Set Values", 0, 1},
    {"Other", 57, Other, "Other", 0, 1},
    {"Help", 64, Help, "Help", 0, 1},
};

// Counts the entries before the null label. A result of 0 makes pulldown ring the bell and leave
// that menu unopened.
int
menucount(const MenuItem *items)
{
    int n = 0;
    // Checking items for null first lets a Tools hook that returned null count as an empty menu
    // instead of being read.
    while (items != nullptr && items[n].label != nullptr)
        n++;
    return n;
}

}  // namespace wej
