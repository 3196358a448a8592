#pragma once

// The template choosers of the drum set dialog: the load dialog that lists
// the drum sets of the user's file and keeps the table that filled its
// list, the save dialog that lists their names, and the steps the drum set
// dialog runs with them. GUI thread only.

#include "Dialogs/Templates/DrumSetTemplates.h"
#include "Dialogs/Templates/LoadTemplateDlg.h"
#include "Dialogs/Templates/SaveTemplateDlg.h"

namespace ov {

class CDrumSetLoadTemplateDlg : public CLoadTemplateDlg {
public:
    explicit CDrumSetLoadTemplateDlg(CWnd* pParentWnd = nullptr) : CLoadTemplateDlg(pParentWnd) {}

    BOOL OnInitDialog() override;

    const CDrumSetTemplateMap& GetTemplates() const { return m_map; }

private:
    CDrumSetTemplateMap m_map;
};

class CDrumSetSaveTemplateDlg : public CSaveTemplateDlg {
public:
    explicit CDrumSetSaveTemplateDlg(CWnd* pParentWnd = nullptr) : CSaveTemplateDlg(pParentWnd) {}

    BOOL OnInitDialog() override;
};

// Runs the chooser; after OK on a listed name the template's map is copied
// and the answer is true.
bool ChooseDrumSetTemplate(CWnd* pParentWnd, CDrumMap& map);
// Runs the save dialog; after OK on a name the map is saved in the user's
// file under it (the answer true, the name returned).
bool SaveDrumSetTemplate(CWnd* pParentWnd, const CDrumMap& map, CString* pName = nullptr);

} // namespace ov
