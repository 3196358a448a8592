// CMidi: the model-wide conversions between ticks, positions and
// milliseconds, the play range, the snap and the master transposition.

#include "MIDI/Model/Midi.h"

#include "MIDI/MidiTicks.h"
#include "MIDI/Model/MidiPart.h"

#include <algorithm>

namespace ov {

namespace {

// Converts between ticks, measure positions, note lengths and milliseconds for the whole model.
// Positions are worked out by the first part, whose measures serve as the ruler for all parts,
// while the length is that of the longest part. Note lengths come from m_division, the ticks of a
// quarter, and feed the snap grid. The duration types are numbered so that each step from kWhole
// on halves the length, which GetNoteTicks uses as a shift.
constexpr int kBreve = 1;
constexpr int kWhole = 2;
constexpr int kHalf = 3;
constexpr int kQuarter = 4;
constexpr int kEighth = 5;
constexpr int kSixteenth = 6;
constexpr int kThirtySecond = 7;
constexpr int kHundredTwentyEighth = 9;

// Multiplying first keeps the rounding small: 240 ticks become 160.
LONG Triplet(LONG ticks)
{
    return ticks * 2 / 3;
}

} // namespace

LONG CMidi::GetLength() const
{
    LONG length = 0;
    for (const std::unique_ptr<CMidiPart>& part : m_parts)
        length = std::max(length, part->GetEndTick());
    return length;
}

int CMidi::GetMeasureCount() const
{
    if (m_parts.empty())
        return 0;
    LONG measure = 0;
    LONG beat = 0;
    LONG tick = 0;
    m_parts.front()->TickToMeasureBeat(GetLength(), measure, beat, tick);
    // A measure begun counts as a whole one. In 4/4 with 480 ticks per quarter, 7680 ticks give 4
    // measures and 7681 give 5.
    return static_cast<int>(beat > 0 || tick > 0 ? measure + 1 : measure);
}

// Without parts, tickInBeat keeps the value the caller gave it; only measure and beat are zeroed.
void CMidi::TickToMeasureBeat(LONG tick, LONG& measure, LONG& beat, LONG& tickInBeat) const
{
    measure = 0;
    beat = 0;
    if (!m_parts.empty())
        m_parts.front()->TickToMeasureBeat(tick, measure, beat, tickInBeat);
}

LONG CMidi::MeasureBeatTickToTick(LONG measure, LONG beat, LONG tick) const
{
    return m_parts.empty() ? 0 : m_parts.front()->MeasureBeatTickToTick(measure, beat, tick);
}

CString CMidi::FormatTick(LONG tick) const
{
    return m_parts.empty() ? CString() : m_parts.front()->FormatTick(tick);
}

LONG CMidi::ParseTick(const CString& text) const
{
    return m_parts.empty() ? 0 : m_parts.front()->ParseTick(text);
}

// One tempo is applied to the whole span; tempo changes within it are not followed.
LONG CMidi::TicksToMilliseconds(LONG ticks) const
{
    return TicksToMillisecondsWith(m_division, GetTempo(), ticks);
}

LONG CMidi::TicksToMillisecondsWith(int division, int tempo, LONG ticks)
{
    if (division == 0)
        return 0;
    // The tempo is in microseconds per quarter: 960 ticks at 500000 with division 480 give 1000
    // ms. The product is formed in 64 bits, since 10000 ticks would already overflow 32.
    return ClampToTicks(static_cast<long long>(ticks) * tempo / division / 1000);
}

LONG CMidi::GetNoteTicks(int durationType) const
{
    // A breve is twice a whole note, which the right shift below cannot express.
    if (durationType == kBreve)
        return m_division * 8;
    if (durationType < kWhole || durationType > kHundredTwentyEighth)
        return 0;
    // With division 480 a whole note has 1920 ticks, and an eighth, type 5, has 1920 >> 3 = 240.
    return (m_division * 4) >> (durationType - kWhole);
}

// Each dot adds half of what was added before: a quarter of 480 gives 720 with one dot and 840
// with two. The ratio is applied last, so 2 over 3 turns a plain quarter into 320; a zero
// denominator leaves the length unscaled.
LONG CMidi::GetNoteTicksDotted(int numerator, int denominator, int durationType, int dots) const
{
    long long add = GetNoteTicks(durationType);
    long long total = add;
    for (int dot = 0; dot < dots; ++dot) {
        add /= 2;
        total += add;
    }
    if (denominator != 0)
        total = total * numerator / denominator;
    return ClampToTicks(total);
}

int CMidi::GetPlayRangeStart() const
{
    if (m_bWholePiece || m_parts.empty())
        return 0;
    const int count = GetMeasureCount();
    // Leaving here also keeps the clamp valid, as its upper bound would be -1.
    if (count == 0)
        return -1;
    const int first = std::clamp(std::min(m_rangeFirstMeasure, m_rangeLastMeasure), 0, count - 1);
    return MeasureBeatTickToTick(first, 0, 0);
}

// The end is exclusive: the start of the measure after the last. With 4 measures, a range stored
// as 5 and 2 plays from measure 2 to the end of measure 3, counted from 0.
int CMidi::GetPlayRangeEnd() const
{
    if (m_bWholePiece)
        return GetLength() + 1;
    const int count = GetMeasureCount();
    if (count == 0)
        return -1;
    const int last = std::clamp(std::max(m_rangeFirstMeasure, m_rangeLastMeasure), 0, count - 1);
    return MeasureBeatTickToTick(last + 1, 0, 0);
}

// The values are stored as given; order and bounds are settled when the range is read, against the
// measure count at that time.
void CMidi::SetPlayRange(int firstMeasure, int lastMeasure, bool wholePiece)
{
    m_rangeFirstMeasure = firstMeasure;
    m_rangeLastMeasure = lastMeasure;
    m_bWholePiece = wholePiece;
}

// The grid is computed from the division at the time of the call. An unknown command gets the
// finest note grid, 15 ticks at division 480.
void CMidi::SetSnap(int commandId)
{
    m_snapCommand = commandId;
    switch (commandId) {
    case kSnapNone:
        m_snapTicks = 1;
        break;
    case 22402:
        m_snapTicks = GetNoteTicks(kWhole);
        break;
    case 22403:
        m_snapTicks = GetNoteTicks(kHalf);
        break;
    case kSnapEighth:
        m_snapTicks = GetNoteTicks(kEighth);
        break;
    case 22405:
        m_snapTicks = Triplet(GetNoteTicks(kEighth));
        break;
    case 22406:
        m_snapTicks = GetNoteTicks(kQuarter);
        break;
    case 22407:
        m_snapTicks = GetNoteTicks(kSixteenth);
        break;
    case 22408:
        m_snapTicks = Triplet(GetNoteTicks(kSixteenth));
        break;
    case 22409:
        m_snapTicks = GetNoteTicks(kThirtySecond);
        break;
    case 22410:
        m_snapTicks = Triplet(GetNoteTicks(kThirtySecond));
        break;
    default:
        m_snapTicks = GetNoteTicks(kHundredTwentyEighth);
        break;
    }
}

void CMidi::SetMasterTransposition(int semitones)
{
    m_masterTransposition = std::clamp(semitones, -kMaxTransposition, kMaxTransposition);
}

int CMidi::MeasureBeatToTick(int nMeasure, int nBeat, int nTick) const
{
    return MeasureBeatTickToTick(nMeasure, nBeat, nTick);
}

// The locals start at 0 so that a model without parts yields measure 0.
int CMidi::TickToMeasure(int nTick) const
{
    LONG measure = 0;
    LONG beat = 0;
    LONG tick = 0;
    TickToMeasureBeat(nTick, measure, beat, tick);
    return measure;
}

} // namespace ov
