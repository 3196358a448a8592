// COrvella4App: the help commands: the maker's web pages, the download
// offer of the user guide, the manuals kept in the program's "Manuals"
// folder and the system's MIDI set-up. Addresses and file names come from
// the program's own string table and names; they open through the
// desktop's services, never through a command line.

#include "Orvella4.h"

#include "LanguageManager.h"
#include "ManualFiles.h"
#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/App/AfxMessageBox.h"
#include "Mac/MacMFC/App/PlatformScript.h"
#include "UI/DownloadManualDlg.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>

namespace ov {

namespace {

// The web addresses of the help commands.
constexpr UINT kDiscoverAddress = 63027;
constexpr UINT kQuickReferenceAddress = 64216;
constexpr UINT kHelpAddress = 1178;
constexpr UINT kUpdatesAddress = 63042;
// The quick reference's file name.
constexpr UINT kQuickReferenceFile = 64215;

// The script that brings up the system's MIDI set-up.
constexpr char kMidiSetupScript[] =
    "run application \"Audio MIDI Setup\"\r tell application \"Audio MIDI Setup\" to activate";

// The program folder's "Manuals" folder, with the closing "/".
CString ManualsFolder()
{
    return CString(QCoreApplication::applicationDirPath()) + "/Manuals/";
}

// The message with "#" replaced by the manuals folder, with the
// information icon.
void ReportMissingManual(const char* message)
{
    CString text(message);
    text.Replace("#", ManualsFolder());
    AfxMessageBox(text, MB_ICONINFORMATION);
}

} // namespace

void COrvella4App::OpenUrlFromString(UINT nStringId)
{
    CString address;
    address.LoadString(nStringId);
    if (address.IsEmpty())
        return;
    QDesktopServices::openUrl(QUrl(address.ToQString()));
}

void COrvella4App::OnDiscoverOrvella()
{
    OpenUrlFromString(kDiscoverAddress);
}

void COrvella4App::OnHelpQuickReferenceGuideOnline()
{
    OpenUrlFromString(kQuickReferenceAddress);
}

void COrvella4App::OnHelpOnline()
{
    OpenUrlFromString(kHelpAddress);
}

void COrvella4App::OnHelpUpdates()
{
    OpenUrlFromString(kUpdatesAddress);
}

void COrvella4App::OnHelpUsingOrvellaOnline()
{
    CDownloadManualDlg dialog;
    dialog.DoModal();
}

BOOL COrvella4App::TryToOpenManual(const CString& fileName)
{
    if (fileName.IsEmpty())
        return FALSE;
    const QString path = (ManualsFolder() + fileName).ToQString();
    if (!QFileInfo(path).isFile())
        return FALSE;
    BeginWaitCursor();
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    EndWaitCursor();
    return TRUE;
}

void COrvella4App::OnHelpUsingOrvellaOffline()
{
    if (!TryToOpenManual(GetLanguageManager().GetLanguage() == LanguageManager::kGerman ? kUserGuideGermanFile : kUserGuideFile))
        ReportMissingManual("Manual not found in # directory");
}

void COrvella4App::OnQuickKeysMap()
{
    if (!TryToOpenManual(GetLanguageManager().GetLanguage() == LanguageManager::kGerman ? kQuickKeysMapGermanFile : kQuickKeysMapFile))
        ReportMissingManual("Quick-keys Map PDF not found in # directory");
}

void COrvella4App::OnHelpQuickReferenceGuideOffline()
{
    CString fileName;
    fileName.LoadString(kQuickReferenceFile);
    if (!TryToOpenManual(fileName))
        ReportMissingManual("Quick Reference Manual not found");
}

void COrvella4App::OnMidiSetup()
{
    CPlatformScript script(kMidiSetupScript);
    script.Run();
}

} // namespace ov
