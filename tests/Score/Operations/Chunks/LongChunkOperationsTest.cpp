// Span data and markers as undoable operations: a marker re-created after
// its span changed staff finds the span in the part, a deletion of a span
// that is already gone counts as done, a deleted span comes back at its
// place in the staff's list, a stem joins a beam once, and the
// drags of a slur's points and a beam's ends merge per point and per end.

#include "Score/ModelOperations/Chunks/LongChunkOperations.h"

#include "Score/Format/ScoreKind.h"
#include "Score/ModelOperations/Chunks/ArcOperations.h"
#include "Score/ModelOperations/Chunks/BeamOperations.h"
#include "Score/Operations/MultiOperation.h"
#include "Score/Spans/Arcs/SlurChunkData.h"
#include "Score/Spans/BeamTestSupport.h"
#include "Score/Spans/Dynamics/HairpinChunkData.h"
#include "Score/Spans/LongChunkEnd.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace ov {
namespace {

// Covers both outcomes of creating a marker when the span is looked up afresh. It succeeds while a
// staff of the part still lists the span, and fails without leaving a marker in the measure once
// none does.
TEST(LongChunkOperationsTest, AMarkerFindsItsSpanInAnotherStaffOfThePart)
{
    test::BeamScore score(2, 2);
    CStaff* first = score.grid.grid->GetStaff(0);
    CStaff* second = score.grid.grid->GetStaff(1);
    const DWORD spanId = score.grid.NewId();
    ASSERT_TRUE(first->CreateLongChunkData(MakeKind("dyn-"), spanId, 1));
    auto* span = dynamic_cast<CLongChunkData*>(first->FindSpanData(spanId));
    ASSERT_NE(span, nullptr);
    // At takes the staff row first and the column second, so this measure lies in the second staff
    // while the span still belongs to the first.
    CMeasure* measure = score.grid.At(1, 0);
    const DWORD markerId = score.grid.NewId();
    COpLongChunkEndCreate atom(*span, *measure, MakeKind("dyn["), markerId, 0x2000);
    atom.AttachToDocument(&score.grid.document);

    // The span moves to the second staff before the marker is made again.
    ASSERT_TRUE(span->SetStaff(second));
    // Drops the pointers the atom took from its constructor arguments, so Apply has to find the
    // span and the measure again by their ids. Without this call the move to the other staff would
    // not be put to the test.
    atom.ForgetTargets();
    ASSERT_TRUE(atom.Apply());
    ASSERT_NE(span->GetStartMarker(), nullptr);
    EXPECT_EQ(span->GetStartMarker()->GetId(), markerId);
    EXPECT_EQ(span->GetStartMarker()->GetMeasure(), measure);
    EXPECT_EQ(span->GetStartMarker()->GetPosition(), 0x2000);

    // No staff of the part holds it any more: no marker.
    std::unique_ptr<CAtomOperation> inverse = atom.CreateAtomInverse();
    // The inverse takes the marker out again, so the later check for a missing marker can't be
    // satisfied or spoiled by the one made above.
    inverse->AttachToDocument(&score.grid.document);
    ASSERT_TRUE(inverse->Apply());
    EXPECT_EQ(measure->FindChunk(markerId), nullptr);
    DestroyLongChunkData(*span);
    // The span object has been destroyed, so the atom must let go of its pointer before Apply. The
    // lookup then finds nothing and Apply returns false.
    atom.ForgetTargets();
    EXPECT_FALSE(atom.Apply());
    EXPECT_EQ(measure->FindChunk(markerId), nullptr);
}

TEST(LongChunkOperationsTest, DeletingASpanThatIsGoneCountsAsDone)
{
    test::BeamScore score;
    CStaff* staff = score.grid.grid->GetStaff(0);
    const DWORD id = score.grid.NewId();
    ASSERT_TRUE(staff->CreateLongChunkData(MakeKind("slu-"), id, 0));
    auto* span = dynamic_cast<CLongChunkData*>(staff->FindSpanData(id));
    ASSERT_NE(span, nullptr);
    // The atom is built while the span still stands because its constructor takes a reference. The
    // span is then destroyed outside the atom, as if something else had already deleted it.
    COpLongChunkDel deletion(*span);
    deletion.AttachToDocument(&score.grid.document);
    DestroyLongChunkData(*span);
    deletion.ForgetTargets();
    // True here means that the wanted state is reached, not that something was removed. Creating a
    // marker for a missing span returns false instead.
    EXPECT_TRUE(deletion.Apply());
    EXPECT_TRUE(staff->GetSpanData().empty());
}

TEST(LongChunkOperationsTest, ADeletedSpanComesBackAtItsPlaceInTheStaffsList)
{
    test::BeamScore score;
    CStaff* staff = score.grid.grid->GetStaff(0);
    std::vector<DWORD> ids;
    for (int index = 0; index < 3; ++index) {
        ids.push_back(score.grid.NewId());
        ASSERT_TRUE(staff->CreateLongChunkData(MakeKind("slu-"), ids.back(), 0));
    }
    // Captures the staff pointer and reads the list on each call, so one lambda serves for the
    // state after every undo.
    const auto listed = [staff] {
        std::vector<DWORD> order;
        for (const CScoreObject* span : staff->GetSpanData())
            order.push_back(span->GetId());
        return order;
    };
    // Deletes the first, the middle and the last span in turn; each round leaves the full list for
    // the next one. With the middle span gone the list is ids 0 and 2, and undo has to insert at
    // index 1. Appending would give 0, 2, 1 and would pass only for the last span.
    for (std::size_t deleted = 0; deleted < ids.size(); ++deleted) {
        SCOPED_TRACE(deleted);
        // Looked up by id in each round rather than kept as a pointer, since deletion and undo may
        // leave a different object under the same id.
        auto* span = dynamic_cast<CLongChunkData*>(staff->FindSpanData(ids[deleted]));
        ASSERT_NE(span, nullptr);
        EXPECT_EQ(staff->GetSpanDataIndex(*span), static_cast<int>(deleted));
        COpLongChunkDel deletion(*span);
        deletion.AttachToDocument(&score.grid.document);
        ASSERT_TRUE(deletion.Apply());
        ASSERT_EQ(staff->FindSpanData(ids[deleted]), nullptr);
        std::unique_ptr<CAtomOperation> undo = deletion.CreateAtomInverse();
        undo->AttachToDocument(&score.grid.document);
        ASSERT_TRUE(undo->Apply());
        EXPECT_EQ(listed(), ids);
        // Redone and undone again, it still returns there.
        std::unique_ptr<CAtomOperation> redo = undo->CreateAtomInverse();
        redo->AttachToDocument(&score.grid.document);
        ASSERT_TRUE(redo->Apply());
        // The same undo atom is applied a second time, so the place it restores must survive its
        // first use.
        ASSERT_TRUE(undo->Apply());
        EXPECT_EQ(listed(), ids);
    }
}

TEST(LongChunkOperationsTest, AStemJoinsABeamOnce)
{
    test::BeamScore score;
    CStemChunk* first = score.AddStem(0, 0x1000, 5, { 0x8004 });
    CStemChunk* second = score.AddStem(0, 0x3000, 5, { 0x8004 });
    CBeamChunkData* beam = score.Beam({ first, second });
    ASSERT_NE(beam, nullptr);
    COperationRecorder recorder(&score.grid.document, &score.history, &score.grid.document.idCounter);
    recorder.Begin(0);
    // The second stem is already in the beam, yet joining again reports success. A repeated entry
    // would show below as first, second, second.
    EXPECT_TRUE(beam->Associate(recorder, *second));
    recorder.End();
    EXPECT_EQ(beam->GetStems(), (std::vector<CDurationChunk*>{ first, second }));
}

TEST(LongChunkOperationsTest, DragsMergePerPointAndPerEnd)
{
    struct Case {
        const char* name;
        std::function<void(test::BeamScore&, COperationRecorder&)> drag;
        // Number of atoms expected in the one step that the drag leaves in the history.
        int atoms;
    };
    const auto slurOf = [](test::BeamScore& score) {
        auto* slur = new CSlurChunkData(score.grid.NewId());
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and can't
        // be used in a lambda that returns the slur.
        EXPECT_TRUE(slur->SetStaff(score.grid.grid->GetStaff(0)));
        return slur;
    };
    const auto beamOf = [](test::BeamScore& score) {
        return score.Beam({ score.AddStem(0, 0x1000, 5, { 0x8004 }), score.AddStem(0, 0x3000, 5, { 0x8004 }) });
    };
    const Case cases[] = {
        { "one slur point dragged five times",
          [&](test::BeamScore& score, COperationRecorder& recorder) {
              CSlurChunkData* slur = slurOf(score);
              // The point runs from (610, 395) to (650, 475) in five calls, which must collapse
              // into one atom.
              for (int step = 1; step <= 5; ++step)
                  slur->ChangePoint(recorder, 1, SArcPoint{ 600 + step * 10, 375 + step * 20 });
          },
          1 },
        { "two slur points",
          [&](test::BeamScore& score, COperationRecorder& recorder) {
              CSlurChunkData* slur = slurOf(score);
              // Point 1 is changed again after point 2. Two atoms are expected, so the third
              // change has to merge with the earlier atom of its own point although it is not the
              // latest one.
              slur->ChangePoint(recorder, 1, SArcPoint{ 610, 400 });
              slur->ChangePoint(recorder, 2, SArcPoint{ 720, 400 });
              slur->ChangePoint(recorder, 1, SArcPoint{ 620, 420 });
          },
          2 },
        { "beam start and end",
          [&](test::BeamScore& score, COperationRecorder& recorder) {
              CBeamChunkData* beam = beamOf(score);
              // Each end gets two heights in a row: four atoms are performed and two remain, one
              // for each end.
              for (const int end : { CBeamChunkData::kStartHeight, CBeamChunkData::kEndHeight }) {
                  recorder.Perform(std::make_unique<COpBeamPitchEx>(*beam, end, 0x8801100));
                  recorder.Perform(std::make_unique<COpBeamPitchEx>(*beam, end, 0x8801200));
              }
          },
          2 },
    };
    for (const Case& c : cases) {
        // A new score and history for each case, so the count belongs to this drag alone.
        test::BeamScore score;
        COperationRecorder recorder(&score.grid.document, &score.history, &score.grid.document.idCounter);
        recorder.Begin(0);
        c.drag(score, recorder);
        recorder.End();
        ASSERT_NE(score.history.GetCurrent(), nullptr) << c.name;
        EXPECT_EQ(score.history.GetCurrent()->GetCount(), c.atoms) << c.name;
    }
}

} // namespace
} // namespace ov
