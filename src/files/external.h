// external.h: running outside programs through the shell, the command
// pipe whose output goes into the text, printing through the print filter
// and the launchers of the HTML manual and the key card. Only this module
// runs the command pipe and changes SHELL, BROWSER and extmsg.
#pragma once
#include <cstddef>
#include <cstdio>

namespace wej {

extern int PIPEopen;        // a command pipe runs (the interrupt key ends it)
extern const char *SHELL;   // the interactive shell: $SHELL, default "sh"
extern char *BROWSER;       // the command that shows the HTML manual; a trailing "&"
                            // runs it in the background

// The message the last tool command left for the status line (a program
// that is missing or failed, the print filter's answer); empty when none.
// The caller shows it once the screen is redrawn, then empties it.
constexpr int EXTMSGSIZE = 512;
extern char extmsg[EXTMSGSIZE];

void getSHELL();  // SHELL from the environment variable of that name, default "sh"

// Run cmd through system(3) with the terminal restored for the time it
// runs; with pause set, wait for a key after it. An empty or null cmd only
// re-initialises the terminal. The caller redraws the whole screen. The
// command's exit status (128 + the signal that ended it); -1 not run.
int runprogram(const char *cmd, int pause);

// 1 when the first word of cmdline names a program that can be run (an
// executable path, or a name found on PATH).
int commandfound(const char *cmdline);

// The tool commands. A null command asks for one first; the caller redraws
// the whole screen afterwards.
void shellcommand(const char *cmd);           // the interactive shell, or cmd without a pause
void runcommand(const char *cmd, int pause);  // a command, with the pause when asked
// A command whose output goes into the text at the cursor as lines, as
// one change, read while the terminal is in normal mode: the interrupt key
// ends the command (SIGINT, SIGTERM, SIGKILL to its process group) and
// keeps what came so far. 1 text inserted; 0 none; -1 failed (extmsg).
int pipecommand(const char *cmd);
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
// path srcdir + "/" (when missing) + "wejhelp.htm", and when it had one
// " </dev/null >/dev/null 2>&1 &" (a background program stays off the screen).
int htmlcommand(char *buf, size_t size, const char *browser, const char *srcdir);
// The key card: "xterm -geometry 80x25 -e " when xwin, the quoted path
// srcdir + "/" (when missing) + "wejhelpbu.exe", and the background
// redirection above when xwin.
int cardcommand(char *buf, size_t size, const char *srcdir, int xwin);
// The print filter run: the quoted filter path, a blank, the quoted file.
int printcommand(char *buf, size_t size, const char *filter, const char *file);

int isXwindows();  // the environment variable DISPLAY is set

}  // namespace wej
