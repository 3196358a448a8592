#pragma once

// CPropertyItem_bool: an on/off setting. The current value and the default
// are 0 or 1; the edited copy is whatever the dialog put there, and any
// value other than 0 commits as 1.

#include "Resources/Properties/PropertyItem.h"

namespace ov {

class CPropertyItem_bool : public CPropertyItem {
public:
    CPropertyItem_bool();

    void SaveToProfile() override;
    void Exchange(bool commit) override;
    void ResetToDefault() override;
    void LoadFromProfile(bool intoEdited) override;
    void ReadFromStream(IPropertyStreamReader& reader) override;
    void WriteToStream(IPropertyStreamWriter& writer) override;

    BYTE m_current = 0;
    BYTE m_default = 0;
    int m_edited = 0;
};

} // namespace ov
