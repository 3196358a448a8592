#pragma once

// CEdit: the window object of a line edit (a QLineEdit).
// A new object has the kind tag 'Edit' and no widget; Create builds a
// QLineEdit, and CWnd::GetDlgItem makes one for a form's line edit. The
// text is read and written through the window's GetWindowText and
// SetWindowText.
//
// The edit sends no notification to its parent: dialogs connect the
// widget's Qt signals themselves, and every change made here runs with the
// widget's signals blocked. GUI thread only.

#include "Mac/MacMFC/Controls/ControlTypes.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "Mac/MacMFC/Windows/Wnd.h"

class QLineEdit;

namespace ov {

// What a line edit holds without a limit of its own.
constexpr int kUnlimitedEditText = 32767;

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)

public:
    CEdit();
    // Destroys the window first.
    ~CEdit() override;

    using CWnd::Create;
    // CWnd::Create with the class name "EDIT" and no window name.
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // A QLineEdit with the text (UTF-8) under the parent widget, aligned by
    // style & 0xF: ES_LEFT left, ES_CENTER centred, ES_RIGHT right, other
    // values Qt's default.
    BOOL CreateWidget(QWidget* pParentWidget, const CRect& rect, DWORD dwStyle, LPCSTR lpszWindowName,
                      UINT nID) override;

    // Selects the characters from nStartChar up to nEndChar (excluded):
    // start -1 removes the selection (the cursor goes to 0), end -1 selects
    // to the end of the text; positions are clamped to the text. The
    // no-scroll flag is not used.
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
    BOOL CanUndo() const;
    // Undoes the last edit; TRUE (FALSE without widget).
    BOOL Undo();
    // The longest text the edit takes, in characters (0: no limit of its
    // own).
    void SetLimitText(UINT nMax);
    // Clears the line edit's undo and redo history; the text, cursor and
    // selection stay. Nothing without widget.
    void EmptyUndoBuffer();

private:
    QLineEdit* GetLineEdit() const;
};

} // namespace ov
