/*
 * Moves a byte setting between its three copies, the profile and settings blocks. A block is read
 * straight into the current value, while dialog changes stay in the edited copy until Exchange
 * commits them.
 */
#include "Resources/Properties/PropertyItem_binary.h"

#include "Resources/Properties/PropertyProfile.h"
#include "Resources/Properties/PropertyStream.h"

namespace ov {

CPropertyItem_binary::CPropertyItem_binary() : CPropertyItem(kPropertyTypeBinary) {}

void CPropertyItem_binary::SaveToProfile()
{
    WritePropertyProfileBinary(m_id, m_current.data(), static_cast<UINT>(m_current.size()));
}

void CPropertyItem_binary::Exchange(bool commit)
{
    if (commit)
        m_current = m_edited;
    else
        m_edited = m_current;
}

void CPropertyItem_binary::ResetToDefault()
{
    m_edited = m_default;
}

void CPropertyItem_binary::LoadFromProfile(bool intoEdited)
{
    std::vector<BYTE>& copy = intoEdited ? m_edited : m_current;
    if (!GetPropertyProfileBinary(m_id, copy))
        copy = m_default;
}

void CPropertyItem_binary::ReadFromStream(IPropertyStreamReader& reader)
{
    // The type byte has to be consumed first, or the blob would be read from the wrong position.
    ReadStreamByte(reader);
    reader.ReadBlob(m_current);
}

void CPropertyItem_binary::WriteToStream(IPropertyStreamWriter& writer)
{
    WriteStreamByte(writer, static_cast<BYTE>(m_typeCode));
    writer.WriteBlob(m_current.data(), static_cast<int>(m_current.size()));
}

} // namespace ov
