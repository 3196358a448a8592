#pragma once

// CVoiceColorsListBox: the template list of the Instrument Templates
// dialog. Its rows carry no text (the dialog draws them) and each row's
// item data is a template's colour (0x00BBGGRR). Scrolling it repaints the
// colour strip of its parent (control 1088), which shows one swatch per
// visible row. GUI thread only.

#include "Mac/MacMFC/Controls/ListBox.h"

namespace ov {

class CVoiceColorsListBox : public CListBox {
public:
    // The parent's colour strip.
    static constexpr int kIdColorStrip = 1088;

    // Owner drawing, and the strip repainted whenever the list scrolls.
    void PrepareWidget() override;
    // Every step but the end of a scroll repaints the strip.
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;

private:
    void RepaintStrip();
};

} // namespace ov
