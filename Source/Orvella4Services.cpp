// COrvella4App: the start-up and exit steps of services that later
// subsystems provide (languages, recognition networks, playback, the About
// box, scanning, software instruments, the keyboard-shortcut map and the
// offline user guide). Each reports that it is not built yet.

#include "Orvella4.h"

#include "MIDI/NativeSounds/NativeSoundsPlayer.h"
#include "MIDI/Playback/MidiPortSetup.h"
#include "Mac/MacMFC/NotImplemented.h"

namespace ov {

void COrvella4App::ChooseLanguage(QSplashScreen&)
{
    NotImplementedWarn("COrvella4App::ChooseLanguage: the language dialog and translations", __FILE__, __LINE__);
}

void COrvella4App::CreateRecognitionNetworkContext()
{
    NotImplementedWarn("COrvella4App::CreateRecognitionNetworkContext", __FILE__, __LINE__);
}

void COrvella4App::InitPlayback(CMainFrame&)
{
    NotImplementedWarn("COrvella4App::InitPlayback: the playback controller and engine", __FILE__, __LINE__);
}

void COrvella4App::LoadInstrumentNameTables()
{
    NotImplementedWarn("COrvella4App::LoadInstrumentNameTables", __FILE__, __LINE__);
}

void COrvella4App::ShowStartupAboutBox()
{
    NotImplementedWarn("COrvella4App::ShowStartupAboutBox: the About box", __FILE__, __LINE__);
}

BOOL COrvella4App::HasScannerInterface()
{
    NotImplementedWarn("COrvella4App::HasScannerInterface: the scanner service", __FILE__, __LINE__);
    return FALSE;
}

void COrvella4App::DeletePlayback()
{
    NotImplementedWarn("COrvella4App::DeletePlayback: the playback controller", __FILE__, __LINE__);
    delete CMidiPortSetup::GetExisting();
    ReleaseNativeSoundsDevices();
}

void COrvella4App::ReleaseScannerBackEnd()
{
    NotImplementedWarn("COrvella4App::ReleaseScannerBackEnd", __FILE__, __LINE__);
}

void COrvella4App::CloseSoftwareInstrumentSlots()
{
    NotImplementedWarn("COrvella4App::CloseSoftwareInstrumentSlots: the plug-in slots", __FILE__, __LINE__);
}

void COrvella4App::OnQuickKeysMap()
{
    NotImplementedWarn("COrvella4App::OnQuickKeysMap: the keyboard-shortcut map", __FILE__, __LINE__);
}

void COrvella4App::OnHelpUsingOrvellaOffline()
{
    NotImplementedWarn("COrvella4App::OnHelpUsingOrvellaOffline: the offline user guide", __FILE__, __LINE__);
}

} // namespace ov
