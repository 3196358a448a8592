#pragma once

// CMidiKaraokeFrame: the document window of the karaoke view, a MIDI window
// that opens across the top third of the main window's document area. GUI
// thread only.

#include "MIDI/Views/MidiBaseFrame.h"

namespace ov {

class CMidiKaraokeFrame : public CMidiBaseFrame {
    DECLARE_DYNCREATE(CMidiKaraokeFrame)

public:
    // The base step; then the window takes the document area's top left
    // corner, its width and a third of its height (an empty rectangle
    // without a document area).
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
};

} // namespace ov
