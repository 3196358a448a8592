/*
 * Moves a signed 32-bit value between its three copies, the profile and a settings block, whose
 * entry width depends on the file version when read.
 */
#include "Resources/Properties/PropertyItem_int.h"

#include "Resources/Properties/PropertyProfile.h"
#include "Resources/Properties/PropertyStream.h"

namespace ov {

CPropertyItem_int::CPropertyItem_int() : CPropertyItem(kPropertyTypeInt) {}

void CPropertyItem_int::SaveToProfile()
{
    WritePropertyProfileInt(m_id, m_current);
}

void CPropertyItem_int::Exchange(bool commit)
{
    if (commit)
        m_current = m_edited;
    else
        m_edited = m_current;
}

void CPropertyItem_int::ResetToDefault()
{
    m_edited = m_default;
}

void CPropertyItem_int::LoadFromProfile(bool intoEdited)
{
    // The profile getter returns unsigned, so a stored -5 arrives as 4294967291 and the cast
    // restores -5.
    const int value = static_cast<int>(GetPropertyProfileInt(m_id, m_default));
    if (intoEdited)
        m_edited = value;
    else
        m_current = value;
}

void CPropertyItem_int::ReadFromStream(IPropertyStreamReader& reader)
{
    ReadStreamByte(reader);
    // The width must follow the version: taking four bytes where a file holds one would swallow
    // three bytes of what comes next.
    if (reader.GetVersion() >= kFirstVersionWithWideNumbers)
        m_current = static_cast<int>(ReadStreamDword(reader));
    else
        m_current = ReadStreamByte(reader);
}

void CPropertyItem_int::WriteToStream(IPropertyStreamWriter& writer)
{
    WriteStreamByte(writer, static_cast<BYTE>(m_typeCode));
    WriteStreamDword(writer, static_cast<DWORD>(m_current));
}

} // namespace ov
