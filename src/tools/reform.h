// reform.h: paragraph reform and justification, and centring a line.
#pragma once

namespace wej {

void reform();      // one step of reformatting the paragraph to the margin
void textcenter();  // centre the cursor line

}  // namespace wej
