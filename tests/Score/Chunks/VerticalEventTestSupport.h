#pragma once

// Voice chunks and an arpeggio for the vertical-event tests, until the note
// stems and arpeggios exist: a stem that holds notes (staff selector,
// octave, letter, alteration applied), may be beamed, tied or wide with
// accidentals, and pastes a copy of itself; an arpeggio that accepts only
// some positions and records the moves it is asked for.

#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/OperationRecorder.h"

#include <set>
#include <vector>

namespace ov::test {

struct TestNote {
    int selector;
    int octave;
    int letter;
    int alteration; // applied to the state; kNoAccidental for none
};

constexpr int kNoAccidental = 99;

class NoteStemTestChunk : public CChunk {
public:
    NoteStemTestChunk(DWORD id, std::vector<TestNote> notes) : CChunk(MakeKind("stem"), id), notes(std::move(notes)) {}

    void ApplyVoiceAccidentals(AccidentalState& state, int selector) override
    {
        for (const TestNote& note : notes) {
            if (note.selector == selector && note.alteration != kNoAccidental)
                state[static_cast<std::size_t>(note.octave * kAccidentalLetters + note.letter)] = note.alteration;
        }
    }
    void UpdateVoicePitches(int selector) override { pitchUpdates.push_back(selector); }
    int CountNotes() const override { return static_cast<int>(notes.size()); }
    int GetAccidentalExtent() const override { return accidentalExtent; }
    bool HasTies() const override { return tied; }
    std::vector<CVerticalEventChunk*> GetBeamColumns() const override { return beamColumns; }
    void PasteInto(CVerticalEventChunk& event, int slot, COperationRecorder& recorder,
                   CPasteAssociationsMap& map) override
    {
        auto* copy = new NoteStemTestChunk(recorder.NewId(), notes);
        if (event.AddVoice(*copy, slot))
            map.AddAssociation(GetId(), copy);
        else
            delete copy;
    }

    std::vector<TestNote> notes;
    std::vector<int> pitchUpdates;
    int accidentalExtent = 0;
    bool tied = false;
    std::vector<CVerticalEventChunk*> beamColumns;
};

// Adds a stem with the notes into the first free slot; the stem or none.
inline NoteStemTestChunk* AddTestStem(CVerticalEventChunk& event, DWORD id, std::vector<TestNote> notes = {})
{
    auto* stem = new NoteStemTestChunk(id, std::move(notes));
    int slot = -1;
    if (event.AddVoice(*stem, slot))
        return stem;
    delete stem;
    return nullptr;
}

class ArpeggioTestChunk : public CChunk {
public:
    explicit ArpeggioTestChunk(DWORD id) : CChunk(MakeKind("arpg"), id) {}

    bool ChainCanMove(int position) const override { return refused.count(position) == 0; }
    bool ChainMove(COperationRecorder& /*recorder*/, int position) override
    {
        moves.push_back(position);
        return true;
    }

    std::set<int> refused;
    std::vector<int> moves;
};

} // namespace ov::test
