#pragma once

// CPropertyItem_int: a signed 32-bit setting. Files before version 528 held
// one byte (0 to 255) for it.

#include "Resources/Properties/PropertyItem.h"

namespace ov {

class CPropertyItem_int : public CPropertyItem {
public:
    CPropertyItem_int();

    void SaveToProfile() override;
    void Exchange(bool commit) override;
    void ResetToDefault() override;
    void LoadFromProfile(bool intoEdited) override;
    void ReadFromStream(IPropertyStreamReader& reader) override;
    void WriteToStream(IPropertyStreamWriter& writer) override;

    int m_current = 0;
    int m_edited = 0;
    int m_default = 0;
};

} // namespace ov
