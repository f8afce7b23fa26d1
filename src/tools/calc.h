// calc.h: the scientific calculator's expression parser. Owns the
// calculator's variables and the parser's state; only this module changes
// them. Also reads decimal numbers for the phrase conversions (phrasemath.h).
#pragma once
#include <cstddef>

namespace wej {

// Evaluate text (lowered to lower case in place): a statement, either an
// assignment "name = expression" (an empty right side deletes the variable)
// or an expression. 0 the value is in *result (and in the variable "ans");
// 1 nothing to show (an assignment or an empty text); 2 an error, described
// in msg ("EvalExpr: %s : %s [%s]", cut to msgsize - 1 bytes). The first
// call clears the variables.
int evalexpr(char *text, char *msg, int msgsize, double *result);

// Reading numbers, shared with the phrase conversions.
const char *calcskipwhite(const char *s);    // past blanks and tabs
const char *calcskipdigits(const char *s);   // past decimal digits
// Past a decimal floating number: digits, an optional "." and fraction, an
// optional exponent (e, E, d or D, a sign, digits); s when none starts there.
const char *calcskipdecimal(const char *s);
// The floating number at s: blanks, an optional sign, a decimal number (d
// or D counting as e); none gives 0.
double calcnumber(const char *s);

}  // namespace wej
