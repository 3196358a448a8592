// Erase mode: clicks with a tool (or none) on notes, chords, dynamics,
// barlines and accidentals take away what the table of the tool says, each
// as one undo step that gives the saved bytes back; picking up a tool.

#include "Score/Pagging/ScoreContextEditFixture.h"

#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/Marks/DynaSymbolChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Operations/MultiOperation.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

namespace ov {
namespace {

using test::ScoreContextEditFixture;

// The same id as the piano tool of Insert mode. The dynamic test places its symbol with it, then
// clears it so that the erasing click is made with no tool.
constexpr UINT kErasePiano = 16510;
constexpr UINT kEraseSingleBarline = 16456;

// A test here builds its symbol first, lays out and paints where the click needs fresh boxes,
// takes the saved bytes, and then switches to erase mode and clicks. The bytes are taken after the
// setup, so undoing the erase must lead back to the score with the symbol in it.
class ScoreContextEraseTest : public ScoreContextEditFixture {
protected:
    // The mask limits the change to the bits of the exclusive modes. Flags outside it, such as
    // automatic spacing, keep their values.
    void EraseMode() { GetPaletteManager().SetModeFlags(kExclusiveModeMask, kModeDelete); }
    void InsertMode() { GetPaletteManager().SetModeFlags(kExclusiveModeMask, kModeInsert); }

    // The dynamics of the kind in every measure of the part's first column.
    int DynamicsInFirstColumn() const
    {
        int count = 0;
        // Goes through the staves of the grid, not just the clicked one, and does not look at
        // visibility. A hidden partner on another staff is therefore counted too.
        const CSystemManager* grid = part->GetSystemManager();
        for (int index = 0; index < grid->GetStaffCount(); ++index) {
            for (CScoreObject* object : grid->GetStaff(index)->GetMeasure(0)->GetChunks())
                count += dynamic_cast<CDynaSymbolChunk*>(object) != nullptr ? 1 : 0;
        }
        return count;
    }
};

TEST_F(ScoreContextEraseTest, TheDotToolsTakeOneOrTwoDots)
{
    // The dots that remain of the two the stem starts with: one dot tool leaves 2 - 1 = 1, the
    // double-dot tool leaves 2 - 2 = 0.
    struct Case {
        UINT tool;
        int left;
    };
    CStemChunk* stem = AddNote(kToolNoteQuarter, 930, 0x8002 | kOwn);
    ASSERT_NE(stem, nullptr);
    Context().AddDots(*stem, 2);
    ASSERT_EQ(stem->GetDots(), 2);
    // The dots were set without a click, so the part is laid out and painted again before AtBox
    // looks for the stem's box and before the bytes are saved.
    part->Relayout();
    view->PaintAllPages();
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    EraseMode();
    for (const Case& c : { Case{ kToolDot, 1 }, Case{ kToolDoubleDot, 0 } }) {
        SCOPED_TRACE(c.tool);
        // Check leaves an active tool alone and does not uncheck others. Without this the dot tool
        // of the first case would still be active in the second.
        GetPaletteManager().ClearTools(true);
        Check(c.tool);
        Click(AtBox(*stem));
        EXPECT_EQ(stem->GetDots(), c.left);
        EXPECT_EQ(history.GetCurrent()->GetNameId(), 44085u);
        history.Undo();
        // The next case clicks the same stem, so its box has to match the state after the undo,
        // with two dots again.
        view->PaintAllPages();
        EXPECT_EQ(test::SavedScoreBytes(score), saved);
    }
}

TEST_F(ScoreContextEraseTest, TheClusterToolTakesAHeadAndWithTheLastOneTheChord)
{
    CStemChunk* stem = AddNote(kToolNoteQuarter, 930, 0x8002 | kOwn);
    ASSERT_NE(stem, nullptr);
    // Passing the stem's own duration code adds a head to the chord; another value would change
    // the duration instead.
    Context().ApplyNoteTool(*stem, stem->GetDurationCode(), 0x8006 | kOwn, 0, false, false);
    ASSERT_EQ(stem->GetNoteCount(), 2);
    part->Relayout();
    view->PaintAllPages();
    const CMeasure* measure = Measure(0);
    // The number of events tells a lost head from a lost chord: it stays the same after the first
    // click and falls by one after the second.
    const std::size_t events = EventsOf(*measure).size();
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    EraseMode();
    Check(kToolCluster);

    // Head 1 goes first, which leaves head 0 as the last one for the second click.
    Click(AtBox(*stem->GetNoteHead(1)));
    ASSERT_EQ(stem->GetNoteCount(), 1);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44008u);
    EXPECT_EQ(EventsOf(*measure).size(), events);

    Click(AtBox(*stem->GetNoteHead(0)));
    EXPECT_EQ(EventsOf(*measure).size(), events - 1) << "the chord went with its last head";
    // The two clicks made two steps. The first undo brings the chord back with one head, the
    // second restores the other head.
    history.Undo();
    history.Undo();
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

TEST_F(ScoreContextEraseTest, NoToolOnADynamicTakesItAndItsPianoPartner)
{
    const int before = DynamicsInFirstColumn();
    Check(kErasePiano);
    Click(At(XIn(0, 900), 0x7FF8 | kOwn));
    // One click adds two chunks, so an erase that took just the visible symbol would leave before
    // + 1 and fail further down.
    ASSERT_EQ(DynamicsInFirstColumn(), before + 2) << "the symbol and its hidden partner";
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    CDynaSymbolChunk* symbol = nullptr;
    for (CScoreObject* object : Measure(0)->GetChunks()) {
        // Type 5 is what the piano tool stores. The check keeps the loop from picking a dynamic of
        // another type that is already in the measure.
        if (auto* candidate = dynamic_cast<CDynaSymbolChunk*>(object); candidate != nullptr && candidate->GetType() == 5)
            symbol = candidate;
    }
    ASSERT_NE(symbol, nullptr);
    GetPaletteManager().ClearTools(true);
    EraseMode();
    const int undone = history.GetUndoCount();

    Click(AtBox(*symbol));
    // The click hit one symbol, yet the count drops by two, and the single new undo step has to
    // cover both removals.
    EXPECT_EQ(DynamicsInFirstColumn(), before);
    EXPECT_EQ(history.GetUndoCount(), undone + 1);
    history.Undo();
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

TEST_F(ScoreContextEraseTest, ACancelledBarlineQuestionDeletesNothing)
{
    const CENFSystem* line = part->GetPage(0)->GetSystem(0);
    // The last column of the line, so this barline stands at the line's end. That is the case in
    // which the user is asked before the columns are joined.
    CBarlineChunk* barline = line->GetLastColumn()->GetRightBarline();
    ASSERT_NE(barline, nullptr);
    // Makes sure that the part goes on after this column. At the very end of the part there would
    // be no second column to join.
    ASSERT_NE(line->GetLastColumn()->GetIndex() + 1, part->GetSystemManager()->GetSystemCount())
        << "a barline with a column on both sides";
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    const int undone = history.GetUndoCount();
    EraseMode();
    Check(kEraseSingleBarline);
    dialogs.answer = IDCANCEL;
    Click(AtBox(*barline));
    // The question must have come up once. Otherwise unchanged bytes could simply mean that the
    // click missed the barline.
    EXPECT_EQ(dialogs.asked, 1);
    EXPECT_EQ(history.GetUndoCount(), undone);
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

TEST_F(ScoreContextEraseTest, ABarlineInsideALineJoinsItsColumnsInOneStep)
{
    // The right barline of the first column, with its neighbour in the same line. Here the join
    // goes ahead without a question, unlike at the end of a line.
    CBarlineChunk* barline = Measure(0)->GetSystem()->GetRightBarline();
    ASSERT_NE(barline, nullptr);
    const int columns = part->GetSystemManager()->GetSystemCount();
    const int undone = history.GetUndoCount();
    // The bytes are saved right after a layout, and the part is laid out again after the undo
    // below, so both snapshots describe a freshly laid out score.
    part->Relayout();
    view->PaintAllPages();
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    EraseMode();
    Check(kEraseSingleBarline);
    Click(AtBox(*barline));
    EXPECT_EQ(dialogs.asked, 0);
    EXPECT_EQ(part->GetSystemManager()->GetSystemCount(), columns - 1);
    ASSERT_EQ(history.GetUndoCount(), undone + 1);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44049u);
    history.Undo();
    part->Relayout();
    EXPECT_EQ(part->GetSystemManager()->GetSystemCount(), columns);
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

TEST_F(ScoreContextEraseTest, ARemovedSharpIsOneStepThatGivesItBack)
{
    CStemChunk* stem = AddNote(kToolNoteQuarter, 930, 0x8002 | kOwn);
    ASSERT_NE(stem, nullptr);
    CNoteChunk* head = stem->GetNoteHead(0);
    Check(kToolSharp);
    Click(AtBox(*head));
    ASSERT_EQ(head->GetAccidental(), CNoteChunk::kSharp);
    // Taken with the sharp in place. The undo must return to this state and not to the plain note
    // before it.
    const std::vector<BYTE> sharp = test::SavedScoreBytes(score);
    const int undone = history.GetUndoCount();
    // The test leaves the sharp tool as it is and clicks the same head again, so the mode is what
    // turns the insertion into a removal.
    EraseMode();

    Click(AtBox(*head));
    EXPECT_EQ(head->GetAccidental(), 0);
    ASSERT_EQ(history.GetUndoCount(), undone + 1);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44046u);
    history.Undo();
    EXPECT_EQ(head->GetAccidental(), CNoteChunk::kSharp);
    EXPECT_EQ(test::SavedScoreBytes(score), sharp);
}

TEST_F(ScoreContextEraseTest, ARightClickWithANoteToolFlipsAnUnselectedStem)
{
    CStemChunk* stem = AddNote(kToolNoteQuarter, 930, 0x8002 | kOwn);
    ASSERT_NE(stem, nullptr);
    const bool down = stem->IsStemDown();
    Check(kToolNoteQuarter);
    const CPoint point = AtBox(*stem);
    // The events are built here to carry the right button. In the release event the last button
    // argument is NoButton, because Qt reports there the buttons still held down.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(point.x, point.y), Qt::RightButton, Qt::RightButton, {});
    QApplication::sendEvent(view->Viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(point.x, point.y), Qt::RightButton, Qt::NoButton, {});
    QApplication::sendEvent(view->Viewport(), &release);
    EXPECT_NE(stem->IsStemDown(), down);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44092u);
}

TEST_F(ScoreContextEraseTest, ALeftBeamNoteSwitchesToTheRightBeamTool)
{
    CStemChunk* stem = AddNote(kToolNoteEighth, 930, 0x8002 | kOwn);
    ASSERT_NE(stem, nullptr);
    // The tool after the eighth, matching the duration code 6 passed below. The stem is an eighth,
    // so the call changes its value and does not add a head.
    Check(kToolNoteEighth + 1);
    Check(kToolLeftBeam);
    ASSERT_TRUE(GetPaletteManager().IsToolActive(kToolLeftBeam));
    Context().ApplyNoteTool(*stem, 6, 0x8002 | kOwn, 0, false, false);
    EXPECT_EQ(stem->GetDurationCode(), 6);
    // Using the left beam finishes a beam, so the palette moves on to the right-beam tool for the
    // next one.
    EXPECT_TRUE(GetPaletteManager().IsToolActive(kToolRightBeam));
    EXPECT_FALSE(GetPaletteManager().IsToolActive(kToolLeftBeam));
}

TEST_F(ScoreContextEraseTest, PickingUpACustomTimeSignatureCopiesItsNumbers)
{
    GetPaletteManager().SetCustomTimeSignature(5, 8);
    Check(kToolCustomTimeSignature);
    Click(At(XIn(0, 900), 0x8004 | kOwn));
    auto* signature = dynamic_cast<CTimeSignatureChunk*>(Measure(0)->GetSystem()->GetTimeSignature());
    ASSERT_NE(signature, nullptr);
    ASSERT_EQ(signature->GetNumerator(), 5);
    // Overwrites the palette's 5/8 with 2/2. If 5 and 8 show up at the end, they must have been
    // copied from the signature in the score.
    GetPaletteManager().SetCustomTimeSignature(2, 2);
    GetPaletteManager().ClearTools(true);
    view->PaintAllPages();

    Context().TrackPoint(CPoint(0, 0), false, 0);
    const CChunkBox* box = signature->FindBox(Row(0, 0));
    ASSERT_NE(box, nullptr);
    // FindBox hands out a const box while SetCurrentBox takes a mutable one. Setting it directly
    // stands in for the mouse being over the signature.
    Context().SetCurrentBox(const_cast<CChunkBox*>(box));
    Context().PickUpTool(CPoint(box->GetRect().left, 0));
    EXPECT_EQ(GetPaletteManager().GetCustomNumerator(), 5);
    EXPECT_EQ(GetPaletteManager().GetCustomDenominator(), 8);
    EXPECT_TRUE(GetPaletteManager().IsToolActive(kToolCustomTimeSignature));
}

TEST_F(ScoreContextEraseTest, AProgramChangeGoesToTheMidiModelAndANoneCancelsTheStep)
{
    test::FakeMidiModel midi;
    score.LinkMidi(midi, true);
    const int undone = history.GetUndoCount();
    // The model refuses the event. It still logs the request, which shows below that the call
    // reached it before the step was dropped.
    midi.programChangeAccepted = false;
    Context().InsertProgramChange(XIn(0, 500));
    ASSERT_EQ(midi.midiEvents.size(), 1u);
    EXPECT_EQ(history.GetUndoCount(), undone) << "no event, no step";
    // The model is a local that dies before the fixture's score does, so the link has to be cut
    // first.
    score.UnlinkMidi();
}

} // namespace
} // namespace ov
