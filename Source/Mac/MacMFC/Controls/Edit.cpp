/*
 * Puts the Win32 edit-control calls on top of a QLineEdit. CreateWidget builds the line edit from
 * the style bits, and the remaining methods look it up through GetLineEdit and return early when
 * there is none. Those that change the text, selection, limit or history hold a signal blocker
 * until they return, so code that tracks the edit through its signals does not hear of these
 * changes.
 */
#include "Mac/MacMFC/Controls/Edit.h"

#include "Mac/MacMFC/App/OVQtSignalBlocker.h"

#include <QtWidgets/QLineEdit>

#include <algorithm>
#include <climits>

namespace ov {

IMPLEMENT_DYNAMIC(CEdit, CWnd)

CEdit::CEdit()
{
    SetKindTag(kKindEdit);
}

CEdit::~CEdit()
{
    DestroyWindow();
}

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("EDIT", nullptr, dwStyle, CRect(rect), pParentWnd, nID);
}

BOOL CEdit::CreateWidget(QWidget* pParentWidget, const CRect& rect, DWORD dwStyle, LPCSTR lpszWindowName, UINT)
{
    auto* lineEdit = new QLineEdit(QString::fromUtf8(lpszWindowName != nullptr ? lpszWindowName : ""),
                                   pParentWidget);
    // setAlignment replaces the horizontal and vertical flags together, so the vertical part is
    // saved and added back in each case.
    const Qt::Alignment vertical = lineEdit->alignment() & Qt::AlignVertical_Mask;
    // The mask drops higher style bits: ES_AUTOHSCROLL with ES_CENTER is 0x81, which gives 1 and
    // centres the text.
    switch (dwStyle & 0xF) {
    case ES_LEFT:
        lineEdit->setAlignment(vertical | Qt::AlignLeft);
        break;
    case ES_CENTER:
        lineEdit->setAlignment(vertical | Qt::AlignHCenter);
        break;
    case ES_RIGHT:
        lineEdit->setAlignment(vertical | Qt::AlignRight);
        break;
    default:
        break;
    }
    lineEdit->setGeometry(rect.ToQRect());
    SetControlWidget(lineEdit);
    SetKindTag(kKindEdit);
    return TRUE;
}

QLineEdit* CEdit::GetLineEdit() const
{
    return qobject_cast<QLineEdit*>(m_hWnd.data());
}

void CEdit::SetSel(int nStartChar, int nEndChar, BOOL)
{
    QLineEdit* lineEdit = GetLineEdit();
    if (lineEdit == nullptr)
        return;
    const OVQtSignalBlocker blocker(lineEdit);
    if (nStartChar == -1) {
        lineEdit->deselect();
        lineEdit->setCursorPosition(0);
        return;
    }
    const int length = lineEdit->text().size();
    // The start is clamped first because it is the lower bound for the end, and std::clamp needs
    // its bounds in order. In "hello", (1, 3) selects the two characters "el", while (4, 2) raises
    // the end to 4 and selects nothing. The end value -1 is tested before clamping, which would
    // otherwise turn it into the start.
    const int start = std::clamp(nStartChar, 0, length);
    const int end = nEndChar == -1 ? length : std::clamp(nEndChar, start, length);
    lineEdit->setSelection(start, end - start);
}

BOOL CEdit::CanUndo() const
{
    const QLineEdit* lineEdit = GetLineEdit();
    return lineEdit != nullptr && lineEdit->isUndoAvailable();
}

BOOL CEdit::Undo()
{
    QLineEdit* lineEdit = GetLineEdit();
    if (lineEdit == nullptr)
        return FALSE;
    const OVQtSignalBlocker blocker(lineEdit);
    // The result is TRUE even with an empty history; CanUndo tells whether there is a step to
    // undo.
    lineEdit->undo();
    return TRUE;
}

void CEdit::SetLimitText(UINT nMax)
{
    QLineEdit* lineEdit = GetLineEdit();
    if (lineEdit == nullptr)
        return;
    // 0 lifts the limit, as in Win32; Qt would take it for an empty text.
    const OVQtSignalBlocker blocker(lineEdit);
    // The cap keeps the cast from going negative: 3000000000 becomes INT_MAX. A text already
    // longer than the new limit is cut by Qt.
    lineEdit->setMaxLength(nMax == 0 ? kUnlimitedEditText : static_cast<int>(std::min<UINT>(nMax, INT_MAX)));
}

void CEdit::EmptyUndoBuffer()
{
    QLineEdit* lineEdit = GetLineEdit();
    if (lineEdit == nullptr)
        return;
    // Setting the text clears the history; the selection or the cursor is
    // put back.
    const OVQtSignalBlocker blocker(lineEdit);
    // These three must be read before setText, which drops the selection and moves the cursor.
    // selectionStart is -1 when nothing is selected, which decides below what is restored.
    const int cursor = lineEdit->cursorPosition();
    const int selectionStart = lineEdit->selectionStart();
    const int selectionLength = lineEdit->selectedText().size();
    lineEdit->setText(lineEdit->text());
    if (selectionStart >= 0)
        lineEdit->setSelection(selectionStart, selectionLength);
    else
        lineEdit->setCursorPosition(cursor);
}

} // namespace ov
