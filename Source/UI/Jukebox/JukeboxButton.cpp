#include "UI/Jukebox/JukeboxButton.h"

#include "Mac/MacMFC/Windows/WinMessages.h"

#include <QtCore/QEvent>

namespace ov {

void CJukeboxButton::PrepareWidget()
{
    CButton::PrepareWidget();
    InstallMessageFilter({QEvent::KeyPress});
}

void CJukeboxButton::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CWnd* parent = GetParent();
    if (nChar != kSpaceKey || parent == nullptr) {
        Default();
        return;
    }
    // Taking the press keeps the button from going down, so the release
    // that follows does not click it either.
    parent->SendMessage(WM_KEYDOWN, nChar, static_cast<LPARAM>((nFlags & 0xFFFF) << 16 | (nRepCnt & 0xFFFF)));
}

} // namespace ov
