// browser.h: the file browser, directory lists and the file-name routines
// that split and join paths.
#pragma once

namespace wej {

// The directory part of name (up to and including the last '/', empty
// when there is none) into dir; an empty name, "NotePad" or "UnTitled"
// leaves dir unchanged.
void dirsplit(const char *name, char *dir);

}  // namespace wej
