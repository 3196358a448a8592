#pragma once

// CTempoCtrl: the Tempo dialog's picture of its metronome mark, a static
// control over the form's paint frame that draws the beat unit's note with
// its dots, "=" and the beats per minute in the notation font. It keeps its
// own copy of the three values; the dialog sets them and repaints. GUI
// thread only.

#include "Mac/MacMFC/Controls/Static.h"

namespace ov {

class CTempoCtrl : public CStatic {
public:
    CTempoCtrl();
    ~CTempoCtrl() override;

    void SetTempo(int nBeatUnit, int nDots, int nBeatsPerMinute);
    int GetBeatUnit() const { return m_nBeatUnit; }
    int GetDots() const { return m_nDots; }
    int GetBeatsPerMinute() const { return m_nBeatsPerMinute; }

    void OnDraw(CDC* pDC) override;

private:
    int m_nBeatUnit = 4;
    int m_nDots = 0;
    int m_nBeatsPerMinute = 120;
};

} // namespace ov
