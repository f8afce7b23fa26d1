// blocks.h: the pool of fixed-size memory blocks that hold every file's
// text outside the edit buffer, and the moves between the current file's
// blocks and the line store's stacks. Only this module takes and releases
// slots and keeps USEDBLOCK (the loader marks a slot busy while converting
// it). A block of a file holds whole NUL-ended lines in text order.
#pragma once

namespace wej {

// Slot states in memmark.
constexpr unsigned char BLOCKNEW = 0;   // never allocated (all such slots come last)
constexpr unsigned char BLOCKFREE = 1;  // allocated, free for reuse
constexpr unsigned char BLOCKUSED = 2;  // holds text of a file
constexpr unsigned char BLOCKBUSY = 3;  // being converted by the loader

// The pool grows on demand: the slot tables (memmark, memblock and the
// block list meminfo) start small and double when a slot or a record is
// needed beyond them, up to the cap MAXBLOCK; block memory is taken one
// block at a time, so growing never copies text.
extern int MAXBLOCK;             // cap on block slots, max(5, MAXXMS)
extern int POOLSLOTS;            // slots the tables hold now (at most MAXBLOCK)
extern char **memblock;          // POOLSLOTS block addresses, null until first used
extern unsigned char *memmark;   // POOLSLOTS slot states
extern int USEDBLOCK;            // slots in state BLOCKUSED

void XMSinit();                  // MAXBLOCK = max(5, MAXXMS)
void getcorememblock();          // allocate the slot tables at their first size:
                                 // an empty pool with no records
int poolgrow(int need);          // tables for at least need slots (need <= MAXBLOCK):
                                 // 1 they hold them; 0 past the cap or no memory
void poolfree();                 // give back every block and the slot tables (tests)
int crBLOCK();                   // take the lowest free slot: its number; -1 none or no memory
// Make sure n more blocks can be had (free ones, or new ones taken from the
// heap now and kept free), so an operation that needs them cannot stop
// half-way: 1 they can; 0 the cap or the memory does not allow it.
int poolreserve(int n);
int rlBLOCK(int slot);           // give a slot back: 0 done; -1 bad slot or not in use
char *getmemblock(int slot);     // the block's memory
int CPtoBLOCK(int slot, const char *src, int n);  // copy n bytes in; returns the NULs among them
void CPfromBLOCK(int slot, char *dst, int n);     // copy the first n bytes out

// Moves for the current file. Results: 0 done, -1 nothing to move,
// -2 no block to be had, or the block does not fit (a load also needs its
// receiving stack empty, a carry the other stack empty).
int putLOWblock();               // spill the bottom of the low stack as the last low block
int putHIblock();                // spill the far end of the high stack as the first high block
int getLOWblock();               // load the last low block into the empty low stack
int getHIblock();                // load the first high block into the empty high stack
int HIBLtoLOW();                 // first high block onto the low stack (high stack empty)
int LOBLtoHI();                  // last low block under the high stack (low stack empty)

// Whole text to one side, for the jumps to the end and the top; with f set
// the edit buffer is emptied into blocks, else blocks are carried over one
// by one. The caller pushes the window rows first and pulls them afterwards.
// 1 done; -2 "Out of room" was reported (the gap stayed low; text intact).
int HiToLowBlockMove(int f);     // whole text on the low side (end of text)
int LowToHighBlockMove(int f);   // whole text on the high side (top of text)

}  // namespace wej
