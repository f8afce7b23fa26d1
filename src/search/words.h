// words.h: the word and character commands around the cursor.
#pragma once

namespace wej {

int nextword(int del);   // 0 Next word, 1 Delete word: 1 when the text changed
void prevword();         // Previous word
int chartranspose();     // swap the two characters left of the cursor: 1 changed
void linetranspose();    // swap the cursor line with the line above
int foreign(int c);      // the accent partner of c, 0 none

}  // namespace wej
