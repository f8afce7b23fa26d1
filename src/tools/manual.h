// manual.h: the text manual viewer.
#pragma once

namespace wej {

void help();  // page through the manual's topics; the caller clears and redraws the screen

}  // namespace wej
