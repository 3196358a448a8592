/*
 * Fills the load and save choosers with the drum sets read from the user's file, and turns an
 * accepted name into a map copied out or a record written back. Both steps answer false on Cancel
 * or an empty name and then change nothing.
 */
#include "Dialogs/Templates/DrumSetTemplateDialogs.h"

namespace ov {

BOOL CDrumSetLoadTemplateDlg::OnInitDialog()
{
    CLoadTemplateDlg::OnInitDialog();
    LoadDrumSetTemplates(m_map);
    FillNames(m_map);
    return TRUE;
}

BOOL CDrumSetSaveTemplateDlg::OnInitDialog()
{
    CSaveTemplateDlg::OnInitDialog();
    CDrumSetTemplateMap map;
    LoadDrumSetTemplates(map);
    FillNames(map);
    return TRUE;
}

bool ChooseDrumSetTemplate(CWnd* pParentWnd, CDrumMap& map)
{
    CDrumSetLoadTemplateDlg dialog(pParentWnd);
    if (dialog.DoModal() != IDOK || dialog.m_strName.IsEmpty())
        return false;
    const auto found = dialog.GetTemplates().find(dialog.m_strName);
    if (found == dialog.GetTemplates().end())
        return false;
    map = found->second.map;
    return true;
}

bool SaveDrumSetTemplate(CWnd* pParentWnd, const CDrumMap& map, CString* pName)
{
    CDrumSetSaveTemplateDlg dialog(pParentWnd);
    if (dialog.DoModal() != IDOK || dialog.m_strName.IsEmpty())
        return false;
    CDrumSetTemplateMap table;
    // The whole table is written back, so it is read first to keep the other sets; a set with the
    // same name is replaced.
    LoadDrumSetTemplates(table);
    SDrumSetTemplate record;
    record.storedName = TemplateStoredName(dialog.m_strName);
    record.map = map;
    table[dialog.m_strName] = record;
    WriteDrumSetTemplates(table);
    if (pName != nullptr)
        *pName = dialog.m_strName;
    return true;
}

} // namespace ov
