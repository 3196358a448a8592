#pragma once

// CSaveTemplateDlg: "Save as template" (template 369) asks for the name a
// template is saved under, offering the names already kept. OK trims the
// name and, while it is empty, keeps the dialog open without a message.
// Each template family derives its dialog, which lists the names of its
// store. GUI thread only.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Controls/Button.h"
#include "Mac/MacMFC/Controls/ComboBox.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"

namespace ov {

class CSaveTemplateDlg : public CDialog {
public:
    enum { IDD = 369 };
    static constexpr int kIdName = 2176;

    explicit CSaveTemplateDlg(CWnd* pParentWnd = nullptr);

    void OnOK() override;

    CButton m_okButton;
    CString m_strName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // The family's dialog: the name box lists the names in order.
    template <typename Map>
    void FillNames(const Map& map)
    {
        auto* pNames = dynamic_cast<CComboBox*>(GetDlgItem(kIdName));
        if (pNames == nullptr)
            return;
        pNames->ResetContent();
        for (const auto& entry : map)
            pNames->AddString(entry.first);
    }
};

} // namespace ov
