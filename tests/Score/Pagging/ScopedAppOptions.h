#pragma once

// ScopedAppOptions: for a test, the application's settings owner replaced
// by one whose option set holds what the definition adds; the previous
// owner comes back when the object goes. GUI thread.

#include "Resources/Properties/PropertiesOwner.h"

#include <functional>

namespace ov::test {

class ScopedAppOptions {
public:
    explicit ScopedAppOptions(const std::function<void(IPropertiesOwner&)>& define)
        : m_previous(GetAppPropertiesOwner())
    {
        m_settings.BeginOptionDefinitions(false);
        define(m_settings);
        GetAppPropertiesOwner() = &m_settings;
    }
    ~ScopedAppOptions() { GetAppPropertiesOwner() = m_previous; }

    ScopedAppOptions(const ScopedAppOptions&) = delete;
    ScopedAppOptions& operator=(const ScopedAppOptions&) = delete;

private:
    IPropertiesOwner* m_previous;
    IPropertiesOwner m_settings;
};

} // namespace ov::test
