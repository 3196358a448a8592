/*
 * Moves an on/off value between its copies, the profile and settings blocks, reducing it to 0 or 1
 * wherever a value enters the current copy from outside.
 */
#include "Resources/Properties/PropertyItem_bool.h"

#include "Resources/Properties/PropertyProfile.h"
#include "Resources/Properties/PropertyStream.h"

namespace ov {

CPropertyItem_bool::CPropertyItem_bool() : CPropertyItem(kPropertyTypeBool) {}

void CPropertyItem_bool::SaveToProfile()
{
    WritePropertyProfileInt(m_id, m_current);
}

void CPropertyItem_bool::Exchange(bool commit)
{
    // The edited copy is an int that may hold other values: an edited 2 commits as 1, and the next
    // exchange the other way brings back 1.
    if (commit)
        m_current = m_edited != 0 ? 1 : 0;
    else
        m_edited = m_current;
}

void CPropertyItem_bool::ResetToDefault()
{
    m_edited = m_default;
}

void CPropertyItem_bool::LoadFromProfile(bool intoEdited)
{
    const BYTE value = GetPropertyProfileInt(m_id, m_default) != 0 ? 1 : 0;
    if (intoEdited)
        m_edited = value;
    else
        m_current = value;
}

void CPropertyItem_bool::ReadFromStream(IPropertyStreamReader& reader)
{
    ReadStreamByte(reader);
    m_current = ReadStreamByte(reader) != 0 ? 1 : 0;
}

void CPropertyItem_bool::WriteToStream(IPropertyStreamWriter& writer)
{
    WriteStreamByte(writer, static_cast<BYTE>(m_typeCode));
    WriteStreamByte(writer, m_current != 0 ? 1 : 0);
}

} // namespace ov
