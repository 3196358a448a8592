/*
 * Meters are converted both ways through one shared table, while numbers and character classes
 * come from range checks on the code alone, so no function here keeps state.
 */
#include "Recognition/networks/ClassCodes.h"

namespace ov::tarvix {

namespace {

struct MeterCode {
    int code;
    Meter meter;
};

// Codes and meters must each stay unique, since both lookups stop at the first match.
constexpr MeterCode kMeters[] = {
    {127, {2, 2}}, {128, {2, 4}}, {129, {3, 4}}, {130, {4, 4}},  {131, {3, 8}}, {132, {6, 8}},
    {152, {1, 2}}, {153, {5, 8}}, {154, {7, 8}}, {155, {9, 8}},  {156, {12, 8}}, {160, {5, 4}},
    {161, {6, 4}}, {162, {7, 4}}, {163, {2, 1}}, {164, {4, 1}},  {165, {3, 2}}, {166, {4, 2}},
};

} // namespace

int TimeSignNumberFromCode(int code)
{
    return code >= 172 && code <= 190 ? code - 171 : -1;
}

Meter MeterFromCode(int code)
{
    for (const MeterCode& entry : kMeters)
        if (entry.code == code)
            return entry.meter;
    return {};
}

int CodeFromMeter(int numerator, int denominator)
{
    // Terms are compared unreduced: 4/8 gives 0, not the code of 2/4.
    for (const MeterCode& entry : kMeters)
        if (entry.meter.numerator == numerator && entry.meter.denominator == denominator)
            return entry.code;
    return 0;
}

bool IsDigitCode(int code)
{
    return code >= 17 && code <= 26;
}

bool IsLetterCode(int code)
{
    // 'A' is 65 - 31 = 34 and 'a' is 97 - 31 = 66; codes 60 to 65 between the cases are
    // punctuation.
    return (code >= 34 && code <= 59) || (code >= 66 && code <= 91);
}

bool IsAlphanumericCode(int code)
{
    return IsDigitCode(code) || IsLetterCode(code);
}

bool IsTallCharacter(int code)
{
    if (IsDigitCode(code) || (code >= 34 && code <= 59))
        return true;
    switch (code) {
    case 67: case 69: case 71: case 73: case 74: case 75: case 76: case 77: case 85:
        return true;
    default:
        return false;
    }
}

bool HasDescender(int code)
{
    // 75 (j) is also in the tall list, so a character can be both.
    return code == 72 || code == 75 || code == 81 || code == 82 || code == 90;
}

} // namespace ov::tarvix
