/*
 * Moves a text value between its three copies, the profile and a settings block; the file-path
 * item reuses all of it under its own type code.
 */
#include "Resources/Properties/PropertyItem_string.h"

#include "Resources/Properties/PropertyProfile.h"
#include "Resources/Properties/PropertyStream.h"

namespace ov {

CPropertyItem_string::CPropertyItem_string() : CPropertyItem(kPropertyTypeString) {}

CPropertyItem_string::CPropertyItem_string(DWORD typeCode) : CPropertyItem(typeCode) {}

void CPropertyItem_string::SaveToProfile()
{
    WritePropertyProfileString(m_id, m_current);
}

void CPropertyItem_string::Exchange(bool commit)
{
    if (commit)
        m_current = m_edited;
    else
        m_edited = m_current;
}

void CPropertyItem_string::ResetToDefault()
{
    m_edited = m_default;
}

void CPropertyItem_string::LoadFromProfile(bool intoEdited)
{
    // A missing entry yields m_default, so the chosen copy is replaced either way.
    const CString value = GetPropertyProfileString(m_id, m_default);
    if (intoEdited)
        m_edited = value;
    else
        m_current = value;
}

void CPropertyItem_string::ReadFromStream(IPropertyStreamReader& reader)
{
    ReadStreamByte(reader);
    CString text;
    reader.ReadString(text, kPropertyTextEncoding);
    m_current = text;
}

void CPropertyItem_string::WriteToStream(IPropertyStreamWriter& writer)
{
    // Taken from m_typeCode rather than the string constant, because a file-path item writes its
    // entry through this same method.
    WriteStreamByte(writer, static_cast<BYTE>(m_typeCode));
    writer.WriteString(m_current, kPropertyTextEncoding);
}

} // namespace ov
