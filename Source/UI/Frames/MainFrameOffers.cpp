// CMainFrame: the offers start-up makes once the main window is up (the
// keyboard-shortcut map, the user guide, autosave recovery), and their end
// when a file is opened meanwhile.

#include "UI/Frames/MainFrame.h"

#include "ApplicationProperties.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Orvella4.h"
#include "QtKit/Dialogs/CheckedMessageBox.h"
#include "Resources/Properties/PropertiesOwner.h"

#include <QtCore/QCoreApplication>

#include <algorithm>

namespace ov {

namespace {

// Yes and No with the question icon.
constexpr UINT kOfferStyle = MB_YESNO | MB_ICONQUESTION;
// "Orvella 64 User Guide", "Would you like to open the Orvella 64 User
// Guide now? ...", "Don't show this window again"
constexpr UINT kUserGuideCaption = 64217;
constexpr UINT kUserGuideMessage = 64218;
constexpr UINT kDontShowAgain = 63051;

COrvella4App* Application()
{
    return dynamic_cast<COrvella4App*>(AfxGetApp());
}

} // namespace

void CMainFrame::RunOffer(UINT nSettingId, const std::function<INT_PTR(CCheckedMessageBox&)>& show,
                          const std::function<void()>& onYes)
{
    IPropertiesOwner* pSettings = GetAppPropertiesOwner();
    if (pSettings == nullptr || !pSettings->GetBool(nSettingId))
        return;
    CCheckedMessageBox box(this);
    m_openPrompts.push_back(&box);
    const INT_PTR nResult = show(box);
    m_openPrompts.erase(std::remove(m_openPrompts.begin(), m_openPrompts.end(), &box), m_openPrompts.end());
    if (box.GetCheckState() != 0)
        pSettings->SetBool(nSettingId, false);
    if (nResult == IDYES)
        onYes();
}

void CMainFrame::OfferShortcutMap()
{
    RunOffer(
        kSettingOfferShortcutMap,
        [](CCheckedMessageBox& box) {
            const CString caption(tr("Orvella 64 Quick-keys Map"));
            const CString message(tr("Do you want to open keyboard shortcuts for Orvella 64 (Quick-keys Map)?"));
            const CString checkText(QCoreApplication::translate("QObject", "Don't show this window again"));
            return box.DoModalWithText(caption, message, checkText, kOfferStyle, 0);
        },
        [] {
            if (COrvella4App* pApp = Application())
                pApp->OnQuickKeysMap();
        });
}

void CMainFrame::OfferUserGuide()
{
    RunOffer(
        kSettingOfferUserGuide,
        [](CCheckedMessageBox& box) {
            return box.DoModalById(kUserGuideCaption, kUserGuideMessage, kDontShowAgain, kOfferStyle, 0);
        },
        [] {
            if (COrvella4App* pApp = Application())
                pApp->OnHelpUsingOrvellaOffline();
        });
}

void CMainFrame::OfferRecovery()
{
    if (COrvella4App* pApp = Application())
        pApp->RecoverAutosave();
}

void CMainFrame::CloseOpenPrompts()
{
    // Each box leaves the list itself once its run is over.
    const std::vector<CCheckedMessageBox*> prompts = m_openPrompts;
    for (CCheckedMessageBox* pBox : prompts) {
        if (pBox->GetSafeHwnd() == nullptr)
            continue;
        pBox->UpdateData(TRUE);
        pBox->EndDialog(IDCANCEL);
    }
}

} // namespace ov
