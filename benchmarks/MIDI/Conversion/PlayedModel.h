#pragma once

// What the quantizing and converting benchmarks start from: a played
// 16-track, 200-measure model (4/4 at division 480), eight notes a measure
// a few ticks off the sixteenth grid and a little shorter than an eighth.

#include "MIDI/Events/MidiNote.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"

#include <memory>

namespace ov::bench {

constexpr int kPlayedTracks = 16;
constexpr int kPlayedMeasures = 200;
constexpr int kPlayedNotesPerMeasure = 8;
constexpr int kPlayedNotes = kPlayedTracks * kPlayedMeasures * kPlayedNotesPerMeasure;

// Note n of a measure of track t sounds
// lowestKey + (n * noteStride + t * trackStride) % keyRange.
struct SPlayedPitches {
    int lowestKey = 48;
    int noteStride = 5;
    int trackStride = 1;
    int keyRange = 36;
};

inline std::unique_ptr<CMidi> PlayedModel(const SPlayedPitches& pitches)
{
    auto model = std::make_unique<CMidi>();
    model->SetDivision(480);
    CMidiPart* part = model->InsertNewPart(0);
    for (int track = 0; track < kPlayedTracks; ++track)
        part->AppendTrack(std::make_unique<CMidiTrack>(model->NewId(), part, false));
    for (int measure = 0; measure < kPlayedMeasures; ++measure)
        part->AppendSystem(true)->ApplyTimeSignature(4, 4, 24, 8);
    part->GetFirstSystem()->RecomputeStartTicks();
    for (int track = 1; track <= kPlayedTracks; ++track) {
        int jitter = track;
        for (CMidiMeasure* measure = part->GetTrack(track)->GetFirstMeasure(); measure != nullptr;
             measure = measure->GetNext()) {
            for (int n = 0; n < kPlayedNotesPerMeasure; ++n) {
                jitter = (jitter * 37 + 11) % 41;
                const LONG time = n * 240 + jitter - 20 + (n == 0 ? 20 : 0);
                const int key =
                    pitches.lowestKey + (n * pitches.noteStride + track * pitches.trackStride) % pitches.keyRange;
                measure->AddEvent(*new CMidiNote(model->NewId(), key, 90, time, 180 + jitter / 2));
            }
        }
    }
    return model;
}

} // namespace ov::bench
