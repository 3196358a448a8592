#pragma once

// CTextStylesLibDialog: the "Text Style Library" dialog (341). It lists the
// styles of the user's library by name; the user picks the ones to add to
// the document (OK) or removes some from the library. Removed styles leave
// the library at once and come back at its end when the dialog is
// cancelled. The library is not owned and outlives the dialog. GUI thread
// only.

#include "Mac/MacMFC/Controls/ListBox.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"
#include "Score/Texts/ETextStyleMgr.h"

namespace ov {

class CETextStyleLib;

class CTextStylesLibDialog : public CDialog {
public:
    enum { IDD = 341 };
    static constexpr int kIdList = 2034;
    static constexpr int kIdRemove = 2012;

    explicit CTextStylesLibDialog(CETextStyleLib* library, CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    // The styles of the selected rows go to the to-add table.
    void OnOK() override;
    // The removed styles go back to the end of the library.
    void OnCancel() override;
    // The styles of the selected rows leave the library for the removed
    // table; the list is filled again.
    virtual void OnRemove();

    // After OK: the chosen styles in library order.
    CETextStyleMgr m_toAdd;
    // The styles removed while the dialog runs, in removal order.
    CETextStyleMgr m_removed;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // One row per library style, its name, in library order.
    void FillList();

    CListBox m_list;
    CETextStyleLib* m_pLibrary;
};

} // namespace ov
