/*
 * Builds and runs the About box. The constructor loads the sound and registers a factory that
 * makes the form with its banner and version text; OnInitDialog then plays the sound, sets the
 * title and starts the timer of the timed form. The timer, the OK button and Cancel all leave
 * through OnOK or OnCancel, which stop the timer before the base class ends the dialog.
 */
#include "UI/AboutDlg.h"

#include "LanguageManager.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Threads/WinApp.h"
#include "Orvella4.h"
#include "QtKit/Dialogs/OVQtDialog.h"

#include "ui_AboutDlg.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QPixmap>
#include <QtMultimedia/QSound>

namespace ov {

IMPLEMENT_DYNAMIC(CAboutDlg, CDialog)

namespace {

// The program's version: major, minor and revision.
constexpr char kProgramVersion[] = "4.0.0";
// The edition word of the banner pictures' names.
constexpr char kBannerEdition[] = "Pro";

// Shared by all About boxes and read when one opens, so a change does not affect a timer already
// running.
UINT g_nTimedFormMilliseconds = CAboutDlg::kTimedFormMilliseconds;

// The short code of the user interface's language; empty when none is
// chosen or the program's application object is not running.
CString CurrentLanguageCode()
{
    // A cast of null gives null, so one test covers both a missing application object and one of
    // another class.
    auto* pApp = dynamic_cast<COrvella4App*>(AfxGetApp());
    if (pApp == nullptr)
        return CString();
    return LanguageManager::GetLanguageCode(pApp->GetLanguageManager().GetLanguage());
}

} // namespace

CAboutDlg::CAboutDlg(int nTimed, CWnd* pParentWnd)
    : CDialog(kTemplateId, pParentWnd)
    , m_bTimed(nTimed != 0)
    , m_pSound(std::make_unique<QSound>(QStringLiteral(":/About.wav")))
{
    // The language is looked up when the factory runs, not when it is registered here. The lambda
    // holds this, so it must not be run after the dialog is gone.
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CAboutDlg>(this);
        Ui::CAboutDlg* pForm = pDialog->GetFormAs<Ui::CAboutDlg>();
        pForm->aboutLogo->setPixmap(QPixmap(BannerPath(CurrentLanguageCode())));
        SetSizePolicy(kSizeFixed, kSizeFixed);
        pForm->versionLabel->setText(VersionText());
        return pDialog;
    });
}

// Defined here because the unique_ptr needs the complete QSound type, which the header only
// declares.
CAboutDlg::~CAboutDlg() = default;

QString CAboutDlg::BannerPath(const CString& languageCode)
{
    // For example, "eng" gives ":/logo/About_Pro_eng.png" and an empty code gives
    // ":/logo/About_Pro.png".
    QString path = QStringLiteral(":/logo/About_") + QLatin1String(kBannerEdition);
    if (!languageCode.IsEmpty())
        path += QLatin1Char('_') + languageCode.ToQString();
    return path + QStringLiteral(".png");
}

QString CAboutDlg::VersionText()
{
    return QCoreApplication::translate("CAboutDlg", "Version") + QLatin1Char(' ') + QLatin1String(kProgramVersion);
}

void CAboutDlg::SetTimedFormDuration(UINT nMilliseconds)
{
    g_nTimedFormMilliseconds = nMilliseconds;
}

void CAboutDlg::PlayOpeningSound()
{
    m_pSound->play();
}

BOOL CAboutDlg::OnInitDialog()
{
    const BOOL result = CDialog::OnInitDialog();
    PlayOpeningSound();
    CString title = QCoreApplication::translate("CAboutDlg", "About ");
    title += AfxGetApp()->m_pszAppName;
    SetWindowText(title);
    if (m_bTimed)
        SetTimer(kTimedFormTimer, g_nTimedFormMilliseconds);
    return result;
}

void CAboutDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimedFormTimer) {
        // Goes through OnOK so that the timer is also stopped and cannot fire again.
        OnOK();
        return;
    }
    CDialog::OnTimer(nIDEvent);
}

void CAboutDlg::OnOK()
{
    // Stopped before the base class closes the dialog, so that no later tick ends it a second
    // time.
    if (m_bTimed)
        KillTimer(kTimedFormTimer);
    CDialog::OnOK();
}

void CAboutDlg::OnCancel()
{
    if (m_bTimed)
        KillTimer(kTimedFormTimer);
    CDialog::OnCancel();
}

} // namespace ov
