// killlist.h: the kill list (the text removed by the latest run of kill
// commands) and the recover stack of the ten kill lists before it. Only
// this module adds, frees or reorders their entries; when the list cannot
// grow, everything in both goes to the NotePad ("Purging strings to
// NotePad") instead of being dropped.
#pragma once

namespace wej {

constexpr int RECOVERDEPTH = 10;  // kill lists kept on the recover stack

// One saved kill list.
struct SavedList {
    char **list;  // heap array of entries (heap copies or emptystr); null when empty
    int count;    // entries in list
};

extern char **killerlist;   // the kill list: killercap entries, each one line or line part
extern int killerlen;       // entries in use
extern int killercap;       // entries the list holds (MAXKILLER, at least 2)
extern int killedcrlf;      // the last kill removed a line break
extern SavedList blocklist[RECOVERDEPTH];  // the recover stack, 0 the newest

// Copies a text into a new entry: 1 done, 0 no memory. The heap copy
// routine (safecore); tests put a failing one in its place.
extern int (*killdup)(char **p, const char *text);

// Allocate the kill list of MAXKILLER entries at start-up (a setting below
// 2 takes the default 400, since every kill would purge otherwise).
void getkillercore();

// Add text to the kill list, continuing the last kill when consecutive;
// crlf says a line break was removed. 1 added; 0 the list overflowed and
// everything went to the NotePad (the text was not added).
int addtolist(const char *text, int consecutive, int crlf);
// Replace the last entry by itself followed by text (a run of word
// deletions). 1 done; 0 overflow handled as in addtolist.
int appendtolast(const char *text);
int savelist();                   // kill list onto the recover stack: 1; 0 no memory (kept)
int poplist(int tonotepad);       // 0 paste the kill list; 1 move it to the NotePad: its entries
int yanklist();                   // "Recover lines": the lines kept
void purgelist2notepad(int tonotepad);  // the recover stack out (to the NotePad with 1)
void killline();                  // kill from the cursor to the end of the line
void emptykilllist();             // free every entry of the kill list

}  // namespace wej
