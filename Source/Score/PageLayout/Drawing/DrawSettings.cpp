/*
 * Reads one typed option, or hands back the caller's fallback. Each getter first asks IsDefined,
 * which needs an owner, an option set and an item of the same type code.
 */
#include "Score/PageLayout/Drawing/DrawSettings.h"

#include "Resources/Properties/PropertiesOwner.h"
#include "Resources/Properties/PropertyItem.h"
#include "Resources/Properties/PropertySet.h"

namespace ov {

bool CDrawSettings::IsDefined(UINT id, DWORD typeCode) const
{
    const CPropertySet* set = m_pOwner ? m_pOwner->GetOptionSet() : nullptr;
    const CPropertyItem* item = set ? set->FindItem(id) : nullptr;
    return item != nullptr && item->m_typeCode == typeCode;
}

DWORD CDrawSettings::Dword(UINT id, DWORD fallback) const
{
    // A true IsDefined also proves the owner is not null, so it is called only then. An item of
    // another type gives the fallback.
    return IsDefined(id, kPropertyTypeDword) ? m_pOwner->GetOptionDword(id) : fallback;
}

int CDrawSettings::Int(UINT id, int fallback) const
{
    return IsDefined(id, kPropertyTypeInt) ? m_pOwner->GetOptionInt(id) : fallback;
}

bool CDrawSettings::Bool(UINT id, bool fallback) const
{
    return IsDefined(id, kPropertyTypeBool) ? m_pOwner->GetOptionBool(id) : fallback;
}

CString CDrawSettings::String(UINT id, const char* fallback) const
{
    return IsDefined(id, kPropertyTypeString) ? m_pOwner->GetOptionString(id) : CString(fallback);
}

} // namespace ov
