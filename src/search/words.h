// words.h: the word and character commands around the cursor: moving and
// deleting by word (deleted words gather in the kill list), transposing
// characters and lines, and the accent partners of characters.
#pragma once

namespace wej {

int MYisalpha(int c);    // an ASCII letter or digit (bytes 0x80 and up are not)
char *sobl(char *s);     // the first word character of s, or its end

int nextword(int del);   // 0 Next word, 1 Delete word: 1 when the text changed
void prevword();         // Previous word
int chartranspose();     // swap the two characters left of the cursor: 1 changed
void linetranspose();    // swap the cursor line with the line above
int foreign(int c);      // the accent partner of c, 0 none

// Join the next line onto the cursor line, the cursor at the joint. 1
// joined; 0 refused (too long: bell), the cursor back where it was.
int joinnext();

// Command handlers (the command table, core/dispatch.h): each takes the
// command code and returns 0 when done.
int overleftcmd(int code);  // flip bit 7 of, or accent, the character left of the cursor
int wordcmd(int code);      // next, previous and delete word; swap characters
int swaplinescmd(int code); // swap the cursor line with the one above

}  // namespace wej
