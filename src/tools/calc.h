// calc.h: the expression calculator and the number conversions that turn
// the phrase (or a prompt's text) into a number in place. Owns the output
// format, the calculator's variables and its parser state; only this module
// changes them.
#pragma once

namespace wej {

// Output of the floating commands (FloatMath and the calculator).
extern const char *MATHFMT;  // printf format of a result, initially "%.08g"
extern int mathinteger;      // 1: the result is truncated to an int and formatted as one

// The phrase commands; each replaces text (at least MAXLN + 1 bytes) by its
// result, at most MAXLN - 1 characters.
void convert2int(char *text);        // integer arithmetic, strictly left to right
void convert2double(char *text);     // floating arithmetic, strictly left to right
void calculator(char *text);         // the scientific calculator; errors wait for Return
void hexstrToBase10str(char *text);  // hexadecimal to decimal (32-bit, wrapping)
void octstrToBase10str(char *text);  // octal to decimal (32-bit, wrapping)
void setmathformat();                // ask for MATHFMT and the data kind
// The conversion bound to keycode code (INTMATH, FLOATMATH, SCICALC,
// HEXTODEC, OCTTODEC) applied to text; any other code leaves it.
void convertcode(int code, char *text);

// The calculator's variables: a name of at most VARNAMELEN characters (an
// empty name marks a free entry) and its value. "ans" holds the last result.
constexpr int MAXVARS = 50;
constexpr int VARNAMELEN = 15;
struct CalcVar {
    char name[VARNAMELEN + 1];
    double value;
};
extern CalcVar Vars[MAXVARS];
extern int calcstarted;  // the variables were set up by the first evaluation

// Error codes of the calculator; ErrMsgs[code] is the message.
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
constexpr int CALCNESTMAX = 64;   // parentheses and calls open at once
extern const char *const ErrMsgs[];

// Evaluate text (lowered to lower case in place). 0 the value is in *result;
// 1 nothing to show (an assignment or an empty text); 2 an error, described
// in msg ("EvalExpr: %s : %s [%s]", cut to msgsize - 1 bytes).
int evalexpr(char *text, char *msg, int msgsize, double *result);
// One statement: 0 with *result and *assign set, or the error code.
int Evaluate(char *text, double *result, int *assign);
extern int Error;            // code of the last error, 0 none
extern char ERTOK[];         // the token at which it happened
extern int ERPOS;            // its offset from the start of the text

int GetValue(const char *name, double *value);  // 1 found (variable, environment, constant); 0 not
int SetValue(const char *name, double value);   // 1 stored; 0 the table is full
int ClearVar(const char *name);                 // 1 it existed and is gone
void ClearAllVars();                            // every entry free
int GetSymbol(const char *name, double *value); // environment variable as a number: 1 it exists

// Format value with MATHFMT (as an int when mathinteger is 1) into out
// (size bytes). A format that does not suit the data kind is replaced by
// "%.08g" for doubles and "%d" for ints; an int result saturates.
void mathformat(double value, char *out, int size);
// The kind of conversion a printf format makes: 1 one floating conversion,
// 2 one int conversion, 0 anything else (no conversion, several, "*",
// length modifiers other than "l" on a floating one, widths past 3 digits).
int fmtkind(const char *fmt);

}  // namespace wej
