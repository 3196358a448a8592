// COrvella4App: the start-up and exit steps of services: playback (the
// controller starts the engine after the main window exists and goes at
// exit before the port set-up and the software devices), scanning (whether
// a scanner platform is there, and its back end released at exit), and
// those that later subsystems provide (languages, recognition networks, the
// About box, software instruments), each of which reports that it is not
// built yet.

#include "Orvella4.h"

#include "ImageEditor/Scanning/ScannerDeviceManager.h"
#include "MIDI/NativeSounds/NativeSoundsPlayer.h"
#include "MIDI/Playback/MidiPlayback.h"
#include "MIDI/Playback/MidiPortSetup.h"
#include "Mac/MacMFC/NotImplemented.h"
#include "ShellLogging.h"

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
    if (!CMidiPlayback::GetInstance().InitializePlayback())
        qCWarning(lcShell) << "The playback engine did not start: nothing will sound";
}

void COrvella4App::LoadInstrumentNameTables()
{
    NotImplementedWarn("COrvella4App::LoadInstrumentNameTables", __FILE__, __LINE__);
}

void COrvella4App::ShowStartupAboutBox()
{
    NotImplementedWarn("COrvella4App::ShowStartupAboutBox: the About box", __FILE__, __LINE__);
}

void COrvella4App::OnAppAbout()
{
    AppAbout(nullptr);
}

void COrvella4App::AppAbout(CWnd*)
{
    NotImplementedWarn("COrvella4App::AppAbout: the About box", __FILE__, __LINE__);
}

BOOL COrvella4App::HasScannerInterface()
{
    return IsScannerAvailable() ? TRUE : FALSE;
}

void COrvella4App::DeletePlayback()
{
    delete CMidiPlayback::GetExisting();
    delete CMidiPortSetup::GetExisting();
    ReleaseNativeSoundsDevices();
}

void COrvella4App::ReleaseScannerBackEnd()
{
    CScannerDeviceManager::Instance().Release();
}

void COrvella4App::CloseSoftwareInstrumentSlots()
{
    NotImplementedWarn("COrvella4App::CloseSoftwareInstrumentSlots: the plug-in slots", __FILE__, __LINE__);
}

} // namespace ov
