/*
 * Reads and writes single int and bool settings by id, so that callers need not know which of the
 * application's two sets holds one. Every call first runs a lookup by id and type code, then
 * switches on the outcome to the accessor pair of that set. Nothing is cached between calls, so a
 * setting is located again each time.
 */
#include "Score/Pagging/Properties/RememberedSettings.h"

#include "Resources/Properties/PropertiesOwner.h"
#include "Resources/Properties/PropertyItem.h"
#include "Resources/Properties/PropertySet.h"

namespace ov {

namespace {

enum class ESettingSet { None, Option, Value };

// Which of the application's sets holds an item of the id and type.
ESettingSet FindRemembered(UINT id, DWORD typeCode)
{
    const IPropertiesOwner* owner = GetAppPropertiesOwner();
    if (owner == nullptr)
        return ESettingSet::None;
    // The type code must match as well as the id. An item of the right id but another type in the
    // option set does not end the search; the value set is still tried.
    const auto holds = [&](const CPropertySet* set) {
        const CPropertyItem* item = set != nullptr ? set->FindItem(id) : nullptr;
        return item != nullptr && item->m_typeCode == typeCode;
    };
    // The option set is asked first, so it wins when both sets hold a matching item.
    if (holds(owner->GetOptionSet()))
        return ESettingSet::Option;
    if (holds(owner->GetValueSet()))
        return ESettingSet::Value;
    return ESettingSet::None;
}

} // namespace

int ReadRememberedInt(UINT id, int fallback)
{
    switch (FindRemembered(id, kPropertyTypeInt)) {
    case ESettingSet::Option:
        // The owner needs no null check here: any outcome but None means the lookup has just found
        // one.
        return GetAppPropertiesOwner()->GetOptionInt(id);
    case ESettingSet::Value:
        return GetAppPropertiesOwner()->GetInt(id);
    case ESettingSet::None:
        break;
    }
    return fallback;
}

void WriteRememberedInt(UINT id, int value)
{
    switch (FindRemembered(id, kPropertyTypeInt)) {
    case ESettingSet::Option:
        GetAppPropertiesOwner()->SetOptionInt(id, value);
        break;
    case ESettingSet::Value:
        GetAppPropertiesOwner()->SetInt(id, value);
        break;
    case ESettingSet::None:
        break;
    }
}

bool ReadRememberedBool(UINT id, bool fallback)
{
    switch (FindRemembered(id, kPropertyTypeBool)) {
    case ESettingSet::Option:
        return GetAppPropertiesOwner()->GetOptionBool(id);
    case ESettingSet::Value:
        return GetAppPropertiesOwner()->GetBool(id);
    case ESettingSet::None:
        break;
    }
    return fallback;
}

void WriteRememberedBool(UINT id, bool value)
{
    switch (FindRemembered(id, kPropertyTypeBool)) {
    case ESettingSet::Option:
        GetAppPropertiesOwner()->SetOptionBool(id, value);
        break;
    case ESettingSet::Value:
        GetAppPropertiesOwner()->SetBool(id, value);
        break;
    case ESettingSet::None:
        break;
    }
}

} // namespace ov
