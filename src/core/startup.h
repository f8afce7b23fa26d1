// startup.h: start-up of the editor, from the command line to the command
// loop, and the walk over the command-line file names. Only this module
// moves argpos and argmore; the next-file command resumes the walk through
// walkargs, and Open consumes the pending -g line (gotoline).
#pragma once

namespace wej {

extern const char VERSIONBANNER[];  // printed after "WEJ editor " and on the info screen
extern const char *const helpTEXT[];  // the 40 lines of the help output
constexpr int HELPLINES = 40;

extern int xflag;        // -x given: leaving commands other than Quit only redraw
extern int gotoline;     // line to go to after the next Open, 0 none (-gN)
extern int gargc;        // the command line, kept for the walk
extern char **gargv;
extern int argpos;       // next argument the walk examines
extern int argmore;      // arguments remain for the walk (the next-file command resumes it)

// Hand the lower layers the calls they make upward: the status-line update
// for the screen operations, recovery files and the orderly end for the
// terminal's hang-up and signal paths, the Tools menu's entries, file-name
// completion and number conversions for prompts, the NotePad for deleted
// lines and raw-block conversion for the file table. (The terminal's own
// setup hands the memory routines quit.)
void installhooks();

int wejmain(int argc, char **argv);  // never returns normally; leaves through quit

// When any argument, the program name included, begins with "--h": write
// the help output to standard output and return 1 (showHelpTEXT then exits
// with status 0, before the terminal is touched). Otherwise 0.
int helpout(int argc, char **argv);
void showHelpTEXT(int argc, char **argv);

// Keep the settings within what the buffers can hold, before computeSizes:
// the window within its bounds and memory blocks large enough for two of
// the longest lines.
void fitsizes();

// Allocate every long-lived buffer, in the start-up order, through core.
void allocstartbuffers();

// Set up the file table with the NotePad in slot 0, current and stored.
void initnotepad();

// Walk the arguments from argpos: switches -x and -m take effect; the first
// file name not already open is opened (with its -gN) and the walk pauses.
// 1 a file was opened, 0 the arguments are exhausted (argmore cleared).
int walkargs();

void copydefaultfile();          // sysfile = the current file's name

}  // namespace wej
