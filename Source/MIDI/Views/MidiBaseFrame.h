#pragma once

// CMidiBaseFrame: the document window of the MIDI overview and the event
// list, and the base of the other MIDI windows. When it becomes active on
// another document than the window before, the main window's play-range
// controls and the MIDI console (when it follows the active document) turn
// to its document's MIDI model. A window opened on a document that came
// from a MIDI file shows once the hint that the data can be converted into
// a score, until the user ticks it away. GUI thread only.

#include "UI/Frames/ChildFrame.h"

namespace ov {

class CMidiBaseFrame : public CChildFrame {
    DECLARE_DYNCREATE(CMidiBaseFrame)

public:
    // The application's setting that keeps the conversion hint on.
    static constexpr UINT kSettingConversionHint = 8345;

    // The base activation; then the console and the play-range controls
    // follow this window's document.
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) override;
    // The base update; then the conversion hint.
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) override;

protected:
    // The conversion hint for a document holding only MIDI data, while
    // setting 8345 is on; the box's check box turns the setting off.
    static void ShowConversionHint(CDocument* pDoc);
};

} // namespace ov
