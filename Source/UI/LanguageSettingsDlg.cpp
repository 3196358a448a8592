/*
 * Lets the user pick a language in a combo box and hands the pick to the language manager. Names
 * rather than numbers carry the choice both ways: the stored language is selected by its name, and
 * the shown name is stored on leaving. OnOK and OnClose both store before the base class ends the
 * dialog, while the form can still be read.
 */
#include "UI/LanguageSettingsDlg.h"

#include "LanguageManager.h"
#include "QtKit/Dialogs/OVQtDialog.h"

#include "ui_LanguageSettingsDlg.h"

namespace ov {

IMPLEMENT_DYNAMIC(CLanguageSettingsDlg, CDialog)

CLanguageSettingsDlg::CLanguageSettingsDlg(LanguageManager& manager, CWnd* pParentWnd)
    : CDialog(pParentWnd), m_manager(manager)
{
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CLanguageSettingsDlg>(this);
        Ui::CLanguageSettingsDlg* pForm = pDialog->GetFormAs<Ui::CLanguageSettingsDlg>();
        for (int language : LanguageManager::GetLanguages())
            pForm->comboBox->addItem(LanguageManager::GetLanguageName(language).ToQString());
        const int stored = m_manager.GetLanguage();
        // With nothing stored, the box stays on the first language, which QComboBox selects when
        // filled, and leaving the dialog stores that one.
        if (stored != LanguageManager::kNoLanguage)
            pForm->comboBox->setCurrentText(LanguageManager::GetLanguageName(stored).ToQString());
        return pDialog;
    });
}

void CLanguageSettingsDlg::StoreShownLanguage()
{
    QDialog* pWidget = GetDialogWidget();
    auto* pDialog = pWidget != nullptr ? qobject_cast<OVQtDialog*>(pWidget) : nullptr;
    if (pDialog == nullptr)
        return;
    Ui::CLanguageSettingsDlg* pForm = pDialog->GetFormAs<Ui::CLanguageSettingsDlg>();
    m_manager.SetLanguageByName(CString(pForm->comboBox->currentText()));
}

void CLanguageSettingsDlg::OnOK()
{
    StoreShownLanguage();
    CDialog::OnOK();
}

void CLanguageSettingsDlg::OnClose()
{
    StoreShownLanguage();
    CDialog::OnCancel();
}

} // namespace ov
