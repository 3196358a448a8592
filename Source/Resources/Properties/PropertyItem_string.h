#pragma once

// CPropertyItem_string: a text setting (UTF-8). Block entries hold the text
// as a string record stored as UTF-8.

#include "Mac/MacMFC/Collections/String.h"
#include "Resources/Properties/PropertyItem.h"

namespace ov {

class CPropertyItem_string : public CPropertyItem {
public:
    CPropertyItem_string();

    void SaveToProfile() override;
    void Exchange(bool commit) override;
    void ResetToDefault() override;
    void LoadFromProfile(bool intoEdited) override;
    void ReadFromStream(IPropertyStreamReader& reader) override;
    void WriteToStream(IPropertyStreamWriter& writer) override;

    CString m_current;
    CString m_edited;
    CString m_default;

protected:
    // For the file-path item, which only has another type code.
    explicit CPropertyItem_string(DWORD typeCode);
};

} // namespace ov
