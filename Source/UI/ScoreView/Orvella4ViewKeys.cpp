// COrvella4View: characters and keys, the temporary Nudge mode while Shift
// is held, the shortcut filter of in-place editing and deferred calls.

#include "UI/ScoreView/Orvella4View.h"

#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/WinApi/WinApiSystem.h"
#include "QtKit/TaskEvent.h"
#include "Score/Pagging/Palette/PaletteCommands.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Pagging/ScoreContext.h"

#include <QtGui/QKeyEvent>

namespace ov {

namespace {

// The Windows virtual keys the view handles.
constexpr UINT kKeyShift = 0x10;
constexpr UINT kKeyControl = 0x11;
constexpr UINT kKeyCapsLock = 0x14;
constexpr UINT kKeyEscape = 0x1B;
constexpr UINT kKeyPageUp = 0x21;
constexpr UINT kKeyPageDown = 0x22;
constexpr UINT kKeyEnd = 0x23;
constexpr UINT kKeyHome = 0x24;
constexpr UINT kKeyLeft = 0x25;
constexpr UINT kKeyUp = 0x26;
constexpr UINT kKeyRight = 0x27;
constexpr UINT kKeyDown = 0x28;

// GetKeyState reports "down now" in its high bit and the toggle state in its low bit, so only
// 0x8000 is tested.
bool IsControlHeld()
{
    return (GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

} // namespace

// The image pane lets the other pane answer, and asks its own context only when there is no other
// pane.
bool COrvella4View::IsTextEditing()
{
    if (IsImagePane()) {
        if (COrvella4View* other = GetOtherView())
            return other->IsTextEditing();
    }
    return m_pContext != nullptr && m_pContext->GetTextEditor() != nullptr;
}

// Accepting a shortcut override makes Qt deliver the key as an ordinary key press instead of
// firing the shortcut bound to it, so letters reach the text being edited. Copy, Paste and Cut are
// left alone and keep working as commands. The result is false on each path, so the event still
// goes on to its receiver.
bool COrvella4View::FilterShortcutOverride(QObject*, QEvent* event)
{
    auto* key = dynamic_cast<QKeyEvent*>(event);
    if (key == nullptr || key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste)
        || key->matches(QKeySequence::Cut))
        return false;
    if (IsTextEditing())
        key->accept();
    return false;
}

void COrvella4View::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // The context has first claim on a character; the base class gets it only when the context is
    // absent or declines.
    if (m_pContext != nullptr && m_pContext->OnChar(nChar)) {
        Invalidate(FALSE);
        return;
    }
    CScrollZoomView::OnChar(nChar, nRepCnt, nFlags);
}

// Claims on a key run in a fixed order: the other pane if this is the image pane, then the
// context, then Escape, then the view's own keys. The first taker ends the handling, so a key the
// context uses never scrolls as well.
void COrvella4View::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (IsImagePane()) {
        if (COrvella4View* other = GetOtherView()) {
            other->OnKeyDown(nChar, nRepCnt, nFlags);
            return;
        }
    }
    if (m_pContext != nullptr && m_pContext->OnKeyDown(nChar)) {
        Invalidate(FALSE);
        return;
    }
    if (nChar == kKeyEscape) {
        OnCancelTool();
        return;
    }
    // With a rubber band up, a key other than Control drops the pending selection. There is no
    // return here: the same key still goes through the switch below.
    if (m_pContext != nullptr && m_pContext->GetRubberBand() != nullptr) {
        if (nChar != kKeyControl)
            m_pContext->DropPendingSelection();
        Invalidate(FALSE);
    }
    CDocument* document = GetDocument();
    switch (nChar) {
    case kKeyShift:
        BeginTemporaryNudge();
        break;
    case kKeyCapsLock:
        if (document != nullptr)
            document->UpdateAllViews(nullptr);
        break;
    case kKeyPageUp:
        OnPreviousPage();
        break;
    case kKeyPageDown:
        OnNextPage();
        break;
    case kKeyEnd:
        ScrollVertically(SB_BOTTOM);
        break;
    case kKeyHome:
        ScrollVertically(SB_TOP);
        break;
    case kKeyUp:
    case kKeyDown:
        // With Control held, Up nudges the selection by 1 and Down by -1; otherwise the same keys
        // scroll by one line.
        if (IsControlHeld()) {
            if (m_pContext != nullptr)
                m_pContext->NudgeSelection(nChar == kKeyUp ? 1 : -1, 0);
            Invalidate(FALSE);
            if (document != nullptr)
                document->UpdateAllViews(nullptr);
        } else {
            ScrollVertically(nChar == kKeyUp ? SB_LINEUP : SB_LINEDOWN);
        }
        break;
    case kKeyLeft:
    case kKeyRight:
        // Nothing plays without a MIDI model: the keys scroll, after the
        // key event.
        PostDeferredCall(&COrvella4View::OnHScroll, nChar == kKeyLeft ? SB_LINEUP : SB_LINEDOWN, 0,
                         GetScrollBarCtrl(SB_HORZ));
        break;
    default:
        // Only keys the view has no use for go on to Qt: the scroll area
        // would scroll a second time on the others.
        Default();
        break;
    }
}

void COrvella4View::ScrollVertically(UINT nSBCode)
{
    OnVScroll(nSBCode, 0, GetScrollBarCtrl(SB_VERT));
}

void COrvella4View::BeginTemporaryNudge()
{
    CPaletteManager& palette = GetPaletteManager();
    // A held Shift repeats its key-down; the flag test keeps the mode from being begun again while
    // it is on. The preview and an edited controller also block it.
    if (IsPreviewShown() || (palette.GetModeFlags() & kModeTemporaryNudge) != 0
        || (m_pContext != nullptr && m_pContext->IsControllerEdited()))
        return;
    OnShiftPressed(palette);
    RefreshPaletteState(false);
    Invalidate(FALSE);
}

void COrvella4View::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (IsImagePane()) {
        if (COrvella4View* other = GetOtherView()) {
            other->OnKeyUp(nChar, nRepCnt, nFlags);
            return;
        }
    }
    CPaletteManager& palette = GetPaletteManager();
    // The flag decides, not the key alone: a Shift that BeginTemporaryNudge refused has no mode to
    // end here.
    if (nChar == kKeyShift && (palette.GetModeFlags() & kModeTemporaryNudge) != 0) {
        OnShiftReleased(palette);
        RefreshPaletteState(false);
        if (CDocument* document = GetDocument())
            document->UpdateAllViews(nullptr);
    }
    Default();
}

void COrvella4View::PostDeferredCall(void (COrvella4View::*member)(UINT, UINT, CScrollBar*), UINT nCode, UINT nPos,
                                     CScrollBar* pScrollBar)
{
    // The task holds only a weak reference, so a call still waiting when the view is destroyed is
    // dropped. Once it runs, the locked pointer keeps the view alive until the member returns.
    std::weak_ptr<COrvella4View> self = m_pSelf;
    PostTask([self, member, nCode, nPos, pScrollBar] {
        if (std::shared_ptr<COrvella4View> view = self.lock())
            (view.get()->*member)(nCode, nPos, pScrollBar);
    });
}

} // namespace ov
