// manual.h: the text manual viewer. It reads the HTML manual (WEJHLPDOC)
// as plain lines: its named anchors become a menu of topics, and a topic is
// shown page by page without the lines that start with "<". Owns the topic
// index, which lives only while the viewer runs.
#pragma once
#include <cstdio>

namespace wej {

constexpr int MAXTOPICS = 500;  // topics indexed; later headers are ignored
constexpr int HELPLINE = 127;   // characters of one piece of a manual line
constexpr int HELPPAGE = 8;     // topics on one menu page
constexpr int HELPSCREEN = 22;  // lines on one screen of a topic

// The topic index: names (heap copies) and the file positions of their
// header lines, in file order.
extern int helpcount;
extern char *helpnames[MAXTOPICS];
extern long helppos[MAXTOPICS];

// Command 1043: the topic menu and the topics, on the whole terminal. The
// caller clears the screen first and redraws everything afterwards.
void help();

// The next piece of a line of f, at most HELPLINE characters, into buf
// (HELPLINE + 1 bytes), cut at its first line feed and first carriage
// return. 1 read; 0 at the end of the file.
int fgetline(char *buf, std::FILE *f);
// A topic header: "<a" or "<A", "name=" or "NAME=" and a double-quoted
// name. 1 and line replaced by the name; 0 (line unchanged) not a header.
int isaheader(char *line);
int isHTML(const char *line);   // 1 when the line starts with "<"
// The character reference at p (&lt; &gt; &amp; &quot;): its length, with
// the character it stands for in *c; 0 when p holds none of them.
int helpreference(const char *p, char *c);

// Index the topics of f from its start: the number found, or -1 when
// memory ran out (the index is then empty).
int helpindex(std::FILE *f);
void helpfree();                // release the index
int helppages(int topics);      // menu pages for that many topics (at least 1)

}  // namespace wej
