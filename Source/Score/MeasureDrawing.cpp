// CMeasure: drawing its staff.

#include "Score/Measure.h"

#include "Score/Pagging/DrawSettings.h"
#include "Score/Pagging/ScoreDrawContext.h"
#include "Score/System.h"

namespace ov {

namespace {

// Document option: "Display Rhythmic Errors".
constexpr UINT kMeasureDrawRhythmErrors = 8252;

} // namespace

void CMeasure::DrawStaff(CScoreDrawContext& dc, UINT flags, bool fill) const
{
    // Black output suppresses both the selection and the error look, and for it the settings are
    // not even read.
    const bool black = (flags & CScoreDrawContext::kStateBlack) != 0;
    const bool selected = !black && (IsWhollySelected() || IsWhollyMarked());
    const bool error = !black && HasTimingMismatch()
        && CDrawSettings(dc.GetDocumentSettings()).Bool(kMeasureDrawRhythmErrors, false);
    const int width = GetWidth();
    dc.DrawStaffLines(GetParam(kLineCount), GetParam(kBottomLine), static_cast<UINT>(GetParam(kHiddenLines)), width,
                      IsRepeatLast(), selected, error, fill);
    const int multiRest = m_pSystem != nullptr ? m_pSystem->GetMultiRest() : 0;
    if (multiRest != 0) {
        // The rest is centred between the column's insets, not on the full width: with width 1000,
        // left inset 200 and right inset 100, 700 units remain and the centre lies at 200 + 350 =
        // 550.
        const int left = m_pSystem->GetLeftInset();
        dc.DrawMultiRest(left + (width - m_pSystem->GetRightInset() - left) / 2, multiRest);
    }
}

} // namespace ov
