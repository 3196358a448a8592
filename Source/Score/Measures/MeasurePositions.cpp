// CMeasure: conversions between the positions of chunks (0 to 0x8000 across
// the content area) and the time offsets of vertical events (duration
// units, 43008 a quarter note), the gaps between neighbouring events and
// the subdivision of a quarter the measure's voices need.

#include "Score/Measures/Measure.h"

#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/MeasureChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Systems/System.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>
#include <vector>

namespace ov {

namespace {

constexpr LONGLONG kPositionsEnd = CMeasureChunk::kMeasureEnd;

// 9/8 of a line spacing, the smallest distance of two events, in position
// units of the given width; 0 without a positive width.
int PositionsGapOf(int spacing, int width)
{
    if (width <= 0)
        return 0;
    // The gap is truncated to whole units before scaling: a spacing of 10 gives 11, which in a
    // width of 1000 becomes 360 position units.
    const int gap = spacing * 9 / 8;
    return static_cast<int>(static_cast<double>(gap) / width * 32768.0);
}

} // namespace

CChunk* CMeasure::GetTimeSignature() const
{
    return m_pSystem != nullptr ? m_pSystem->GetTimeSignature() : nullptr;
}

// Interpolates between the last event before the time and the first at or after it, with the
// measure's start and end standing in where there is none. With events at time 0, position 4096,
// and time 86016, position 20480, the time 43008 gives 12288.
int CMeasure::TimeToPosition(DWORD time) const
{
    DWORD leftTime = 0;
    LONGLONG leftPosition = 0;
    DWORD rightTime = static_cast<DWORD>(GetDuration());
    LONGLONG rightPosition = kPositionsEnd;
    std::vector<CVerticalEventChunk*> events;
    CollectVerticalEvents(events);
    for (const CVerticalEventChunk* event : events) {
        const auto eventTime = static_cast<DWORD>(event->GetTimeOffset());
        if (eventTime >= time) {
            rightTime = eventTime;
            rightPosition = event->GetPosition();
            break;
        }
        leftTime = eventTime;
        leftPosition = event->GetPosition();
    }
    // This keeps the division below from a zero span. Time 0 with an event at 0 also ends here,
    // giving 0 whatever that event's position.
    if (rightTime == leftTime)
        return 0;
    const auto elapsed = static_cast<LONGLONG>(static_cast<DWORD>(time - leftTime));
    const auto span = static_cast<LONGLONG>(static_cast<DWORD>(rightTime - leftTime));
    const LONGLONG position = leftPosition + (rightPosition - leftPosition) * elapsed / span;
    // Only the lower side is limited; a time beyond the right-hand neighbour's can give a position
    // beyond the measure's end.
    return position < 0 ? 0 : static_cast<int>(position);
}

// Unlike TimeToPosition, an event exactly at the time bounds it on both sides, so that event's own
// position comes back.
int CMeasure::EventTimeToPosition(int time) const
{
    std::vector<CVerticalEventChunk*> events;
    CollectVerticalEvents(events);
    LONGLONG leftTime = 0;
    LONGLONG leftPosition = 0;
    for (const CVerticalEventChunk* event : events) {
        if (event->GetTimeOffset() > time)
            break;
        leftTime = event->GetTimeOffset();
        leftPosition = event->GetPosition();
    }
    LONGLONG rightTime = GetDuration();
    LONGLONG rightPosition = kPositionsEnd;
    // Scanning backwards leaves the earliest event at or after the time as the right-hand
    // neighbour.
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        if ((*it)->GetTimeOffset() < time)
            break;
        rightTime = (*it)->GetTimeOffset();
        rightPosition = (*it)->GetPosition();
    }
    if (leftPosition == rightPosition)
        return static_cast<int>(leftPosition);
    // Several events can share the time: the left bound is then the last of them and the right
    // bound the first. Positions 4096 and 8192 give the middle, 6144.
    if (rightTime - leftTime <= 0)
        return static_cast<int>((leftPosition + rightPosition) / 2);
    const double share = static_cast<double>(time - leftTime) / static_cast<double>(rightTime - leftTime);
    return static_cast<int>(leftPosition + static_cast<LONGLONG>(share * static_cast<double>(rightPosition - leftPosition)));
}

// Ignores the events and spreads time evenly over the measure: 43008 in a length of 172032 gives
// 8192.
int CMeasure::TimeToPositionLinear(int time) const
{
    const LONGLONG length = GetDuration();
    if (length <= 0)
        return 0;
    return static_cast<int>(static_cast<LONGLONG>(time) * kPositionsEnd / length);
}

// Inverse of TimeToPositionLinear, except that both truncate, so a round trip may come back
// slightly lower.
int CMeasure::PositionToTime(int position) const
{
    return static_cast<int>(static_cast<LONGLONG>(position) * GetDuration() / kPositionsEnd);
}

CVerticalEventChunk* CMeasure::FindVerticalEventAtFraction(double fraction, bool fromEnd) const
{
    const double time = std::ceil(static_cast<double>(GetDuration()) * fraction);
    // Written as a negated range test so that a NaN, which fails every comparison, is turned away
    // before the cast.
    if (!(time >= INT_MIN && time <= INT_MAX))
        return nullptr;
    return FindVerticalEventAtTime(static_cast<int>(time), fromEnd);
}

// Uses the spacing in force and the content width, whereas GetSpacingUnit takes the measure's own
// line spacing parameter and the nominal width.
int CMeasure::GetMinimumGap() const
{
    return PositionsGapOf(m_spacingInForce, GetContentWidth());
}

int CMeasure::GetSpacingUnit() const
{
    return PositionsGapOf(m_params[kLineSpacing], GetNominalWidth());
}

// The least common multiple over all voices of all events: divisions of 2 and 3 give 6, and a
// measure without entries gives 1.
int CMeasure::GetSubdivision() const
{
    long long subdivision = 1;
    std::vector<CVerticalEventChunk*> events;
    CollectVerticalEvents(events);
    for (const CVerticalEventChunk* event : events) {
        for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
            const auto* entry = dynamic_cast<const CDurationChunk*>(event->GetVoiceChunk(slot));
            const int divisions = entry != nullptr ? entry->GetDivisionsPerQuarter() : 0;
            // A zero must be skipped, since it would turn the whole multiple into zero.
            if (divisions <= 0)
                continue;
            // Kept within 32 bits, as the multiple of huge tuplet nests
            // means nothing anyway.
            subdivision = std::lcm(subdivision, static_cast<long long>(divisions));
            // Capping at each step also keeps the next multiple, at most a product of two ints,
            // within 64 bits.
            subdivision = std::min<long long>(subdivision, INT_MAX);
        }
    }
    return static_cast<int>(subdivision);
}

} // namespace ov
