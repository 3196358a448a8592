/*
 * Joins the tuning files to the load and save dialogs: each dialog reads the files when it opens,
 * and the free functions turn the accepted name into a copied record or a rewritten user file.
 */
#include "Dialogs/Templates/TabTemplateDialogs.h"

namespace ov {

BOOL CCustTabLoadTemplateDlg::OnInitDialog()
{
    CLoadTemplateDlg::OnInitDialog();
    LoadTabTemplates(m_map);
    FillNames(m_map);
    return TRUE;
}

BOOL CCustTabSaveTemplateDlg::OnInitDialog()
{
    CSaveTemplateDlg::OnInitDialog();
    CTabTemplateMap map;
    LoadTabTemplates(map);
    FillNames(map);
    return TRUE;
}

bool ChooseTabTemplate(CWnd* pParentWnd, STabTemplate& chosen)
{
    CCustTabLoadTemplateDlg dialog(pParentWnd);
    if (dialog.DoModal() != IDOK || dialog.m_strName.IsEmpty())
        return false;
    // The lookup uses the map that filled the list; a name missing from it leaves chosen
    // untouched.
    const auto found = dialog.GetTemplates().find(dialog.m_strName);
    if (found == dialog.GetTemplates().end())
        return false;
    chosen = found->second;
    return true;
}

STabTemplate MakeUserTabTemplate(const CString& name, const std::vector<int>& notes)
{
    STabTemplate record;
    record.fileName = TemplateStoredName(name);
    record.stringCount = static_cast<int>(notes.size());
    record.notes = notes;
    return record;
}

bool SaveTabTemplate(CWnd* pParentWnd, const std::vector<int>& notes, CString* pName)
{
    CCustTabSaveTemplateDlg dialog(pParentWnd);
    if (dialog.DoModal() != IDOK)
        return false;
    // Writing replaces the whole user file, so the other tunings are read first. A built-in entry
    // of the same name becomes a record with builtIn false, and is therefore written.
    CTabTemplateMap map;
    LoadTabTemplates(map);
    map[dialog.m_strName] = MakeUserTabTemplate(dialog.m_strName, notes);
    WriteTabTemplates(map);
    if (pName != nullptr)
        *pName = dialog.m_strName;
    return true;
}

} // namespace ov
