// The write-back of edited MIDI measures: the order of the measures, the
// lists the callers build, and the rebuild itself step by step.

#include "MIDI/Conversion/MidiWriteBack.h"

#include "MIDI/Conversion/MidiToScoreConverter.h"
#include "MIDI/Conversion/WriteBackBracket.h"
#include "MIDI/Conversion/WriteBackSnapshot.h"
#include "MIDI/Events/MidiNote.h"
#include "MIDI/Events/MidiOrder.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Staves/Staff.h"

#include <algorithm>

namespace ov {

namespace {

int SystemIndexOf(const CMidiMeasure* measure)
{
    return measure != nullptr && measure->GetSystem() != nullptr ? measure->GetSystem()->GetIndex() : -1;
}

int TrackNumberOf(const CMidiMeasure* measure)
{
    return measure != nullptr && measure->GetTrack() != nullptr ? measure->GetTrack()->GetSortIndex() : -1;
}

bool IsWriteBackNoteOn(const CMidiTrackEvent* event)
{
    return event->GetStatus() == CMidiTrackEvent::kNoteOn && dynamic_cast<const CMidiNote*>(event) != nullptr;
}

std::vector<CMidiNote*> NoteOnsOf(const CMidiMeasure& measure)
{
    std::vector<CMidiNote*> notes;
    for (CMidiTrackEvent* event : measure.GetEvents()) {
        if (IsWriteBackNoteOn(event))
            notes.push_back(static_cast<CMidiNote*>(event));
    }
    return notes;
}

// A note made in the MIDI views has no notation voice yet; unwritten it
// would vanish from the MIDI measure too when that is refilled from the
// notation, so it goes to the first voice.
void GiveVoices(const CMidiMeasure& measure)
{
    for (CMidiNote* note : NoteOnsOf(measure)) {
        const int voice = note->GetVoice();
        if (voice < 0 || voice >= CNotatedValues::kVoiceCount)
            note->StoreVoice(0);
    }
}

// The heads a conversion wrote are read only while it runs.
void ForgetWrittenHeads(const std::vector<SWriteBackPair>& pairs)
{
    for (const SWriteBackPair& pair : pairs) {
        for (CMidiNote* note : NoteOnsOf(*pair.midi))
            note->SetHeads(nullptr, nullptr);
    }
}

// The notes that continue across a rebuilt barline: a piece whose heads
// were written here and whose next piece continues it, and a piece written
// here whose previous piece kept its old notation (it was not rebuilt).
void CollectBarlineTies(const std::vector<SWriteBackPair>& pairs, CNotatedValues::PendingTies& pending)
{
    for (const SWriteBackPair& pair : pairs) {
        for (CMidiNote* note : NoteOnsOf(*pair.midi)) {
            CMidiNote* next = note->GetNextTie();
            if (next != nullptr && next->GetPrevTie() == note && note->GetLastHead() != nullptr)
                pending.emplace_back(note, next);
            CMidiNote* previous = note->GetPrevTie();
            if (previous != nullptr && previous->GetNextTie() == note && note->GetFirstHead() != nullptr
                && previous->GetLastHead() == nullptr)
                pending.emplace_back(previous, note);
        }
    }
}

// Notes edited without a record leave without one: their ids mean nothing
// to the history, and undone the bracket makes each restored head its note.
// What note groups made goes with the clearing.
void DropNotes(CMidiMeasure& measure)
{
    for (;;) {
        const std::vector<CMidiNote*> notes = NoteOnsOf(measure);
        const auto own = std::find_if(notes.begin(), notes.end(),
                                      [](const CMidiNote* note) { return !note->IsGenerated(); });
        if (own == notes.end())
            break;
        measure.RemoveEvent(**own, true);
    }
}

// The rebuild of the paired measures, in the caller's open transaction.
void RebuildPairs(std::vector<SWriteBackPair>& pairs, COperationRecorder& recorder, IMidiEditModel& model,
                  EMidiNoteEdits edits)
{
    CWriteBackSnapshot snapshot;
    snapshot.Take(pairs);

    std::vector<std::vector<CMidiNote*>> linked;
    for (const SWriteBackPair& pair : pairs) {
        std::vector<CMidiNote*> notes;
        for (CMidiNote* note : NoteOnsOf(*pair.midi)) {
            if (note->GetScoreObject() != nullptr)
                notes.push_back(note);
        }
        linked.push_back(std::move(notes));
    }
    COpWriteBackBracket::Run(recorder, model, COpWriteBackBracket::EEnd::Opening, pairs);
    for (std::size_t index = 0; index < pairs.size(); ++index)
        snapshot.LinkNotesToSnapshot(pairs[index], linked[index]);
    for (SWriteBackPair& pair : pairs) {
        pair.score->DeleteVerticalEvents(recorder);
        pair.score->DeleteChunksOfKind(recorder, MakeKind("tup["), true);
        pair.score->DeleteChunksOfKind(recorder, MakeKind("tup]"), true);
        GiveVoices(*pair.midi);
        pair.midi->CollectVoices();
    }
    ForgetWrittenHeads(pairs);
    CNotatedValues::PendingTies pending;
    for (SWriteBackPair& pair : pairs)
        CMidiToScoreConverter::ConvertMeasure(*pair.midi, *pair.score, recorder,
                                              CMidiToScoreConverter::kWriteBackOptions, pending);
    CollectBarlineTies(pairs, pending);
    for (SWriteBackPair& pair : pairs) {
        if (pair.snapshot == nullptr)
            continue;
        pair.score->PlaceEventsByTime(recorder, *pair.snapshot);
        pair.score->CopyBeamGrouping(recorder, *pair.snapshot);
    }
    for (SWriteBackPair& pair : pairs)
        pair.midi->UnlinkEvents();
    snapshot.Release();

    for (SWriteBackPair& pair : pairs)
        pair.midi->LinkScoreObject(pair.score);
    CStaff* lastStaff = pairs.back().score->GetStaff();
    CNotatedValues::TieAcrossMeasures(recorder, pending, lastStaff != nullptr ? lastStaff->GetPart() : nullptr);
    ForgetWrittenHeads(pairs);

    for (SWriteBackPair& pair : pairs) {
        if (edits == EMidiNoteEdits::Unrecorded)
            DropNotes(*pair.midi);
        pair.midi->ClearEvents(recorder);
    }
    if (CMidiTrack* track = pairs.front().midi->GetTrack())
        track->UpdateEndOfTrackPosition();
    COpWriteBackBracket::Run(recorder, model, COpWriteBackBracket::EEnd::Closing, pairs);
}

} // namespace

bool WriteBackOrder(const CMidiMeasure* a, const CMidiMeasure* b)
{
    return CompareMeasures(SystemIndexOf(a), TrackNumberOf(a), SystemIndexOf(b), TrackNumberOf(b));
}

void WriteBackMidiMeasures(const std::vector<CMidiMeasure*>& measures, COperationRecorder& recorder,
                           EMidiNoteEdits edits)
{
    std::vector<CMidiMeasure*> sorted;
    for (CMidiMeasure* measure : measures) {
        if (measure != nullptr && std::find(sorted.begin(), sorted.end(), measure) == sorted.end())
            sorted.push_back(measure);
    }
    std::stable_sort(sorted.begin(), sorted.end(), WriteBackOrder);
    std::vector<SWriteBackPair> pairs;
    for (CMidiMeasure* measure : sorted) {
        if (CMeasure* score = measure->GetScoreMeasure())
            pairs.push_back(SWriteBackPair{ measure, score, nullptr });
    }
    if (pairs.empty())
        return;

    const CMidiTrack* track = pairs.front().midi->GetTrack();
    if (track == nullptr || track->GetPart() == nullptr)
        return;
    recorder.Begin(0);
    RebuildPairs(pairs, recorder, track->GetPart()->GetModel(), edits);
    recorder.End();
}

void WriteBackMidiTrack(CMidiTrack& track, COperationRecorder& recorder)
{
    if (track.GetStaff() == nullptr)
        return;
    std::vector<CMidiMeasure*> measures;
    for (CMidiMeasure* measure = track.GetFirstMeasure(); measure != nullptr; measure = measure->GetNext())
        measures.push_back(measure);
    WriteBackMidiMeasures(measures, recorder);
}

void WriteBackMidiPart(CMidiPart& part, COperationRecorder& recorder)
{
    if (part.GetScorePart() == nullptr)
        return;
    for (int index = 0; index < part.GetTrackCount(); ++index)
        WriteBackMidiTrack(*part.GetTrack(index), recorder);
}

void CollectNoteMeasures(const CMidiNote& note, std::vector<CMidiMeasure*>& measures)
{
    std::stable_sort(measures.begin(), measures.end(), WriteBackOrder);
    // Back to the first piece along both kinds of links; a damaged chain
    // ends after as many steps as a chain may have.
    const CMidiNote* first = &note;
    for (int steps = 0; steps < CMidiNote::kMaxChainLength; ++steps) {
        const CMidiNote* previous = first->GetPrevTie() != nullptr ? first->GetPrevTie() : first->GetPrevPiece();
        if (previous == nullptr)
            break;
        first = previous;
    }
    int steps = 0;
    for (const CMidiNote* piece = first; piece != nullptr && steps < CMidiNote::kMaxChainLength;
         piece = piece->GetNextTie(), ++steps) {
        CMidiMeasure* measure = piece->GetMeasure();
        if (measure == nullptr)
            continue;
        const auto at = std::lower_bound(measures.begin(), measures.end(), measure, WriteBackOrder);
        if (std::find(measures.begin(), measures.end(), measure) == measures.end())
            measures.insert(at, measure);
    }
}

} // namespace ov
