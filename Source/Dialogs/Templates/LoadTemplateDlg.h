#pragma once

// CLoadTemplateDlg: "Select template to load" (template 368), a drop-down
// list of template names whose current text is the chosen name after OK.
// Each template family derives its chooser, which fills the list from the
// family's store when it opens and keeps the map that filled it, so that the
// caller looks the chosen name up there. GUI thread only.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Controls/ComboBox.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"

namespace ov {

class CLoadTemplateDlg : public CDialog {
public:
    enum { IDD = 368 };
    static constexpr int kIdTemplates = 2177;

    explicit CLoadTemplateDlg(CWnd* pParentWnd = nullptr);

    CComboBox m_templates;
    CString m_strName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // The family's chooser: the list holds the names, the first selected.
    template <typename Map>
    void FillNames(const Map& map)
    {
        m_templates.ResetContent();
        for (const auto& entry : map)
            m_templates.AddString(entry.first);
        if (!map.empty())
            m_templates.SetCurSel(0);
    }
};

} // namespace ov
