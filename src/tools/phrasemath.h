// phrasemath.h: the number conversions that turn the phrase (or a prompt's
// text) into a number in place, the calculator command over the expression
// parser (calc.h), and the output format of floating results. Owns the
// output format; only this module changes it.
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

// Format value with MATHFMT (as an int when mathinteger is 1) into out
// (size bytes). A format that does not suit the data kind is replaced by
// "%.08g" for doubles and "%d" for ints; an int result saturates.
void mathformat(double value, char *out, int size);
// The kind of conversion a printf format makes: 1 one floating conversion,
// 2 one int conversion, 0 anything else (no conversion, several, "*",
// length modifiers other than "l" on a floating one, widths past 3 digits).
int fmtkind(const char *fmt);

// Command handlers (the command table, core/dispatch.h): each takes the
// command code and returns 0 when done.
int phrasemathcmd(int code);  // the number conversions and the calculator on the phrase

}  // namespace wej
