#pragma once

// CJukeboxButton: a button of the now-playing bar that leaves the space key
// to the bar: a space press reaches the parent window as a key-down message
// instead of clicking the button, so space pauses and resumes the jukebox
// whichever button has the focus. Every other input is the button's own.
// GUI thread only.

#include "Mac/MacMFC/Controls/Button.h"

namespace ov {

class CJukeboxButton : public CButton {
public:
    // The virtual-key code of the space key.
    static constexpr UINT kSpaceKey = 0x20;

    // The button's key presses come to OnKeyDown.
    void PrepareWidget() override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
};

} // namespace ov
