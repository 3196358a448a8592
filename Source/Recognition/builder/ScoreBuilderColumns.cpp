// CScoreBuilder: the creators that work on whole measure columns: barlines
// (splitting a column where a barline was found inside it), volta endings
// and jump signs on barlines, measure repeats and multi-measure rests.

#include "Recognition/builder/ScoreBuilder.h"

#include "Mac/MacMFC/Rect.h"
#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/JumpChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/Chunks/JumpSymbolOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/RecogRect.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

namespace ov {

namespace {

// Jump types: a coda, and the coda sign that also closes (the stronger).
constexpr int kJumpCoda = 8;
constexpr int kJumpCodaStrong = 9;
// The number of an ending that was not read.
constexpr DWORD kUnreadEnding = 255;

// The column's barline nearer to the offset.
CBarlineChunk* NearerBarline(const CSystem& column, int offset)
{
    return offset < column.GetWidth() / 2 ? column.GetLeftBarline() : column.GetRightBarline();
}

} // namespace

CBarlineChunk* CScoreBuilder::AddBarlines(int n, int x, int width)
{
    const CPageSystem* system = GetSystemGeometry(n);
    const CPageStaff* firstStaff = system != nullptr ? system->GetStaff(0) : nullptr;
    CSystemManager* grid = m_pPart != nullptr ? m_pPart->GetSystemManager() : nullptr;
    int c = 0;
    // The barline locator gives x from the staff's left end, where the
    // system's first column starts.
    CSystem* column = FindColumnAt(n, ToScoreUnits(x), &c);
    if (column == nullptr || firstStaff == nullptr || grid == nullptr)
        return nullptr;
    // Within half a staff height of a barline that is there already.
    const int near = ToScoreUnits((firstStaff->m_box.bottom - firstStaff->m_box.top) / 2);
    const int columnWidth = column->GetWidth();
    if (c < near)
        return column->GetLeftBarline();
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
            const int cut = rect.GetLeft() + static_cast<int>(static_cast<long long>(c)
                                                                * (rect.GetRight() - rect.GetLeft()) / columnWidth);
            old->SetRecogRect(CRecogRect(rect.GetLeft(), rect.GetTop(), cut, rect.GetBottom(), rect.GetPage()));
            added->SetRecogRect(CRecogRect(cut, rect.GetTop(), rect.GetRight(), rect.GetBottom(), rect.GetPage()));
        }
    }
    split->SetWidth(columnWidth - c);
    column->SetWidth(c);
    SetVisibleRows(split, system->GetStaffCount());
    // The new column takes a fresh barline at its right, where the split
    // column's right barline stood, and that barline moves to the split
    // point: the type read for the place it stood at stays at that place.
    // (The locator hands barlines over from right to left, so a repeat or
    // final barline read first would otherwise end up at the next barline
    // to its left and be overwritten there.)
    CBarlineChunk* moved = split->GetLeftBarline();
    CBarlineChunk* right = split->GetRightBarline();
    if (moved != nullptr && right != nullptr && moved != right && moved->GetType() != CBarlineChunk::kSingle) {
        CBarlineChunk::SetParam(*right, *m_pRecorder, 0, moved->GetType());
        CBarlineChunk::SetParam(*moved, *m_pRecorder, 0, CBarlineChunk::kSingle);
    }
    return moved;
}

CBarlineChunk* CScoreBuilder::BarlineAt(int n, int x) const
{
    int offset = 0;
    const CSystem* column = FindColumnAt(n, ToScoreUnits(x) - SystemLeft(n), &offset);
    return column != nullptr ? NearerBarline(*column, offset) : nullptr;
}

bool CScoreBuilder::AddEnding(int n, const CRect& rect, bool hasStart, bool hasEnd, int number)
{
    CBarlineChunk* start = hasStart ? BarlineAt(n, rect.left) : nullptr;
    CBarlineChunk* end = hasEnd ? BarlineAt(n, rect.right) : nullptr;
    if (start != nullptr)
        CBarlineChunk::SetEndingPasses(*start, *m_pRecorder, number == 0 ? kUnreadEnding : static_cast<DWORD>(number));
    if (end != nullptr)
        CBarlineChunk::SetEndingEnd(*end, *m_pRecorder, true);
    return start != nullptr || end != nullptr;
}

CJumpChunk* CScoreBuilder::AddJump(int n, const CRect& rect, int type)
{
    CBarlineChunk* barline = BarlineAt(n, (rect.left + rect.right) / 2);
    if (barline == nullptr || barline->HasJump(type) || (type == kJumpCoda && barline->HasJump(kJumpCodaStrong)))
        return nullptr;
    // The stronger coda takes the place of a plain one.
    if (type == kJumpCodaStrong) {
        if (CJumpChunk* coda = barline->FindJumpByType(kJumpCoda))
            coda->Detach(true);
    }
    return InsertJumpSymbol(*barline, NewId(), type);
}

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
