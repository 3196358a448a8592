#pragma once

// A score of one part whose columns and staves the MIDI model mirrors, with
// the barline and jump layouts the play-order and iterator tests describe,
// and the MIDI side's measures to put events in.

#include "MIDI/Events/MidiNote.h"
#include "MIDI/MidiModelTestSupport.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/JumpChunk.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Parts/PlayOrder.h"
#include "Score/Score.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace ov::test {

// One barline of a layout: the left barline of column `at` (the last
// column's right barline for at = the column count).
struct BarlineLayout {
    BarlineLayout(int at, int type = CBarlineChunk::kSingle, DWORD endings = 0, bool endingEnd = false,
                  int playCount = 2, std::vector<int> jumps = {})
        : at(at), type(type), endings(endings), endingEnd(endingEnd), playCount(playCount), jumps(std::move(jumps))
    {
    }

    int at;
    int type;
    DWORD endings;
    bool endingEnd;
    int playCount;
    std::vector<int> jumps;
};

class PlaybackScore {
public:
    // The MIDI model reports to the document when one is given.
    PlaybackScore(int columns, int staves, IMidiDocument* midiDocument = nullptr) : midi(midiDocument)
    {
        score.SetDocument(&document);
        score.LinkMidi(midi, true);
        part = new CPart(static_cast<DWORD>(++document.idCounter));
        score.AddPart(part);
        // The MIDI part first, so that the grid's columns and staves are
        // mirrored as they are made.
        midi.AddScorePart(*part);
        part->AttachNew(&score);
        grid = part->GetSystemManager();
        for (int staff = 1; staff < staves; ++staff)
            grid->AddStaff(recorder, CStaff::kNormal, staff);
        for (int column = 1; column < columns; ++column)
            grid->AddSystem(recorder, column, false);
        midiPart = part->GetMidiPart();
    }

    // A further score part of the columns, one staff, no repeats; its MIDI
    // part.
    CMidiPart* AddScorePart(int columns)
    {
        auto* added = new CPart(static_cast<DWORD>(++document.idCounter));
        score.AddPart(added);
        midi.AddScorePart(*added);
        added->AttachNew(&score);
        for (int column = 1; column < columns; ++column)
            added->GetSystemManager()->AddSystem(recorder, column, false);
        return added->GetMidiPart();
    }

    CBarlineChunk* BarlineAt(int at) const
    {
        if (at == grid->GetSystemCount())
            return grid->GetSystem(at - 1)->GetRightBarline();
        return grid->GetSystem(at)->GetLeftBarline();
    }

    void Apply(const std::vector<BarlineLayout>& layout)
    {
        for (const BarlineLayout& row : layout) {
            CBarlineChunk* barline = BarlineAt(row.at);
            barline->SetParamDirect(0, row.type);
            barline->SetParamDirect(3, row.playCount);
            barline->SetEndingDirect(row.endingEnd, row.endings);
            for (int kind : row.jumps)
                CJumpChunk::AttachToBarline(*new CJumpChunk(static_cast<DWORD>(++document.idCounter), kind), *barline);
        }
    }

    // "A0 B0 A1": the column letters and passes of the order.
    static std::string Describe(const CPlayOrder& order)
    {
        std::string text;
        for (int index = 0; index < order.GetCount(); ++index) {
            const TPlayOrderEntry& entry = order.GetEntry(index);
            if (!text.empty())
                text += ' ';
            text += static_cast<char>('A' + entry.systemIndex);
            text += std::to_string(entry.pass);
        }
        return text;
    }

    CMidiSystem* MidiSystem(int column) const { return CPlayOrder::GetMidiSystemOf(grid->GetSystem(column)); }
    // The MIDI track of a staff (track 0 is the fixed track).
    CMidiTrack* Track(int staff) const { return midiPart->GetTrack(staff + 1); }
    CMidiMeasure* Measure(int column, int staff) const { return MidiSystem(column)->GetTrackMeasure(*Track(staff)); }
    // A new event of the status at the time in the measure.
    TestMidiEvent* Add(CMidiMeasure& measure, LONG time, int status = CMidiTrackEvent::kControlChange)
    {
        auto* event = new TestMidiEvent(midi.NewId(), status, 7, 0);
        event->SetTimes(time, time);
        measure.AddEvent(*event);
        return event;
    }

    // A note placed in a measure of staff 0: its column, time and
    // duration in the measure, and pitch.
    struct SPlacedNote {
        int column;
        LONG time;
        LONG duration;
        int pitch;
    };
    // Six notes of velocity 100 over the first two measures of staff 0 on
    // the instrument, in playing order.
    std::vector<SPlacedNote> PlaceTwoMeasuresOfNotes(CMidiInstrument& instrument)
    {
        const LONG L = MidiSystem(0)->GetLength();
        const std::vector<SPlacedNote> notes = {
            { 0, 0, L / 2, 60 }, { 0, L / 2, L / 4, 64 }, { 0, 3 * L / 4, L / 4, 67 },
            { 1, 0, L / 4, 72 }, { 1, L / 4, L / 4, 71 }, { 1, L / 2, L / 2, 69 },
        };
        for (const SPlacedNote& placed : notes) {
            auto* note = new CMidiNote(midi.NewId(), placed.pitch, 100, placed.time, placed.duration);
            Measure(placed.column, 0)->AddEvent(*note);
            note->SetInstrument(&instrument);
        }
        return notes;
    }

    // The model goes before the score, unlinking itself.
    FakeScoreDocument document;
    COperationRecorder recorder{ &document, nullptr, &document.idCounter };
    CScore score;
    CMidi midi;
    CPart* part = nullptr;
    CSystemManager* grid = nullptr;
    CMidiPart* midiPart = nullptr;
};

} // namespace ov::test
