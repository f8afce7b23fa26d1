// loader.h: reading files into memory blocks and converting their raw bytes
// to the line form on first touch.
#pragma once

namespace wej {

// Convert the meminfo record at index to lines if it still holds raw file
// bytes; position is the block's place within its file (0 = first block).
void cvblk(int index, int position);

}  // namespace wej
