// A span's numbered property, base position, custom text and hidden flag
// changed as undoable operations: each is undone and redone, a drag of one
// value leaves one atom, and a span deleted under a history comes back with
// the values it had.

#include "Score/ModelOperations/Chunks/LongChunkValueOperations.h"

#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/MultiOperation.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Spans/Dynamics/CrescendoChunkData.h"
#include "Score/Spans/Dynamics/DynamicCommonChunkData.h"
#include "Score/Spans/Dynamics/HairpinChunkData.h"
#include "Score/Spans/LongChunkEnd.h"
#include "Score/Staves/Staff.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace ov {
namespace {

// A one-staff, two-measure score with two recorders on the same document and id counter. The one
// without a history builds the spans, so setting up leaves no undo step; the other records the
// edits under test. The grid is declared first because the recorders and the history hold pointers
// into it, and it is therefore destroyed last.
class LongChunkValueScore {
public:
    LongChunkValueScore() : recorder(&grid.document, &history, &grid.document.idCounter)
    {
        grid.document.score = &grid.score;
        history.SetDocument(&grid.document);
    }

    CStaff& Staff() const { return *grid.grid->GetStaff(0); }
    // Makes a hairpin from 0x2000 in the first measure to 0x4000 in the second. The result is null
    // if creation fails or gives another class, so callers check it before use.
    CHairpinChunkData* Hairpin()
    {
        return dynamic_cast<CHairpinChunkData*>(
            CreateHairpinSpan(direct, *grid.At(0, 0), 0x2000, *grid.At(0, 1), 0x4000, 1));
    }
    CCrescendoChunkData* Crescendo()
    {
        return dynamic_cast<CCrescendoChunkData*>(
            CreateCrescendoSpan(direct, *grid.At(0, 0), 0x2000, *grid.At(0, 1), 0x4000, 1));
    }
    // The span with the id in the staff, as undo and redo leave it.
    CLongChunkData* Span(DWORD id) const { return dynamic_cast<CLongChunkData*>(Staff().FindSpanData(id)); }
    // Zero when there is no current step, so a drag that recorded nothing shows as a wrong count
    // instead of a null access.
    int LastStepAtoms() const { return history.GetCurrent() != nullptr ? history.GetCurrent()->GetCount() : 0; }

    test::MeasureGrid grid{ 1, 2, true };
    COperationRecorder direct{ &grid.document, nullptr, &grid.document.idCounter };
    COperationHistory history;
    COperationRecorder recorder;
};

TEST(LongChunkValueOperationsTest, EachValueIsUndoneAndRedone)
{
    // State is compared as text, so numbers and flags fit in one table.
    struct Case {
        const char* name;
        std::function<void(CLongChunkData&, COperationRecorder&)> edit;
        std::function<std::string(const CLongChunkData&)> state;
        std::string before;
        std::string after;
    };
    // Property 0 is the hairpin's opening, with 512 as the value of a new hairpin. Each "after"
    // differs from its "before", so an edit without effect fails.
    const Case cases[] = {
        { "opening", [](CLongChunkData& span, COperationRecorder& r) { span.SetProperty(r, 0, 900); },
          [](const CLongChunkData& span) { return std::to_string(span.GetProperty(0)); }, "512", "900" },
        { "base position", [](CLongChunkData& span, COperationRecorder& r) { span.SetBasePitch(r, 0x8801500); },
          [](const CLongChunkData& span) { return std::to_string(span.GetBasePitch()); },
          std::to_string(CHairpinChunkData::kDefaultHairpinPitch), std::to_string(0x8801500) },
        { "hidden", [](CLongChunkData& span, COperationRecorder& r) { span.SetHidden(r, true); },
          [](const CLongChunkData& span) { return std::to_string(span.GetHiddenState()); }, "0", "1" },
    };
    for (const Case& c : cases) {
        LongChunkValueScore score;
        CHairpinChunkData* hairpin = score.Hairpin();
        ASSERT_NE(hairpin, nullptr);
        // The id is kept because the checks after undo and redo fetch the span through the staff
        // instead of relying on the old pointer.
        const DWORD id = hairpin->GetId();
        // Confirms the starting value first; otherwise a wrong default would look like a failed
        // undo.
        ASSERT_EQ(c.state(*hairpin), c.before) << c.name;
        score.recorder.Begin(44000);
        c.edit(*hairpin, score.recorder);
        score.recorder.End();
        EXPECT_EQ(c.state(*hairpin), c.after) << c.name;
        ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done) << c.name;
        EXPECT_EQ(c.state(*score.Span(id)), c.before) << c.name;
        ASSERT_EQ(score.history.Redo(), COperationHistory::EStepResult::Done) << c.name;
        EXPECT_EQ(c.state(*score.Span(id)), c.after) << c.name;
    }
}

TEST(LongChunkValueOperationsTest, CustomTextIsUndoneToNone)
{
    LongChunkValueScore score;
    CCrescendoChunkData* crescendo = score.Crescendo();
    ASSERT_NE(crescendo, nullptr);
    score.recorder.Begin(44000);
    crescendo->SetUncommonName(score.recorder, CString("poco cresc."));
    score.recorder.End();
    EXPECT_EQ(crescendo->GetUncommonName(), CString("poco cresc."));
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    // A new crescendo has no text of its own, so undo has to restore the empty string and not some
    // default wording.
    EXPECT_TRUE(crescendo->GetUncommonName().IsEmpty());
    ASSERT_EQ(score.history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(crescendo->GetUncommonName(), CString("poco cresc."));
}

TEST(LongChunkValueOperationsTest, DragsOfOneValueMergeAndOthersStayApart)
{
    struct Case {
        const char* name;
        std::function<void(CLongChunkData&, COperationRecorder&)> drag;
        int atoms;
    };
    const Case cases[] = {
        { "ten base position steps",
          [](CLongChunkData& span, COperationRecorder& r) {
              // The base position runs from 0x8801400 to 0x8801D00. Every step starts where the
              // previous one ended, which is what lets the ten changes chain into one atom.
              for (int step = 1; step <= 10; ++step)
                  span.SetBasePitch(r, 0x8801300 + step * 0x100);
          },
          1 },
        { "five steps of one property",
          [](CLongChunkData& span, COperationRecorder& r) {
              // The opening goes from 576 to 832 in steps of 64, all on property 0.
              for (int step = 1; step <= 5; ++step)
                  span.SetProperty(r, 0, 512 + step * 64);
          },
          1 },
        { "two properties",
          [](CLongChunkData& span, COperationRecorder& r) {
              // The property number is part of what must match: these two changes follow each
              // other directly but stay separate atoms.
              span.SetProperty(r, 0, 600);
              span.SetProperty(r, 1, 7);
          },
          2 },
        { "a value that does not continue the drag",
          [](CLongChunkData& span, COperationRecorder& r) {
              span.SetProperty(r, 0, 600);
              // Changes the opening without the recorder. The first atom ended at 600 while the
              // next one starts from 700, so they can't be joined. Undo goes back from 800 to 700
              // and then to the original opening, which needs the atoms undone in reverse order.
              span.SetProperty0(700);
              span.SetProperty(r, 0, 800);
          },
          2 },
        { "hidden twice", [](CLongChunkData& span, COperationRecorder& r) {
              // Switching the flag on and off again ends where it began, yet both atoms are kept;
              // flag changes do not merge.
              span.SetHidden(r, true);
              span.SetHidden(r, false);
          },
          2 },
    };
    for (const Case& c : cases) {
        LongChunkValueScore score;
        CHairpinChunkData* hairpin = score.Hairpin();
        ASSERT_NE(hairpin, nullptr);
        // Taken before the drag, so a merged atom is checked to lead back to the value before its
        // first step and not to the one before its last.
        const int pitch = hairpin->GetBasePitch();
        const int opening = hairpin->GetOpening();
        score.recorder.Begin(44000);
        c.drag(*hairpin, score.recorder);
        score.recorder.End();
        EXPECT_EQ(score.LastStepAtoms(), c.atoms) << c.name;
        ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done) << c.name;
        // All three values are checked in every case, so an undo that disturbs a value the drag
        // did not touch fails too. The old pointer still serves here because value changes do not
        // replace the span.
        EXPECT_EQ(hairpin->GetBasePitch(), pitch) << c.name;
        EXPECT_FALSE(hairpin->GetHiddenState()) << c.name;
        EXPECT_EQ(hairpin->GetOpening(), opening) << c.name;
    }
}

TEST(LongChunkValueOperationsTest, WithoutHistoryTheValueChangesAtOnce)
{
    LongChunkValueScore score;
    CHairpinChunkData* hairpin = score.Hairpin();
    ASSERT_NE(hairpin, nullptr);
    // No Begin or End surrounds these calls: a recorder without a history applies each change at
    // once and has no step to open.
    hairpin->SetBasePitch(score.direct, 0x8801700);
    hairpin->SetProperty(score.direct, 0, 1000);
    hairpin->SetHidden(score.direct, true);
    EXPECT_EQ(hairpin->GetBasePitch(), 0x8801700);
    EXPECT_EQ(hairpin->GetOpening(), 1000);
    EXPECT_TRUE(hairpin->IsHidden());
    // The history belongs to the other recorder and must not notice these edits.
    EXPECT_EQ(score.history.GetUndoCount(), 0);
}

TEST(LongChunkValueOperationsTest, ASpanThatIsGoneRefusesTheAtom)
{
    LongChunkValueScore score;
    CHairpinChunkData* hairpin = score.Hairpin();
    ASSERT_NE(hairpin, nullptr);
    // All four atoms are built while the hairpin exists, since they take it by reference.
    COpLongChunkBasePitchEx pitch(*hairpin, 0x8801400);
    COpLongChunkProperty property(*hairpin, 0, 700);
    COpLongChunkUncommonName name(*hairpin, CString("x"));
    COpHideLongChunk hide(*hairpin, true);
    CAtomOperation* atoms[] = { &pitch, &property, &name, &hide };
    // This first pass shows that each atom can find the span by id once its pointers are dropped.
    // The refusals in the second pass can then only come from the span being gone.
    for (CAtomOperation* atom : atoms) {
        atom->AttachToDocument(&score.grid.document);
        atom->ForgetTargets();
        EXPECT_TRUE(atom->Apply()) << "found by its ids while it stands";
    }
    // Takes the span away without a recorder. The hairpin pointer is not used after this.
    hairpin->Remove(nullptr);
    for (CAtomOperation* atom : atoms) {
        // Has to come before Apply, as the atoms may have picked up pointers to the span again in
        // the first pass.
        atom->ForgetTargets();
        EXPECT_FALSE(atom->Apply());
    }
}

TEST(LongChunkValueOperationsTest, DeletedSpansComeBackWithTheirValues)
{
    LongChunkValueScore score;
    CHairpinChunkData* hairpin = score.Hairpin();
    CCrescendoChunkData* crescendo = score.Crescendo();
    ASSERT_TRUE(hairpin != nullptr && crescendo != nullptr);
    const DWORD hairpinId = hairpin->GetId();
    const DWORD crescendoId = crescendo->GetId();
    // The values are set directly, so the history holds no atom for any of them. Undoing the
    // deletions can only restore them if the deletions themselves saved them.
    hairpin->SetBasePitchDirect(0x8801600);
    hairpin->SetProperty0(1500);
    hairpin->SetHiddenState(true);
    crescendo->SetBasePitchDirect(0x8800F00);
    crescendo->SetUncommonNameDirect(CString("cresc. molto"));
    crescendo->SetHiddenState(true);

    // Called without Begin and End, and each Delete still becomes a step of its own; that is why
    // two undos follow. The crescendo comes back first, then the hairpin.
    EXPECT_TRUE(hairpin->Delete(score.recorder, 1));
    EXPECT_TRUE(crescendo->Delete(score.recorder, 1));
    EXPECT_TRUE(score.Staff().GetSpanData().empty());
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
    ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);

    // Fetched by id because the pointers from before the deletion may no longer be valid.
    auto* hairpinBack = dynamic_cast<CHairpinChunkData*>(score.Span(hairpinId));
    ASSERT_NE(hairpinBack, nullptr);
    EXPECT_EQ(hairpinBack->GetBasePitch(), 0x8801600);
    EXPECT_EQ(hairpinBack->GetOpening(), 1500);
    EXPECT_TRUE(hairpinBack->GetHiddenState());
    auto* crescendoBack = dynamic_cast<CCrescendoChunkData*>(score.Span(crescendoId));
    ASSERT_NE(crescendoBack, nullptr);
    EXPECT_EQ(crescendoBack->GetBasePitch(), 0x8800F00);
    EXPECT_EQ(crescendoBack->GetUncommonName(), CString("cresc. molto"));
    EXPECT_TRUE(crescendoBack->GetHiddenState());
    // The span's start marker has to return as well, at 0x2000 where the fixture placed it.
    ASSERT_NE(crescendoBack->GetStartMarker(), nullptr);
    EXPECT_EQ(crescendoBack->GetStartMarker()->GetPosition(), 0x2000);
}

} // namespace
} // namespace ov
