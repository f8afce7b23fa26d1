// history.h: the search history, the last 50 different non-empty answers
// typed at a prompt, each held once. Only this module adds, drops or
// reorders entries; the prompt reads and sets the stepping position.
//
// While fewer than HISTSIZE strings were added they sit in places 0
// upwards in the order of their last use (place 0 the least recent); later
// strings overwrite places 0, 1, ... in turn.
#pragma once

namespace wej {

constexpr int HISTSIZE = 50;      // places in the history

extern char *srchlist[HISTSIZE];  // heap copies; null for an empty place
extern int firstone;              // place the next new string goes to
extern int gotfirstone;           // a string has been added
extern int lastoneGlobal;         // place the prompt showed last (the prompt sets it)

// The search string's anchors, set with it by copysrcharg.
extern int zeroleft;   // the search string starts with the zero byte: anchored at a line start
extern int zeroright;  // it ends with a second zero byte: anchored at a line end

// The neighbouring place: place + 1 for a negative direction, else
// place - 1, wrapping around both ends.
int circularlist(int place, int direction);

// Add text to the history (a repeat moves to the most recent place instead
// of being stored twice), then make it the search string: srcharg, and the
// anchor flags zeroleft and zeroright. An empty text is not added.
void copysrcharg(const char *text);

int srchlistSize();               // non-empty places

// Step from lastoneGlobal to the next newer (older) string, copied into
// out (at most MAXLN - 1 bytes). Results: the place stepped to; -2 no
// newer (older) string, out holds the one at that end; -1 history empty,
// out empty.
int getsrchargNewer(char *out);
int getsrchargOlder(char *out);

void clearhistory();              // empty every place, positions back to 0

}  // namespace wej
