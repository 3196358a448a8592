#pragma once

// CDefaultApplicationValues: the application's remembered values (its
// value set) at their defaults, in force as the application's settings
// while the object lives, the settings in force before it coming back at
// its end. A run without the program (a tool, a benchmark, a test) reads
// through it what the program reads from its settings, for instance how
// closely recognised events are joined into one column of voices. Nothing
// is read from or written to the settings profile. GUI thread.

#include "Resources/Properties/PropertiesOwner.h"

namespace ov {

class CDefaultApplicationValues {
public:
    CDefaultApplicationValues();
    ~CDefaultApplicationValues();

    CDefaultApplicationValues(const CDefaultApplicationValues&) = delete;
    CDefaultApplicationValues& operator=(const CDefaultApplicationValues&) = delete;

    IPropertiesOwner& Settings() { return m_settings; }

private:
    IPropertiesOwner m_settings;
    IPropertiesOwner* m_pPrevious = nullptr;
};

} // namespace ov
