// filecmds.h: the file, leaving and tool commands of the command loop.
#pragma once

namespace wej {

// Open the named file as the Open command does, applying a pending -g line
// (startup.h's gotoline). 1 a file became current, 0 otherwise (the failure
// has been shown and sysfile restored).
int openfile(const char *name);
int namefits(const char *name);   // 1 the name fits a file-name buffer; 0 refused (shown)

// A file still being read (files/loader.h, readlater) is read to its end,
// with what an open says after its read; 1 when the user gave it up then
// (it was closed). Runs before every key is carried out.
int finishread();

// Set up an empty file "UnTitled" in a free slot; 1 done, 0 no free slot.
int newfile();

// The file, leaving and tool commands (and their argument forms): open,
// new, reload, rename, save, close, switch, quit and suspend, inject, paste
// directory, new folder, the NotePad's erasing, the key and macro dumps,
// the shell, programs, printing and the manuals. Each ends with its own
// screen update. 1 the code is one of them; 0 not.
int filecommand(int code);

// Command handlers (the command table, core/dispatch.h): each takes the
// command code and returns 0 when done.
int filecmd(int code);  // a file, leaving or tool command (filecommand)

}  // namespace wej
