#pragma once
// The value of a hexadecimal digit and the digit of a value.

// '0'-'9', 'A'-'F', 'a'-'f' give 0 to 15; anything else throws
// "Invalid character to be converted to a number." (code 0).
int YHexDigitValue(char16_t c);

// The upper-case digit of the low four bits: the inverse of YHexDigitValue.
inline char YHexDigitChar(int value)
{
    return "0123456789ABCDEF"[value & 15];
}
