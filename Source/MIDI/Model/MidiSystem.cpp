// CMidiSystem: its slots, lengths and conversions, and the changes that
// keep the timeline continuous.

#include "MIDI/Model/MidiSystem.h"

#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/MidiTicks.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiTrack.h"
#include "Score/Operations/Midi/MidiStructureOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>

namespace ov {

namespace {

// Works out tick lengths and positions for one stretch of the timeline and converts between ticks,
// score units and spans of measures, beats and ticks. Each start tick is stored, not computed on
// demand, so whatever alters a length or count has to run RecomputeStartTicks from the changed
// system on. Lengths come from the linked score column or from the time signature. Products are
// formed in 64 bits and brought back to LONG by ClampToTicks, and they are divided last where
// precision matters.
constexpr UINT kAddMidiSystemName = 44174;

} // namespace

CMidiSystem::CMidiSystem(LONG id, CMidiPart& part)
    : CMidiObject(id), m_part(part), m_measures(static_cast<std::size_t>(part.GetTrackCount()), nullptr)
{
}

CMidiSystem::~CMidiSystem() = default;

CMidi& CMidiSystem::GetModel() const
{
    return m_part.GetModel();
}

CSystem* CMidiSystem::GetScoreSystem() const
{
    return GetScorePartner<CSystem>();
}

CMidiMeasure* CMidiSystem::GetTrackMeasure(const CMidiTrack& track) const
{
    if (track.GetPart() != &m_part)
        return nullptr;
    const int index = track.GetIndex();
    // GetTrackMeasureAt checks no range, and a track's index may not have a slot here yet.
    return index >= 0 && index < GetTrackSlotCount() ? GetTrackMeasureAt(index) : nullptr;
}

IMidiPathObject* CMidiSystem::GetPathPart() const
{
    return &m_part;
}

CMidiMeasure* CMidiSystem::GetFirstMeasure() const
{
    return m_measures.empty() ? nullptr : m_measures.front();
}

CMidiMeasure* CMidiSystem::FindMeasureById(LONG id) const
{
    for (CMidiMeasure* measure : m_measures) {
        if (measure != nullptr && measure->GetId() == id)
            return measure;
    }
    return nullptr;
}

// The neighbour is the next slot, so the result is also null when that slot is empty.
CMidiMeasure* CMidiSystem::GetNextTrackMeasure(const CMidiMeasure& measure) const
{
    const auto held = std::find(m_measures.begin(), m_measures.end(), &measure);
    return held != m_measures.end() && held + 1 != m_measures.end() ? *(held + 1) : nullptr;
}

CMidiMeasure* CMidiSystem::GetPrevTrackMeasure(const CMidiMeasure& measure) const
{
    const auto held = std::find(m_measures.begin(), m_measures.end(), &measure);
    return held != m_measures.end() && held != m_measures.begin() ? *(held - 1) : nullptr;
}

// The index is clamped, so a slot is added in any case, while RemoveTrackSlot ignores an index out
// of range. Both shift the later slots, so the part has to renumber its tracks to match.
void CMidiSystem::InsertTrackSlot(int index)
{
    const auto at = static_cast<std::size_t>(std::clamp(index, 0, GetTrackSlotCount()));
    m_measures.insert(m_measures.begin() + static_cast<std::ptrdiff_t>(at), nullptr);
}

void CMidiSystem::RemoveTrackSlot(int index)
{
    if (index >= 0 && index < GetTrackSlotCount())
        m_measures.erase(m_measures.begin() + index);
}

void CMidiSystem::SetTrackMeasure(int index, CMidiMeasure* measure)
{
    if (index < 0)
        return;
    // Slots opened on the way to the index stay empty.
    if (index >= GetTrackSlotCount())
        m_measures.resize(static_cast<std::size_t>(index) + 1, nullptr);
    m_measures[static_cast<std::size_t>(index)] = measure;
}

SMidiTimeSignature CMidiSystem::GetTimeSignatureRecord() const
{
    SMidiTimeSignature record;
    record.numerator = m_numerator;
    record.denominator = m_denominator;
    record.third = m_clocksPerClick;
    record.fourth = m_thirtySecondsPerQuarter;
    return record;
}

bool CMidiSystem::SameTimeSignature(const CMidiSystem& other) const
{
    return GetTimeSignatureRecord() == other.GetTimeSignatureRecord();
}

LONG CMidiSystem::GetMeasureLength() const
{
    const long long division = GetModel().GetDivision();
    // Own timing wins even when a score column is linked.
    const CSystem* column = m_bOwnTiming ? nullptr : GetScoreSystem();
    // At 480 ticks per quarter, a column filled with 129024 units lasts 480 * 129024 / 43008 =
    // 1440 ticks, the same as 3/4 by its signature.
    if (column != nullptr)
        return ClampToTicks(division * column->GetFilledDuration() / kUnitsPerQuarter);
    return ClampToTicks(division * 4 * m_numerator / m_denominator);
}

LONG CMidiSystem::GetLength() const
{
    return ClampToTicks(static_cast<long long>(GetMeasureLength()) * m_measureCount);
}

// Goes by the time signature alone, even for a system timed by its score column. One measure is
// rounded down before it is multiplied by the count.
LONG CMidiSystem::GetLengthAtDivision(int division) const
{
    return ClampToTicks(static_cast<long long>(division) * 4 * m_numerator / m_denominator * m_measureCount);
}

// The next system's start is a stored value, so the answer is right only once the start ticks have
// been recomputed.
LONG CMidiSystem::GetEndTick() const
{
    return m_pNext != nullptr ? m_pNext->GetStartTick() : ClampToTicks(static_cast<long long>(m_start) + GetLength());
}

// Whole ticks only: 480 gives 240 for an eighth, while a small division under a large denominator
// can give 0, which callers that divide by it must check.
LONG CMidiSystem::GetBeatTicks() const
{
    return GetModel().GetDivision() * 4 / m_denominator;
}

void CMidiSystem::SplitBeats(LONG ticks, LONG& beats, LONG& rest) const
{
    const LONG beat = GetBeatTicks();
    if (beat == 0) {
        beats = 0;
        rest = ticks;
        return;
    }
    beats = ticks / beat;
    rest = ticks % beat;
}

LONG CMidiSystem::ScoreUnitsToTicks(LONG units) const
{
    return ClampToTicks(static_cast<long long>(GetModel().GetDivision()) * units / kUnitsPerQuarter);
}

LONG CMidiSystem::TicksToScoreUnits(LONG ticks) const
{
    const int division = GetModel().GetDivision();
    // Rounds toward zero, so converting there and back can lose a fraction.
    return division != 0 ? ClampToTicks(static_cast<long long>(ticks) * kUnitsPerQuarter / division) : 0;
}

// The unit is the length of this whole system, not of one measure. At 480, with two 4/4 systems
// and then a last 3/4 one of a measure each, 5760 ticks from the first are two units of 1920 and
// 1920 beyond; the 3/4 system splits those into one unit of 1440 and one beat, so the result is 3,
// 1 and 0.
void CMidiSystem::SplitTicks(LONG ticks, LONG& measures, LONG& beats, LONG& rest) const
{
    measures = 0;
    beats = 0;
    rest = 0;
    const long long length = GetLength();
    const long long beat = GetBeatTicks();
    long long total = ticks;
    // Systems with this signature count in this system's unit; the first
    // with another signature splits what lies from there on in its own.
    long long beyond = total - length;
    for (const CMidiSystem* system = m_pNext; system != nullptr && beyond > 0; system = system->GetNext()) {
        if (SameTimeSignature(*system)) {
            beyond -= length;
            continue;
        }
        // The call zeroes the three results and fills in its own share, so the shares of this
        // system must be added afterwards.
        system->SplitTicks(ClampToTicks(beyond), measures, beats, rest);
        // What remains is a whole number of this system's lengths, so it adds no beats or ticks to
        // those found beyond.
        total -= beyond;
        break;
    }
    const long long inUnits = length > 0 ? total / length : 0;
    const long long left = length > 0 ? total % length : total;
    measures = ClampToTicks(measures + inUnits);
    beats = ClampToTicks(beats + (beat > 0 ? left / beat : 0));
    rest = ClampToTicks(rest + (beat > 0 ? left % beat : left));
}

// Reverses SplitTicks: in its example 3, 1 and 0 give 1920 + 1920, and the 3/4 system adds 1440 +
// 480, which makes 5760 again.
LONG CMidiSystem::SpanToTicks(LONG measures, LONG beats, LONG ticks) const
{
    const long long length = GetLength();
    long long sum = 0;
    const CMidiSystem* system = this;
    for (LONG left = measures; left > 0; --left) {
        if (system == nullptr) {
            // Units past the last system count in this system's length.
            sum += length * left;
            break;
        }
        // The system called has its own signature, so its first unit is counted there and the
        // recursion moves on.
        if (!SameTimeSignature(*system))
            return ClampToTicks(sum + system->SpanToTicks(left, beats, ticks));
        sum += length;
        system = system->GetNext();
    }
    return ClampToTicks(sum + static_cast<long long>(beats) * GetBeatTicks() + ticks);
}

// The start of the system before this one must already be right, since each start builds on the
// one before; the first system starts at 0.
void CMidiSystem::RecomputeStartTicks()
{
    GetModel().StopPlayback();
    for (CMidiSystem* system = this; system != nullptr; system = system->GetNext()) {
        const CMidiSystem* prev = system->GetPrev();
        // GetEndTick would not do here, as it returns the very start that is being replaced.
        system->m_start = prev != nullptr ? ClampToTicks(static_cast<long long>(prev->m_start)
                                                          + static_cast<long long>(prev->GetMeasureLength())
                                                              * prev->m_measureCount)
                                          : 0;
    }
    // The index is -1 until it is set, so a system without a place in the part leaves the drum
    // track alone. The pattern is refilled from here because these starts may have moved.
    if (m_index >= 0) {
        if (CMidiTrack* drums = m_part.GetDrumTrackIfAny())
            drums->RefillDrumPattern(*this);
    }
}

void CMidiSystem::SetMeasureCount(int count)
{
    m_measureCount = std::max(count, 1);
    RecomputeStartTicks();
}

bool CMidiSystem::IsMultiRest() const
{
    const CSystem* column = GetScoreSystem();
    return column != nullptr && column->GetMultiRest() > 0;
}

void CMidiSystem::SetMultiRest(COperationRecorder& recorder, int count)
{
    if (CSystem* column = GetScoreSystem())
        column->SetMultiRest(recorder, count);
}

// Records nothing when there is no multi-measure rest to clear.
void CMidiSystem::ClearMultiRest(COperationRecorder& recorder)
{
    if (IsMultiRest())
        SetMultiRest(recorder, 0);
}

CMidiSystem* CMidiSystem::InsertSystem(COperationRecorder& recorder, CMidiPart& part, int index)
{
    if (CPart* scorePart = part.GetScorePart()) {
        CSystemManager* grid = scorePart->GetSystemManager();
        const CSystem* column = grid != nullptr ? grid->AddSystem(recorder, index, false) : nullptr;
        // The column made by the score grid brings its own system; null when that object is
        // missing or of another type.
        return column != nullptr ? dynamic_cast<CMidiSystem*>(column->GetMidiObject()) : nullptr;
    }
    CMidi& model = part.GetModel();
    recorder.Begin(kAddMidiSystemName);
    // The id is drawn beforehand so that the recorded operation and the direct insertion give the
    // system the same one.
    const DWORD id = recorder.NewId();
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpMidiSystemIns>(model, part, id, index); },
        [&] { part.InsertSystem(static_cast<LONG>(id), index, false); });
    // The index is clamped to find the new system: 9 in a part that now has three systems means
    // the last, at 2.
    CMidiSystem* system = part.GetSystemAt(std::clamp(index, 0, std::max(part.GetSystemCount() - 1, 0)));
    if (system != nullptr) {
        // A system inserted at the front has no predecessor and keeps the signature it was built
        // with.
        if (const CMidiSystem* prev = system->GetPrev())
            system->ChangeTimeSignature(recorder, prev->GetTimeSignatureRecord());
        for (int track = 0; track < part.GetTrackCount(); ++track)
            CMidiMeasure::Create(recorder, *part.GetTrack(track), *system);
    }
    // The signature and the measures are made before End, so they belong to the same recorded step
    // as the system.
    recorder.End();
    return system;
}

} // namespace ov
