/*
 * Reads and moves the current item, searches the item texts, and copies them out as UTF-8. Both
 * searches walk the widget's items directly, but only SelectString changes the selection, with
 * signals blocked as in SetCurSel. The text readers check the index through IsValidIndex, which
 * also covers a missing widget.
 */
#include "Mac/MacMFC/Controls/ComboBox.h"

#include "Mac/MacMFC/App/OVQtSignalBlocker.h"
#include "Mac/MacMFC/Controls/Edit.h"

#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include <cstring>

// The selection, searches and texts of combo boxes.

namespace ov {

// SetCurSel doesn't write m_nStoredSel, so on an editable combo box the widget's current item can
// change while this answer stays the same.
int CComboBox::GetCurSel() const
{
    if (m_nKindTag == kKindEditComboBox)
        return m_nStoredSel;
    const QComboBox* comboBox = GetComboBox();
    return comboBox != nullptr ? comboBox->currentIndex() : CB_ERR;
}

int CComboBox::SetCurSel(int nSelect)
{
    QComboBox* comboBox = GetComboBox();
    if (comboBox == nullptr || nSelect < -1 || nSelect >= comboBox->count())
        return CB_ERR;
    const OVQtSignalBlocker blocker(comboBox);
    comboBox->setCurrentIndex(nSelect);
    return nSelect;
}

BOOL CComboBox::GetDroppedState() const
{
    const QComboBox* comboBox = GetComboBox();
    const QAbstractItemView* view = comboBox != nullptr ? comboBox->view() : nullptr;
    return view != nullptr && view->isVisible();
}

int CComboBox::FindStringExact(int nStartAfter, LPCSTR lpszString) const
{
    const QComboBox* comboBox = GetComboBox();
    if (comboBox == nullptr || nStartAfter < -1 || lpszString == nullptr)
        return CB_ERR;
    const QByteArray wanted(lpszString);
    // Starting at -1 searches from item 0; a start at or beyond the last item skips the loop and
    // gives CB_ERR.
    for (int index = nStartAfter + 1; index < comboBox->count(); ++index) {
        if (comboBox->itemText(index).toUtf8() == wanted)
            return index;
    }
    return CB_ERR;
}

int CComboBox::SelectString(int nStartAfter, LPCSTR lpszString)
{
    QComboBox* comboBox = GetComboBox();
    if (comboBox == nullptr || lpszString == nullptr || nStartAfter < -1 || nStartAfter > comboBox->count() - 1)
        return CB_ERR;
    const QString wanted = QString::fromUtf8(lpszString);
    const int count = comboBox->count();
    // nStartAfter + 1 to the end, then round from 0 to nStartAfter.
    for (int step = 1; step <= count; ++step) {
        // With 5 items and nStartAfter 3, the steps visit 4, 0, 1, 2 and 3, so the start item is
        // tried last. From -1 they visit 0 to 4. An empty list never enters the loop, so there is
        // no division by zero.
        const int index = (nStartAfter + step) % count;
        if (comboBox->itemText(index) == wanted) {
            const OVQtSignalBlocker blocker(comboBox);
            comboBox->setCurrentIndex(index);
            return index;
        }
    }
    return CB_ERR;
}

void CComboBox::GetLBText(int nIndex, CString& rString) const
{
    rString = IsValidIndex(nIndex) ? CString(GetComboBox()->itemText(nIndex)) : CString();
}

int CComboBox::GetLBText(int nIndex, LPSTR lpszText) const
{
    if (lpszText == nullptr || !IsValidIndex(nIndex))
        return CB_ERR;
    const QByteArray text = GetComboBox()->itemText(nIndex).toUtf8();
    // The extra byte is the terminating zero that QByteArray keeps behind its data. A text of 5
    // characters, two of them taking two bytes each, has length 7 and fills 8 bytes.
    std::memcpy(lpszText, text.constData(), static_cast<size_t>(text.size()) + 1);
    return text.size();
}

int CComboBox::GetLBTextLen(int nIndex) const
{
    if (!IsValidIndex(nIndex))
        return CB_ERR;
    return GetComboBox()->itemText(nIndex).toUtf8().size();
}

BOOL CComboBox::LimitText(int nMaxChars)
{
    QComboBox* comboBox = GetComboBox();
    QLineEdit* lineEdit = comboBox != nullptr ? comboBox->lineEdit() : nullptr;
    if (lineEdit == nullptr)
        return FALSE;
    // 0 lifts the limit, as in Win32; Qt would take it for an empty text.
    const OVQtSignalBlocker blocker({comboBox, lineEdit});
    lineEdit->setMaxLength(nMaxChars > 0 ? nMaxChars : kUnlimitedEditText);
    return TRUE;
}

} // namespace ov
