// CNotatedValues: the units of the measure, one voice walked event by
// event, notes placed one by one or gathered into tuplets.

#include "MIDI/Conversion/NotatedValues.h"

#include "MIDI/Conversion/ConversionLogging.h"
#include "MIDI/Events/MidiDurationEndEvent.h"
#include "MIDI/Events/MidiNote.h"
#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiSystem.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Spans/TupletChunkData.h"
#include "Score/Staves/Staff.h"

#include <algorithm>

namespace ov {

namespace {

// Ratios tried for a tuplet member, as (normal, actual).
constexpr std::pair<int, int> kTupletRatios[] = { { 2, 3 }, { 3, 4 }, { 4, 5 }, { 4, 6 }, { 4, 7 } };
// The value bits of a length: 1024 (breve) down to 4 (128th).
constexpr int kValueBits = 0x7FC;

// Whether the highest value bit of the length is set and the bit right
// below it clear (the bits further down are not looked at).
bool HighestValueBitStandsAlone(int length)
{
    const int bits = length & kValueBits;
    // Zero must leave here, because the loop below looks for a set bit and would never end without
    // one.
    if (bits == 0)
        return false;
    int highest = 1 << 10;
    while ((bits & highest) == 0)
        highest >>= 1;
    // This tests the length itself, not the masked bits. 160 (128 + 32) passes because 64 is
    // clear, while 192 (128 + 64) fails.
    return (length & (highest >> 1)) == 0;
}

bool IsNoteOn(const CMidiTrackEvent* event)
{
    // The callers static_cast to CMidiNote on the strength of this answer, so the type check has
    // to stay beside the status check.
    return event->GetStatus() == CMidiTrackEvent::kNoteOn && dynamic_cast<const CMidiNote*>(event) != nullptr;
}

} // namespace

// The upper half of the options goes through a signed 32-bit type so that a downward transposition
// keeps its sign: 0xFFFFFFFE there becomes -2, and taking it off a pitch raises the pitch by 2.
CNotatedValues::CNotatedValues(CMidiMeasure& midiMeasure, CMeasure& measure, COperationRecorder& recorder,
                               std::uint64_t options)
    : m_midiMeasure(midiMeasure), m_measure(measure), m_recorder(recorder),
      m_transposition(static_cast<int>(static_cast<std::int32_t>(options >> 32)))
{
    const CMidiSystem* system = midiMeasure.GetSystem();
    // Leaving early keeps the beat units and tick counts at 0, which ConvertVoice refuses and
    // FractionOf answers with 0.0. It also keeps the division below away from a zero denominator.
    if (system == nullptr || system->GetDenominator() < 1)
        return;
    m_denominator = system->GetDenominator();
    m_beatUnits = kWholeUnits / m_denominator;
    m_beatTicks = system->GetBeatTicks();
    m_systemTicks = system->GetLength();
}

int CNotatedValues::PositionOf(LONG ticks) const
{
    // The product is formed in 64 bits and divided last, so only the end result is truncated. With
    // 480 ticks and 128 units to the beat, tick 240 gives 64 and tick 479 gives 127.
    return m_beatTicks > 0 ? static_cast<int>(static_cast<long long>(ticks) * m_beatUnits / m_beatTicks) : 0;
}

int CNotatedValues::LengthOf(LONG ticks) const
{
    // Measured against the whole note rather than the beat: 480 ticks in a quarter beat make 1920,
    // so 240 ticks become 240 x 512 / 1920 = 64. This matches the scale of PositionOf as long as
    // the denominator divides 512.
    const long long wholeTicks = static_cast<long long>(m_beatTicks) * m_denominator;
    return wholeTicks > 0 ? static_cast<int>(static_cast<long long>(ticks) * kWholeUnits / wholeTicks) : 0;
}

double CNotatedValues::FractionOf(int position) const
{
    if (m_beatUnits < 1 || m_systemTicks < 1)
        return 0.0;
    // Beats first, then the share of the system one beat takes. In 3/4 with 480 ticks to the beat
    // and 1440 to the system, position 128 is one beat and gives 1/3.
    return static_cast<double>(position) / m_beatUnits * (static_cast<double>(m_beatTicks) / m_systemTicks);
}

std::array<CNotatedValues::VoiceEvents, CNotatedValues::kVoiceCount> CNotatedValues::CollectVoiceEvents(
    const CMidiMeasure& measure)
{
    return CollectVoiceEvents(VoiceEvents(measure.GetEvents().begin(), measure.GetEvents().end()));
}

std::array<CNotatedValues::VoiceEvents, CNotatedValues::kVoiceCount> CNotatedValues::CollectVoiceEvents(
    const VoiceEvents& events)
{
    std::array<VoiceEvents, kVoiceCount> voices;
    auto add = [&voices](CMidiTrackEvent* event, int voice) {
        if (voice >= 0 && voice < kVoiceCount)
            voices[static_cast<std::size_t>(voice)].push_back(event);
    };
    for (CMidiTrackEvent* event : events) {
        if (event->GetStatus() == CMidiTrackEvent::kMeta) {
            add(event, 0);
            continue;
        }
        // An event that is neither a note-on nor the end of a note leaves this null and goes into
        // no list.
        const CMidiNote* note = IsNoteOn(event) ? static_cast<const CMidiNote*>(event) : nullptr;
        // A note end goes with the (last) piece that owns it.
        if (const auto* end = dynamic_cast<const CMidiDurationEndEvent*>(event))
            note = dynamic_cast<const CMidiNote*>(end->GetOwner());
        if (note != nullptr && !note->IsGenerated())
            add(event, note->GetVoice());
    }
    return voices;
}

bool CNotatedValues::ConvertVoice(const VoiceEvents& events, int voice)
{
    if (m_beatUnits < 1 || m_beatTicks < 1 || m_systemTicks < 1) {
        qCWarning(lcMidiConversion) << "Converting a measure refused: its time signature gives a beat of" << m_beatTicks
                          << "ticks and" << m_beatUnits << "units";
        return false;
    }
    // PlaceNote and the rest splitting read these points from the member, so they must hold this
    // voice's times before anything is written.
    m_splitPoints.clear();
    std::vector<LONG> times;
    for (const CMidiTrackEvent* event : events) {
        if (!IsNoteOn(event) && event->GetStatus() != CMidiTrackEvent::kNoteOff)
            continue;
        // Only neighbours are compared, so dropping repeated times relies on the events coming in
        // time order.
        if (times.empty() || times.back() != event->GetSecondTime())
            times.push_back(event->GetSecondTime());
    }
    for (LONG time : times)
        m_splitPoints.push_back(PositionOf(time));

    // The tick up to which the voice is accounted for. A note starting later than this leaves a
    // gap that becomes a rest, and the maximum taken at each note end keeps an earlier end from
    // moving it back.
    LONG filled = 0;
    STuplet group;
    for (CMidiTrackEvent* event : events) {
        if (event->GetStatus() == CMidiTrackEvent::kNoteOff) {
            filled = std::max(filled, event->GetSecondTime());
            continue;
        }
        if (!IsNoteOn(event))
            continue;
        auto& note = static_cast<CMidiNote&>(*event);
        const LONG time = note.GetSecondTime();
        if (filled < time) {
            SplitRest(PositionOf(filled), LengthOf(time - filled), kWholeUnits, voice);
            filled = time;
        }
        STuplet found;
        if (DetectTuplet(m_beatUnits, m_beatTicks, note.GetSecondDuration(), found)) {
            // A change of ratio or written value ends the run, and its notes are written singly.
            // The fresh group holds zeros, so the first member found also lands here, where
            // flushing the empty list does nothing.
            if (found.normal != group.normal || found.actual != group.actual || found.written != group.written) {
                PlaceGroup(group, voice);
                group = found;
            }
            group.notes.push_back(&note);
            // A length that comes to 0 units passes DetectTuplet with a written value of 0. The
            // check on it keeps such notes from becoming a tuplet, so they wait for the next
            // flush.
            if (group.normal > 0 && group.actual > 0 && group.written > 0
                && static_cast<int>(group.notes.size()) == group.actual) {
                CreateTuplet(group, voice);
                group = STuplet{};
            }
        } else {
            // A note of ordinary value closes an unfinished run: two triplet members followed by a
            // quarter are written as two single notes, then the quarter.
            PlaceGroup(group, voice);
            group = STuplet{};
            PlaceNote(note, voice);
        }
        // A piece that goes on into the next measure has no end here: it
        // fills the voice up to its own end all the same.
        const CMidiTrackEvent* end = note.GetEndEvent();
        // The sum is formed in 64 bits and held to the system length. A note at tick 1440 lasting
        // 960 in a system of 1920 fills the voice to 1920, not 2400.
        filled = end != nullptr && end->GetMeasure() == &m_midiMeasure
            ? end->GetSecondTime()
            : static_cast<LONG>(std::min<long long>(static_cast<long long>(time) + note.GetSecondDuration(),
                                                    m_systemTicks));
    }
    PlaceGroup(group, voice);

    // Split points show that the voice had notes even when nothing was filled, as with a
    // zero-length note at tick 0. The remaining time is then written as split rests instead of the
    // single whole-measure rest.
    if (filled > 0 || !m_splitPoints.empty()) {
        if (filled < m_systemTicks)
            SplitRest(PositionOf(filled), LengthOf(m_systemTicks - filled), kWholeUnits, voice);
    } else {
        m_measure.AddWholeRest(m_recorder);
    }
    return true;
}

void CNotatedValues::PlaceGroup(STuplet& group, int voice)
{
    // Only the list of notes is emptied. The ratio stays in the group, so a caller that goes on
    // using it assigns a new one.
    for (CMidiNote* note : group.notes)
        PlaceNote(*note, voice);
    group.notes.clear();
}

CChunk* CNotatedValues::PlaceNote(CMidiNote& note, int voice)
{
    // Clearing the heads first means a note that cannot be written does not keep heads from an
    // earlier conversion.
    note.SetHeads(nullptr, nullptr);
    const int position = PositionOf(note.GetSecondTime());
    const int length = LengthOf(note.GetSecondDuration());
    const int grid = m_beatUnits;
    const int pitch = note.GetPitch() - m_transposition;
    SHeads heads;
    // A plain or dotted length skips the beat lines and is cut only at the voice's split points:
    // 192 can stay one dotted quarter, while 160 (128 + 32) goes to SplitNote. A length of 0
    // passes as dotted and gets no head.
    if (!IsDottedForm(length))
        heads = SplitNote(pitch, position, length, grid, voice, &m_splitPoints);
    else if (grid != 0 && length != 0)
        heads = CreateNotePieces(pitch, position, length, grid, voice, &m_splitPoints);
    note.SetHeads(heads.first, heads.last);
    note.CopyNoteProperties(m_recorder);
    return heads.first;
}

bool CNotatedValues::DetectTuplet(int unitsPerBeat, int ticksPerBeat, LONG duration, STuplet& tuplet)
{
    if (unitsPerBeat < 1 || ticksPerBeat < 1)
        return false;
    // Exact truncation of ticks x units per tick.
    auto units = [&](long long ticks) { return static_cast<int>(ticks * unitsPerBeat / ticksPerBeat); };
    // A plain or dotted value is written as it is.
    const int length = units(duration);
    // The second test is needed because 0 counts as dotted. At 480 ticks and 128 units to the
    // beat, 240 ticks give 64 and stop here, while 160 ticks give 42 (101010 in binary) and go on
    // to the ratios.
    if (IsDottedForm(length) && (length & kValueBits) != 0)
        return false;
    // Every ratio gets the stricter test before one is accepted for a merely dotted value. For 68
    // ticks at 480 and 128, 2:3 gives 27 and 3:4 gives 24, both refused in the first pass, and 4:5
    // gives 22, which is taken although 24 is a dotted value.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& [normal, actual] : kTupletRatios) {
            // The ratio is applied to the ticks before the conversion to units: a 160-tick note
            // under 2:3 becomes 240 ticks, exactly 64 units, where scaling the truncated 42 would
            // give 63.
            const int written = units(static_cast<long long>(duration) * actual / normal);
            if (pass == 0 ? HighestValueBitStandsAlone(written) : IsDottedForm(written)) {
                tuplet.normal = normal;
                tuplet.actual = actual;
                tuplet.written = written;
                return true;
            }
        }
    }
    return false;
}

bool CNotatedValues::CreateTuplet(const STuplet& group, int voice)
{
    std::vector<CNoteChunk*> heads;
    bool all = true;
    for (CMidiNote* note : group.notes) {
        note->SetHeads(nullptr, nullptr);
        // Taken straight from the ticks, because whole units would shift tuplet members: tick 160
        // of a 480-tick beat lies at 42.67 units, which PositionOf cuts to 42.
        const double fraction = static_cast<double>(note->GetSecondTime()) / m_systemTicks;
        CNoteChunk* head = (group.written & kValueBits) != 0
            ? m_measure.AddNote(m_recorder, note->GetPitch() - m_transposition, fraction, group.written, voice)
            : nullptr;
        if (head == nullptr) {
            all = false;
            continue;
        }
        note->SetHeads(head, nullptr);
        note->CopyNoteProperties(m_recorder);
        heads.push_back(head);
    }
    // Heads already written stay in the measure when one member failed; just the tuplet over them
    // is left out.
    if (!all || heads.empty() || heads.front()->GetStem() == nullptr || heads.back()->GetStem() == nullptr)
        return false;
    // Just outside the first and the last member, so that the markers sort
    // around them (a member at position 0 puts the start marker at -1).
    const int start = heads.front()->GetStem()->GetPosition() - 1;
    const int end = heads.back()->GetStem()->GetPosition() + 1;
    CTupletChunkData* tuplet = CTupletChunkData::Create(&m_recorder, m_measure, start, m_measure, end);
    if (tuplet == nullptr)
        return false;
    tuplet->SetVoice(m_recorder, voice);
    // The actual count comes first here, the reverse of the ratio table: the entry (2, 3) is
    // recorded as 3, 2.
    tuplet->RecordRatio(m_recorder, group.actual, group.normal, CTupletChunkData::DefaultText(group.actual, group.normal));
    if (CStaff* staff = m_measure.GetStaff())
        staff->UpdateSpans();
    m_measure.BeamAutomatically(m_recorder);
    m_measure.UpdateTiming();
    return true;
}

} // namespace ov
