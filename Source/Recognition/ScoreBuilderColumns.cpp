// CScoreBuilder: the creators that work on whole measure columns: barlines
// (splitting a column where a barline was found inside it), measure
// repeats and multi-measure rests.

#include "Recognition/ScoreBuilder.h"

#include "Mac/MacMFC/Rect.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/RecogRect.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

namespace ov {

// Returns the barline at pixel x: an existing one when x is close to an edge of its column,
// otherwise the left barline of a new column split off at x. Null when the geometry, the part or
// the column is not there, or no column could be added.
CBarlineChunk* CScoreBuilder::AddBarlines(int n, int x, int width)
{
    const CPageSystem* system = GetSystemGeometry(n);
    const CPageStaff* firstStaff = system != nullptr ? system->GetStaff(0) : nullptr;
    CSystemManager* grid = m_pPart != nullptr ? m_pPart->GetSystemManager() : nullptr;
    int c = 0;
    CSystem* column = FindColumnAt(n, ToScoreUnits(x) - SystemLeft(n), &c);
    if (column == nullptr || firstStaff == nullptr || grid == nullptr)
        return nullptr;
    // Within half a staff height of a barline that is there already.
    const int near = ToScoreUnits((firstStaff->m_box.bottom - firstStaff->m_box.top) / 2);
    const int columnWidth = column->GetWidth();
    if (c < near)
        return column->GetLeftBarline();
    // A width of 0 or more widens the catch at the end of a system: 900 into a last column 1000
    // wide, with near at 80 and a width of 120 units, still gives the right barline, since 100 <
    // 120. A negative width turns this off.
    if (columnWidth - c < near
        || (width >= 0 && IsLastColumnOfSystem(column) && columnWidth - c < ToScoreUnits(width)))
        return column->GetRightBarline();

    CSystem* split = grid->AddSystem(*m_pRecorder, grid->GetSystemIndex(column) + 1, false);
    if (split == nullptr)
        return nullptr;
    for (int row = 0; row < column->GetMeasureCount() && row < split->GetMeasureCount(); ++row) {
        CMeasure* old = column->GetMeasure(row);
        CMeasure* added = split->GetMeasure(row);
        if (old == nullptr || added == nullptr)
            continue;
        for (const int param : { CMeasure::kSpaceAbove, CMeasure::kSpaceBelow, CMeasure::kLineSpacing })
            added->SetParam(*m_pRecorder, param, old->GetParam(param));
        added->SetStaffLines(old->GetParam(CMeasure::kLineCount));
        // The page rectangle is cut where the column is.
        const CRecogRect rect = old->GetRecogRect();
        if (rect.HasPage() && columnWidth > 0) {
            // The cut keeps the share c / columnWidth: a rectangle from 200 to 600, split 300 into
            // a column 1200 wide, is cut at 200 + 300 * 400 / 1200 = 300. The product is taken in
            // long long so that it does not overflow an int.
            const int cut = rect.GetLeft() + static_cast<int>(static_cast<long long>(c)
                                                                * (rect.GetRight() - rect.GetLeft()) / columnWidth);
            old->SetRecogRect(CRecogRect(rect.GetLeft(), rect.GetTop(), cut, rect.GetBottom(), rect.GetPage()));
            added->SetRecogRect(CRecogRect(cut, rect.GetTop(), rect.GetRight(), rect.GetBottom(), rect.GetPage()));
        }
    }
    // Both widths come from the width read before the split, so they add up to it: 1200 split at
    // 300 leaves 300 and 900.
    split->SetWidth(columnWidth - c);
    column->SetWidth(c);
    SetVisibleRows(split, system->GetStaffCount());
    return split->GetLeftBarline();
}

// The rectangle's middle picks the measure, so a sign reaching over a barline goes to the side
// that holds its centre. A kind other than 0 is refused in a measure that already has chunks; kind
// 0 skips that test.
CMeasure* CScoreBuilder::AddMeasureRepeat(int n, const CRect& rect, int kind)
{
    CMeasure* measure = MeasureAtPixel(n, (rect.left + rect.right) / 2, nullptr);
    if (measure == nullptr || (kind != 0 && !measure->GetChunks().empty()))
        return nullptr;
    measure->SetRepeatLast(*m_pRecorder, true);
    return measure;
}

CSystem* CScoreBuilder::AddMultiMeasureRest(int n, const CRect& rect, int count)
{
    CSystem* column = FindColumnAt(n, ToScoreUnits((rect.left + rect.right) / 2) - SystemLeft(n), nullptr);
    if (column != nullptr)
        column->SetMultiRest(*m_pRecorder, count);
    return column;
}

} // namespace ov
