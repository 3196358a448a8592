/*
 * Converts lengths between dots, inches and metres and looks up paper sizes in a fixed table.
 * Nothing here keeps state, and input it cannot use gives the value back or 0 instead of an error.
 */
#include "Score/Parts/PageUnits.h"

#include <iterator>

namespace ov {

namespace {

constexpr double kMetresPerInch = 0.0254;

struct SPaperInches {
    double width;
    double height;
};

constexpr SPaperInches kPaperInches[] = { { 8.5, 11.0 }, { 8.284, 11.716 }, { 8.5, 14.0 }, { 8.5, 11.0 } };

const SPaperInches* FindPaperInches(int index)
{
    return index >= 0 && index < static_cast<int>(std::size(kPaperInches)) ? &kPaperInches[index] : nullptr;
}

} // namespace

double ConvertUnits(double value, int fromUnit, int toUnit, double dotsPerUnit)
{
    const auto known = [](int unit) { return unit >= kUnitDots && unit <= kUnitMetres; };
    if (fromUnit == toUnit || !known(fromUnit) || !known(toUnit))
        return value;
    // The test keeps a resolution of 0 from dividing; 600 dots at 300 per inch give 2.
    if (fromUnit == kUnitDots)
        return dotsPerUnit > 0.0 ? value / dotsPerUnit : 0.0;
    if (toUnit == kUnitDots)
        return value * dotsPerUnit;
    // Only inches and metres are left here, in either direction: 11 inches become 0.2794 metres.
    return fromUnit == kUnitInches ? value * kMetresPerInch : value / kMetresPerInch;
}

double GetPaperWidthInches(int index)
{
    const SPaperInches* paper = FindPaperInches(index);
    return paper != nullptr ? paper->width : 0.0;
}

double GetPaperHeightInches(int index)
{
    const SPaperInches* paper = FindPaperInches(index);
    return paper != nullptr ? paper->height : 0.0;
}

} // namespace ov
