// strutil.h: the small string, character, file and memory helpers shared by
// the whole editor. They hold no state but the tab-stop setting STOPS; all
// work on NUL-terminated byte strings by ASCII rules. Tab expansion reads
// STOPS and MAXLN.
#pragma once
#include <cstdio>

namespace wej {

extern int STOPS;  // tab expansion stops (a setting)

int atoiLL(const char *s);              // leading spaces, optional sign, digits; wraps, never traps
char *lltoa(int n, char *buf);          // decimal text of n into buf; returns buf
char *MYstrchr(const char *s, int c);   // first byte equal to c (taken modulo 256); null if none
char *MYstrrchr(const char *s, int c);  // last such byte; null if none
char *endof(const char *s);             // address of the terminating NUL
int tailchar(const char *s);            // last byte (0..255), 0 for an empty text
void strip(char *s);                    // remove trailing spaces in place
int startof(const char *buf, int i);    // start index of the NUL-separated line holding index i
char *strstart(const char *p);          // nearest NUL before p (the caller guarantees one)
char *detab(const char *src, char *dst);  // expand tabs, output at most MAXLN - 2 columns;
                                          // returns the first source byte not copied, or
                                          // the byte after the NUL when all was copied
void sdetab(const char *src, char *dst);  // expand tabs with no length limit
int dotabs(const char *s);              // 1 if s holds a tab
void unsetbits(char *s);                // clear bit 7 of every byte but 0x80
char *strmov(char *dst, const char *src);  // copy the text (overlap-safe); returns dst
void fillchr(char *buf, int c, int n);  // set n bytes to c
void cvupper(char *s);                  // 'a'..'z' to upper case in place
int MYisupper(int c);                   // 1 for 'A'..'Z'
int MYislower(int c);                   // 1 for 'a'..'z'
int MYtoupper(int c);                   // ASCII upper case of c
int MYtolower(int c);                   // ASCII lower case of c
int MYmax(int a, int b);                // larger of a and b
int MYmin(int a, int b);                // smaller of a and b
int MYabs(int a);                       // absolute value (INT_MIN stays INT_MIN)

std::FILE *fopenbread(const char *path);   // open for reading ("r"); null on failure
std::FILE *fopenbwrite(const char *path);  // open for writing ("w"); null on failure
void closedfile(std::FILE *fp);            // close it; a null stream is ignored
void moveMEM(void *dst, const void *src, int n);  // copy n bytes, safe when the areas overlap

char *addslash(char *s);       // append "/" unless s ends in one (s must have room); s

int mymkdir(const char *path);   // mkdir with mode 0777: 0 made, -1 failed

}  // namespace wej
