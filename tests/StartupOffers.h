#pragma once

// The start-up's questions and offers (the language dialog, the first-run
// About box, the Task Window, the user guide, the keyboard-shortcut map,
// and the conversion hint of MIDI windows) settled in the profile before a start-up, so that a case meets only the
// boxes it expects: English is the chosen language and the run is a later
// one. Defines the application's option and value sets; start-up defines
// them again and reads the stored values back.

#include "ApplicationProperties.h"
#include "LanguageManager.h"
#include "MIDI/Views/MidiBaseFrame.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Threads/WinApp.h"
#include "Resources/Properties/PropertiesOwner.h"

namespace ov::test {

inline void SwitchOffStartupOffers(IPropertiesOwner& app)
{
    RegisterApplicationProperties(app);
    RegisterApplicationPropertiesExtra(app);
    app.SetOptionBool(kOptionShowTaskWindowOnStart, false);
    app.SetBool(kSettingOfferUserGuide, false);
    app.SetBool(kSettingOfferShortcutMap, false);
    app.SetInt(kSettingRunCounter, 1);
    app.SetBool(CMidiBaseFrame::kSettingConversionHint, false);
    LanguageManager(*AfxGetApp()).SetLanguage(LanguageManager::kEnglish);
}

} // namespace ov::test
