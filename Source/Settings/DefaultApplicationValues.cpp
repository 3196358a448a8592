#include "Settings/DefaultApplicationValues.h"

#include "Settings/ApplicationSettingTables.h"
#include "Settings/SettingSchema.h"

namespace ov {

CDefaultApplicationValues::CDefaultApplicationValues()
{
    // Every item at its default: none is read from the profile, and the
    // texts that name the user's folders or plug-ins stay empty.
    SettingSteps steps = ApplicationValueSteps();
    for (SSettingStep& step : steps)
        step.load = kNoLoad;
    m_settings.BeginValueDefinitions(false);
    DefineSettingSteps(m_settings, steps, [](ESettingDefault, UINT) { return CString(); });
    m_pPrevious = GetAppPropertiesOwner();
    GetAppPropertiesOwner() = &m_settings;
}

CDefaultApplicationValues::~CDefaultApplicationValues()
{
    if (GetAppPropertiesOwner() == &m_settings)
        GetAppPropertiesOwner() = m_pPrevious;
}

} // namespace ov
