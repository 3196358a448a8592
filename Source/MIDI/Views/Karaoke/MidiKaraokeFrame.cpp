/*
 * Sizes a new karaoke window from the main window's document area just before the window is
 * created.
 */
#include "MIDI/Views/Karaoke/MidiKaraokeFrame.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Frames/MDIFrameWnd.h"

#include <QtWidgets/QMdiArea>

namespace ov {

IMPLEMENT_DYNCREATE(CMidiKaraokeFrame, CMidiBaseFrame)

BOOL CMidiKaraokeFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CMidiBaseFrame::PreCreateWindow(cs))
        return FALSE;
    auto* pMainFrame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    const QMdiArea* pArea = pMainFrame != nullptr ? pMainFrame->GetMDIArea() : nullptr;
    cs.x = 0;
    cs.y = 0;
    cs.cx = pArea != nullptr ? pArea->width() : 0;
    // Integer division drops the remainder, so an area 700 pixels high gives a window 233 high.
    cs.cy = pArea != nullptr ? pArea->height() / 3 : 0;
    return TRUE;
}

} // namespace ov
