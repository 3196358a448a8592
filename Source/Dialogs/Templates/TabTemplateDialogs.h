#pragma once

// The template choosers of the custom tablature dialog: the load dialog
// that lists the tunings (built-in and the user's) and keeps the map that
// filled its list, the save dialog that lists their names, and the steps
// the custom tablature dialog runs with them. GUI thread only.

#include "Dialogs/Templates/LoadTemplateDlg.h"
#include "Dialogs/Templates/SaveTemplateDlg.h"
#include "Dialogs/Templates/TabTemplates.h"

#include <vector>

namespace ov {

class CCustTabLoadTemplateDlg : public CLoadTemplateDlg {
public:
    explicit CCustTabLoadTemplateDlg(CWnd* pParentWnd = nullptr) : CLoadTemplateDlg(pParentWnd) {}

    BOOL OnInitDialog() override;

    const CTabTemplateMap& GetTemplates() const { return m_map; }

private:
    CTabTemplateMap m_map;
};

class CCustTabSaveTemplateDlg : public CSaveTemplateDlg {
public:
    explicit CCustTabSaveTemplateDlg(CWnd* pParentWnd = nullptr) : CSaveTemplateDlg(pParentWnd) {}

    BOOL OnInitDialog() override;
};

// Runs the chooser; after OK on a listed name the template's values are
// copied and the answer is true.
bool ChooseTabTemplate(CWnd* pParentWnd, STabTemplate& chosen);
// Runs the save dialog; after OK the tuning (string 1 first) is saved in
// the user's file under the name given (the answer true, the name
// returned).
bool SaveTabTemplate(CWnd* pParentWnd, const std::vector<int>& notes, CString* pName = nullptr);
// The user template a tuning is saved as.
STabTemplate MakeUserTabTemplate(const CString& name, const std::vector<int>& notes);

} // namespace ov
