/*
 * Shows a magnified or reduced piece of a scanned page in a small tool window. LoadImage holds one
 * page, GetScaledBitmap keeps one scaled copy of it, and Refresh and SetMode store what to show
 * and force a repaint. OnDraw leaves the drawing to the owner, handing it the stored context
 * value. One flag word carries the zoom mode in its low byte and options in the next; it is
 * written to the profile when the window hides and read back when it shows.
 */
#include "UI/ZoomWnd.h"

#include "ImageEditor/Records/ImageBitmaps.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Exception.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/Input/Menu.h"
#include "Mac/MacMFC/WinApi/WinApiMemory.h"
#include "Mac/MacMFC/WinApi/WinApiProfile.h"
#include "Mac/MacMFC/WinApi/WinApiSystem.h"
#include "QtKit/Dialogs/OVQtDialog.h"
#include "QtKit/Views/OVQtPaintFrame.h"
#include "Resources/ContextMenus.h"

#include "ui_ZoomWnd.h"

#include <QtCore/QEvent>
#include <QtCore/QFileInfo>
#include <QtWidgets/QApplication>

namespace ov {

namespace {

// SetMode clears the mask bits and then sets the value; GetModeIndex finds the row by its command
// id.
struct SZoomMode {
    DWORD mask;
    DWORD value;
    UINT command;
};

// One row per zoom mode; the last row ends the table.
constexpr SZoomMode kZoomModes[] = {
    { 0xFF, 1, 285 }, // "Zoom &Normal"
    { 0xFF, 2, 286 }, // "Zoom &50%"
    { 0xFF, 4, 287 }, // "Zoom &25%"
    { 0, 0, 0 },
};
// Counts the ending row too. Index 3 therefore passes the range checks, but its zero mask and
// value leave the flags unchanged.
constexpr int kZoomModeCount = 4;

// The default place: 256 x 256 at the top right of the work area, 100
// pixels below its top.
constexpr int kDefaultSize = 256;
constexpr int kDefaultTopOffset = 100;

// Canonical paths resolve symbolic links but are empty for a file that does not exist; only then
// are the absolute paths compared.
bool SameFile(const CString& a, const CString& b)
{
    const QFileInfo first(a.ToQString());
    const QFileInfo second(b.ToQString());
    const QString canonicalA = first.canonicalFilePath();
    const QString canonicalB = second.canonicalFilePath();
    if (!canonicalA.isEmpty() && !canonicalB.isEmpty())
        return canonicalA == canonicalB;
    return first.absoluteFilePath() == second.absoluteFilePath();
}

} // namespace

IMPLEMENT_DYNAMIC(CZoomWnd, CDialog)

BEGIN_MESSAGE_MAP(CZoomWnd, CDialog)
    ON_WM_CLOSE()
    ON_WM_SHOWWINDOW()
    ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

CZoomWnd::CZoomWnd()
    : CDialog(static_cast<CWnd*>(nullptr))
{
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CZoomWnd>(this);
        pDialog->GetFormAs<Ui::CZoomWnd>()->frame->SetOwner(this);
        return pDialog;
    });
}

CZoomWnd::~CZoomWnd() = default;

// Returns true only when a new page was loaded. False means either a failure or that the same page
// is already held, so it does not tell whether an image is present; GetImage does.
bool CZoomWnd::LoadImage(const char* lpszFileName, int nPage)
{
    if (lpszFileName == nullptr) {
        m_fileName.Empty();
        m_nPage = 0;
        m_pImage.reset();
        m_bImageLoaded = false;
        return false;
    }
    const CString name(lpszFileName);
    // A failed load leaves m_bImageLoaded false, so asking again for the same page tries again.
    if (m_bImageLoaded && nPage == m_nPage && !m_fileName.IsEmpty() && SameFile(name, m_fileName))
        return false;
    m_fileName = name;
    m_nPage = nPage;
    // The old page goes before the new one is tried, so a failure shows nothing rather than the
    // wrong page.
    m_pImage.reset();
    m_bImageLoaded = false;
    if (name.IsEmpty() || !QFileInfo::exists(name.ToQString()))
        return false;
    auto image = std::make_unique<CGear>();
    try {
        if (image->LoadPage(name, nPage, false) != 0)
            return false;
    } catch (CException* pError) {
        // A vanished or locked file shows nothing.
        pError->Delete();
        return false;
    }
    m_pImage = std::move(image);
    m_bImageLoaded = true;
    // The scaled copy belongs to the previous page; without this GetScaledBitmap would return it
    // for the same percentage.
    m_scaled.DeleteObject();
    m_nScaledPercent = 0;
    return true;
}

// The bitmap stays owned by this window and is replaced when another percentage is asked for or a
// new page is loaded, so callers should not keep the pointer.
CBitmap* CZoomWnd::GetScaledBitmap(int nPercent)
{
    if (!m_bImageLoaded || GetDialogWidget() == nullptr)
        return nullptr;
    // The pixmap is tested as well because the percentage is stored before scaling: a failed
    // attempt is repeated, not taken as cached.
    if (nPercent == m_nScaledPercent && m_scaled.HasPixmap())
        return &m_scaled;
    m_nScaledPercent = nPercent;
    m_scaled.DeleteObject();
    const CSize size = m_pImage->GetPageSize();
    const CRect source(0, 0, size.cx, size.cy);
    // A page of 2480 x 3508 at 25 % becomes 620 x 877. A very small page can shrink to nothing,
    // which the next test turns into null.
    const CRect target(0, 0, MulDiv(size.cx, nPercent, 100), MulDiv(size.cy, nPercent, 100));
    if (target.IsRectEmpty() || RecordToBitmapScaled(m_scaled, *m_pImage->GetPageAddress(), source, target) == 0)
        return nullptr;
    return &m_scaled;
}

const CGear* CZoomWnd::GetImage() const
{
    return m_bImageLoaded ? m_pImage.get() : nullptr;
}

void CZoomWnd::ReturnFocus()
{
    QDialog* pDialog = GetDialogWidget();
    CWnd* pMain = AfxGetMainWnd();
    // Gives the focus back only when it lies inside this window, so a refresh does not take it
    // from elsewhere.
    if (pDialog != nullptr && pMain != nullptr && pDialog->isAncestorOf(QApplication::focusWidget()))
        pMain->SetFocus();
}

void CZoomWnd::RepaintNow(bool bErase)
{
    if (GetDialogWidget() == nullptr)
        return;
    Invalidate(bErase ? TRUE : FALSE);
    UpdateWindow();
}

// A set kSkipRefresh swallows exactly one call: the flag is cleared, centre and value stay as they
// were, and the result is false. A null centre keeps the previous one.
bool CZoomWnd::Refresh(const CPoint* pCentre, int nValue, bool bErase)
{
    if ((m_dwFlags & kSkipRefresh) != 0) {
        m_dwFlags &= ~kSkipRefresh;
        return false;
    }
    ReturnFocus();
    if (pCentre != nullptr)
        m_centre = *pCentre;
    m_nContextValue = nValue;
    RepaintNow(bErase);
    return true;
}

int CZoomWnd::GetZoomPercent() const
{
    switch (m_dwFlags & kZoomMask) {
    case 2:
        return 50;
    case 4:
        return 25;
    // Also covers flags in which no mode has been set yet.
    default:
        return 100;
    }
}

int CZoomWnd::GetModeIndex(UINT nCommand)
{
    for (int index = 0; index < kZoomModeCount; ++index) {
        if (kZoomModes[index].command == nCommand)
            return index;
    }
    return -1;
}

// Returns the raw flag bits rather than 1, so test the result only for zero.
DWORD CZoomWnd::IsModeSet(int nMode) const
{
    if (nMode < 0 || nMode >= kZoomModeCount)
        return 0;
    return m_dwFlags & kZoomModes[nMode].value;
}

int CZoomWnd::SetMode(int nMode)
{
    if (nMode < 0 || nMode >= kZoomModeCount)
        return -1;
    // Only the low byte changes: flags 0x0102 with mode 2 become 0x0104.
    m_dwFlags = (m_dwFlags & ~kZoomModes[nMode].mask) | kZoomModes[nMode].value;
    if ((m_dwFlags & kSkipRefresh) != 0) {
        m_dwFlags &= ~kSkipRefresh;
    } else {
        ReturnFocus();
        m_nContextValue = 0;
        RepaintNow(true);
    }
    // Runs on both paths, so the new zoom is still painted later when the immediate repaint was
    // skipped.
    if (GetDialogWidget() != nullptr)
        Invalidate();
    return nMode;
}

void CZoomWnd::SetOptions(DWORD dwClear, DWORD dwSet)
{
    // Only bits 8 to 15 can change, so the zoom mode survives. A bit in both arguments ends up
    // set: flags 0x0302, clear 0x0100, set 0x0400 gives 0x0602.
    m_dwFlags = (dwSet & 0xFF00) | (m_dwFlags & ~(dwClear & 0xFF00));
}

BOOL CZoomWnd::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (QDialog* pDialog = GetDialogWidget())
        pDialog->setWindowFlag(Qt::Tool);
    InstallMessageFilter({ QEvent::Show, QEvent::Hide, QEvent::MouseButtonPress });
    return TRUE;
}

// Right and bottom are corrected first, left and top last, so a rectangle larger than the area
// keeps its top-left corner visible. In an area 0 to 1000 wide, 900 to 1156 moves to 744 to 1000.
CRect CZoomWnd::KeepInArea(CRect rect, const CRect& area)
{
    if (rect.right > area.right)
        rect.OffsetRect(area.right - rect.right, 0);
    if (rect.bottom > area.bottom)
        rect.OffsetRect(0, area.bottom - rect.bottom);
    if (rect.left < area.left)
        rect.OffsetRect(area.left - rect.left, 0);
    if (rect.top < area.top)
        rect.OffsetRect(0, area.top - rect.top);
    return rect;
}

void CZoomWnd::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDialog::OnShowWindow(bShow, nStatus);
    if (!bShow) {
        // Hiding is the moment when place and flags are saved; the next show starts from them.
        CRect rect;
        GetWindowRect(&rect);
        WriteProfileRectByID(kProfileRect, rect);
        WriteProfileIntByID(kProfileFlags, static_cast<int>(m_dwFlags));
        return;
    }
    CRect area;
    GetScreenWorkArea(area);
    CRect rect(area.right - kDefaultSize, area.top + kDefaultTopOffset, area.right,
               area.top + kDefaultTopOffset + kDefaultSize);
    CRect saved;
    if (GetProfileRectByID(kProfileRect, &saved))
        rect = saved;
    // A saved place may come from another screen arrangement, so it is fitted to the present work
    // area.
    rect = KeepInArea(rect, area);
    // The stored flags replace the current ones whole, zoom mode and options alike.
    m_dwFlags = static_cast<DWORD>(GetProfileIntByID(kProfileFlags));
    MoveWindowRect(rect);
}

void CZoomWnd::OnRButtonDown(UINT /*nFlags*/, CPoint point)
{
    if (std::unique_ptr<CMenu> menu = LoadContextMenu(kContextMenu)) {
        // The click arrives in client coordinates, while the popup menu is placed in screen
        // coordinates.
        ClientToScreen(&point);
        menu->TrackPopupMenu(0, point.x, point.y, this);
    }
}

void CZoomWnd::OnClose()
{
    // Closing does not destroy or hide the window here; the owner is asked through its show/hide
    // command, and without an owner nothing happens.
    if (m_pOwner != nullptr)
        m_pOwner->PostMessage(WM_COMMAND, kCommandShowHide);
}

void CZoomWnd::OnDraw(CDC* pDC)
{
    // An owner that does not implement IZoomWndOwner, or no owner at all, leaves the window
    // undrawn.
    if (auto* pOwner = dynamic_cast<IZoomWndOwner*>(m_pOwner))
        pOwner->DrawScanView(pDC, m_nContextValue);
}

} // namespace ov
