// buffers.h: the shared text buffers, allocated once at start-up by
// allocBuffers and kept until the editor ends.
#pragma once

namespace wej {

extern char *sysv;     // every prompt's answer (TXTSIZE)
extern char *sysx;     // scratch line (TXTSIZE)
extern char *sysvv;    // scratch (TXTSIZE)
extern char *optbuf;   // the phrase (LNSIZE)
extern char *srcharg;  // search text (LNSIZE)
extern char *lastarg;  // previous search text (LNSIZE)
extern char *replarg;  // replacement text (LNSIZE)
extern char *sysfile;  // current file's name (MAXFN)
extern char *cd;       // current-directory text (1024, empty)
constexpr int CDSIZE = 1024;

void allocTextBuffers();  // allocate every buffer above through core

// The current directory text cd, filled on first use from PWD (or the
// working directory) and ending in '/'.
char *cwd();

}  // namespace wej
