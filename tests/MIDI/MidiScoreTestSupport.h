#pragma once

// A score of one staff whose columns each hold one measure, linked with a
// real MIDI model that mirrors it (a track for the staff, a system per
// column, a MIDI measure per measure), with an undo history. Heads are
// made in stems of new columns, which give them their MIDI notes; a test
// moves a note to the ticks it needs.

#include "MIDI/Events/MidiNote.h"
#include "MIDI/MidiModelTestSupport.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/ScoreMirror/MidiEventSync.h"
#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov::test {

// A quarter note in score ticks.
constexpr int kQuarter = CDurationChunk::kQuarterTicks;

// Turns the score-to-MIDI sync on again whatever a test does with it.
struct SyncSwitchGuard {
    ~SyncSwitchGuard() { SetMidiSyncEnabled(true); }
};

struct MidiScoreGrid {
    // Staff positions of heads in the own staff under the treble clef.
    static constexpr int kE4 = CNoteChunk::kOwnStaff | 0x8000;
    static constexpr int kG4 = CNoteChunk::kOwnStaff | 0x8002;
    static constexpr int kB4 = CNoteChunk::kOwnStaff | 0x8004;

    explicit MidiScoreGrid(int columns)
    {
        document.score = &score;
        score.SetDocument(&document);
        part = new CPart(NewId());
        score.AddPart(part);
        part->AttachNew(&score);
        grid = part->GetSystemManager();
        for (int column = 1; column < columns; ++column)
            grid->AddSystem(direct, column, false);
        for (int column = 0; column < columns; ++column)
            grid->GetSystem(column)->SetWidth(0x2000);
        history.SetDocument(&document);

        score.LinkMidi(model, true);
        EXPECT_NE(part->GetMidiObject(), nullptr);
    }

    DWORD NewId() { return static_cast<DWORD>(++document.idCounter); }
    CMeasure* Measure(int column) const { return grid->GetSystem(column)->GetMeasure(0); }
    CMidiMeasure* MidiMeasure(int column) const { return dynamic_cast<CMidiMeasure*>(Measure(column)->GetMidiObject()); }

    // A stem of the duration code in a new column of the measure at the
    // position, with a head at each staff position.
    CStemChunk* Chord(int column, int position, const std::vector<int>& heads, int code = 4)
    {
        auto* event = new CVerticalEventChunk(NewId());
        event->SetPositionDirect(position);
        EXPECT_TRUE(Measure(column)->AddChunk(*event));
        auto* stem = dynamic_cast<CStemChunk*>(CStemChunk::Insert(direct, *event, -1, code));
        for (int head : heads)
            EXPECT_NE(stem != nullptr ? CNoteChunk::Insert(direct, *stem, head) : nullptr, nullptr);
        return stem;
    }
    static CNoteChunk* Head(const CStemChunk* stem, int index = 0)
    {
        return stem != nullptr ? dynamic_cast<CNoteChunk*>(stem->GetNote(index)) : nullptr;
    }

    // The head's MIDI note (made in the MIDI measure of its column when it
    // has none) at the ticks, both performed and notated.
    CMidiNote* MidiNoteFor(CNoteChunk& head, int column, LONG time, LONG duration)
    {
        if (head.GetMidiNote() == nullptr)
            model.AttachMidiNote(*Measure(column), head);
        CMidiNote* note = MidiNoteOf(head);
        EXPECT_NE(note, nullptr);
        if (note == nullptr)
            return nullptr;
        note->SetTimes(time, time);
        note->SetDurations(duration, duration);
        note->GetMeasure()->PlaceEvent(*note, nullptr);
        note->UpdateEndEvent();
        return note;
    }
    static CMidiNote* MidiNoteOf(const CNoteChunk& head) { return dynamic_cast<CMidiNote*>(head.GetMidiNote()); }

    // The note-ons and note-offs of the column's MIDI measure (a staff's
    // track also holds its end and program changes).
    int NoteEventCount(int column) const
    {
        int count = 0;
        for (const CMidiTrackEvent* event : MidiMeasure(column)->GetEvents()) {
            const int status = event->GetStatus();
            count += status == CMidiTrackEvent::kNoteOn || status == CMidiTrackEvent::kNoteOff ? 1 : 0;
        }
        return count;
    }
    // The note-offs of the staff's track.
    int CountNoteOffs() const
    {
        int count = 0;
        for (int column = 0; column < grid->GetSystemCount(); ++column) {
            for (const CMidiTrackEvent* event : MidiMeasure(column)->GetEvents())
                count += event->GetStatus() == CMidiTrackEvent::kNoteOff ? 1 : 0;
        }
        return count;
    }

    std::vector<BYTE> Save() { return SavedScoreBytes(score); }

    // The pools outlive the chunks that hold their records; the model goes
    // before the score, unlinking itself.
    CChunkBoxPool boxes;
    CChunkHitAreaPool hitAreas;
    FakeScoreDocument document;
    CScore score;
    FakeMidiDocument midiDocument;
    CMidi model{ &midiDocument };
    CPart* part = nullptr;
    CSystemManager* grid = nullptr;
    COperationHistory history;
    COperationRecorder direct{ &document, nullptr, &document.idCounter };
    COperationRecorder recorder{ &document, &history, &document.idCounter };
};

} // namespace ov::test
