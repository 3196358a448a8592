// CMidiQuantizer: the rounding rules, the passes over a model, a part or a
// track, and the changes of one event, recorded or direct.

#include "MIDI/Conversion/MidiQuantizer.h"

#include "MIDI/Conversion/ConversionLogging.h"
#include "MIDI/Events/MidiNote.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "Score/Operations/Midi/MidiRecordedEdits.h"

#include <algorithm>
#include <limits>

namespace ov {

namespace {

// Brings 64-bit results back into LONG: a value near the upper end that is rounded up stays at the
// maximum instead of wrapping round.
LONG QuantizerClamp(long long value)
{
    return static_cast<LONG>(std::clamp<long long>(value, std::numeric_limits<LONG>::min(),
                                                   std::numeric_limits<LONG>::max()));
}

// Visits the tracks part by part, in index order.
template <typename Visit>
void ForEachQuantizerTrack(CMidi& model, Visit&& visit)
{
    for (int part = 0; part < model.GetPartCount(); ++part) {
        CMidiPart& each = *model.GetPart(part);
        for (int track = 0; track < each.GetTrackCount(); ++track)
            visit(*each.GetTrack(track));
    }
}

} // namespace

// Entries without a note are left out, so the result can be shorter than the group and its indexes
// don't match those of the entries.
std::vector<CMidiNote*> CMidiQuantizer::STupletGroup::GetNotes() const
{
    std::vector<CMidiNote*> notes;
    for (const SEntry& entry : entries) {
        if (entry.note != nullptr)
            notes.push_back(entry.note);
    }
    return notes;
}

// On a grid of 120 in nearest mode, 170 gives 120 and 181 gives 240; exactly half, 180, goes down.
// In up mode 121 gives 240, and 120 stays. Any other mode rounds down. A grid below 1 leaves the
// value as it is.
LONG CMidiQuantizer::RoundByMode(LONG value, LONG grid) const
{
    if (grid < 1)
        return value;
    const long long remainder = value % grid;
    long long rounded = static_cast<long long>(value) - remainder;
    if (m_mode == kModeNearest) {
        if (remainder > grid / 2)
            rounded += grid;
    } else if (m_mode == kModeUp) {
        if (remainder > 0)
            rounded += grid;
    }
    return QuantizerClamp(rounded);
}

// Rounds to the nearest line whatever the mode is. The grid must be at least 1: nothing here tests
// it, and zero would divide by zero.
LONG CMidiQuantizer::RoundNearest(LONG value, LONG grid)
{
    const long long remainder = value % grid;
    return QuantizerClamp(static_cast<long long>(value) - remainder + (remainder > grid / 2 ? grid : 0));
}

// The bounds are exclusive: on a grid of 120 with a tolerance of 10, 125 is on the grid and 130 is
// not. A tolerance of 0 accepts nothing, not even an exact hit.
bool CMidiQuantizer::IsOnGrid(LONG value, LONG grid) const
{
    if (grid < 1)
        return false;
    const LONG remainder = value % grid;
    return -m_tolerance < remainder && remainder < m_tolerance;
}

// With tuplet groups on, a smallest grid of 1 is refused, because 1 * 2 / 3 is 0 in whole numbers,
// while 2 gives 1 and passes. A grid of 120 is tested as 80.
bool CMidiQuantizer::CheckGrids(LONG startGrid, LONG lengthGrid) const
{
    const LONG smallest = std::min(startGrid, lengthGrid);
    // The tuplet runs are measured on two thirds of the smaller grid.
    const LONG tupletGrid = m_bTupletGroups ? static_cast<LONG>(static_cast<long long>(smallest) * 2 / 3) : smallest;
    if (smallest >= 1 && tupletGrid >= 1)
        return true;
    qCWarning(lcMidiConversion) << "Quantizing refused: a grid of" << std::min(smallest, tupletGrid)
                      << "ticks is below one tick (the division is too small for the note value)";
    return false;
}

// Checking the grids before the loop means a refusal leaves the model untouched. The tracks check
// the same grids again, so their results need no look.
bool CMidiQuantizer::QuantizeModelMeasures(CMidi& model, LONG startGrid, LONG lengthGrid)
{
    if (!CheckGrids(startGrid, lengthGrid))
        return false;
    ForEachQuantizerTrack(model, [&](CMidiTrack& track) { QuantizeTrackMeasures(track, startGrid, lengthGrid); });
    return true;
}

bool CMidiQuantizer::QuantizePartMeasures(CMidiPart& part, LONG startGrid, LONG lengthGrid)
{
    if (!CheckGrids(startGrid, lengthGrid))
        return false;
    for (int track = 0; track < part.GetTrackCount(); ++track)
        QuantizeTrackMeasures(*part.GetTrack(track), startGrid, lengthGrid);
    return true;
}

bool CMidiQuantizer::QuantizeTrackMeasures(CMidiTrack& track, LONG startGrid, LONG lengthGrid)
{
    if (!CheckGrids(startGrid, lengthGrid))
        return false;
    for (CMidiMeasure* measure = track.GetFirstMeasure(); measure != nullptr; measure = measure->GetNext())
        QuantizeMeasure(*measure, startGrid, lengthGrid);
    return true;
}

// Passes kDuration where the track passes hand over kNoteOff; that argument is the one difference
// between the two families. The grids aren't checked here, as the passes above have done it.
bool CMidiQuantizer::QuantizeMeasure(CMidiMeasure& measure, LONG startGrid, LONG lengthGrid)
{
    return QuantizeMeasureEvents(measure, startGrid, lengthGrid, ELength::kDuration);
}

bool CMidiQuantizer::QuantizeModelTracks(CMidi& model, LONG startGrid, LONG lengthGrid)
{
    if (!CheckGrids(startGrid, lengthGrid))
        return false;
    ForEachQuantizerTrack(model, [&](CMidiTrack& track) { QuantizeTrack(track, startGrid, lengthGrid); });
    return true;
}

// Goes through the same measures as QuantizeTrackMeasures, but calls QuantizeMeasureEvents
// directly so that it can choose the note-off variant.
bool CMidiQuantizer::QuantizeTrack(CMidiTrack& track, LONG startGrid, LONG lengthGrid)
{
    if (!CheckGrids(startGrid, lengthGrid))
        return false;
    for (CMidiMeasure* measure = track.GetFirstMeasure(); measure != nullptr; measure = measure->GetNext())
        QuantizeMeasureEvents(*measure, startGrid, lengthGrid, ELength::kNoteOff);
    return true;
}

// No grid is involved, so unlike the quantizing passes it can't be refused.
void CMidiQuantizer::HarmonizeModelChords(CMidi& model, bool harmonise)
{
    ForEachQuantizerTrack(model, [&](CMidiTrack& track) {
        for (CMidiMeasure* measure = track.GetFirstMeasure(); measure != nullptr; measure = measure->GetNext())
            HarmonizeChords(*measure, harmonise);
    });
}

// The time counts from the start of the system. The recorded edit wants the tick in the whole
// piece, so with a system starting at 1920 a time of 240 is passed as 2160; the direct change
// keeps 240. Without a model or a system, the direct way is taken.
void CMidiQuantizer::MoveEvent(CMidiMeasure& measure, CMidiTrackEvent& event, LONG time)
{
    CMidi* model = event.GetMidi();
    const CMidiSystem* system = measure.GetSystem();
    if (m_pRecorder != nullptr && model != nullptr && system != nullptr)
        SetMidiEventTime(*m_pRecorder, *model, event, system->GetStartTick() + time, false);
    else
        event.SetTimes(time, time);
}

// Unlike MoveEvent, both ways take the tick in the whole piece. The sum is made in 64 bits and
// clamped, so a far position can't overflow. With neither a recorder nor a track, nothing happens.
void CMidiQuantizer::MoveNote(CMidiNote& note, LONG systemStart, LONG time, LONG length)
{
    const LONG tick = QuantizerClamp(static_cast<long long>(systemStart) + time);
    if (m_pRecorder != nullptr)
        note.SetTimeAndTiedDuration(*m_pRecorder, tick, length);
    else if (CMidiTrack* track = note.GetTrack())
        track->MoveNoteTo(note, tick, length);
}

// The recorder decides, as in MoveNote: with one the change is recorded on the note, without one
// the track makes it directly.
void CMidiQuantizer::SetLength(CMidiNote& note, LONG length)
{
    if (m_pRecorder != nullptr)
        note.SetTiedDuration(*m_pRecorder, length);
    else if (CMidiTrack* track = note.GetTrack())
        track->SetNoteDuration(note, length);
}

void CMidiQuantizer::DeleteNote(CMidiNote& note)
{
    // The recorded deletion is complete in itself, so the direct steps below must not follow it.
    if (m_pRecorder != nullptr) {
        note.Delete(*m_pRecorder);
        return;
    }
    // The tied pieces go first, so that none is left behind without its
    // first piece.
    if (CMidiTrack* track = note.GetTrack())
        track->SetNoteDuration(note, 0);
    // Comes last because the step before still needs the note in its place.
    if (CMidiMeasure* measure = note.GetMeasure())
        measure->RemoveEvent(note, true);
}

} // namespace ov
