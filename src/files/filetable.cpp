// filetable.cpp: the open-file table and the block list.
#include "files/filetable.h"

#include <cstring>

#include "core/sizes.h"
#include "files/loader.h"
#include "support/memory.h"
#include "text/blocks.h"

namespace wej {

FileInfo *finfo = nullptr;
int curfile = 0;
BlockInfo *meminfo = nullptr;
int meminfocount = 0;
int intexttype = 3;
int outtexttype = 3;

void
initfinfo()
{
    finfo = static_cast<FileInfo *>(core(static_cast<size_t>(maxinfo) * sizeof(FileInfo)));
    curfile = 0;
}

int
startindex(int slot)
{
    if (slot < 0 || slot >= maxinfo)
        return -1;
    int index = 0;
    for (int i = 0; i < slot; i++)
        index += finfo[i].nblocks;
    return index;
}

// Every reader and writer of a file's blocks comes through here, so this is
// where a block still holding the file's raw bytes is converted to lines.
int
getmeminfoindex(int slot, int position)
{
    int first = startindex(slot);
    if (first < 0 || position < 0 || position >= finfo[slot].nblocks)
        return -1;
    int index = first + position;
    if (meminfo[index].raw)
        cvblk(index, position);
    return index;
}

// The move covers only the live records, which are packed at the front.
int
addinfo(int block, int lines, int length, int raw, int index)
{
    if (index < 0 || index >= MAXBLOCK || index > meminfocount || meminfocount >= MAXBLOCK)
        return -1;
    std::memmove(meminfo + index + 1, meminfo + index,
                 static_cast<size_t>(meminfocount - index) * sizeof(BlockInfo));
    meminfo[index] = BlockInfo{block, lines, length, raw};
    meminfocount++;
    return 0;
}

int
killinfo(int index)
{
    if (index < 0 || index >= MAXBLOCK || index >= meminfocount)
        return -1;
    std::memmove(meminfo + index, meminfo + index + 1,
                 static_cast<size_t>(meminfocount - index - 1) * sizeof(BlockInfo));
    meminfocount--;
    meminfo[meminfocount] = BlockInfo{0, 0, 0, 0};
    return 0;
}

}  // namespace wej
