#pragma once

// CLanguageSettingsDlg: "Language Settings", the choice of the user
// interface's language from the language manager's list. However the
// dialog is left (OK, the close button or Esc) the language shown in its
// combo box is stored; it takes effect at the next start. GUI thread only.

#include "Mac/MacMFC/Dialogs/Dialog.h"

namespace ov {

class LanguageManager;

class CLanguageSettingsDlg : public CDialog {
    DECLARE_DYNAMIC(CLanguageSettingsDlg)

public:
    // The manager stores the choice; it outlives the dialog.
    explicit CLanguageSettingsDlg(LanguageManager& manager, CWnd* pParentWnd = nullptr);

    void OnOK() override;
    void OnClose() override;

private:
    // Stores the combo box's current language.
    void StoreShownLanguage();

    LanguageManager& m_manager;
};

} // namespace ov
