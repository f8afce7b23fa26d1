// dispatch.h: the command table of the loop: for every command code the
// loop acts on, the handler that carries it out, the dispatch group it
// belongs to and the screen update that ends it. The handlers live with the
// modules whose state they change; this module owns only the table and the
// dispatch. Only the loop (loop.h) dispatches through it.
#pragma once

namespace wej {

// Dispatch groups, examined in this order.
constexpr int GFIRST = 1;   // taken before the argument form is formed (no argument form)
constexpr int GREPEAT = 2;  // repeatable: keeps a pending repetition alive
constexpr int GOTHER = 3;   // every other command: cancels a repetition first

// How a command ends.
constexpr int ESTATUS = 0;  // update the status line (the usual end)
constexpr int ECURSOR = 1;  // only put the cursor back (the message stays)
constexpr int EREDRAW = 2;  // clear the status line and redraw everything
constexpr int ENONE = 3;    // nothing (the command made its own update)

// Flags.
constexpr int FEDITED = 1;   // the text changed: changes flag set, block mark cleared
constexpr int FQUIET = 2;    // never prompts: its output may wait while keys are pending
constexpr int FRESOLVE = 4;  // the handler's result is a code to handle afresh

// One command.
struct Command {
    int code;              // the command code; an argument form is the code + ARGFORM
    int (*run)(int code);  // the handler: gets the code (an argument form keeps its
                           // ARGFORM) and returns 0 when done, or a code: with
                           // FRESOLVE the loop handles it afresh from the closing of
                           // the info sheet, otherwise dispatching goes on with it
    unsigned char group;   // GFIRST, GREPEAT or GOTHER: when it is taken and whether
                           // it keeps a pending repetition
    unsigned char end;     // ESTATUS, ECURSOR, EREDRAW or ENONE: the screen update
                           // after the handler
    unsigned char flags;   // FEDITED, FQUIET, FRESOLVE, or 0
};

extern const Command commandtab[];  // sorted by code
extern const int ncommands;

const Command *findcommand(int code);  // the entry for code, or null
int quietcode(int code);               // a character or a command that never prompts

// Dispatch a command code (not a character) through the groups. Returns 0
// when done, or a code that the loop must handle afresh (macro editor).
int dispatch(int code);

}  // namespace wej
