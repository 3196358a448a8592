#pragma once

// A score of parts built in a grid of staves and columns, and a real MIDI
// model that mirrors it once attached. The model's fresh ids start at
// kFreshIds, far above the score's, so that a dump can tell them apart and
// hide them (StructureOf) where two models are compared.

#include "MIDI/MidiModelDump.h"
#include "MIDI/MidiModelTestSupport.h"
#include "MIDI/Model/Midi.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <regex>
#include <string>

namespace ov::test {

struct MirroredScore {
    static constexpr LONG kFreshIds = 1000000;

    MirroredScore()
    {
        document.score = &score;
        score.SetDocument(&document);
    }

    // A part of staves x columns at the end of the score.
    CPart* AddPart(int staves, int columns) { return AddBuiltPart(score, document, staves, columns); }
    CSystemManager* Grid(int part = 0) const { return score.GetPart(part)->GetSystemManager(); }
    CMeasure* At(int row, int column, int part = 0) const { return Grid(part)->GetSystem(column)->GetMeasure(row); }
    DWORD NewId() { return static_cast<DWORD>(++document.idCounter); }
    void Attach() { score.LinkMidi(model, true); }

    FakeScoreDocument document;
    CScore score;
    struct FreshIdDocument : FakeMidiDocument {
        FreshIdDocument() { idCounter = kFreshIds; }
    } midiDocument;
    // Goes before the score, unlinking itself.
    CMidi model{ &midiDocument };
    COperationRecorder direct{ &document, nullptr, &document.idCounter };
};

// The model's dump (without events unless asked), the fresh ids (which
// differ from one build to the next), of objects and of the notes that
// note-offs end, shown as "*".
inline std::string StructureOf(const CMidi& model, bool events = false)
{
    static const std::regex fresh("( id| end of) 1[0-9]{6,}");
    return std::regex_replace(DumpMidiModel(model, events), fresh, "$1 *");
}

} // namespace ov::test
