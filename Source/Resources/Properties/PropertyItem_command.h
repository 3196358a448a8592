#pragma once

// CPropertyItem_command: no value at all, only the command that its
// Properties-dialog button triggers. It is never saved, loaded, written or
// read, and its block entry is the bare id.

#include "Resources/Properties/PropertyItem.h"

namespace ov {

class CPropertyItem_command : public CPropertyItem {
public:
    CPropertyItem_command() : CPropertyItem(kPropertyTypeCommand) {}

    void SaveToProfile() override {}
    void Exchange(bool /*commit*/) override {}
    void ResetToDefault() override {}
    void LoadFromProfile(bool /*intoEdited*/) override {}
    void ReadFromStream(IPropertyStreamReader& /*reader*/) override {}
    void WriteToStream(IPropertyStreamWriter& /*writer*/) override {}

    UINT m_commandId = 0;
};

} // namespace ov
