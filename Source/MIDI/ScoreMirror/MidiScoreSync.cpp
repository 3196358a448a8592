// The settings a MIDI system copies from its column, the key of a MIDI
// measure and the filling of a MIDI measure from its measure.

#include "MIDI/ScoreMirror/MidiScoreBuild.h"

#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/ScoreMirror/MidiEventSync.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Durations/TabulatureStemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Chunks/Notes/NoteBaseChunk.h"
#include "Score/Chunks/Notes/TabulatureNoteChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Spans/LongChunkEnd.h"
#include "Score/Systems/System.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace ov {

namespace {

// What a time-signature meta event of a score's system carries as its third
// and fourth data bytes.
constexpr int kScoreClocksPerClick = 120;
constexpr int kScoreThirtySecondsPerQuarter = 8;
// Where a multi-measure rest must end at the latest: half the tick range, so
// that the systems behind a damaged count keep room for their own measures
// and events.
constexpr long long kMultiRestTickLimit = std::numeric_limits<LONG>::max() / 2;

// The note heads of a stem or the notes of a tablature stem, in the
// voice's note order.
std::vector<CNoteBaseChunk*> SyncVoiceNotes(const CChunk& voice)
{
    std::vector<CNoteBaseChunk*> notes;
    if (const auto* stem = dynamic_cast<const CStemChunk*>(&voice)) {
        for (int index = 0; index < stem->GetNoteCount(); ++index) {
            if (auto* note = dynamic_cast<CNoteBaseChunk*>(stem->GetNote(index)))
                notes.push_back(note);
        }
    } else if (const auto* tabStem = dynamic_cast<const CTabulatureStemChunk*>(&voice)) {
        for (int index = 0; index < tabStem->GetNoteCount(); ++index) {
            if (CTabulatureNoteChunk* note = tabStem->GetNote(index))
                notes.push_back(note);
        }
    }
    return notes;
}

// The MIDI measure's track index in its part, or -1.
int SyncTrackIndexOf(const CMidiMeasure& midiMeasure)
{
    const CMidiTrack* track = midiMeasure.GetTrack();
    return track != nullptr ? track->GetIndex() : -1;
}

} // namespace

int MidiMeasureCountOf(const CMidiSystem& midiSystem, int multiRest)
{
    const int count = std::max(multiRest, 1);
    const long long measureLength = midiSystem.GetMeasureLength();
    if (measureLength <= 0)
        return count;
    const long long room = (kMultiRestTickLimit - midiSystem.GetStartTick()) / measureLength;
    return static_cast<int>(std::clamp<long long>(count, 1, std::max<long long>(room, 1)));
}

void SyncMidiSystem(CSystem& system, CMidiSystem& midiSystem)
{
    int numerator = 4;
    int denominator = 4;
    if (const auto* signature = dynamic_cast<const CTimeSignatureChunk*>(system.GetTimeSignature()))
        signature->GetFraction(numerator, denominator);
    if (denominator <= 0)
        denominator = numerator;
    midiSystem.ApplyTimeSignature(numerator, denominator, kScoreClocksPerClick, kScoreThirtySecondsPerQuarter);
    const int count = MidiMeasureCountOf(midiSystem, system.GetMultiRest());
    if (count != midiSystem.GetMeasureCount())
        midiSystem.SetMeasureCount(count);
    midiSystem.SetOwnTiming(system.UsesLock());
    CMidiPart& part = midiSystem.GetPart();
    for (int index = 0; index < part.GetTrackCount(); ++index)
        part.GetTrack(index)->UpdateEndOfTrackPosition();
}

void SyncMidiSystem(CMeasure& measure, CMidiMeasure& midiMeasure)
{
    CSystem* system = measure.GetSystem();
    CMidiSystem* midiSystem = midiMeasure.GetSystem();
    if (system != nullptr && midiSystem != nullptr)
        SyncMidiSystem(*system, *midiSystem);
}

void SetMidiMeasureKey(CMidiMeasure& midiMeasure, int key)
{
    CMidiSystem* midiSystem = midiMeasure.GetSystem();
    const int track = SyncTrackIndexOf(midiMeasure);
    if (midiSystem != nullptr && track >= 0)
        midiSystem->SetKeySignature(track, key, 0);
}

void SyncMidiKeySignature(CMeasure& measure, CMidiMeasure& midiMeasure)
{
    if (const CKeySignatureChunk* key = measure.GetKeySignature())
        SetMidiMeasureKey(midiMeasure, key->GetMidiKey());
}

bool SyncMidiMeasure(CMeasure& measure, CMidiMeasure& midiMeasure)
{
    SyncMidiSystem(measure, midiMeasure);
    SyncMidiKeySignature(measure, midiMeasure);
    midiMeasure.SetRepeatLast(measure.IsRepeatLast());

    // Copies: a chunk's synchronisation may change what the measure holds.
    const std::vector<CScoreObject*> chunks(measure.GetChunks().begin(), measure.GetChunks().end());
    for (CScoreObject* object : chunks) {
        auto* chunk = dynamic_cast<CChunk*>(object);
        if (chunk == nullptr)
            continue;
        if (const auto* event = dynamic_cast<const CVerticalEventChunk*>(chunk)) {
            for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
                CChunk* voice = event->GetVoiceChunk(slot);
                if (voice == nullptr)
                    continue;
                for (CNoteBaseChunk* note : SyncVoiceNotes(*voice))
                    SyncMidiNote(*note, midiMeasure, nullptr);
                SyncMidiEvent(*voice, midiMeasure, nullptr);
            }
        }
        SyncMidiEvent(*chunk, midiMeasure, nullptr);
    }
    for (CScoreObject* object : chunks) {
        const auto* marker = dynamic_cast<const CLongChunkEnd*>(object);
        if (marker != nullptr && marker->IsStartMarker())
            CreateMidiGroup(*marker->GetSpanData());
    }
    if (CMidiTrack* track = midiMeasure.GetTrack()) {
        if (CMidiPart* part = track->GetPart())
            part->ProcessChangedMeasures(true);
    }
    return true;
}

} // namespace ov
