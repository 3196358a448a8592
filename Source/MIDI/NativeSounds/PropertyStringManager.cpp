#include "MIDI/NativeSounds/PropertyStringManager.h"

#include "Resources/Properties/PropertiesOwner.h"

namespace ov {

void CPropertyStringManager::Load()
{
    const IPropertiesOwner* settings = GetAppPropertiesOwner();
    Parse(settings != nullptr ? settings->GetString(m_settingId).ToStdString() : std::string("error"));
}

void CPropertyStringManager::Save() const
{
    if (IPropertiesOwner* settings = GetAppPropertiesOwner())
        settings->SetString(m_settingId, CString(Format()));
}

} // namespace ov
