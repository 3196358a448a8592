// CENFSystem: the formatting of one line: its indents, the format of its
// columns, their widths, the line values and splitting the line at a
// barline.

#include "Score/PageLayout/Pages/ENFSystem.h"

#include "Score/Chunks/BarlineChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

namespace ov {

namespace {

// The column whose format the line's other columns take: the one after the
// line, else the line's first.
CSystem* EnfSystemFormatSource(const CENFSystem& line)
{
    // The column after the line belongs to what follows it, so its format is preferred. At the end
    // of the part there is none, and the line's first column is used; for a line without columns
    // the result is null.
    CSystem* last = line.GetLastColumn();
    CSystem* next = last != nullptr ? last->GetNext() : nullptr;
    return next != nullptr ? next : line.GetFirstColumn();
}

// Sets the line value on every column from first to last (indexes).
void EnfSystemSetOnColumns(COperationRecorder& recorder, CSystemManager& grid, int first, int last, int param,
                           int value)
{
    // Both ends are included. A range with last before first changes nothing.
    for (int index = first; index <= last; ++index) {
        if (CSystem* column = grid.GetSystem(index))
            column->SetParam(recorder, param, value);
    }
}

} // namespace

// Resets the other columns first and then sets the indent on the first column alone. The order
// matters on the part's last line, where the first column is itself the format source: setting the
// indent earlier would copy it to the other columns too.
void CENFSystem::SetLeftIndent(COperationRecorder& recorder, int value)
{
    ResetColumnFormats(recorder);
    if (CSystem* first = GetFirstColumn())
        first->SetParam(recorder, CSystem::kLeftIndent, value);
}

// Keeps the same order as SetLeftIndent, for the same reason.
void CENFSystem::SetRightIndent(COperationRecorder& recorder, int value)
{
    ResetColumnFormats(recorder);
    if (CSystem* first = GetFirstColumn())
        first->SetParam(recorder, CSystem::kRightIndent, value);
}

// Starts at the second column, so the line's first column keeps its own values. A line with one
// column is left unchanged.
void CENFSystem::CopyFormatToColumns(COperationRecorder& recorder, CSystem& source)
{
    for (std::size_t index = 1; index < m_columns.size(); ++index)
        source.CopyInto(*m_columns[index].pColumn, recorder, false, false);
}

void CENFSystem::ResetColumnFormats(COperationRecorder& recorder)
{
    if (CSystem* source = EnfSystemFormatSource(*this))
        CopyFormatToColumns(recorder, *source);
}

// Widens the line by delta, or narrows it when delta is negative, by scaling its columns in
// proportion. With a content width of 1000 and a delta of 500 the scale is 1.5, and a column 201
// wide becomes 301. Fractions are cut off, so the total can fall slightly short of the requested
// change.
void CENFSystem::StretchColumns(COperationRecorder& recorder, int delta)
{
    // Guards the division below.
    if (m_contentWidth == 0)
        return;
    const double scale = (static_cast<double>(delta) + m_contentWidth) / m_contentWidth;
    for (const CENFColumnRecord& record : m_columns)
        record.pColumn->Resize(recorder, static_cast<int>(scale * record.pColumn->GetDisplayedWidth()));
}

void CENFSystem::SetNamePositionAll(COperationRecorder& recorder, int value)
{
    for (const CENFColumnRecord& record : m_columns)
        record.pColumn->SetParam(recorder, CSystem::kNameOffset, value);
}

void CENFSystem::SetLineDistance(COperationRecorder& recorder, int value, bool toEnd)
{
    CSystem* first = GetFirstColumn();
    CSystemManager* grid = first != nullptr ? first->GetManager() : nullptr;
    if (grid == nullptr)
        return;
    // Without toEnd the change stops at this line's last column, which exists because the first
    // one does.
    const int last = toEnd ? grid->GetSystemCount() - 1 : GetLastColumn()->GetIndex();
    EnfSystemSetOnColumns(recorder, *grid, first->GetIndex(), last, CSystem::kLineGap, value);
}

// Changes the first column alone, while SetExtraDistanceAll writes the value to all columns of the
// line.
void CENFSystem::SetExtraDistance(COperationRecorder& recorder, int value)
{
    if (CSystem* first = GetFirstColumn())
        first->SetParam(recorder, CSystem::kTopOffset, value);
}

void CENFSystem::SetExtraDistanceAll(COperationRecorder& recorder, int value)
{
    for (const CENFColumnRecord& record : m_columns)
        record.pColumn->SetParam(recorder, CSystem::kTopOffset, value);
}

// Gives the column right of the barline the values to begin a line of its own, placed beside the
// shortened left part at the same height. Both columns at the barline must be in this line;
// otherwise nothing changes.
void CENFSystem::SplitAtBarline(COperationRecorder& recorder, const CBarlineChunk& barline, int x)
{
    CSystem* left = barline.GetLeftSystem();
    CSystem* right = barline.GetRightSystem();
    CSystem* first = GetFirstColumn();
    if (left == nullptr || right == nullptr || !ContainsColumn(left) || !ContainsColumn(right))
        return;
    // Taken before anything changes: the line's own values do not follow
    // the recorded changes until the next layout.
    const int contentWidth = m_contentWidth;
    const int height = GetHeight();
    const int leftIndent = first->GetParamValue(CSystem::kLeftIndent);
    const int rightIndent = first->GetParamValue(CSystem::kRightIndent);
    // The two indents divide the old width at x. With a content width of 1000, x at 400 and no
    // indents, the right part is indented by 400 and the left part ends 600 early, each with
    // kSplitRoom added.
    right->SetParam(recorder, CSystem::kLeftIndent, x + leftIndent + kSplitRoom);
    first->SetParam(recorder, CSystem::kRightIndent, contentWidth + rightIndent - x + kSplitRoom);
    // Each neighbour of the barline gives up the same room that was added to the indents.
    left->Resize(recorder, left->GetWidth() - kSplitRoom);
    right->Resize(recorder, right->GetWidth() - kSplitRoom);
    // Subtracting the line's height lifts the new line back up beside the old one instead of below
    // it.
    right->SetParam(recorder, CSystem::kTopOffset, m_extraDistance - height);
    constexpr int kCopiedMeasureValues = 4;
    // The row values of the first column are copied to the right column, so the rows of both parts
    // agree in their first four measure values.
    for (int row = 0; row < first->GetMeasureCount(); ++row) {
        const CMeasure* model = first->GetMeasure(row);
        CMeasure* measure = right->GetMeasure(row);
        if (model == nullptr || measure == nullptr)
            continue;
        for (int param = 0; param < kCopiedMeasureValues; ++param)
            measure->SetParam(recorder, param, model->GetParam(param));
    }
}

} // namespace ov
