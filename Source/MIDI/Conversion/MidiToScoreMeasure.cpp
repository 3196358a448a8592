// CMidiToScoreConverter: one MIDI measure written into one score measure.

#include "MIDI/Conversion/MidiToScoreConverter.h"

#include "MIDI/Events/MidiNote.h"
#include "MIDI/Events/MidiOrder.h"
#include "MIDI/MetaEvents/MidiMetaKeySignature.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiTrack.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Measures/Measure.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace ov {

namespace {

constexpr int kLargestKey = 7;
constexpr int kKeyModulus = 8;

bool IsWrittenNoteOn(const CMidiTrackEvent* event)
{
    // The status alone is not enough: the caller casts statically to a note once this holds.
    return event->GetStatus() == CMidiTrackEvent::kNoteOn && dynamic_cast<const CMidiNote*>(event) != nullptr;
}

// The note the piece goes on in: its next tie piece, or, for a piece that
// sounds to the barline without an end here, the note of its pitch at tick 0
// of the track's next measure (which then takes the piece's voice).
CMidiNote* ContinuationOf(CMidiNote& note)
{
    // A tie whose next piece does not point back gives no continuation, and the barline search
    // below is not tried either.
    if (CMidiNote* next = note.GetNextTie())
        return next->GetPrevTie() == &note ? next : nullptr;
    const CMidiMeasure* measure = note.GetMeasure();
    const CMidiTrackEvent* end = note.GetEndEvent();
    if (measure == nullptr || measure->GetNext() == nullptr || (end != nullptr && end->GetMeasure() == measure))
        return nullptr;
    // In a measure of 1920, a piece at 1440 lasting 480 reaches the barline and goes on; one
    // lasting 479 stops short and does not.
    if (static_cast<long long>(note.GetSecondTime()) + note.GetSecondDuration() < measure->GetLength())
        return nullptr;
    // The stored voice changes a note of the next measure, so that both ends of the tie are in one
    // voice when that measure is converted after this one.
    auto* next = dynamic_cast<CMidiNote*>(measure->GetNext()->FindNoteOn(0, note.GetPitch()));
    if (next != nullptr && next != &note)
        next->StoreVoice(note.GetVoice());
    return next != &note ? next : nullptr;
}

// Voices 1 and 3 point their stems the other way (through their beam when
// they are beamed).
void FlipOddVoiceStems(CMeasure& measure, COperationRecorder& recorder)
{
    std::vector<CVerticalEventChunk*> events;
    measure.CollectVerticalEvents(events);
    for (const CVerticalEventChunk* event : events) {
        for (int voice : { 1, 3 }) {
            // The cast skips voices whose chunk at this event is not a stem.
            if (auto* stem = dynamic_cast<CStemChunk*>(event->GetVoiceChunk(voice)))
                stem->FlipStem(recorder, false);
        }
    }
}

} // namespace

int CMidiToScoreConverter::GetMeasureKey(const CMidiMeasure& measure)
{
    const CMidiMetaKeySignature* key = measure.GetKeySignature(true);
    return FoldKey(key != nullptr ? key->GetKey() : 0);
}

int CMidiToScoreConverter::FoldKey(int sharps)
{
    // The remainder keeps the sign of the count: 9 sharps become 1, -9 becomes -1, and 8 either
    // way becomes 0, while 7 stays 7.
    return std::abs(sharps) > kLargestKey ? sharps % kKeyModulus : sharps;
}

CMeasure* CMidiToScoreConverter::ConvertMeasure(CMidiMeasure& midiMeasure, CMeasure& measure,
                                                COperationRecorder& recorder, std::uint64_t options,
                                                CNotatedValues::PendingTies& pending)
{
    // A copy in notation order: the measure's own list keeps its order.
    CNotatedValues::VoiceEvents events(midiMeasure.GetEvents().begin(), midiMeasure.GetEvents().end());
    // Stable, so events the notation order ranks as equal stay in the order of the measure's list.
    std::stable_sort(events.begin(), events.end(), [](const CMidiTrackEvent* a, const CMidiTrackEvent* b) {
        return CompareMeasureEventsNotated(*a, *b);
    });

    const int key = GetMeasureKey(midiMeasure);
    const int kind = key > 0 ? CKeySignatureChunk::kSharps : key < 0 ? CKeySignatureChunk::kFlats : 0;
    // No key signature in force is the key without accidentals already.
    const CKeySignatureChunk* inForce = measure.GetKeySignature();
    const int count = inForce != nullptr ? inForce->GetCount() : 0;
    // The order of the tests matters: a missing signature counts as 0, so with a key other than 0
    // the first test already holds and the pointer is not read. A key of -3 asks for count 3 with
    // flats and replaces three sharps.
    if (count != std::abs(key) || (key != 0 && inForce->GetAccidentalKind() != kind))
        measure.SetKeySignature(recorder, std::abs(key), kind, false);

    const auto voices = CNotatedValues::CollectVoiceEvents(events);
    bool hasNotes = false;
    for (const CNotatedValues::VoiceEvents& voice : voices) {
        for (CMidiTrackEvent* event : voice) {
            if (!IsWrittenNoteOn(event))
                continue;
            hasNotes = true;
            auto& note = static_cast<CMidiNote&>(*event);
            // Only pairs are gathered here. The partner may lie in the next measure, which may not
            // be written yet, so the ties are left to whoever holds the pending list.
            if (CMidiNote* next = ContinuationOf(note))
                pending.emplace_back(&note, next);
        }
    }

    midiMeasure.CollectVoices();
    CNotatedValues writer(midiMeasure, measure, recorder, options);
    bool anyVoice = false;
    for (int voice = 0; voice < CNotatedValues::kVoiceCount; ++voice) {
        if (!midiMeasure.IsVoiceUsed(voice))
            continue;
        anyVoice = true;
        writer.ConvertVoice(voices[static_cast<std::size_t>(voice)], voice);
    }
    // A measure with no voice in use still goes through the writer once, as voice 0.
    if (!anyVoice)
        writer.ConvertVoice(voices[0], 0);

    // Any bit set in a byte turns its step on: 0x01010101 runs all three passes, 0x1 none. The
    // flip comes after normalising and so works on the voices as that step leaves them.
    if ((options & 0xFF00) != 0)
        measure.NormalizeVoices(recorder, false, true);
    if ((options & 0xFF0000) != 0)
        FlipOddVoiceStems(measure, recorder);
    // The mask is an unsigned 32-bit value, so it widens with zeros and the transposition in the
    // upper half cannot switch on beaming.
    if ((options & 0xFF000000) != 0)
        measure.BeamAutomatically(recorder);

    // Compared first so that no change is recorded when the visibility is already right.
    if (measure.IsVisible() != hasNotes)
        measure.SetVisible(recorder, hasNotes);

    const CMidiTrack* track = midiMeasure.GetTrack();
    const CMidi* model = track != nullptr && track->GetPart() != nullptr ? &track->GetPart()->GetModel() : nullptr;
    // The model's score is tested for null as well, since otherwise two missing scores would
    // compare equal and link the measures.
    if (model != nullptr && model->GetScore() != nullptr && model->GetScore() == measure.GetScore())
        midiMeasure.LinkScoreObject(&measure);
    return &measure;
}

} // namespace ov
