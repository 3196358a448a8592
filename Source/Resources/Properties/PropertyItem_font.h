#pragma once

// CPropertyItem_font: a logical-font setting, the 284-byte record that the
// drawing layer's CFont holds. The profile keeps the record's memory image;
// block entries hold it field by field, the face name as a string record
// (files before version 526 held a blob of the memory image).
//
// Stored images come from outside, so one of another length is copied at
// most into the record, and the face name always stays zero-terminated.

#include "Mac/MacMFC/GDI/GdiTypes.h"
#include "Resources/Properties/PropertyItem.h"

#include <vector>

namespace ov {

class CPropertyItem_font : public CPropertyItem {
public:
    CPropertyItem_font();

    void SaveToProfile() override;
    void Exchange(bool commit) override;
    void ResetToDefault() override;
    void LoadFromProfile(bool intoEdited) override;
    void ReadFromStream(IPropertyStreamReader& reader) override;
    void WriteToStream(IPropertyStreamWriter& writer) override;

    // Copies the image over the start of the record, at most the record's
    // size; the face name's last byte is zero afterwards. An empty image
    // leaves the record as it was.
    static void CopyImage(LOGFONT& record, const std::vector<BYTE>& image);

    LOGFONT m_current{};
    LOGFONT m_edited{};
    LOGFONT m_default{};
};

} // namespace ov
