#pragma once
// Decimal text of a 64-bit float with the fewest significant digits that read
// back as exactly the same value.
#include <string>

// Positional notation, never an exponent: 1e21 gives "1" and 21 zeros,
// 5e-7 gives "0.0000005".
std::string plainDecimal(double d);
// As JavaScript writes numbers: positional from 1e-6 up to 1e21, otherwise
// "5e-7" / "1e+21".
std::string jsNumber(double d);
