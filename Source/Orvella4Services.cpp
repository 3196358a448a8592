// COrvella4App: the start-up and exit steps of services: the language of
// the user interface (asked for when none is stored, its translations
// loaded), playback (the controller starts the engine after the main window
// exists and goes at exit before the port set-up and the software devices),
// scanning (whether a scanner platform is there, and its back end released
// at exit), the About box, the recognition networks (their data folder set
// and every blob checked once), the instrument names, and the software
// instruments' devices closed at exit.

#include "Orvella4.h"

#include "ImageEditor/Scanning/ScannerDeviceManager.h"
#include "LanguageManager.h"
#include "MIDI/NativeSounds/NativeSoundsDevice.h"
#include "MIDI/NativeSounds/NativeSoundsPlayer.h"
#include "MIDI/Playback/Jukebox.h"
#include "MIDI/Playback/MidiPlayback.h"
#include "MIDI/Playback/MidiPortSetup.h"
#include "Recognition/networks/DataFolder.h"
#include "Recognition/networks/TarvixNet.h"
#include "Score/Parts/InstrumentNames.h"
#include "ShellLogging.h"
#include "UI/AboutDlg.h"
#include "UI/LanguageSettingsDlg.h"

#include <QtGui/QPixmap>
#include <QtWidgets/QSplashScreen>

namespace ov {

void COrvella4App::ChooseLanguage(QSplashScreen& splash)
{
    LanguageManager& languages = GetLanguageManager();
    if (languages.GetLanguage() == LanguageManager::kNoLanguage) {
        // The dialog always stores a language, so the next start skips it.
        splash.hide();
        CLanguageSettingsDlg dialog(languages);
        dialog.DoModal();
        splash.setPixmap(QPixmap(SplashPicturePath(LanguageManager::GetLanguageCode(languages.GetLanguage()))));
        splash.show();
    }
    if (languages.GetLanguage() != LanguageManager::kEnglish)
        languages.LoadTranslations();
}

void COrvella4App::CreateRecognitionNetworkContext()
{
    tarvix::SetDataFolder((m_strApplicationFolder + "/tarvix").ToQString().toStdString());
    // Once per process: the engines of every page load from the same blobs,
    // so a missing or malformed one is reported here, not on each page.
    tarvix::CheckNetworkBlobs();
}

void COrvella4App::InitPlayback(CMainFrame&)
{
    if (!CMidiPlayback::GetInstance().InitializePlayback())
        qCWarning(lcShell) << "The playback engine did not start: nothing will sound";
}

void COrvella4App::LoadInstrumentNameTables()
{
    ov::LoadInstrumentNameTables();
}

void COrvella4App::ShowStartupAboutBox()
{
    CAboutDlg about(1);
    about.DoModal();
}

void COrvella4App::OnAppAbout()
{
    AppAbout(nullptr);
}

void COrvella4App::AppAbout(CWnd* pParent)
{
    CAboutDlg about(0, pParent);
    about.DoModal();
}

BOOL COrvella4App::HasScannerInterface()
{
    return IsScannerAvailable() ? TRUE : FALSE;
}

void COrvella4App::DeletePlayback()
{
    // The jukebox closes its documents while the controller is still there.
    delete CJukebox::GetInstance(false);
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
    for (const std::unique_ptr<CNativeSoundsDevice>& device : GetNativeSoundsDevices()) {
        if (device != nullptr)
            device->Close();
    }
}

} // namespace ov
