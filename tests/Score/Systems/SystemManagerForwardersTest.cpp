// The forwarding family: an edit started on the score or the part reaches
// the chunks of every staff and column through the grid, the staff and the
// measure, as one undoable step that undo and redo reverse exactly, and the
// same edit without an undo history gives the same score.

#include "Score/Systems/SystemManager.h"

#include "Score/Chunks/Durations/ArticulationSet.h"
#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Marks/DynaSymbolChunk.h"
#include "Score/Chunks/Marks/TempoRubatoChunk.h"
#include "Score/Chunks/Marks/TempoSymbolChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Spans/Arcs/SlurChunkData.h"
#include "Score/Spans/Dynamics/DynamicCommonChunkData.h"
#include "Score/Spans/Dynamics/RelativeDynamicChunkData.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ov {
namespace {

// Two staves by two columns; every measure holds a note column (a quarter
// stem with one head), a rest column, dynamic symbols of types 5 and 6,
// tempo words of types 2 and 3 and a rubato mark; every staff has a
// crescendo and a decrescendo, a hairpin and a slur across both columns.
class SystemManagerForwardersScore {
public:
    // Everything is built through direct, so the history is empty when a test starts recording.
    // The checks here are EXPECT ones because the fatal ASSERT macros can't be used in a
    // constructor.
    SystemManagerForwardersScore() : grid(2, 2)
    {
        grid.document.score = &grid.score;
        history.SetDocument(&grid.document);
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 2; ++column)
                Fill(*grid.At(row, column));
            CMeasure& first = *grid.At(row, 0);
            CMeasure& second = *grid.At(row, 1);
            // Each staff gets one crescendo span of type 1 and one of type 2, so an edit aimed at
            // one type can be seen to leave the other alone.
            EXPECT_NE(CreateCrescendoSpan(direct, first, 0x1000, second, 0x1000, 1), nullptr);
            EXPECT_NE(CreateCrescendoSpan(direct, first, 0x2000, second, 0x2000, 2), nullptr);
            EXPECT_NE(CreateHairpinSpan(direct, first, 0x1000, second, 0x3000, 1), nullptr);
            // The ends lie one unit before the first note column and one after the second, both of
            // which stand at 0x1000, so the slur takes in both columns.
            EXPECT_NE(CSlurChunkData::CreateSlur(direct, first, 0x0FFF, second, 0x1001), nullptr);
        }
    }

    // The parameter accepts only a literal of four characters plus its terminator, so a kind of
    // another length doesn't compile.
    template <typename Span>
    std::vector<Span*> Spans(const char (&kind)[5]) const
    {
        std::vector<Span*> found;
        for (int row = 0; row < 2; ++row) {
            for (CScoreObject* object : grid.grid->GetStaff(row)->GetSpanData()) {
                if (object->GetKind() == MakeKind(kind))
                    found.push_back(dynamic_cast<Span*>(object));
            }
        }
        // Two staves with two crescendo spans each make four; hairpins and slurs come to one per
        // staff. Without this count a missing span would leave the callers' loops with nothing to
        // check, and they would pass.
        EXPECT_EQ(found.size(), std::string(kind) == "cre-" ? 4u : 2u) << kind;
        return found;
    }

    // The list goes row by row and column by column, so the last entry comes from the lower
    // staff's second measure. It may be empty, which is what the rubato case expects after its
    // deletion.
    template <typename Chunk>
    std::vector<Chunk*> All(const char (&kind)[5]) const
    {
        std::vector<Chunk*> found;
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 2; ++column) {
                for (CScoreObject* object : grid.At(row, column)->GetChunks()) {
                    if (object->GetKind() == MakeKind(kind))
                        found.push_back(dynamic_cast<Chunk*>(object));
                }
            }
        }
        return found;
    }
    // Each measure has a note column and a rest column, and the cast drops the rests, which leaves
    // four stems in the order of All. The cases rely on that order when they take the front or the
    // back.
    std::vector<CStemChunk*> Stems() const
    {
        std::vector<CStemChunk*> stems;
        for (const CVerticalEventChunk* event : All<CVerticalEventChunk>("vert")) {
            if (auto* stem = dynamic_cast<CStemChunk*>(event->GetVoiceChunk(0)))
                stems.push_back(stem);
        }
        return stems;
    }
    std::vector<CDurationChunk*> Rests() const
    {
        std::vector<CDurationChunk*> rests;
        for (const CVerticalEventChunk* event : All<CVerticalEventChunk>("vert")) {
            if (auto* rest = dynamic_cast<CRestChunk*>(event->GetVoiceChunk(0)))
                rests.push_back(rest);
        }
        return rests;
    }

    // The recorders hold addresses of the grid's document and the history, so those two must stay
    // declared ahead of them.
    test::MeasureGrid grid;
    COperationHistory history;
    COperationRecorder recorded{ &grid.document, &history, &grid.document.idCounter };
    COperationRecorder direct{ &grid.document, nullptr, &grid.document.idCounter };

private:
    template <typename Chunk>
    void Add(CMeasure& measure, Chunk* chunk, int position)
    {
        chunk->SetPositionDirect(position);
        EXPECT_TRUE(measure.AddChunk(*chunk));
    }

    // A failed ASSERT leaves only this function, so the constructor carries on with a partly
    // filled measure and the test is already marked as failed.
    void Fill(CMeasure& measure)
    {
        measure.SetVisible(true);
        auto* notes = new CVerticalEventChunk(grid.NewId());
        Add(measure, notes, 0x1000);
        auto* stem = dynamic_cast<CStemChunk*>(CStemChunk::Insert(direct, *notes, 0, 4));
        ASSERT_NE(stem, nullptr);
        // A known position on every head lets the case that moves voices compare exact values:
        // 0x88000 plus 2 gives 0x88002.
        stem->AddNewNote(grid.NewId())->SetPositionRaw(0x88000);
        auto* rests = new CVerticalEventChunk(grid.NewId());
        Add(measure, rests, 0x5000);
        ASSERT_NE(CRestChunk::Insert(direct, *rests, 0, 4), nullptr);
        Add(measure, new CDynaSymbolChunk(grid.NewId(), 5), 0x800);
        Add(measure, new CDynaSymbolChunk(grid.NewId(), 6), 0x4000);
        Add(measure, new CTempoSymbolChunk(grid.NewId(), 2), 0x900);
        Add(measure, new CTempoSymbolChunk(grid.NewId(), 3), 0x4100);
        Add(measure, new CTempoRubatoChunk(grid.NewId()), 0x6000);
    }
};

struct SystemManagerForwardersCase {
    std::string name;
    // The recorder is passed in so that the same edit can run once with a history and once
    // without. Chunks have to be looked up in the score given, since each run has its own.
    std::function<void(SystemManagerForwardersScore&, COperationRecorder&)> run;
    // This runs after the edit, after the redo and on the second score, so it may only read, and
    // it has to find its chunks anew each time.
    std::function<void(const SystemManagerForwardersScore&)> expect;
    // False where the edit ends where the score started.
    bool changesScore = true;
};

std::vector<SystemManagerForwardersCase> SystemManagerForwardersCases()
{
    using Score = SystemManagerForwardersScore;
    return {
        { "DynamicVelocityOfOneType",
          [](Score& s, COperationRecorder& r) { s.grid.score.ApplyDynamicVelocity(r, 100, 5); },
          [](const Score& s) {
              // The else branch matters as much as the first: symbols of type 6 must not take the
              // velocity of 100.
              for (const CDynaSymbolChunk* symbol : s.All<CDynaSymbolChunk>("dyns")) {
                  if (symbol->GetType() == 5)
                      EXPECT_EQ(symbol->GetVelocity(), 100);
                  else
                      EXPECT_NE(symbol->GetVelocity(), 100);
              }
          } },
        { "TempoOfOneWordType",
          [](Score& s, COperationRecorder& r) { s.grid.score.ApplyTempoValue(r, 77, 2); },
          [](const Score& s) {
              // Comparing the two conditions with each other checks both directions: words of type
              // 2 have 77, and words of type 3 don't.
              for (const CTempoSymbolChunk* word : s.All<CTempoSymbolChunk>("temp"))
                  EXPECT_EQ(word->GetTempoValue() == 77, word->GetType() == 2);
          } },
        { "FermataOnRestsOnly",
          [](Score& s, COperationRecorder& r) {
              // With these two flags the edit has to reach the rests and pass over the stems, so
              // the expectation looks at both.
              s.grid.score.ApplyDurationParam(r, CDurationChunk::kParamFermata, 1, false, true);
          },
          [](const Score& s) {
              for (const CDurationChunk* rest : s.Rests())
                  EXPECT_EQ(rest->GetParam(CDurationChunk::kParamFermata), 1);
              for (const CStemChunk* stem : s.Stems())
                  EXPECT_EQ(stem->GetParam(CDurationChunk::kParamFermata), 0);
          } },
        { "CrescendoValuesOfOneType",
          [](Score& s, COperationRecorder& r) { s.grid.score.ApplyCrescendoPermille(r, 500, 900, 2); },
          [](const Score& s) {
              // Both ends are checked in both directions, so a span of type 1 that took either 500
              // or 900 fails too.
              for (const CRelativeDynamicChunkData* span : s.Spans<CRelativeDynamicChunkData>("cre-")) {
                  EXPECT_EQ(span->GetBeginPermille() == 500, span->GetSubType() == 2);
                  EXPECT_EQ(span->GetEndPermille() == 900, span->GetSubType() == 2);
              }
              for (const CRelativeDynamicChunkData* span : s.Spans<CRelativeDynamicChunkData>("dyn-"))
                  EXPECT_NE(span->GetBeginPermille(), 500) << "hairpins are a family of their own";
          } },
        { "SlurLengthening",
          [](Score& s, COperationRecorder& r) { s.grid.score.ApplySlurExtension(r, 3, 1); },
          [](const Score& s) {
              for (const CSlurChunkData* slur : s.Spans<CSlurChunkData>("slu-")) {
                  EXPECT_EQ(slur->GetExtendDuration(), 3);
                  EXPECT_FALSE(slur->IsExtendDurationOff());
              }
          } },
        { "RubatoMarksGo",
          [](Score& s, COperationRecorder& r) {
              // The result says whether a mark was deleted. The second call finds none and must
              // answer false, and both calls fall within the same undo step.
              EXPECT_TRUE(s.grid.score.RemoveRubatoMarks(r));
              EXPECT_FALSE(s.grid.score.RemoveRubatoMarks(r)) << "nothing left to delete";
          },
          [](const Score& s) { EXPECT_TRUE(s.All<CChunk>("temr").empty()); } },
        { "VelocitiesBackTo85",
          [](Score& s, COperationRecorder& r) {
              // One head is set to 40 first, so the reset has something to change. The heads start
              // at 85, so the edit ends where it began and the case is exempt from the check that
              // the bytes differ.
              s.Stems().front()->GetNoteHead(0)->SetVelocity(r, 40);
              EXPECT_TRUE(s.grid.score.ResetVelocities(r));
              EXPECT_FALSE(s.grid.score.ResetVelocities(r)) << "every column has 85 now";
          },
          [](const Score& s) {
              for (const CStemChunk* stem : s.Stems())
                  EXPECT_EQ(stem->GetNoteHead(0)->GetParam(CNoteChunk::kParamVelocity), 85);
          },
          false },
        { "SelectedVoicesMoveUp",
          [](Score& s, COperationRecorder& r) {
              // The last stem is the one in the lower staff's second measure, so the move has to
              // get past the first staff and column, and the other three heads must stay at
              // 0x88000.
              s.Stems().back()->Select();
              s.grid.part->MoveSelectedVoices(r, 2, 0);
          },
          [](const Score& s) {
              const std::vector<CStemChunk*> stems = s.Stems();
              for (const CStemChunk* stem : stems)
                  EXPECT_EQ(stem->GetNoteHead(0)->GetPosition(), stem == stems.back() ? 0x88002 : 0x88000);
          } },
        { "PlacementOfOneKindOnEveryStaff",
          [](Score& s, COperationRecorder& r) {
              // This entry point belongs to a staff, so the case goes through the rows itself; the
              // two calls still form one undo step.
              for (int row = 0; row < 2; ++row)
                  s.grid.grid->GetStaff(row)->SetOfKindAll(r, MakeKind("temp"), false, 0x8801400);
          },
          [](const Score& s) {
              for (const CTempoSymbolChunk* word : s.All<CTempoSymbolChunk>("temp"))
                  EXPECT_EQ(word->GetPitch(), 0x8801400);
              for (const CDynaSymbolChunk* symbol : s.All<CDynaSymbolChunk>("dyns"))
                  EXPECT_NE(symbol->GetPitch(), 0x8801400);
          } },
        { "SelectedStemsTakeAnArticulation",
          [](Score& s, COperationRecorder& r) {
              s.Stems().back()->Select();
              s.grid.part->SetSelectedArticulation(r, CArticulationSet::kSetStaccato, 1);
          },
          [](const Score& s) {
              const std::vector<CStemChunk*> stems = s.Stems();
              for (const CStemChunk* stem : stems) {
                  // The value that sets an articulation and the index that reads it are separate
                  // constants, kSetStaccato and kStaccato.
                  const bool marked = stem->GetArticulations()[CArticulationSet::kStaccato] != 0;
                  EXPECT_EQ(marked, stem == stems.back());
              }
          } },
        { "SelectedStemsLoseTheirArticulations",
          [](Score& s, COperationRecorder& r) {
              for (CStemChunk* stem : s.Stems()) {
                  stem->Select();
                  stem->SetArticulation(r, CArticulationSet::kSetTenuto, true);
              }
              // All four stems have the tenuto by now. Deselecting the first leaves three to be
              // cleared, so a pass that ignored the selection would be caught by the one that has
              // to keep its mark.
              s.Stems().front()->Deselect();
              s.grid.part->ClearSelectedArticulations(r);
          },
          [](const Score& s) {
              const std::vector<CStemChunk*> stems = s.Stems();
              for (const CStemChunk* stem : stems) {
                  const bool marked = stem->GetArticulations()[CArticulationSet::kTenuto] != 0;
                  EXPECT_EQ(marked, stem == stems.front());
              }
          } },
    };
}

class SystemManagerForwardersTest : public testing::TestWithParam<SystemManagerForwardersCase> {};

TEST_P(SystemManagerForwardersTest, TheEditReachesEveryStaffAndUndoesAsOneStep)
{
    const SystemManagerForwardersCase& c = GetParam();
    SystemManagerForwardersScore s;
    const std::vector<BYTE> before = test::SavedScoreBytes(s.grid.score);
    // Begin and End make one step of whatever run does, including the cases that edit several
    // times or prepare marks first. A single Undo therefore has to bring back the bytes of before.
    s.recorded.Begin(0);
    c.run(s, s.recorded);
    s.recorded.End();
    c.expect(s);
    const std::vector<BYTE> after = test::SavedScoreBytes(s.grid.score);
    if (c.changesScore) {
        EXPECT_NE(after, before);
    }

    ASSERT_EQ(s.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(test::SavedScoreBytes(s.grid.score), before);
    ASSERT_EQ(s.history.Redo(), COperationHistory::EStepResult::Done);
    c.expect(s);
    EXPECT_EQ(test::SavedScoreBytes(s.grid.score), after);

    // A second score is built in the same way and so starts out equal to the first. Running the
    // edit on it with the recorder that has no history shows that recording doesn't alter the
    // result.
    SystemManagerForwardersScore plain;
    c.run(plain, plain.direct);
    c.expect(plain);
    EXPECT_EQ(test::SavedScoreBytes(plain.grid.score), after) << "without a history the same score";
}

INSTANTIATE_TEST_SUITE_P(Edits, SystemManagerForwardersTest, testing::ValuesIn(SystemManagerForwardersCases()),
                         [](const testing::TestParamInfo<SystemManagerForwardersCase>& info) {
                             // The name becomes part of the test's name, so each case needs a
                             // different one made of letters, digits or underscores.
                             return info.param.name;
                         });

} // namespace
} // namespace ov
