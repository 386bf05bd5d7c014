// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// Reads an integer from text made of leading blanks, an optional sign and
// then either decimal digits within the range of a 32-bit int, or a
// hexadecimal prefix ("$", "x", "X", "0x", "0X") and hexadecimal digits
// taken as a 32-bit pattern. Nothing may follow the digits.
// Throws AppError when the text is not such a number.
int textToInteger(const QString &text);
