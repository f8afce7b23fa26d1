// external.h: running outside programs, command pipes and printing.
#pragma once

namespace wej {

extern int PIPEopen;  // keys come from a command's output, not the keyboard

// The next keycode from the command pipe; -1 at the end of its output
// (the pipe is closed and the terminal back in raw mode).
int getpipe();

void getSHELL();  // SHELL from the environment variable of that name, default "sh"

// The tool commands. A null command asks for one first; the caller redraws
// the whole screen afterwards.
void shellcommand(const char *cmd);         // the interactive shell, or cmd without a pause
void runcommand(const char *cmd, int pause);  // a command, with the pause when asked
void pipecommand(const char *cmd);          // a command whose output is typed into the text
void printfile();                           // the current file through the print filter
void printernote();                         // the note on printer set-up
void briefmanual();                         // the key summary card
void htmlmanual();                          // the HTML manual in the browser
void setbrowser();                          // the browser command for this run

}  // namespace wej
