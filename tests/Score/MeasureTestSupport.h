#pragma once

// Measures in a grid of their own and the chunks the measure tests place in
// them: vertical events of a fixed time, symbols and positions limited to a
// range.

#include "Score/Chunks/MeasureChunk.h"
#include "Score/Chunks/SimpleMeasureChunk.h"
#include "Score/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Part.h"
#include "Score/Score.h"
#include "Score/ScoreKind.h"
#include "Score/ScoreTestSupport.h"
#include "Score/System.h"
#include "Score/SystemManager.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace ov::test {

// A vertical event that stands at a given time.
class TimedTestEvent : public CMeasureChunk {
public:
    TimedTestEvent(DWORD id, int position, DWORD time) : CMeasureChunk(MakeKind("vert"), id), m_time(time)
    {
        SetPositionDirect(position);
    }
    DWORD GetTime() const override { return m_time; }

private:
    DWORD m_time;
};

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
    bool IsPositionAllowed(int position, int& alternative) const override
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

} // namespace ov::test
