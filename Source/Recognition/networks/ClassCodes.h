#pragma once

// Conversions between the class codes of time signatures and numbers or
// meters, and the character classes of the codes of printable characters
// (code = character code - 31).

namespace ov::tarvix {

struct Meter {
    int numerator = -1;
    int denominator = -1;
};

// 172 ... 190 give 1 ... 19 (code - 171); any other code -1.
int TimeSignNumberFromCode(int code);
// The meter of a whole-time-signature code; (-1, -1) for any other code.
Meter MeterFromCode(int code);
// The code of a meter read as one symbol; 0 for a meter that has none.
int CodeFromMeter(int numerator, int denominator);

// The class code of a printable character.
constexpr int CharacterCode(char c)
{
    return c - 31;
}

// 0 to 9.
bool IsDigitCode(int code);
// A to Z and a to z.
bool IsLetterCode(int code);
bool IsAlphanumericCode(int code);
// Reaches above the x-height: digits, capitals and b, d, f, h, i, j, k, l, t.
bool IsTallCharacter(int code);
// Reaches below the base line: g, j, p, q, y.
bool HasDescender(int code);

} // namespace ov::tarvix
