#pragma once

// CZoomWnd: the "Scan View Window", a small floating tool window that shows
// the place under the mouse in a score view, either from the scanned page
// image behind it or from the score itself, at 100, 50 or 25 percent. The
// main frame owns one for the program; the score view that last fed it a
// position is its owner, tells it which image and point to show and draws
// its content. GUI thread only.

#include "ImageEditor/Files/Gear.h"
#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"
#include "Mac/MacMFC/GDI/Bitmap.h"

#include <memory>

namespace ov {

class CDC;

// What the owner of the scan view window draws into it.
class IZoomWndOwner {
public:
    virtual ~IZoomWndOwner() = default;
    virtual void DrawScanView(CDC* pDC, int nContextValue) = 0;
};

class CZoomWnd : public CDialog {
    DECLARE_DYNAMIC(CZoomWnd)
    DECLARE_MESSAGE_MAP()

public:
    // Flag bits: the zoom code, the sources, the skip bit and tracking.
    static constexpr DWORD kZoomMask = 0xFF;
    static constexpr DWORD kOptionImageSource = 0x100;
    static constexpr DWORD kOptionScoreSource = 0x200;
    static constexpr DWORD kSkipRefresh = 0x8000;
    static constexpr DWORD kOptionTracking = 0x10000;
    static constexpr DWORD kInitialFlags = 0x10102;
    // The show/hide command the window posts to its owner when closed.
    static constexpr UINT kCommandShowHide = 288;
    static constexpr UINT kContextMenu = 380;
    // Profile strings: the flags, and the rectangle on the screen.
    static constexpr UINT kProfileFlags = 296;
    static constexpr UINT kProfileRect = 297;

    CZoomWnd();
    ~CZoomWnd() override;

    // Loads page nPage of the file (none forgets the image): false when
    // nothing new was loaded (the same file and page, or a file that does
    // not exist or does not read). Names of any length are kept whole, and
    // two names are one file only when their canonical paths are equal,
    // letter case included.
    bool LoadImage(const char* lpszFileName, int nPage);
    // The page scaled to the percent (kept until another percent is asked
    // for); none without a page or before the window exists.
    CBitmap* GetScaledBitmap(int nPercent);
    const CGear* GetImage() const;
    CPoint GetCentre() const { return m_centre; }
    int GetContextValue() const { return m_nContextValue; }
    // Repaints around the centre (none keeps the last), handing the value
    // to the owner's drawing; false, doing nothing, once after the skip bit.
    bool Refresh(const CPoint* pCentre, int nValue, bool bErase);

    int GetZoomPercent() const;
    // The zoom-mode row of the command (285 to 287), or -1.
    static int GetModeIndex(UINT nCommand);
    DWORD IsModeSet(int nMode) const;
    int SetMode(int nMode);
    DWORD GetFlags() const { return m_dwFlags; }
    DWORD GetOptions() const { return m_dwFlags & 0xFF00; }
    DWORD GetMoreOptions() const { return m_dwFlags & 0xFF0000; }
    void SetOptions(DWORD dwClear, DWORD dwSet);

    bool IsShown() const { return m_bShown; }
    void SetShown(bool bShown) { m_bShown = bShown; }
    CWnd* GetOwner() const { return m_pOwner; }
    void SetOwner(CWnd* pOwner) { m_pOwner = pOwner; }

    // A tool window whose shows and hides restore and save its place and
    // flags, and whose right button opens the zoom menu.
    BOOL OnInitDialog() override;
    void OnShowWindow(BOOL bShow, UINT nStatus) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    // Asks the owner to hide the window (command 288); nothing without one.
    void OnClose() override;
    void OnDraw(CDC* pDC) override;

    // The rectangle moved back into the area: left when it sticks out at
    // the right, up at the bottom, then right at the left, down at the top.
    static CRect KeepInArea(CRect rect, const CRect& area);

private:
    // Gives the keyboard focus back to the main window when this one has it.
    void ReturnFocus();
    void RepaintNow(bool bErase);

    CWnd* m_pOwner = nullptr;
    bool m_bShown = false;
    DWORD m_dwFlags = kInitialFlags;
    CString m_fileName;
    int m_nPage = 0;
    std::unique_ptr<CGear> m_pImage;
    bool m_bImageLoaded = false;
    CBitmap m_scaled;
    int m_nScaledPercent = 0;
    CPoint m_centre;
    int m_nContextValue = 0;
};

} // namespace ov
