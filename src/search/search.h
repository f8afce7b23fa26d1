// search.h: finding the search string in the current file, within the
// file or the cursor line, and query-replace. The search walks the text
// where it lies (window rows, the two stacks, the file's blocks) without
// copying the file. Only this module changes taberr and srchcount; the
// search string itself (srcharg, buffers.h) and its anchors (zeroleft,
// zeroright) are set by the history's copysrcharg.
//
// The anchor character (the byte `zero`, 0x80) at the start of the search
// string ties a match to the start of a line, at its end to the end of a
// line; two anchors match an empty line. With FOLDCASE on, ASCII letters
// match either case (search upper-cases the search string).
#pragma once

namespace wej {

extern int taberr;      // this search expands tabs of stored lines (DETABBER and a blank in srcharg)
extern int srchcount;   // match width: srcharg's length less its anchors, at least 1

// Match once in line s from index *pos: the 1-based offset of the match
// from *pos, or 0. *pos moves past the match start (by offset), or past
// the end of the line when nothing matched or the line's tabs were
// expanded (the offset is then a column of the expanded text).
int midstr(const char *s, int *pos);

int findlastmatch(const char *s);  // 1-based column of the last match in s; 0 none

// Whole-file searches with srcharg as it stands (no case conversion, no
// banner); on success the cursor is on the match, shown highlighted.
int ffind();            // forward from after the cursor: 1 found, 0 not (no wrap)
int rfind();            // backward from before the cursor: 1 found, 0 not
int findlinematch(int kind);  // within the cursor line: 3 forward, 4 backward

// Search for srcharg: kind 1 forward, 2 backward, 3 forward in the cursor
// line, 4 backward in it. Upper-cases srcharg when folding and shows the
// banner; on failure (also for an empty search string) " Failed" with the
// bell. 1 with the cursor on the highlighted match; 0 not found.
int search(int kind);

int showmatch(int column);  // cursor to 1-based column of the cursor line, match highlighted: 1; 0 for column 0
void unshowmatch();         // redraw the match at the cursor without highlight
void showsearch(int kind);  // the banner: kind 1, 3 "Forward ", 2, 4 "Backward ", 0 " Failed" with the bell

// Query-replace. insert is the editor's insert mode; the replacement is
// inserted in either mode, since the match it replaces is deleted first.
// 1 when something was replaced (the caller marks the file changed), else 0.
int queryreplace(int insert);

// Command handlers (the command table, core/dispatch.h): each takes the
// command code and returns 0 when done.
int gotocmd(int code);          // go to a line number, asked for or typed as the argument
int centredcmd(int code);       // cursor line to the middle, or scroll by the typed number and centre
int searchstringcmd(int code);  // ask for the search string; returns F5/F6 when typed to end it
// 1186/1187: ask for the text and search (the key again, or RETURN); right
// after a search, the next match. Returns the search code to run, or 0.
int promptsearchcmd(int code);
int replacecmd(int code);       // query-replace

}  // namespace wej
