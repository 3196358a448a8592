// CMeasure: drawing its staff.

#include "Score/Measures/Measure.h"

#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Events/VisitingVe.h"
#include "Score/PageLayout/Drawing/DrawSettings.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/Systems/System.h"

namespace ov {

namespace {

// Document option: "Display Rhythmic Errors".
constexpr UINT kMeasureDrawRhythmErrors = 8252;

// The ledger lines of the event's stems for the heads they place on one
// staff (index above, own or below), between the staff's outer lines.
void MeasureDrawEventLedgers(CScoreDrawContext& dc, const CVerticalEventChunk& event, int staffIndex, int spacing,
                             int bottomLine, int topLine)
{
    for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
        // The cast gives null for empty slots and for entries that are not stems, and both are
        // passed over.
        const auto* stem = dynamic_cast<const CStemChunk*>(event.GetVoiceChunk(slot));
        CStemChunk::SLedgerRange range;
        if (stem == nullptr || !stem->GetLedgerRange(staffIndex, range))
            continue;
        // Left and right extents are passed separately, as heads can stand on both sides of a
        // stem.
        dc.DrawLedgerLines(stem->GetX(spacing), range.lowestLeft, range.highestLeft, range.lowestRight,
                           range.highestRight, range.headKind, bottomLine, topLine);
    }
}

} // namespace

// The black state overrides the colouring: it switches off both the selection and the timing error
// display.
void CMeasure::DrawStaff(CScoreDrawContext& dc, UINT flags, bool fill) const
{
    const bool black = (flags & CScoreDrawContext::kStateBlack) != 0;
    const bool selected = !black && (IsWhollySelected() || IsWhollyMarked());
    // The option is looked up last, just for a measure whose timing does not match, and counts as
    // off when missing.
    const bool error = !black && HasTimingMismatch()
        && CDrawSettings(dc.GetDocumentSettings()).Bool(kMeasureDrawRhythmErrors, false);
    const int width = GetWidth();
    dc.DrawStaffLines(GetParam(kLineCount), GetParam(kBottomLine), static_cast<UINT>(GetParam(kHiddenLines)), width,
                      IsRepeatLast(), selected, error, fill);
    const int multiRest = m_pSystem != nullptr ? m_pSystem->GetMultiRest() : 0;
    if (multiRest != 0) {
        // Centres the rest between the insets: with a width of 200, a left inset of 40 and a right
        // inset of 20 it stands at 40 + (200 - 20 - 40) / 2 = 110.
        const int left = m_pSystem->GetLeftInset();
        dc.DrawMultiRest(left + (width - m_pSystem->GetRightInset() - left) / 2, multiRest);
    }
}

// Draws for the heads that lie on this staff: those of its own events, and those that events of a
// neighbouring staff place here, which are found through their CVisitingVe proxies.
void CMeasure::DrawLedgerLines(CScoreDrawContext& dc) const
{
    const int spacing = GetParam(kLineSpacing);
    const int bottomLine = GetParam(kBottomLine);
    // Neighbouring lines are two steps apart, with the spaces between them. Five lines from a
    // bottom of 0 give a top of 8; a single line gives a top equal to the bottom.
    const int topLine = bottomLine + 2 * (GetParam(kLineCount) - 1);
    for (const CScoreObject* object : m_chunks) {
        if (const auto* event = dynamic_cast<const CVerticalEventChunk*>(object)) {
            // GetLedgerRange counts staves from one below the kIndex constants, hence the - 1 here
            // and for the proxies.
            MeasureDrawEventLedgers(dc, *event, CStemChunk::kIndexOwn - 1, spacing, bottomLine, topLine);
        } else if (const auto* visitor = dynamic_cast<const CVisitingVe*>(object)) {
            // The proxy stands on the staff above (below) the visited event,
            // whose heads there it carries.
            const int index = visitor->GetSelector() == CVeBaseChunk::kStaffAbove ? CStemChunk::kIndexAbove
                                                                                   : CStemChunk::kIndexBelow;
            // A proxy without a visited event draws nothing. Spacing and outer lines are those of
            // this staff, not of the visited event's own.
            if (visitor->GetVisited() != nullptr)
                MeasureDrawEventLedgers(dc, *visitor->GetVisited(), index - 1, spacing, bottomLine, topLine);
        }
    }
}

} // namespace ov
