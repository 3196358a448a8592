/*
 * Stores a font record in two forms. The profile gets the memory image of the whole LOGFONT, while
 * block entries carry the five numbers, the eight style bytes and the face name one after another.
 * Reading a block picks between that form and an older blob by the stream's version. The blob and
 * the profile's image both pass through CopyImage, which bounds them to the record.
 */
#include "Resources/Properties/PropertyItem_font.h"

#include "Mac/MacMFC/Collections/String.h"
#include "Resources/Properties/PropertyProfile.h"
#include "Resources/Properties/PropertyStream.h"

#include <algorithm>
#include <cstring>

namespace ov {

namespace {

LONG ReadLong(IPropertyStreamReader& reader)
{
    return static_cast<LONG>(ReadStreamDword(reader));
}

// The eight style bytes, in record order.
constexpr BYTE LOGFONT::*kStyleBytes[] = {&LOGFONT::lfItalic,       &LOGFONT::lfUnderline,
                                          &LOGFONT::lfStrikeOut,    &LOGFONT::lfCharSet,
                                          &LOGFONT::lfOutPrecision, &LOGFONT::lfClipPrecision,
                                          &LOGFONT::lfQuality,      &LOGFONT::lfPitchAndFamily};

// The face name's text, which never runs past its field.
CString FaceName(const LOGFONT& record)
{
    const char* name = record.lfFaceName;
    // The search stops at LF_FACESIZE, so a field without a zero byte gives its full length
    // instead of running on.
    const auto length = static_cast<int>(std::find(name, name + LF_FACESIZE, '\0') - name);
    return CString(name, length);
}

// The face name cut to 255 bytes, the rest of the field zero.
void SetFaceName(LOGFONT& record, const CString& name)
{
    // Clearing first removes the tail of a longer earlier name, and since at most LF_FACESIZE - 1
    // bytes follow, the last one stays zero.
    std::memset(record.lfFaceName, 0, sizeof record.lfFaceName);
    const int length = std::min(name.GetLength(), LF_FACESIZE - 1);
    std::memcpy(record.lfFaceName, static_cast<const char*>(name), static_cast<std::size_t>(length));
}

} // namespace

CPropertyItem_font::CPropertyItem_font() : CPropertyItem(kPropertyTypeFont) {}

void CPropertyItem_font::CopyImage(LOGFONT& record, const std::vector<BYTE>& image)
{
    // An empty image has no data pointer to copy from.
    if (image.empty())
        return;
    // A 10-byte image replaces only the first 10 bytes and leaves the others as they were; a
    // 300-byte one is cut to the record's 284.
    std::memcpy(&record, image.data(), std::min(image.size(), sizeof record));
    record.lfFaceName[LF_FACESIZE - 1] = '\0';
}

void CPropertyItem_font::SaveToProfile()
{
    // The bytes are LOGFONT's own layout, so a change to the struct would make stored entries read
    // back wrongly.
    WritePropertyProfileBinary(m_id, reinterpret_cast<const BYTE*>(&m_current), sizeof m_current);
}

void CPropertyItem_font::Exchange(bool commit)
{
    if (commit)
        m_current = m_edited;
    else
        m_edited = m_current;
}

void CPropertyItem_font::ResetToDefault()
{
    m_edited = m_default;
}

void CPropertyItem_font::LoadFromProfile(bool intoEdited)
{
    std::vector<BYTE> image;
    // With no stored entry the chosen copy keeps its value; m_default is not used.
    if (GetPropertyProfileBinary(m_id, image))
        CopyImage(intoEdited ? m_edited : m_current, image);
}

void CPropertyItem_font::ReadFromStream(IPropertyStreamReader& reader)
{
    ReadStreamByte(reader);
    if (reader.GetVersion() < kFirstVersionWithFontFields) {
        std::vector<BYTE> image;
        reader.ReadBlob(image);
        CopyImage(m_current, image);
        return;
    }
    // This order must match WriteToStream, as the numbers and style bytes carry no marks of their
    // own.
    m_current.lfHeight = ReadLong(reader);
    m_current.lfWidth = ReadLong(reader);
    m_current.lfEscapement = ReadLong(reader);
    m_current.lfOrientation = ReadLong(reader);
    m_current.lfWeight = ReadLong(reader);
    for (BYTE LOGFONT::*style : kStyleBytes)
        m_current.*style = ReadStreamByte(reader);
    CString name;
    reader.ReadString(name, kPropertyTextEncoding);
    SetFaceName(m_current, name);
}

void CPropertyItem_font::WriteToStream(IPropertyStreamWriter& writer)
{
    WriteStreamByte(writer, static_cast<BYTE>(m_typeCode));
    for (LONG value : {m_current.lfHeight, m_current.lfWidth, m_current.lfEscapement, m_current.lfOrientation,
                       m_current.lfWeight})
        WriteStreamDword(writer, static_cast<DWORD>(value));
    for (BYTE LOGFONT::*style : kStyleBytes)
        WriteStreamByte(writer, m_current.*style);
    writer.WriteString(FaceName(m_current), kPropertyTextEncoding);
}

} // namespace ov
