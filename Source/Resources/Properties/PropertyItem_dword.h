#pragma once

// CPropertyItem_dword: an unsigned 32-bit setting, most often a Windows
// colour value. It is kept in the profile like an int; its block entry holds
// 32 bits in every file version.

#include "Resources/Properties/PropertyItem.h"

namespace ov {

class CPropertyItem_dword : public CPropertyItem {
public:
    CPropertyItem_dword();

    void SaveToProfile() override;
    void Exchange(bool commit) override;
    void ResetToDefault() override;
    void LoadFromProfile(bool intoEdited) override;
    void ReadFromStream(IPropertyStreamReader& reader) override;
    void WriteToStream(IPropertyStreamWriter& writer) override;

    DWORD m_current = 0;
    DWORD m_edited = 0;
    DWORD m_default = 0;
};

} // namespace ov
