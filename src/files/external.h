// external.h: running outside programs through the shell, the command
// pipe whose output is typed into the text, printing through the print
// filter and the launchers of the HTML manual and the key card. Only this
// module opens or closes the command pipe and changes SHELL and BROWSER.
#pragma once
#include <cstddef>
#include <cstdio>

namespace wej {

extern int PIPEopen;        // keys come from a command's output, not the keyboard
extern FILE *PIPEinput;     // the command's output while PIPEopen is set
extern const char *SHELL;   // the interactive shell: $SHELL, default "sh"
extern char *BROWSER;       // the command that shows the HTML manual; a trailing "&"
                            // runs it in the background

// The next keycode from the command pipe; -1 at the end of its output or
// after an interrupt (the pipe is closed and the terminal back in raw mode).
int getpipe();

void getSHELL();  // SHELL from the environment variable of that name, default "sh"

// Run cmd through system(3) with the terminal restored for the time it
// runs; with pause set, wait for a key after it. An empty or null cmd only
// re-initialises the terminal. The caller redraws the whole screen.
void runprogram(const char *cmd, int pause);

// Start cmd with its output as the editor's input. 0 started (PIPEopen
// set, terminal in normal mode, SIGINT ends the pipe); 1 failed (shown).
int readpipe(const char *cmd);

// The tool commands. A null command asks for one first; the caller redraws
// the whole screen afterwards.
void shellcommand(const char *cmd);           // the interactive shell, or cmd without a pause
void runcommand(const char *cmd, int pause);  // a command, with the pause when asked
void pipecommand(const char *cmd);            // a command whose output is typed into the text
void printfile();                             // the current file through the print filter
void printernote();                           // the note on printer set-up
void briefmanual();                           // the key card program, in an xterm under X
void htmlmanual();                            // the HTML manual in the browser
void setbrowser();                            // the browser command for this run
int putBROWSER(const char *text);             // BROWSER = copy of text: 1 done, 0 no memory

// Command builders (buf of size bytes; each returns 1 built, 0 no room).
// Every file name the editor puts into a command line is quoted for the
// shell, so no character of it is interpreted.
int shellquote(char *buf, size_t size, const char *text);  // 'text', ' as '\''
// The browser command: browser with its first '&' dropped, the quoted
// path srcdir + "/" (when missing) + "wejhelp.htm", and " &" when it had one.
int htmlcommand(char *buf, size_t size, const char *browser, const char *srcdir);
// The key card: "xterm -geometry 80x25 -e " when xwin, the quoted path
// srcdir + "/" (when missing) + "wejhelpbu.exe", and "&" when xwin.
int cardcommand(char *buf, size_t size, const char *srcdir, int xwin);
// The print filter run: the quoted filter path, a blank, the quoted file.
int printcommand(char *buf, size_t size, const char *filter, const char *file);

int isXwindows();  // the environment variable DISPLAY is set

}  // namespace wej
