#pragma once

// The program settings the event parameters read, in force while the
// object lives: time format (1282), velocity format (1283) and the note
// colours of channels (1284 + channel) and voices (1554 + voice).

#include "Resources/Properties/PropertiesOwner.h"

namespace ov::test {

class MidiParamSettings {
public:
    MidiParamSettings(int timeFormat, int velocityFormat) : m_previous(GetAppPropertiesOwner())
    {
        m_settings.BeginOptionDefinitions(false);
        for (UINT channel = 0; channel < 16; ++channel)
            m_settings.DefineDword(1284 + channel, false, 0x010000u * channel + 0x20);
        for (UINT voice = 0; voice < 4; ++voice)
            m_settings.DefineDword(1554 + voice, false, 0x40u + voice);
        m_settings.BeginValueDefinitions(false);
        m_settings.DefineInt(1282, false, timeFormat);
        m_settings.DefineInt(1283, false, velocityFormat);
        GetAppPropertiesOwner() = &m_settings;
    }
    ~MidiParamSettings() { GetAppPropertiesOwner() = m_previous; }
    MidiParamSettings(const MidiParamSettings&) = delete;
    MidiParamSettings& operator=(const MidiParamSettings&) = delete;

private:
    IPropertiesOwner m_settings;
    IPropertiesOwner* m_previous;
};

} // namespace ov::test
