// The page list of CRecognitionDlg: adding files (PDF files through their
// converted TIFF), removing and moving entries, and the preview of the
// selected entry.

#include "Recognition/dialogs/RecognitionDlg.h"

#include "ImageEditor/Dialogs/PdfToTiff.h"
#include "ImageEditor/Files/HeldImage.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Collections/PathParts.h"
#include "Mac/MacMFC/Collections/ResString.h"
#include "Mac/MacMFC/Threads/WinApp.h"
#include "QtKit/Dialogs/CheckedMessageBox.h"
#include "QtKit/Dialogs/OVQtFileDialog.h"
#include "Recognition/RecogItem.h"
#include "Recognition/RecogList.h"
#include "Resources/Properties/PropertiesOwner.h"

#include <QtCore/QFileInfo>
#include <QtCore/QSignalBlocker>
#include <QtWidgets/QListWidget>

#include <algorithm>

namespace ov {

namespace {

constexpr UINT kUnsupportedImageText = 63041;
constexpr UINT kCompressedBitmapText = 63057;
constexpr UINT kOpenInEditorQuestion = 63069;
constexpr UINT kDoNotShowAgainText = 63070;
constexpr UINT kOpenInEditorCaption = 63071;
constexpr UINT kOpenInEditorReminder = 63072;

// Whether the path's extension (after its last ".", which is not its first
// character) is "pdf" in any case.
bool IsPdfPath(const CString& path)
{
    const int dot = path.ReverseFind('.');
    // For "scan.pdf" the dot is at 4 and "pdf" is compared; ".pdf" has its dot at 0 and a name
    // without a dot gives -1, so both are refused.
    return dot > 0 && path.Mid(dot + 1).CompareNoCase("pdf") == 0;
}

} // namespace

CString CRecognitionDlg::EntryText(const CString& path, int page, int pageCount)
{
    CString text = GetFileNamePart(path);
    // A single-page file shows its bare name. Page 3 of 12 gets " p  3" appended, since %2d pads
    // to two columns and keeps the numbers aligned up to 99.
    if (pageCount > 1) {
        CString number;
        number.Format(" p %2d", page);
        text += number;
    }
    return text;
}

// Gives at most kMaxSelection rows. The callers rely on ascending order: they take the front as
// the topmost row and walk backwards when deleting.
std::vector<int> CRecognitionDlg::SelectedRows() const
{
    std::vector<int> rows(kMaxSelection);
    const int count = m_pageList.GetSelItems(kMaxSelection, rows.data());
    // A negative count is the list's error result and is treated as an empty selection; without
    // the clamp the cast would ask for a huge size.
    rows.resize(static_cast<std::size_t>(std::max(count, 0)));
    return rows;
}

// The pointer is borrowed: the row stores the bare address while m_items owns the object. The list
// reports a bad row as LB_ERR cast to a pointer, which is turned into nullptr here so that callers
// need one test.
CRecogItem* CRecognitionDlg::ItemAt(int row) const
{
    void* data = m_pageList.GetItemDataPtr(row);
    return data == reinterpret_cast<void*>(static_cast<INT_PTR>(LB_ERR)) ? nullptr : static_cast<CRecogItem*>(data);
}

// The row is made first, because its index is needed to attach the pointer. If that fails, the
// item is still held by the parameter and is destroyed on return.
void CRecognitionDlg::AddEntry(const CString& text, std::unique_ptr<CRecogItem> item)
{
    const int row = m_pageList.AddString(text);
    if (row < 0)
        return;
    m_pageList.SetItemDataPtr(row, item.get());
    m_items.push_back(std::move(item));
}

// Searches by address, because the order of m_items is not the order of the rows: moving entries
// changes just the rows. The row keeps its bare pointer, so the caller must delete the row or keep
// the returned item alive. An item that is not owned here gives nullptr.
std::unique_ptr<CRecogItem> CRecognitionDlg::TakeItem(CRecogItem* item)
{
    const auto it = std::find_if(m_items.begin(), m_items.end(),
                                 [item](const std::unique_ptr<CRecogItem>& owned) { return owned.get() == item; });
    if (it == m_items.end())
        return nullptr;
    std::unique_ptr<CRecogItem> taken = std::move(*it);
    m_items.erase(it);
    return taken;
}

void CRecognitionDlg::DeleteEntry(int row)
{
    // The item has to be looked up while the row still exists. The returned owner is discarded,
    // which destroys the item at once, and the row with its stale pointer goes next.
    TakeItem(ItemAt(row));
    m_pageList.DeleteString(static_cast<UINT>(row));
}

void CRecognitionDlg::DeleteAllEntries()
{
    // The rows go before the items, so no row is left pointing at a destroyed item.
    m_pageList.ResetContent();
    m_items.clear();
}

void CRecognitionDlg::HandOverToImageEditor(const CString& tiffPath)
{
    if (CWinApp* app = AfxGetApp())
        app->OpenDocumentFile(tiffPath);
    // What is listed so far goes with the dialog; nothing is saved.
    DeleteAllEntries();
    // Tells the loop in OnAddFiles to stop, since AddFile returns 0 both for a hand-over and for a
    // file that could not be listed.
    m_bHandedOver = true;
    EndDialog(IDCANCEL);
}

// Returns the number of pages found and listed, or 0 when the conversion or page count fails or
// the file goes to the image editor. A PDF is replaced by its TIFF early on, so the entries, the
// page count and the error message all use the TIFF path.
int CRecognitionDlg::AddFile(const CString& path)
{
    CString file = path;
    if (IsPdfPath(path)) {
        // The + 1 keeps the dot: "a/score.pdf" has it at 7, so Left(8) gives "a/score." and the
        // result is "a/score.tif".
        file = path.Left(path.ReverseFind('.') + 1) + "tif";
        if (!ConvertPdfToTiff(path, file))
            return 0;
        IPropertiesOwner* settings = GetAppPropertiesOwner();
        // The stored choice comes before the question, so a remembered Yes hands over without
        // asking. Without a settings owner both tests fail and the pages are simply listed.
        if (settings != nullptr && settings->GetBool(kSettingPdfToImageEditor)) {
            HandOverToImageEditor(file);
            return 0;
        }
        if (settings != nullptr && settings->GetBool(kSettingAskPdfToImageEditor)) {
            CCheckedMessageBox box(this);
            const INT_PTR answer = box.DoModalById(kOpenInEditorCaption, kOpenInEditorQuestion, kDoNotShowAgainText,
                                                   MB_YESNO | MB_ICONQUESTION, 0);
            // With the box ticked, the answer is stored and the question is switched off. A stored
            // Yes sends later PDF files straight to the editor, and a stored No lists them; the
            // reminder follows just the stored No.
            if (box.GetCheckState() != 0) {
                settings->SetBool(kSettingPdfToImageEditor, answer == IDYES);
                settings->SetBool(kSettingAskPdfToImageEditor, false);
                if (answer != IDYES)
                    MessageBox(LoadResString(kOpenInEditorReminder), LoadResString(kOpenInEditorCaption),
                               MB_OK | MB_ICONINFORMATION);
            }
            if (answer == IDYES) {
                HandOverToImageEditor(file);
                return 0;
            }
        }
    }
    int count = 0;
    const int status = GetPageCount(file, &count);
    // A count below 1 is refused even when the status is 0. The message carries the file path as
    // its caption, so the user can tell which of several chosen files failed.
    if (status != 0 || count < 1) {
        MessageBox(LoadResString(status == kPageCountCompressedBitmap ? kCompressedBitmapText : kUnsupportedImageText),
                   file, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    // Pages count from 1, and the same number goes into the visible text and into the item that
    // later loads or previews the page.
    for (int page = 1; page <= count; ++page)
        AddEntry(EntryText(file, page, count), std::make_unique<CRecogItem>(file, page));
    return count;
}

void CRecognitionDlg::OnAddFiles()
{
    IPropertiesOwner* settings = GetAppPropertiesOwner();
    const QString folder = settings != nullptr ? settings->GetString(kSettingAddFilesFolder).ToQString() : QString();
    const QStringList files = OVQtFileDialog::GetOpenFileNames(kFilterImages | kFilterAllFiles, kFilterImages, folder);
    // A cancelled file dialog leaves the list and the remembered folder unchanged.
    if (files.isEmpty())
        return;
    for (const QString& file : files) {
        const CString path(file);
        AddFile(path);
        // The path is the one the user chose, so a PDF enters the recent files under its own name
        // and not as the converted TIFF.
        if (CWinApp* app = AfxGetApp())
            app->AddToRecentFileList(path);
        // After a hand-over the dialog is ending and its list is empty; further files would be
        // added to a dialog that is going away.
        if (m_bHandedOver)
            return;
    }
    UpdateControls();
    if (settings != nullptr)
        settings->SetString(kSettingAddFilesFolder, CString(QFileInfo(files.front()).absolutePath()));
}

void CRecognitionDlg::OnRemoveFiles()
{
    const std::vector<int> selected = SelectedRows();
    if (selected.empty())
        return;
    {
        // Keeps the widget from signalling selection changes while rows and items are half
        // removed. OnSelChange runs once after the blocker's scope ends.
        const QSignalBlocker blocker(m_pageList.GetControlWidget());
        // Bottom to top, so the remaining indices stay valid: with rows 1 and 3 selected, deleting
        // 3 first leaves row 1 where it was.
        for (auto it = selected.rbegin(); it != selected.rend(); ++it)
            DeleteEntry(*it);
        const int count = m_pageList.GetCount();
        if (count > 0)
            m_pageList.SetSel(std::min(selected.front(), count - 1), TRUE);
    }
    OnSelChange();
}

// Expects a < b, which is why it tests just a against the top and b against the end. False means
// that nothing was changed.
bool CRecognitionDlg::SwapEntries(int a, int b)
{
    if (a < 0 || b >= m_pageList.GetCount())
        return false;
    // Both texts and pointers are read before the first deletion, which would lose them. Each row
    // is then deleted and inserted again at the same index, so the other one does not shift. The
    // new rows do not carry the old selection, so the callers select the moved row again;
    // ownership in m_items is untouched.
    CString textA;
    CString textB;
    m_pageList.GetText(a, textA);
    m_pageList.GetText(b, textB);
    CRecogItem* itemA = ItemAt(a);
    CRecogItem* itemB = ItemAt(b);
    m_pageList.DeleteString(static_cast<UINT>(a));
    m_pageList.InsertString(a, textB);
    m_pageList.SetItemDataPtr(a, itemB);
    m_pageList.DeleteString(static_cast<UINT>(b));
    m_pageList.InsertString(b, textA);
    m_pageList.SetItemDataPtr(b, itemA);
    return true;
}

void CRecognitionDlg::OnMoveUp()
{
    const std::vector<int> selected = SelectedRows();
    {
        const QSignalBlocker blocker(m_pageList.GetControlWidget());
        // Top to bottom, so a block moves as a whole: with 2 and 3 selected, 2 swaps with 1, then
        // 3 swaps with the unselected entry now at 2. If the first selected row is already row 0,
        // the swap fails and the break leaves the rest in place too.
        for (const int row : selected) {
            if (!SwapEntries(row - 1, row))
                break;
            m_pageList.SetSel(row - 1, TRUE);
        }
    }
    UpdateControls();
}

void CRecognitionDlg::OnMoveDown()
{
    const std::vector<int> selected = SelectedRows();
    {
        const QSignalBlocker blocker(m_pageList.GetControlWidget());
        // The mirror of OnMoveUp: the lowest row moves first to make room for the one above it,
        // and a selection that touches the last row does not move at all.
        for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
            if (!SwapEntries(*it, *it + 1))
                break;
            m_pageList.SetSel(*it + 1, TRUE);
        }
    }
    UpdateControls();
}

// A negative row, or one without an item, passes a null name and page 0 to the preview in place of
// a page.
void CRecognitionDlg::ShowEntryPage(int row)
{
    const CRecogItem* item = row >= 0 ? ItemAt(row) : nullptr;
    if (item != nullptr)
        m_preview.ShowFilePage(item->GetFileName(), item->GetPage());
    else
        m_preview.ShowFilePage(nullptr, 0);
}

void CRecognitionDlg::OnSelChange()
{
    const std::vector<int> selected = SelectedRows();
    // A page is loaded just while the preview tab shows and exactly one row is selected.
    // OnTabChanged makes up for it when the tab is opened later.
    ShowEntryPage(IsTabPreview() && selected.size() == 1 ? selected.front() : -1);
    UpdateControls();
}

LRESULT CRecognitionDlg::OnPreviewEntry()
{
    const std::vector<int> selected = SelectedRows();
    // A preview needs one definite row; none or several give -1. Unlike OnSelChange, this does not
    // ask which tab is showing.
    if (selected.size() != 1)
        return -1;
    ShowEntryPage(selected.front());
    return 0;
}

LRESULT CRecognitionDlg::OnTabChanged()
{
    if (!IsTabPreview()) {
        m_preview.ShowWindow(SW_HIDE);
        return 0;
    }
    m_preview.ShowWindow(SW_SHOW);
    const std::vector<int> selected = SelectedRows();
    // With no row or several selected, the preview keeps what it last held.
    if (selected.size() == 1)
        ShowEntryPage(selected.front());
    return 0;
}

} // namespace ov
