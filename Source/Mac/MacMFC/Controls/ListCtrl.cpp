/*
 * Creates a list control as a QTableWidget and edits its columns, rows and cells. Each method
 * fetches the table through GetTable and checks the position; the cell setters go through
 * EnsureCell, which fills in a missing cell. Texts pass through SetItemText, which keeps whole
 * numbers as integers in the display role, while a row's item data sits in the user role of its
 * column-0 cell. Values are written with the table's signals blocked.
 */
#include "Mac/MacMFC/Controls/ListCtrl.h"

#include "Mac/MacMFC/App/OVQtSignalBlocker.h"
#include "Mac/MacMFC/Controls/ControlCreate.h"
#include "Mac/MacMFC/Controls/ItemData.h"

#include <QtWidgets/QTableWidget>

#include <cstring>
#include <limits>

// Creation, columns, rows and cells of list controls; the selection and
// searches are in ListCtrlSelection.cpp.

namespace ov {

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

BEGIN_MESSAGE_MAP(CListCtrl, CWnd)
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

namespace {

// The value of a text that is a complete decimal integer within 32 bits: an
// optional sign and at least one digit, nothing else.
bool ParseInteger(const QByteArray& text, int* pValue)
{
    int position = 0;
    const bool negative = !text.isEmpty() && text.at(0) == '-';
    if (!text.isEmpty() && (text.at(0) == '-' || text.at(0) == '+'))
        position = 1;
    // True for an empty text and for a lone sign, neither of which has a digit.
    if (position == text.size())
        return false;
    long long value = 0;
    for (; position < text.size(); ++position) {
        const char digit = text.at(position);
        if (digit < '0' || digit > '9')
            return false;
        value = value * 10 + (digit - '0');
        // Checking after each digit keeps the 64-bit value from overflowing, however long the text
        // is. The bound is one above the int maximum, because 2147483648 is still valid behind a
        // minus sign.
        if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1)
            return false;
    }
    value = negative ? -value : value;
    // With the sign applied, -2147483648 passes, while 2147483648 without a minus is refused here
    // and stays a text.
    if (value > std::numeric_limits<int>::max())
        return false;
    *pValue = static_cast<int>(value);
    return true;
}

// The length of the longest start of the UTF-8 text that has at most
// maxBytes bytes and ends on a character boundary.
int Utf8PrefixLength(const QByteArray& text, int maxBytes)
{
    if (maxBytes >= text.size())
        return text.size();
    // The byte at this index is the first one left out. If it is a continuation byte, the cut
    // falls inside a character and moves back to that character's start. For "aé" (61 C3 A9) and a
    // limit of 2, the byte at 2 is A9 and so is not a start; the one at 1 is C3, so the length
    // becomes 1 and only "a" is kept.
    int length = maxBytes;
    // Continuation bytes (10xxxxxx) belong to the character before them.
    while (length > 0 && (static_cast<unsigned char>(text.at(length)) & 0xC0) == 0x80)
        --length;
    return length;
}

} // namespace

CListCtrl::CListCtrl()
{
    SetKindTag(kKindListCtrl);
}

CListCtrl::~CListCtrl()
{
    // While this body runs, virtual calls still reach the overrides of CListCtrl; in the base
    // destructor they no longer would.
    DestroyWindow();
}

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("SysListView32", nullptr, dwStyle, CRect(rect), pParentWnd, nID);
}

BOOL CListCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControlEx(*this, dwExStyle, dwStyle, rect, pParentWnd, nID);
}

BOOL CListCtrl::CreateWidget(QWidget* pParentWidget, const CRect& rect, DWORD, LPCSTR, UINT)
{
    auto* table = new QTableWidget(pParentWidget);
    // Clicks then select whole rows, which fits the rule that the column-0 cell speaks for its
    // row.
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setGeometry(rect.ToQRect());
    SetControlWidget(table);
    SetKindTag(kKindListCtrl);
    return TRUE;
}

// The cast is made anew on each call and gives null without a widget or when the widget is of
// another class, so callers must check the result.
QTableWidget* CListCtrl::GetTable() const
{
    return qobject_cast<QTableWidget*>(m_hWnd.data());
}

bool CListCtrl::IsValidRow(int nItem) const
{
    const QTableWidget* table = GetTable();
    return table != nullptr && nItem >= 0 && nItem < table->rowCount();
}

QTableWidgetItem* CListCtrl::GetCell(int nItem, int nSubItem) const
{
    const QTableWidget* table = GetTable();
    return table != nullptr ? table->item(nItem, nSubItem) : nullptr;
}

QTableWidgetItem* CListCtrl::EnsureCell(int nItem, int nSubItem)
{
    QTableWidget* table = GetTable();
    if (table == nullptr || !IsValidRow(nItem) || nSubItem < 0 || nSubItem >= table->columnCount())
        return nullptr;
    if (QTableWidgetItem* cell = table->item(nItem, nSubItem))
        return cell;
    auto* cell = new QTableWidgetItem();
    // The table owns the cell from here on and deletes it with its row or column.
    table->setItem(nItem, nSubItem, cell);
    return cell;
}

int CListCtrl::InsertColumn(int nCol, LPCSTR lpszColumnHeading, int, int, int)
{
    QTableWidget* table = GetTable();
    if (table == nullptr || nCol < 0 || nCol > table->columnCount())
        return -1;
    const OVQtSignalBlocker blocker(table);
    // Rows that already exist get no cells in the new column. GetCell finds nothing there until
    // EnsureCell makes one.
    table->insertColumn(nCol);
    table->setHorizontalHeaderItem(
        nCol, new QTableWidgetItem(QString::fromUtf8(lpszColumnHeading != nullptr ? lpszColumnHeading : "")));
    return nCol;
}

int CListCtrl::GetItemCount() const
{
    const QTableWidget* table = GetTable();
    return table != nullptr ? table->rowCount() : 0;
}

// An index equal to the row count appends. In a table without columns the row is still added and
// its index returned, although SetItemText then finds no cell for the text.
int CListCtrl::InsertItem(int nItem, LPCSTR lpszItem)
{
    QTableWidget* table = GetTable();
    if (table == nullptr || nItem < 0 || nItem > table->rowCount())
        return -1;
    {
        const OVQtSignalBlocker blocker(table);
        table->insertRow(nItem);
        for (int column = 0; column < table->columnCount(); ++column)
            table->setItem(nItem, column, new QTableWidgetItem());
    }
    SetItemText(nItem, 0, lpszItem);
    return nItem;
}

int CListCtrl::InsertItemRecord(const LVITEM* pItem)
{
    return pItem != nullptr ? InsertItem(pItem->iItem, pItem->pszText) : -1;
}

// The record's mask is not consulted: the text is always written, and a null text empties the
// cell. TRUE says only that a record was given, since the result of SetItemText is not passed on.
BOOL CListCtrl::SetItem(const LVITEM* pItem)
{
    if (pItem == nullptr)
        return FALSE;
    SetItemText(pItem->iItem, pItem->iSubItem, pItem->pszText);
    return TRUE;
}

BOOL CListCtrl::DeleteItem(int nItem)
{
    if (!IsValidRow(nItem))
        return FALSE;
    QTableWidget* table = GetTable();
    const OVQtSignalBlocker blocker(table);
    table->removeRow(nItem);
    return TRUE;
}

BOOL CListCtrl::DeleteAllItems()
{
    QTableWidget* table = GetTable();
    if (table == nullptr)
        return FALSE;
    const OVQtSignalBlocker blocker(table);
    // Removes the rows with their cells and item data, but keeps the columns and their headings.
    table->setRowCount(0);
    return TRUE;
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCSTR lpszText)
{
    QTableWidgetItem* cell = EnsureCell(nItem, nSubItem);
    if (cell == nullptr)
        return FALSE;
    const QByteArray text(lpszText != nullptr ? lpszText : "");
    int number = 0;
    // An integer is kept as a number so that Qt compares it by value, 9 before 10, where texts
    // would put "10" first. The spelling is lost: "007" is stored as 7 and reads back as "7".
    const QVariant value = ParseInteger(text, &number) ? QVariant(number) : QVariant(QString::fromUtf8(text));
    const OVQtSignalBlocker blocker(GetTable());
    // A cell keeps a value that compares equal after conversion (the number
    // 0 and the text "abc"): a value of another type replaces it only once
    // it is cleared.
    if (cell->data(Qt::DisplayRole).userType() != value.userType())
        cell->setData(Qt::DisplayRole, QVariant());
    cell->setData(Qt::DisplayRole, value);
    return TRUE;
}

int CListCtrl::GetItemText(int nItem, int nSubItem, LPSTR lpszText, int nLen) const
{
    const QTableWidgetItem* cell = GetCell(nItem, nSubItem);
    const QByteArray text = cell != nullptr ? cell->text().toUtf8() : QByteArray();
    // Tested before nLen, so a caller can ask for the length with any nLen and then pass a buffer
    // one byte larger.
    if (lpszText == nullptr)
        return text.size();
    if (nLen < 1)
        return 0;
    // One byte is held back for the terminating zero: with nLen 4, "hello" yields "hel" and the
    // result 3.
    const int length = Utf8PrefixLength(text, nLen - 1);
    std::memcpy(lpszText, text.constData(), static_cast<size_t>(length));
    lpszText[length] = '\0';
    return length;
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    const QTableWidgetItem* cell = GetCell(nItem, nSubItem);
    return cell != nullptr ? CString(cell->text()) : CString();
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
    const QTableWidgetItem* cell = IsValidRow(nItem) ? GetCell(nItem, 0) : nullptr;
    DWORD_PTR value = 0;
    // A stored 0 and missing data give the same result, so callers cannot tell them apart.
    if (cell == nullptr || !ReadItemData(cell->data(Qt::UserRole), &value))
        return 0;
    return value;
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData)
{
    QTableWidgetItem* cell = EnsureCell(nItem, 0);
    if (cell == nullptr)
        return FALSE;
    const OVQtSignalBlocker blocker(GetTable());
    // Because the data belongs to the cell, it moves along when rows above are inserted or
    // removed, and goes away with its own row.
    cell->setData(Qt::UserRole, MakeItemData(dwData));
    return TRUE;
}

void CListCtrl::DrawItem(LPDRAWITEMSTRUCT)
{
}

BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_DRAWITEM)
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    return TRUE;
}

} // namespace ov
