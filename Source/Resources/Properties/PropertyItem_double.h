#pragma once

// CPropertyItem_double: a non-negative setting with two decimal places. The
// profile and score files keep it as the unsigned 32-bit value x 100,
// truncated toward zero (2.555 is kept as 255 and reads back as 2.55).
// Files before version 528 held one byte of hundredths.

#include "Resources/Properties/PropertyItem.h"

namespace ov {

class CPropertyItem_double : public CPropertyItem {
public:
    CPropertyItem_double();

    void SaveToProfile() override;
    void Exchange(bool commit) override;
    void ResetToDefault() override;
    void LoadFromProfile(bool intoEdited) override;
    void ReadFromStream(IPropertyStreamReader& reader) override;
    void WriteToStream(IPropertyStreamWriter& writer) override;

    // The stored form of a value: value x 100 truncated, kept inside the
    // unsigned 32-bit range (negative values and NaN store 0, values too
    // large for it store the largest).
    static DWORD ToStored(double value);
    static double FromStored(DWORD stored);

    double m_current = 0.0;
    double m_edited = 0.0;
    double m_default = 0.0;
};

} // namespace ov
