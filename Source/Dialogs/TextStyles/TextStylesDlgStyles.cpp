// CTextStylesDlg: adding and deleting styles, and saving styles into and
// loading them from the user's library.

#include "Dialogs/TextStyles/TextStylesDlg.h"

#include "Dialogs/TextStyles/TextStylesLibDialog.h"
#include "Dialogs/TextStyles/TextStylesNewDlg.h"
#include "Mac/MacMFC/App/AfxFormat.h"
#include "Mac/MacMFC/App/AfxMessageBox.h"
#include "Mac/MacMFC/App/PromptTexts.h"
#include "Score/PageLayout/Texts/ETextStyleLib.h"

#include <QtCore/QSignalBlocker>
#include <QtCore/QString>

#include <algorithm>

namespace ov {

namespace {

// These numbers are string resource IDs that the message calls below load, so each has to match
// its entry in the prompt texts.
constexpr UINT kCannotDeleteStandardStyle = 34000;
constexpr UINT kTextsGoToDefaultStyle = 34001;
constexpr UINT kStyleExistsCaption = 63061;
constexpr UINT kStyleExistsQuestion = 63062;
constexpr UINT kStyleAddedToLibrary = 63063;
// "%1 could not be saved."
constexpr UINT kTextStyleLibraryNotSaved = 61698;

} // namespace

// Both names are decoded from UTF-8 before they are compared, so case is also ignored for letters
// outside ASCII. The loop covers the whole working copy, including the lyric style that the list
// does not show.
bool CTextStylesDlg::IsNameTaken(const char* name) const
{
    const QString wanted = QString::fromUtf8(name);
    for (int entry = 0; entry < m_styles.GetSize(); ++entry) {
        if (wanted.compare(QString::fromUtf8(m_styles.GetAt(entry).name), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void CTextStylesDlg::OnAddStyle()
{
    // The new style starts as a copy of the current one, so colour and frame carry over and just
    // the font and the name are replaced. Cancelling either dialog returns before AddStyle, which
    // leaves the working copy as it was.
    tagETextStyle style = CurrentStyle();
    if (!ChooseFont(style.font))
        return;
    CTextStylesNewDlg nameDialog(this);
    // The name as it will be stored (cut to its field) is the one checked.
    do {
        if (nameDialog.DoModal() != IDOK)
            return;
        CETextStyleMgr::CopyStyleText(style.name, sizeof(style.name), nameDialog.m_strName);
    } while (style.name[0] == '\0' || IsNameTaken(style.name));

    // The index map gets no entry here: a new style lies above m_nLastCopied, and that is how it
    // is told from one of the caller's table.
    const int entry = m_styles.AddStyle(style);
    ++m_nRowCount;
    AppendRow(entry);
    if (!m_bLocked)
        m_list.SetCurSel(m_list.GetCount() - 1);
    OnStyleSelected();
}

void CTextStylesDlg::OnDeleteStyle()
{
    CString message;
    // The guard also covers a current index outside the working copy; CurrentStyle then supplies
    // style 0, so the message still has a name to show.
    if (m_nCurrentStyle < CETextStyleMgr::kBuiltInStyleCount || !HasCurrentStyle()) {
        message.Format(kCannotDeleteStandardStyle, CurrentStyle().name);
        AfxMessageBox(message, MB_ICONEXCLAMATION);
        return;
    }
    message.Format(kTextsGoToDefaultStyle, CurrentStyle().name);
    AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);

    const int entry = m_nCurrentStyle;
    // Map and working copy shrink together, so later entries still find their table index. With
    // table styles 0 to 7, deleting entry 6 records 6, closes the map to 0 to 5 and 7, and lowers
    // m_nLastCopied to 6; deleting entry 6 again records 7.
    if (entry <= m_nLastCopied) {
        m_deleted.Add(m_indexMap.GetAt(entry));
        m_indexMap.RemoveAt(entry);
        --m_nLastCopied;
    }
    m_styles.RemoveAt(entry);
    const int row = m_list.GetCurSel();
    {
        // The row leaves before the rows' entries are renumbered.
        const QSignalBlocker blocker(m_list.GetSafeHwnd());
        m_list.DeleteString(static_cast<UINT>(row));
    }
    --m_nRowCount;
    // Each row's item data is its working-copy index, and the entries behind the deleted one have
    // moved down by one: after entry 6 goes, the row holding 7 must hold 6.
    for (int other = 0; other < m_list.GetCount(); ++other) {
        const auto data = static_cast<int>(m_list.GetItemData(other));
        if (data > entry)
            m_list.SetItemData(other, static_cast<DWORD_PTR>(data - 1));
    }
    // The row that moved into the gap is selected, or the last row when the deleted one was at the
    // end.
    m_list.SetCurSel(std::min(row, m_list.GetCount() - 1));
    OnStyleSelected();
}

void CTextStylesDlg::OnSaveStyle()
{
    const tagETextStyle style = CurrentStyle();
    CETextStyleLib library;
    const int found = library.FindByName(style.name);
    if (found < 0) {
        library.AddStyle(style);
    } else {
        CString question;
        question.Format(kStyleExistsQuestion, style.name);
        CString caption;
        caption.LoadString(kStyleExistsCaption);
        // No keeps the library file as it was.
        if (MessageBox(question, caption, MB_YESNO | MB_ICONQUESTION) != IDYES) {
            library.Discard();
            return;
        }
        library.SetStyle(found, style);
    }
    CString message;
    // Committing here, instead of leaving the write to the library's end, gives a result that can
    // be reported together with the file's path.
    if (!library.Commit()) {
        const CString path = CETextStyleLib::GetLibraryPath();
        LPCSTR arguments[] = { path };
        AfxFormatStrings(message, AfxLoadPromptString(kTextStyleLibraryNotSaved), arguments, 1);
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    message.Format(kStyleAddedToLibrary, style.name);
    AfxMessageBox(message, MB_OK);
}

void CTextStylesDlg::OnLoadStyles()
{
    // The library dialog ends before the library, whose end writes the file.
    CETextStyleLib library;
    CTextStylesLibDialog dialog(&library);
    if (dialog.DoModal() != IDOK)
        return;
    // New rows go to the end of the list, so this row number still means the same style after the
    // loop.
    const int row = m_list.GetCurSel();
    for (int index = 0; index < dialog.m_toAdd.GetSize(); ++index) {
        const tagETextStyle& style = dialog.m_toAdd.GetAt(index);
        // The lookup runs against the growing working copy, so a style chosen twice in the library
        // is not appended twice.
        if (m_styles.FindStyle(style) >= 0)
            continue;
        const int entry = m_styles.AddStyle(style);
        ++m_nRowCount;
        AppendRow(entry);
    }
    if (!m_bLocked)
        m_list.SetCurSel(row);
    OnStyleSelected();
}

} // namespace ov
