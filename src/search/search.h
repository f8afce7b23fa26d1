// search.h: forward and backward search, within the file or the line, and
// query-replace.
#pragma once

namespace wej {

extern int zeroleft;   // the search string starts with the zero byte: anchored at a line start
extern int zeroright;  // it ends with the zero byte: anchored at a line end

// Search for srcharg: kind 1 forward, 2 backward, 3 forward in the cursor
// line, 4 backward in it. 1 with the cursor on the highlighted match; 0 not
// found or no search string.
int search(int kind);
void unshowmatch();              // redraw the match at the cursor without highlight
int queryreplace(int insert);    // 1 anything was replaced

}  // namespace wej
