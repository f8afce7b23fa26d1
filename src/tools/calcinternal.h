// calcinternal.h: the expression parser's limits, error codes and error
// state, for the unit tests that look inside it. The editor uses calc.h.
#pragma once

namespace wej {

constexpr int MAXVARS = 50;       // variables, "ans" included
constexpr int VARNAMELEN = 15;    // characters of a name that count
constexpr int CALCNESTMAX = 64;   // parentheses and calls open at once

// Error codes of the parser, each with its message.
constexpr int CALCSYNTAX = 1;     // "Syntax error"
constexpr int CALCPAREN = 2;      // "Unbalanced parenthesis"
constexpr int CALCDIVZERO = 3;    // "Division by zero"
constexpr int CALCUNKNOWN = 4;    // "Unknown variable"
constexpr int CALCFULL = 5;       // "Maximum variables exceeded"
constexpr int CALCNOFUNC = 6;     // "Unrecognized function"
constexpr int CALCARGCOUNT = 7;   // "Wrong number of arguments to function"
constexpr int CALCNOARG = 8;      // "Missing an argument"
constexpr int CALCEMPTY = 9;      // "Empty expression"
constexpr int CALCDEEP = 10;      // "Expression nested too deeply"

extern int Error;         // code of the last error, 0 none
extern char ERTOK[];      // the token at which it happened
extern int calcstarted;   // the variables were set up by the first evaluation; 0 clears them next time

}  // namespace wej
