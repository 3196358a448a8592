/*
 * Converts a decimal setting to unsigned hundredths and back for the profile and settings blocks;
 * the copies in memory stay doubles. A committed value therefore keeps its extra digits until it
 * is loaded again.
 */
#include "Resources/Properties/PropertyItem_double.h"

#include "Resources/Properties/PropertyProfile.h"
#include "Resources/Properties/PropertyStream.h"

#include <limits>

namespace ov {

CPropertyItem_double::CPropertyItem_double() : CPropertyItem(kPropertyTypeDouble) {}

DWORD CPropertyItem_double::ToStored(double value)
{
    const double hundredths = value * 100.0;
    // Written as a negation so that NaN, which fails every ordered comparison, also gives 0.
    if (!(hundredths > 0.0))
        return 0;
    if (hundredths >= static_cast<double>(std::numeric_limits<DWORD>::max()))
        return std::numeric_limits<DWORD>::max();
    return static_cast<DWORD>(hundredths);
}

double CPropertyItem_double::FromStored(DWORD stored)
{
    return stored / 100.0;
}

void CPropertyItem_double::SaveToProfile()
{
    WritePropertyProfileInt(m_id, static_cast<int>(ToStored(m_current)));
}

void CPropertyItem_double::Exchange(bool commit)
{
    if (commit)
        m_current = m_edited;
    else
        m_edited = m_current;
}

void CPropertyItem_double::ResetToDefault()
{
    m_edited = m_default;
}

void CPropertyItem_double::LoadFromProfile(bool intoEdited)
{
    // The default passes through the stored form too, so a default of 2.555 loads as 2.55.
    const double value = FromStored(GetPropertyProfileInt(m_id, static_cast<int>(ToStored(m_default))));
    if (intoEdited)
        m_edited = value;
    else
        m_current = value;
}

void CPropertyItem_double::ReadFromStream(IPropertyStreamReader& reader)
{
    ReadStreamByte(reader);
    // The old single byte reaches only 255, that is 2.55; WriteToStream always writes the wide
    // form.
    if (reader.GetVersion() >= kFirstVersionWithWideNumbers)
        m_current = FromStored(ReadStreamDword(reader));
    else
        m_current = FromStored(ReadStreamByte(reader));
}

void CPropertyItem_double::WriteToStream(IPropertyStreamWriter& writer)
{
    WriteStreamByte(writer, static_cast<BYTE>(m_typeCode));
    WriteStreamDword(writer, ToStored(m_current));
}

} // namespace ov
