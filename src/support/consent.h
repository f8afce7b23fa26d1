// consent.h: the user's agreement to read a setup or macro file found in
// the working directory, which can bind keys to macros that run programs.
// Owns the record of answers, HOME/.wej-consent (one line per file: "y" or
// "n", a hash of the content, the absolute path), and consentask.
#pragma once

namespace wej {

// Asks the question and returns 1 for yes; set at start-up by the editor.
// While it is null every question is answered no.
extern int (*consentask)(const char *question);

// 1 when path may be read: it lies in $HOME or the support directory, or
// the user agreed to this content (remembered, or asked now and then
// remembered); 0 when it must not be read. One question per file and run.
int consentgiven(const char *path);

// The editor has just written path itself: remember yes for its content,
// when the file is one that needs consent.
void consentrecord(const char *path);

void consentforget();  // drop the answers of this run (tests)

}  // namespace wej
