// options.h: the settings dialogs and toggles, applying a window size and
// the Internal info screen. The settings themselves live with the modules
// that use them; these commands change them while editing.
#pragma once
#include <cstddef>

namespace wej {

// Invert *var and show name followed by " ON" or " OFF".
void settoggle(const char *name, int *var);
void setdetab();     // tab expansion on or off and its stops
void settabs();      // tab-key stop and right margin
void setbackups();   // next backup mode, shown
void setupcolors();  // attributes and colours; clears the screen
void shrinkwindow(); // ask for the window's rows and columns and apply them
// Apply a window size given as last row and last column (limited to
// ROWLIMIT and COLLIMIT; the row buffers grow as needed, and a window
// taller than memory allows keeps the rows it has); the window rows keep
// their top line. Nothing changes when the rows cannot be packed away.
void setwindowsize(int r, int c);
void options();      // the Internal info screen; waits for RETURN

// The two memory lines of the Internal info screen, each at most size - 1
// bytes: "File size max = %lu bytes" and the process's usage line.
void displaymemoryleft(char *first, char *second, size_t size);

// The process's memory-usage line "Shared Text=%lu, Private Data=%lu,
// Stack=%lu" into buf (at most size - 1 bytes); empty when it cannot be read.
void getusageBSD(char *buf, unsigned long size);
// The three values (kB) from the status file at path; 1 read, 0 not opened.
int my_getrusage(const char *path, unsigned long *text, unsigned long *data, unsigned long *stack);
unsigned long farcoreleft();  // MAXBLOCK * SIZEBLOCK, the largest text size

void termsize();  // read the terminal's size and apply it (window-size signal, command 1168)
// The window-size signal while a key is awaited (the input layer's
// resizehook): the new size is applied and drawn at once when the command
// loop waits, or every view on the screen can be drawn again and holds
// every open window (a help sheet counts as one no view holds); otherwise
// the loop applies it later.
void resizewaiting();
// The command loop's own view while it waits for a key: nothing over the text.
void loopview();

// Command handlers (the command table, core/dispatch.h): each takes the
// command code and returns 0 when done.
int statuscmd(int code);       // status line mode, stepped or the ASCII table
int boxsetcmd(int code);       // ask for the menu box character set
int togglecmd(int code);       // flip one of the on/off settings and show it
int mouseswitchcmd(int code);  // mouse reporting on or off
int termsizecmd(int code);     // read the terminal size and apply it

}  // namespace wej
