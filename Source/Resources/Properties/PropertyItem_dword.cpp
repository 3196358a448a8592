/*
 * Carries an unsigned 32-bit value between its current, edited and default copies, the profile and
 * a settings block.
 */
#include "Resources/Properties/PropertyItem_dword.h"

#include "Resources/Properties/PropertyProfile.h"
#include "Resources/Properties/PropertyStream.h"

namespace ov {

CPropertyItem_dword::CPropertyItem_dword() : CPropertyItem(kPropertyTypeDword) {}

void CPropertyItem_dword::SaveToProfile()
{
    // The profile takes signed integers, so 0xFFFFFFFF is passed as -1; LoadFromProfile gets it
    // back unsigned as 0xFFFFFFFF.
    WritePropertyProfileInt(m_id, static_cast<int>(m_current));
}

void CPropertyItem_dword::Exchange(bool commit)
{
    if (commit)
        m_current = m_edited;
    else
        m_edited = m_current;
}

void CPropertyItem_dword::ResetToDefault()
{
    m_edited = m_default;
}

void CPropertyItem_dword::LoadFromProfile(bool intoEdited)
{
    const DWORD value = GetPropertyProfileInt(m_id, static_cast<int>(m_default));
    if (intoEdited)
        m_edited = value;
    else
        m_current = value;
}

void CPropertyItem_dword::ReadFromStream(IPropertyStreamReader& reader)
{
    // Skips the type code that WriteToStream puts first; ReadBlock has already chosen the item by
    // it.
    ReadStreamByte(reader);
    m_current = ReadStreamDword(reader);
}

void CPropertyItem_dword::WriteToStream(IPropertyStreamWriter& writer)
{
    WriteStreamByte(writer, static_cast<BYTE>(m_typeCode));
    WriteStreamDword(writer, m_current);
}

} // namespace ov
