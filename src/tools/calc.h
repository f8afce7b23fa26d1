// calc.h: the expression calculator and number conversions.
#pragma once

namespace wej {

extern const char *MATHFMT;  // output format of floating-point results

// The phrase commands; each replaces its text by the result.
void convert2int(char *text);        // integer arithmetic, left to right
void convert2double(char *text);     // floating arithmetic, left to right
void calculator(char *text);         // the scientific calculator
void hexstrToBase10str(char *text);  // hexadecimal to decimal
void octstrToBase10str(char *text);  // octal to decimal
void setmathformat();                // ask for MATHFMT and the data kind

}  // namespace wej
