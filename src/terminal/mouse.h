// mouse.h: mouse reports. Owns the report the key decoder read last and
// the reading of a report's bytes in both forms a terminal sends: SGR
// ("\E[<b;x;yM", a release ending in "m") and X10 ("\E[M" and three bytes
// offset by 32). The decoder reads every byte of a report, so none of them
// ever arrives as typed text; releases and motion are swallowed there.
// Switching reports on and off is setmouse (terminal/input.h).
#pragma once

namespace wej {

// A press: the button with its modifier bits (4 shift, 8 meta, 16
// control) removed, and the 0-based screen position (line 0 is the
// status line, line 1 text row 0).
struct MouseReport {
    int button;  // MOUSELEFT, 1 middle, 2 right, MOUSEWHEELUP, MOUSEWHEELDOWN, ...
    int line;
    int col;
};

constexpr int MOUSELEFT = 0;
constexpr int MOUSEWHEELUP = 64;
constexpr int MOUSEWHEELDOWN = 65;
constexpr int MOUSESKIP = -2;  // a report that is no press: the decoder reads on

extern MouseReport mousereport;  // the press the decoder delivered last

// Read the rest of a report after its lead-in ("\E[<" for SGR, the X10
// press binding "\E[M"), through getbyte so a recorded macro replays it.
// Returns 1148 with mousereport set for a press, MOUSESKIP for a release
// or motion, 1085 for a malformed report or one a macro abort cut short.
int readsgrreport();
int readx10report();

}  // namespace wej
