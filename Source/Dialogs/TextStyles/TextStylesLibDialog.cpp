/*
 * Shows the library's styles in a multiple-selection list and edits the library in place while the
 * dialog runs. Row numbers serve as library indices, so the list is refilled after each removal.
 * OnRemove keeps copies of what it takes out, and OnCancel uses them to undo the removals, while
 * OnOK copies the selected styles for the caller. A null library gives an empty list and turns
 * these steps into no-ops.
 */
#include "Dialogs/TextStyles/TextStylesLibDialog.h"

#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Dialogs/OVQtDialog.h"
#include "Score/PageLayout/Texts/ETextStyleLib.h"

#include "ui_TextStylesLibDialog.h"

#include <QtWidgets/QPushButton>

#include <algorithm>

namespace ov {

CTextStylesLibDialog::CTextStylesLibDialog(CETextStyleLib* library, CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd), m_pLibrary(library)
{
    m_toAdd.SetSize(0);
    m_removed.SetSize(0);
    RegisterWidgetFactory([this](int) {
        OVQtDialog* dialog = OVQtCreateDialog<Ui::CTextStylesLibDialog>(this);
        Ui::CTextStylesLibDialog* form = dialog->GetFormAs<Ui::CTextStylesLibDialog>();
        SetControlID(form->listWidget, kIdList, 0);
        SetControlID(form->btnRemove, kIdRemove, 0);
        QObject::connect(form->btnRemove, &QPushButton::clicked, this, [this] { OnRemove(); });
        return dialog;
    });
}

void CTextStylesLibDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kIdList, m_list);
}

BOOL CTextStylesLibDialog::OnInitDialog()
{
    if (!CDialog::OnInitDialog())
        return FALSE;
    // Clearing both tables here as well as in the constructor keeps the results of one run out of
    // the next when the same object is run again.
    m_toAdd.SetSize(0);
    m_removed.SetSize(0);
    FillList();
    return TRUE;
}

void CTextStylesLibDialog::FillList()
{
    m_list.ResetContent();
    if (m_pLibrary == nullptr)
        return;
    for (int index = 0; index < m_pLibrary->GetSize(); ++index)
        m_list.AddString(m_pLibrary->GetAt(index).name);
}

// Row i shows library style i (FillList keeps them in step), so styles of
// the same name are told apart by their rows.
void CTextStylesLibDialog::OnRemove()
{
    if (m_pLibrary == nullptr)
        return;
    int index = 0;
    // The row counts through the list as it was filled, while the index counts through the
    // shrinking library and stays put after a removal. With rows 0 and 2 of three selected, row 0
    // removes index 0, row 1 moves the index to 1, and row 2 removes index 1, the former third
    // style.
    for (int row = 0; row < m_list.GetCount() && index < m_pLibrary->GetSize(); ++row) {
        if (m_list.GetSel(row) <= 0) {
            ++index;
            continue;
        }
        // The copy must be taken before RemoveAt, since the entry is gone afterwards.
        m_removed.AddStyle(m_pLibrary->GetAt(index));
        m_pLibrary->RemoveAt(index);
    }
    FillList();
}

void CTextStylesLibDialog::OnOK()
{
    if (m_pLibrary != nullptr) {
        // Taking the smaller count keeps GetAt within the library even if list and library differ
        // in length.
        const int rows = std::min(m_list.GetCount(), m_pLibrary->GetSize());
        for (int row = 0; row < rows; ++row) {
            if (m_list.GetSel(row) > 0)
                m_toAdd.AddStyle(m_pLibrary->GetAt(row));
        }
    }
    CDialog::OnOK();
}

void CTextStylesLibDialog::OnCancel()
{
    if (m_pLibrary != nullptr) {
        for (int index = 0; index < m_removed.GetSize(); ++index)
            m_pLibrary->AddStyle(m_removed.GetAt(index));
    }
    CDialog::OnCancel();
}

} // namespace ov
