// CDurationChunk: the played length, its other units and the beam lines.

#include "Score/Chunks/Durations/DurationChunk.h"

#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Spans/TupletChunkData.h"

#include <algorithm>

namespace ov {

namespace {

// An acciaccatura column plays its notes at 6/15 of their value.
constexpr long long kAcciaccaturaNumerator = 6;
constexpr long long kAcciaccaturaDenominator = 15;

} // namespace

// Scales the written value by the tuplets, then by a two-note tremolo, and finally takes off the
// borrowed grace time unless full is set. An acciaccatura returns earlier, so neither borrow is
// taken from it.
int CDurationChunk::GetDurationTicks(bool full) const
{
    long long ticks = DurationCodeTicks(std::clamp(m_durationCode, kFirstCode, kLastCode), m_dots);
    // Multiplying before dividing keeps the loss to a fraction of a tick per tuplet: 100 ticks
    // under 3 to 2 give 200 / 3 = 66.
    for (const CTupletChunkData* tuplet : m_tuplets)
        ticks = ticks * tuplet->GetSecondNumber() / tuplet->GetFirstNumber();
    if (IsInTwoNoteTremolo())
        ticks /= 2;
    const CVerticalEventChunk* event = GetVerticalEvent();
    if (event != nullptr && event->GetGraceKind() == CVerticalEventChunk::kAcciaccatura)
        return static_cast<int>(ticks * kAcciaccaturaNumerator / kAcciaccaturaDenominator);
    if (!full) {
        ticks -= m_graceBorrow;
        if (event != nullptr)
            ticks -= event->GetGraceBorrow();
    }
    return static_cast<int>(ticks);
}

int CDurationChunk::GetLengthInUnits(int unitsPerQuarter) const
{
    const int code = std::clamp(m_durationCode, kFirstCode, kLastCode);
    long long units = unitsPerQuarter;
    // The quarter itself shifts by zero. With 8 units per quarter, one code below it gives 16 and
    // one code above gives 4.
    units = code < kDurationQuarter + 1 ? units << (kDurationQuarter - code) : units >> (code - kDurationQuarter);
    units = AddDurationDots(units, m_dots);
    for (const CTupletChunkData* tuplet : m_tuplets)
        units = units * tuplet->GetSecondNumber() / tuplet->GetFirstNumber();
    if (IsInTwoNoteTremolo())
        units /= 2;
    return static_cast<int>(units);
}

int CDurationChunk::GetDivisionsPerQuarter() const
{
    const int code = std::clamp(m_durationCode, kFirstCode, kLastCode);
    // Values up to the quarter need one division. One code above it with one dot gives 2, then 4,
    // and a tuplet of 3 raises that to 12.
    long long divisions = code < kDurationQuarter + 1 ? 1 : 1LL << (code - kDurationQuarter);
    divisions <<= m_dots;
    for (const CTupletChunkData* tuplet : m_tuplets)
        divisions *= tuplet->GetFirstNumber();
    return static_cast<int>(std::min<long long>(divisions, 0x7FFFFFFF));
}

bool CDurationChunk::GetTimeModification(int& actual, int& normal) const
{
    const bool tremolo = IsInTwoNoteTremolo();
    if (m_tuplets.empty() && !tremolo)
        return false;
    actual = 1;
    normal = 1;
    // Nested tuplets multiply and the ratio is not reduced: 3 to 2 with a tremolo yields 6 to 2.
    // When false is returned, both outputs are left untouched.
    for (const CTupletChunkData* tuplet : m_tuplets) {
        actual *= tuplet->GetFirstNumber();
        normal *= tuplet->GetSecondNumber();
    }
    if (tremolo)
        actual *= 2;
    return true;
}

void CDurationChunk::GetBeamLevels(const CDurationChunk* previous, const CDurationChunk* next, bool flag, int& left,
                                   int& right) const
{
    left = 0;
    right = 0;
    if (!IsBeamed())
        return;
    // A code above the quarter is beamed with as many lines as it is above it.
    const int own = m_durationCode - kDurationQuarter;
    // A missing neighbour counts as zero lines, so it can't keep this chunk from being partial.
    const int before = previous != nullptr ? previous->GetDurationCode() - kDurationQuarter : 0;
    const int after = next != nullptr ? next->GetDurationCode() - kDurationQuarter : 0;
    // A value with more lines than both neighbours carries a partial beam.
    const bool partial = before < own && after < own;
    // With own 2 and both neighbours 1, direction 0 gives left 2 and right 1, while direction 1
    // gives left 1 and right 2. A set flag gives 1 on both sides.
    if (previous != nullptr)
        left = partial ? (m_halfBeamDirection != 0 || flag ? before : own) : std::min(own, before);
    if (next != nullptr)
        right = partial ? (m_halfBeamDirection == 1 && !flag ? own : after) : std::min(own, after);
}

} // namespace ov
