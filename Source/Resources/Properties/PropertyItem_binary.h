#pragma once

// CPropertyItem_binary: a setting of raw bytes (window geometry, for
// instance). Its block entry is the type byte 'a' and a blob (16-bit length,
// at most 65535 bytes), so a reader that does not know the id can step over
// it.

#include "Resources/Properties/PropertyItem.h"

#include <vector>

namespace ov {

class CPropertyItem_binary : public CPropertyItem {
public:
    CPropertyItem_binary();

    void SaveToProfile() override;
    void Exchange(bool commit) override;
    void ResetToDefault() override;
    void LoadFromProfile(bool intoEdited) override;
    void ReadFromStream(IPropertyStreamReader& reader) override;
    void WriteToStream(IPropertyStreamWriter& writer) override;

    std::vector<BYTE> m_current;
    std::vector<BYTE> m_edited;
    std::vector<BYTE> m_default;
};

} // namespace ov
