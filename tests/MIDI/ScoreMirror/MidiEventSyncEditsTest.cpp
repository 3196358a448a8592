// A two-staff score edited by recorded operations (a note, a pitch, a tie,
// a deletion, a tempo mark, a lyric, a pedal mark, a controller chunk):
// after each, and after its undo, the model's events are those of a model
// built afresh from the score.

#include "MIDI/ScoreMirror/MirroredScoreSupport.h"

#include "MIDI/Events/MidiNote.h"
#include "MIDI/MidiModelWalk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Marks/PedalChunk.h"
#include "Score/Chunks/Marks/TempoMarkChunk.h"
#include "Score/Chunks/MidiEvents/ControlEvChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/Chunks/TempoOperations.h"
#include "Score/Operations/OperationHistory.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

namespace ov {
namespace {

using test::MirroredScore;

constexpr int kG4 = CNoteChunk::kOwnStaff | 0x8002;
constexpr int kB4 = CNoteChunk::kOwnStaff | 0x8004;

// Two staves of two columns, each measure with a chord of one head (a whole
// note in the first column, which a tie can carry on into the second, a
// quarter in the second), mirrored by the model, with an undo history.
struct EditedScore : MirroredScore {
    EditedScore()
    {
        AddPart(2, 2);
        history.SetDocument(&document);
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 2; ++column)
                stems[row][column] = Chord(row, column);
        }
        Attach();
    }

    CStemChunk* Chord(int row, int column)
    {
        auto* event = new CVerticalEventChunk(NewId());
        event->SetPositionDirect(0x1000);
        EXPECT_TRUE(At(row, column)->AddChunk(*event));
        auto* stem = dynamic_cast<CStemChunk*>(CStemChunk::Insert(direct, *event, -1, column == 0 ? 2 : 4));
        EXPECT_NE(stem != nullptr ? CNoteChunk::Insert(direct, *stem, kG4) : nullptr, nullptr);
        return stem;
    }
    CNoteChunk* Head(int row, int column) const
    {
        return dynamic_cast<CNoteChunk*>(stems[row][column]->GetNote(0));
    }

    COperationHistory history;
    COperationRecorder recorder{ &document, &history, &document.idCounter };
    CStemChunk* stems[2][2] = {};
    // Built afresh from the score at the end; goes before the score.
    test::FakeMidiDocument freshDocument;
    std::unique_ptr<CMidi> fresh;
};

// Every note's pitch and the note its tie goes on to, which the
// structure leaves out.
std::string NotesOf(const CMidi& model)
{
    std::ostringstream out;
    test::ForEachModelEvent(model, [&out](int track, const CMidiTrackEvent& event) {
        const auto* note = dynamic_cast<const CMidiNote*>(&event);
        if (note == nullptr)
            return;
        out << "track " << track << " note at " << note->GetAbsoluteTime() << " pitch " << note->GetPitch();
        if (const CMidiNote* next = note->GetNextTie())
            out << " tied to " << next->GetAbsoluteTime() << " pitch " << next->GetPitch();
        out << "\n";
    });
    return out.str();
}

// Every event of the model; ids of the model's own making hidden.
std::string EventsOf(const CMidi& model)
{
    static const std::regex fresh("end of 1[0-9]{6,}");
    return std::regex_replace(test::StructureOf(model, true), fresh, "end of *") + NotesOf(model);
}

// The events a model built afresh from the score holds; the score stays
// with that model.
std::string FreshEventsOf(EditedScore& s)
{
    s.freshDocument.idCounter = MirroredScore::kFreshIds;
    s.fresh = std::make_unique<CMidi>(&s.freshDocument);
    s.score.LinkMidi(*s.fresh, true);
    return EventsOf(*s.fresh);
}

TEST(MidiEventSyncEditsTest, AfterEachEditAndItsUndoTheModelEqualsAFreshBuild)
{
    struct Case {
        const char* what;
        std::function<void(EditedScore&)> edit;
    };
    const Case cases[] = {
        { "a note", [](EditedScore& s) { CNoteChunk::Insert(s.recorder, *s.stems[0][0], kB4); } },
        { "a pitch", [](EditedScore& s) { s.Head(1, 1)->SetPosition(s.recorder, kB4, false); } },
        { "a tie", [](EditedScore& s) { s.Head(0, 0)->CreateTieTo(s.recorder, *s.Head(0, 1), false); } },
        { "a deletion", [](EditedScore& s) { s.Head(1, 0)->Delete(s.recorder); } },
        { "a tempo mark",
          [](EditedScore& s) {
              CTempoMarkChunk* mark = CreateTempoMark(s.recorder, *s.At(0, 1), 0x2000, s.recorder.NewId());
              ASSERT_NE(mark, nullptr);
              s.recorder.Perform(std::make_unique<COpTempoMarkData>(*mark, 4, 0, 72, true));
          } },
        { "a lyric",
          [](EditedScore& s) {
              s.stems[1][0]->GetVerticalEvent()->SetLyricRecorded(s.recorder, 0, CLyricSyllable("la", '-', 0));
          } },
        { "a pedal mark", [](EditedScore& s) { CPedalChunk::Insert(s.recorder, *s.At(1, 1), CPedalChunk::kPress, 0x3000); } },
        { "a controller chunk",
          [](EditedScore& s) {
              CControlEvChunk::Insert(s.recorder, *s.At(0, 0), s.recorder.NewId(), 0, 1, 7, 100);
          } },
    };
    for (const Case& c : cases) {
        for (const bool undo : { false, true }) {
            EditedScore s;
            const std::string before = EventsOf(s.model);
            s.recorder.Begin(1);
            c.edit(s);
            s.recorder.End();
            const std::string edited = EventsOf(s.model);
            EXPECT_NE(edited, before) << c.what << ": the edit reached the model";
            if (undo)
                s.history.Undo();
            // Read before the fresh build, which links the score to itself.
            const std::string now = EventsOf(s.model);
            EXPECT_EQ(now, FreshEventsOf(s)) << c.what << (undo ? " undone" : "");
        }
    }
}

} // namespace
} // namespace ov
