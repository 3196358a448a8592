/*
 * Holds the pages of an image document together with the floating image and the undo and redo
 * copies, and owns all these records. Pages fill m_pages from the front, m_nPageCount marks the
 * end of the used part, and m_nCurrent selects one of them. Tool, line width, selection mode and
 * pen colour are read from the application settings on construction and written back on
 * destruction. What the document needs from the application goes through one host pointer shared
 * by all documents.
 */
#include "ImageEditor/Document/ImageDoc.h"

#include "ImageEditor/Records/ImageRecord.h"
#include "Mac/MacMFC/Frames/FrameWnd.h"
#include "Mac/MacMFC/Frames/StatusBarMac.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Resources/Properties/PropertiesOwner.h"

namespace ov {

namespace {

constexpr UINT kPleaseWaitText = 63056;
constexpr int kBusyTextPane = 2;

// The host is not owned: replacing it deletes nothing, so it must outlive its use here or be reset
// to null.
IImageDocumentHost*& Host()
{
    static IImageDocumentHost* host = nullptr;
    return host;
}

// The status bar of the main window's active frame, or null.
CStatusBarMac* ActiveStatusBar()
{
    // Each step may yield null, and a null or a window of another type simply ends in no status
    // bar.
    CWnd* pMainWnd = AfxGetMainWnd();
    auto* pMainFrame = dynamic_cast<CFrameWnd*>(pMainWnd);
    CFrameWnd* pFrame = pMainFrame != nullptr ? pMainFrame->GetActiveFrame() : nullptr;
    return pFrame != nullptr ? dynamic_cast<CStatusBarMac*>(pFrame->GetMessageBar()) : nullptr;
}

} // namespace

void SetImageDocumentHost(IImageDocumentHost* host)
{
    Host() = host;
}

IImageDocumentHost* GetImageDocumentHost()
{
    return Host();
}

IMPLEMENT_DYNCREATE(CImageDoc, CDocument)

CImageDoc::CImageDoc()
{
    if (const IPropertiesOwner* settings = GetAppPropertiesOwner()) {
        m_nTool = settings->GetInt(kSettingTool);
        m_nLineWidth = settings->GetInt(kSettingLineWidth);
        m_dwSelectionMode = settings->GetDword(kSettingSelectionMode);
        m_dwPenColour = settings->GetDword(kSettingPenColour);
    }
}

CImageDoc::~CImageDoc()
{
    // Each document writes its values as it goes, so the last one destroyed decides what the next
    // new document starts with.
    if (IPropertiesOwner* settings = GetAppPropertiesOwner()) {
        settings->SetInt(kSettingTool, m_nTool);
        settings->SetInt(kSettingLineWidth, m_nLineWidth);
        settings->SetDword(kSettingPenColour, m_dwPenColour);
        settings->SetDword(kSettingSelectionMode, m_dwSelectionMode);
    }
    FreePages();
    FreeEditCopies();
}

void CImageDoc::FreePages()
{
    // Goes over every slot, used or not, and clears each so that no freed record can be reached.
    // With the count at 0, GetCurrentPage returns null although the index is 0.
    for (ImageRecord*& page : m_pages) {
        FreeImageRecord(page);
        page = nullptr;
    }
    m_nPageCount = 0;
    m_nCurrent = 0;
}

void CImageDoc::FreeEditCopies()
{
    SetFloatingImage(nullptr);
    SetUndoCopy(nullptr);
    SetRedoCopy(nullptr);
}

// Empties the document for reuse; the tool, line width, selection mode and pen colour are kept.
void CImageDoc::DeleteContents()
{
    FreePages();
    FreeEditCopies();
    m_bPagesDropped = false;
}

ImageRecord* CImageDoc::GetCurrentPage() const
{
    return GetPage(m_nCurrent);
}

ImageRecord* CImageDoc::GetPage(int index) const
{
    return index >= 0 && index < m_nPageCount ? m_pages[static_cast<std::size_t>(index)] : nullptr;
}

int CImageDoc::SetCurrentPage(int index)
{
    if (index < 0 || index >= m_nPageCount)
        return 0;
    m_nCurrent = index;
    return 1;
}

void CImageDoc::SetTool(int tool)
{
    m_nTool = tool;
    UpdateAllViews(nullptr);
}

// Deskew falls back to select and zoom to brush; other tools stay. Unlike SetTool, this does not
// update the views.
void CImageDoc::EndTemporaryTool()
{
    if (m_nTool == kToolDeskew)
        m_nTool = kToolSelect;
    else if (m_nTool == kToolZoom)
        m_nTool = kToolBrush;
}

// On 1 the document owns the record and frees it later; on 0, for a null record or a full
// document, it stays with the caller. The current page does not change.
int CImageDoc::AddPage(ImageRecord* record)
{
    if (record == nullptr || m_nPageCount >= kMaxPages)
        return 0;
    m_pages[static_cast<std::size_t>(m_nPageCount++)] = record;
    return 1;
}

// Takes ownership and frees the record held before, unless it is the same one; null just empties
// the slot. The undo and redo setters work alike. A record must sit in only one slot, or it would
// be freed twice.
void CImageDoc::SetFloatingImage(ImageRecord* record)
{
    if (record != m_pFloating)
        FreeImageRecord(m_pFloating);
    m_pFloating = record;
}

void CImageDoc::SetUndoCopy(ImageRecord* record)
{
    if (record != m_pUndo)
        FreeImageRecord(m_pUndo);
    m_pUndo = record;
}

void CImageDoc::SetRedoCopy(ImageRecord* record)
{
    if (record != m_pRedo)
        FreeImageRecord(m_pRedo);
    m_pRedo = record;
}

int CImageDoc::IsCurrentPageBilevel() const
{
    const ImageRecord* page = GetCurrentPage();
    // The header is checked before the bit count is asked for. Without a current page the answer
    // is 0.
    return page != nullptr && GetImageHeader(page) != nullptr && GetImageBitCount(page) == 1 ? 1 : 0;
}

// A document without pages gives 1, unlike IsCurrentPageBilevel. The pages need no null check,
// since AddPage refuses null.
int CImageDoc::AreAllPagesBilevel() const
{
    for (int i = 0; i < m_nPageCount; ++i) {
        const ImageRecord* page = m_pages[static_cast<std::size_t>(i)];
        if (GetImageHeader(page) == nullptr || GetImageBitCount(page) != 1)
            return 0;
    }
    return 1;
}

void CImageDoc::BeginBusyStatus(const char* text)
{
    // Started before the status bar is looked up, so that the EndWaitCursor in EndBusyStatus has
    // its counterpart even without a bar.
    BeginWaitCursor();
    CStatusBarMac* bar = ActiveStatusBar();
    if (bar == nullptr)
        return;
    // The caller's text and the standard "please wait" text go to different panes, 2 and 0.
    if (text != nullptr) {
        bar->SetPaneText(kBusyTextPane, text);
    } else {
        CString wait;
        wait.LoadString(kPleaseWaitText);
        bar->SetPaneText(0, wait);
    }
}

void CImageDoc::EndBusyStatus()
{
    if (CStatusBarMac* bar = ActiveStatusBar())
        bar->SetPaneText(0, "");
    EndWaitCursor();
}

void CImageDoc::ShowPageImageToolsOnHost()
{
    // Without a host the request is dropped.
    if (IImageDocumentHost* host = Host())
        host->ShowPageImageTools();
}

} // namespace ov
