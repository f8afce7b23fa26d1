// linedraw.h: the line-drawing mode and its styles.
#pragma once

namespace wej {

// The drawing character an arrow code (1004 to 1007) puts under the cursor
// in the current style; 0 for any other code.
int boxdraw(int code);

extern int drawline;  // line-drawing mode is on

// 0 switches line-drawing mode; 1..stylesize selects that style; other
// values change nothing.
void stylechange(int n);

}  // namespace wej
