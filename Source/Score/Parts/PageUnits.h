#pragma once

// Page sizes and resolutions in the units the scanning and recognition code
// uses: the paper-size table in inches and the conversion between dots,
// inches and metres.

namespace ov {

// Units of ConvertUnits.
enum EPageUnit {
    kUnitDots = 0,
    kUnitInches = 1,
    kUnitMetres = 2,
};

// value converted between dots, inches and metres; dotsPerUnit is the
// resolution in dots per inch or per metre, as the other unit is. A
// resolution in dots per metre becomes dots per inch with (inches ->
// metres), and back with (metres -> inches). Dots with a resolution of 0 or
// less give 0; an unknown unit gives the value unchanged.
double ConvertUnits(double value, int fromUnit, int toUnit, double dotsPerUnit);
// Paper 0 Letter, 1 A4, 2 Legal, 3 custom (as Letter), in inches; 0 for
// other indexes.
double GetPaperWidthInches(int index);
double GetPaperHeightInches(int index);

} // namespace ov
