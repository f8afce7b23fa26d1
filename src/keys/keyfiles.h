// keyfiles.h: reading keymap files and the key lines of setup files into
// the key table and macro slots, and writing the key and macro dumps.
#pragma once

namespace wej {

extern char *accentchars;  // foreign pairs: plain byte, partner byte, ... ("foreign=" lines)
extern int NUMACCENT;      // pairs in accentchars

// Read the key files at start-up: -key: files, ZUDAZEDA, the key set of
// KEYMODE, the user's setup file and the macro file. The caller sorts.
void loadkeys(int argc, char **argv);

int readkeymap();  // "Key map file: ", load it and sort the table; 1 a name was given
void setEmacs();   // switch to the Emacs key set
void setWdstar();  // switch to the WordStar key set
void setWdperf();  // switch to the WordPerfect key set

int wejdumpkey();    // write every key and macro to DUMPKEY: 1 written, 0 not
int wejmacrodump();  // write every macro to WEJMACROS: 1 written, 0 not

}  // namespace wej
