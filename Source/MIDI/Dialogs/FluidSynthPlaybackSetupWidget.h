#pragma once

// CFluidSynthPlaybackSetupWidget: the set-up page of a SoundFont
// synthesizer device: volume, MIDI bank-select mode, chorus, and which
// SoundFont of the library the device plays. It edits one device at a time
// (its settings text and SoundFont list, the first device's until
// SetDevice). Spin-box ranges and the bank-select options are asked of the
// synthesizer library. A device whose SoundFont is not in the library keeps
// it until the user picks an entry: the first entry is then selected only
// to show something. GUI thread only.

#include "MIDI/NativeSounds/FluidSynthSettingsManager.h"
#include "MIDI/NativeSounds/FluidSynthSoundfontsManager.h"
#include "MIDI/NativeSounds/PlaybackSetupWidget.h"
#include "QtKit/Dialogs/OVQtFormWidget.h"

#include <fluidsynth.h>

#include <string>
#include <vector>

class QListWidget;

namespace ov {

class CFluidSynthPlaybackSetupWidget : public OVQtFormWidget, public IPlaybackSetupWidget {
    Q_OBJECT

public:
    explicit CFluidSynthPlaybackSetupWidget(QWidget* parent = nullptr);
    ~CFluidSynthPlaybackSetupWidget() override;

    // The settings, the library and the device's SoundFont.
    void Load() override;
    // The settings as shown are stored; the device's SoundFont list becomes
    // the selected entry only when the user picked one.
    void Apply() override;

    // Ranges and bank-select options from the library, then the device's
    // stored settings.
    void LoadSynthSettings();
    // Selects the library entry of the device's first SoundFont, else the
    // first entry (shown only: see Apply).
    void SelectDeviceSoundfont();
    // The page edits the device of these two settings from now on; Load.
    void SetDevice(UINT settingsId, UINT soundfontsId);

    UINT GetSettingsId() const { return m_settings.GetSettingId(); }
    UINT GetSoundfontsId() const { return m_soundfonts.GetSettingId(); }

private:
    QListWidget* GetSoundfontList();
    // Runs the library dialog; after OK the list is filled again.
    void OnSoundfontLibrary();

    CFluidSynthSoundfontsManager m_library;
    CFluidSynthSettingsManager m_settings;
    CFluidSynthSoundfontsManager m_soundfonts;
    // Set while the page selects an entry itself, so that only the user's
    // choices count as a choice.
    bool m_selecting = false;
    bool m_userChoseSoundfont = false;
};

// The options of a text setting in the order the library reports them.
std::vector<std::string> GetSettingOptions(fluid_settings_t* settings, const char* name);

} // namespace ov
