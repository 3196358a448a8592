// CDurationChunk: the played length, its other units and the beam lines.

#include "Score/Chunks/Durations/DurationChunk.h"

#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Spans/TupletChunkData.h"

#include <algorithm>

namespace ov {

namespace {

// The code of a quarter note; codes above it are beamed with code - 4 lines.
constexpr int kQuarterCode = 4;
// An acciaccatura column plays its notes at 6/15 of their value.
constexpr long long kAcciaccaturaNumerator = 6;
constexpr long long kAcciaccaturaDenominator = 15;

// Each dot adds half of the previous addition, halved as integers.
long long DurationAddDots(long long length, int dots)
{
    long long addition = length;
    for (int dot = 0; dot < dots; ++dot) {
        addition /= 2;
        length += addition;
    }
    return length;
}

} // namespace

int CDurationChunk::GetDurationTicks(bool full) const
{
    long long ticks = kDoubleWholeTicks >> (std::clamp(m_durationCode, kFirstCode, kLastCode) - 1);
    ticks = DurationAddDots(ticks, m_dots);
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
    units = code < kQuarterCode + 1 ? units << (kQuarterCode - code) : units >> (code - kQuarterCode);
    units = DurationAddDots(units, m_dots);
    for (const CTupletChunkData* tuplet : m_tuplets)
        units = units * tuplet->GetSecondNumber() / tuplet->GetFirstNumber();
    if (IsInTwoNoteTremolo())
        units /= 2;
    return static_cast<int>(units);
}

int CDurationChunk::GetDivisionsPerQuarter() const
{
    const int code = std::clamp(m_durationCode, kFirstCode, kLastCode);
    long long divisions = code < kQuarterCode + 1 ? 1 : 1LL << (code - kQuarterCode);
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
    const int own = m_durationCode - kQuarterCode;
    const int before = previous != nullptr ? previous->GetDurationCode() - kQuarterCode : 0;
    const int after = next != nullptr ? next->GetDurationCode() - kQuarterCode : 0;
    // A value with more lines than both neighbours carries a partial beam.
    const bool partial = before < own && after < own;
    if (previous != nullptr)
        left = partial ? (m_halfBeamDirection != 0 || flag ? before : own) : std::min(own, before);
    if (next != nullptr)
        right = partial ? (m_halfBeamDirection == 1 && !flag ? own : after) : std::min(own, after);
}

} // namespace ov
