// CENFSystem: the room before each column's content (start clef, key and
// time signature, repeat dots) and after the line's last column (courtesy
// time and key signatures announcing the next line).

#include "Score/PageLayout/Pages/ENFSystem.h"

#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"

#include <algorithm>

namespace ov {

namespace {

// Left barline types that begin a repeat.
bool EnfSystemBeginsRepeat(const CSystem& column)
{
    const CBarlineChunk* barline = column.GetLeftBarline();
    if (barline == nullptr)
        return false;
    const int type = barline->GetType();
    return type == 4 || type == 6 || type == 7 || type == 8;
}

// A time signature announced at the end of the line before the column.
bool EnfSystemAnnouncesTime(const CSystem& last, const CSystem& following)
{
    // The cast gives null when there is no time signature or when the chunk is of another type.
    // Two columns under an unchanged signature share one chunk, so comparing the pointers finds a
    // change.
    const auto* time = dynamic_cast<const CTimeSignatureChunk*>(following.GetTimeSignature());
    return time != nullptr && following.GetTimeSignature() != last.GetTimeSignature() && time->ShowsAtLineEnd();
}

} // namespace

// Gives the unit that the insets are measured in, or 0 for a line without rows. With
// thirdForTablature, a tablature spacing of 12 counts as 4, so an ordinary staff with spacing 8
// decides the result.
int CENFSystem::GetLargestSpacing(bool thirdForTablature) const
{
    int largest = 0;
    for (const auto& row : m_rows) {
        const int spacing = row->GetLineSpacing();
        const bool tablature = thirdForTablature && row->GetStaff() != nullptr && row->GetStaff()->IsTablature();
        largest = std::max(largest, tablature ? spacing / 3 : spacing);
    }
    return largest;
}

// Stacks the leading signs of a column from left to right. The fields hold end positions, not
// widths, so each one starts from the one before. With spacing 8, a clef width of 20, a key width
// of 10 and a time signature, the first column gets 4, 24, 34 and 50.
void CENFSystem::UpdateLeftInsets()
{
    const int spacing = GetLargestSpacing(true);
    const int half = spacing / 2;
    for (std::size_t index = 0; index < m_columns.size(); ++index) {
        CENFColumnRecord& record = m_columns[index];
        const int column = static_cast<int>(index);
        const bool repeat = EnfSystemBeginsRepeat(*record.pColumn);
        record.gap = half;
        if (index == 0) {
            record.clefEnd = record.gap;
            // The widest clef of all rows counts, so that what follows starts at the same place in
            // each row.
            for (const auto& row : m_rows)
                record.clefEnd = std::max(record.clefEnd, record.gap + row->GetClefWidth(0));
        } else {
            // Later columns get no clef room here. A repeat takes its room before the key
            // signature: with spacing 8 the end is 4 + 4 + 8 = 16.
            record.clefEnd = repeat ? record.gap + half + spacing : record.gap;
        }
        int keyWidth = 0;
        for (const auto& row : m_rows)
            keyWidth = std::max(keyWidth, row->GetKeySignatureWidth(column));
        record.keySignatureEnd = record.clefEnd + keyWidth;
        record.timeSignatureEnd =
            record.keySignatureEnd + (record.pColumn->StartsTimeSignature() ? 2 * spacing : 0);
        // In the first column the repeat comes after the time signature instead. Continuing the
        // example, 50 becomes 58 and the inset 74.
        if (index == 0 && repeat) {
            record.timeSignatureEnd += spacing;
            record.leftInset = record.timeSignatureEnd + 2 * spacing;
        } else {
            record.leftInset = record.timeSignatureEnd;
        }
        record.pColumn->SetLeftInset(record.leftInset);
    }
}

// Makes room for signatures that change in the next column, after the line's last column alone.
void CENFSystem::UpdateRightInsets()
{
    const int spacing = GetLargestSpacing(false);
    // Cleared first, so that courtesy room from an earlier layout does not remain when the line
    // gets a new last column.
    for (CENFColumnRecord& record : m_columns) {
        record.courtesyTimeEnd = 0;
        record.courtesyKeyEnd = 0;
        record.rightInset = 0;
    }
    const CSystem* last = GetLastColumn();
    const CSystem* following = last != nullptr ? last->GetNext() : nullptr;
    // The last line of the part keeps the right insets its columns have.
    if (following == nullptr)
        return;
    CENFColumnRecord& record = m_columns.back();
    record.courtesyTimeEnd = EnfSystemAnnouncesTime(*last, *following) ? 2 * spacing : 0;
    record.courtesyKeyEnd = record.courtesyTimeEnd;
    bool keyAdded = false;
    for (const auto& row : m_rows) {
        const CMeasure* measure = row->GetMeasures().empty() ? nullptr : row->GetMeasures().back();
        const CMeasure* next = row->GetStaff() != nullptr ? following->GetMeasure(row->GetStaff()->GetIndex()) : nullptr;
        if (measure == nullptr || next == nullptr)
            continue;
        // A key counts when the next column has a different chunk from this row's last measure and
        // it is shown at line ends.
        const CKeySignatureChunk* key = next->GetKeySignature();
        if (key == nullptr || key == measure->GetKeySignature() || !key->ShowsAtLineEnd())
            continue;
        // Keys are placed after the courtesy time, and the widest one counts. With spacing 8, a
        // time signature and a key width of 12, the end is 16 + 12 = 28.
        record.courtesyKeyEnd =
            std::max(record.courtesyKeyEnd, record.courtesyTimeEnd + next->GetKeySignatureWidth(spacing, false));
        keyAdded = true;
    }
    // The half spacing of closing room is added when a key was placed, which makes 32 in the
    // example; a time signature alone stays at 16.
    record.rightInset = record.courtesyKeyEnd + (keyAdded ? spacing / 2 : 0);
    // The columns before the last one receive 0, which clears insets from when they stood at a
    // line's end.
    for (const CENFColumnRecord& column : m_columns)
        column.pColumn->SetRightInset(column.rightInset);
}

// Needs the line's rows and column records to be built already, as both steps measure them.
void CENFSystem::UpdateInsets()
{
    UpdateLeftInsets();
    UpdateRightInsets();
}

} // namespace ov
