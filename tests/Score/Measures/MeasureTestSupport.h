#pragma once

// Measures in a grid of their own and the chunks the measure tests place in
// them: vertical events of a fixed time, symbols and positions limited to a
// range.

#include "MIDI/MidiModelTestSupport.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/MeasureChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Chunks/SimpleMeasureChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace ov::test {

// A voice chunk of a fixed note value until the duration chunks exist:
// code 1 double whole ... 4 quarter ... 9 hundred-twenty-eighth.
class FixedVoiceChunk : public CChunk {
public:
    FixedVoiceChunk(DWORD id, int code) : CChunk(MakeKind("stem"), id), m_code(code) {}
    int GetDurationTicks(bool /*full*/) const override { return 0x54000 >> (m_code - 1); }
    int GetDurationCode() const override { return m_code; }

private:
    int m_code;
};

// A vertical event at the position with a voice of the note value in each
// given slot (slot, code); the voices take ids from id + 1 on.
inline CVerticalEventChunk* MakeEvent(DWORD id, int position, const std::vector<std::pair<int, int>>& voices = {})
{
    auto* event = new CVerticalEventChunk(id);
    event->SetPositionDirect(position);
    DWORD voiceId = id;
    for (const auto& [slot, code] : voices) {
        int at = slot;
        event->AddVoice(*new FixedVoiceChunk(++voiceId, code), at);
    }
    return event;
}

// Quarter-note stems of one head each (on the middle line), in new columns
// spread over the shown measure; ids from the counter.
inline void AddQuarterStems(CMeasure& measure, int count, LONG& idCounter, COperationRecorder& recorder)
{
    constexpr int kQuarterCode = 4;
    constexpr int kMiddleLine = 0x80004;
    measure.SetVisible(true);
    for (int n = 0; n < count; ++n) {
        auto* event = new CVerticalEventChunk(static_cast<DWORD>(++idCounter));
        event->SetPositionDirect(0x1000 + n * 0x1800);
        ASSERT_TRUE(measure.AddChunk(*event));
        auto* stem = dynamic_cast<CStemChunk*>(CStemChunk::Insert(recorder, *event, 0, kQuarterCode));
        ASSERT_NE(stem, nullptr);
        stem->AddNewNote(static_cast<DWORD>(++idCounter))->SetPositionRaw(kMiddleLine);
    }
}

// A single symbol whose box is three units wide.
class TestSymbol : public CSimpleMeasureChunk {
public:
    explicit TestSymbol(DWORD id) : CSimpleMeasureChunk(MakeKind("dyns"), id) {}
    void UpdateBoxWidth() override { SetBoxWidth(3); }
};

// A chunk allowed only at the given positions (anywhere when none are
// given); elsewhere the nearest of them is the alternative.
class PickyTestChunk : public CMeasureChunk {
public:
    PickyTestChunk(DWORD id, int position, std::vector<int> allowed)
        : CMeasureChunk(MakeKind("text"), id), m_allowed(std::move(allowed))
    {
        SetPositionDirect(position);
    }
    bool ClampPosition(int position, int& alternative) const override
    {
        if (m_allowed.empty())
            return true;
        alternative = m_allowed.front();
        for (int allowed : m_allowed) {
            if (std::abs(allowed - position) < std::abs(alternative - position))
                alternative = allowed;
        }
        return alternative == position;
    }

private:
    std::vector<int> m_allowed;
};

// A score of one part with a grid of rows x columns, each column 0x2000
// layout units wide without insets (x / 0x2000 of a measure is x x 4 in
// position units); the MIDI model mirrors it when asked.
class MeasureGrid {
public:
    static constexpr int kColumnWidth = 0x2000;

    MeasureGrid(int rows, int columns, bool withMidi = false)
    {
        score.SetDocument(&document);
        if (withMidi)
            score.LinkMidi(midi, true);
        part = new CPart(static_cast<DWORD>(++document.idCounter));
        score.AddPart(part);
        part->AttachNew(&score);
        if (withMidi)
            part->LinkMidiObject(&midiPart);
        grid = part->GetSystemManager();
        COperationRecorder recorder(&document, nullptr, &document.idCounter);
        for (int row = 1; row < rows; ++row)
            grid->AddStaff(recorder, CStaff::kNormal, row);
        for (int column = 1; column < columns; ++column)
            grid->AddSystem(recorder, column, false);
        for (int column = 0; column < columns; ++column)
            grid->GetSystem(column)->SetWidth(kColumnWidth);
    }

    CMeasure* At(int row, int column) const { return grid->GetSystem(column)->GetMeasure(row); }
    // The measures of a row from the first to the last column given.
    std::vector<CMeasure*> Row(int row, int firstColumn, int lastColumn) const
    {
        std::vector<CMeasure*> measures;
        for (int column = firstColumn; column <= lastColumn; ++column)
            measures.push_back(At(row, column));
        return measures;
    }
    DWORD NewId() { return static_cast<DWORD>(++document.idCounter); }

    // The MIDI mirror goes before the score, unlinking itself.
    FakeScoreDocument document;
    CScore score;
    FakeMidiModel midi;
    CMidiSyncObject midiPart;
    CPart* part = nullptr;
    CSystemManager* grid = nullptr;
};

// The grid mirrored by a real MIDI model, which builds its parts, tracks,
// systems and measures when the score takes it and follows the score's
// changes from then on.
class MirroredMeasureGrid : public MeasureGrid {
public:
    MirroredMeasureGrid(int rows, int columns) : MeasureGrid(rows, columns) { score.LinkMidi(model, true); }

    CMidiSystem* MidiSystem(int column) const
    {
        return dynamic_cast<CMidiSystem*>(grid->GetSystem(column)->GetMidiObject());
    }
    CMidiTrack* MidiTrack(int row) const { return dynamic_cast<CMidiTrack*>(grid->GetStaff(row)->GetMidiObject()); }
    // The MIDI measure of the track of the row in the column's system.
    CMidiMeasure* MidiMeasureAt(int row, int column) const
    {
        const CMidiSystem* system = MidiSystem(column);
        const CMidiTrack* track = MidiTrack(row);
        return system != nullptr && track != nullptr ? system->GetTrackMeasure(*track) : nullptr;
    }

    FakeMidiDocument midiDocument;
    // Goes before the score, unlinking itself.
    CMidi model{ &midiDocument };
};

} // namespace ov::test
