// Clicks with palette tools in Insert mode, sent as Qt mouse presses to the
// test view: notes and rests into new and existing vertical events, grace
// notes, the beam tools switching, full events, and each insertion as one
// undo step that gives the saved bytes back.

#include "Score/Pagging/ScoreContext.h"

#include "Resources/NotationFont.h"
#include "Resources/PropertiesOwner.h"
#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/DynaSymbolChunk.h"
#include "Score/Chunks/ExpressionChunk.h"
#include "Score/Chunks/NoteChunk.h"
#include "Score/Chunks/RestChunk.h"
#include "Score/Chunks/StemChunk.h"
#include "Score/Chunks/TempoMarkChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Chunks/VerticalEventChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/MultiOperation.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Pagging/ChunkBox.h"
#include "Score/Pagging/ENFPage.h"
#include "Score/Pagging/ENFStaff.h"
#include "Score/Pagging/ENFSystem.h"
#include "Score/Pagging/PaletteManager.h"
#include "Score/Pagging/ScopedAppOptions.h"
#include "Score/Pagging/ScoreDialogs.h"
#include "Score/Pagging/ScoreDrawContext.h"
#include "Score/Pagging/ScoreTestView.h"
#include "Score/Parts/PageTemplateList.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"
#include "piano-score/PianoScoreGenerator.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace ov {
namespace {

using test::FakeScoreDocument;
using test::ScopedAppOptions;
using test::ScoreTestView;

constexpr UINT kInsertNoteNew = 44009;
constexpr UINT kInsertRestNew = 44013;
constexpr UINT kInsertAccidental = 44046;
constexpr UINT kInsertPianoDynamic = 44020;
constexpr UINT kInsertForteDynamic = 44024;
constexpr UINT kInsertChangeTime = 44068;
constexpr UINT kToolPiano = 16510;
constexpr UINT kToolForte = 16513;
constexpr UINT kToolRepeatLast = 16473;
constexpr int kInsertMeasures = 10;
// Combined with a step code to say that the step is meant on the clicked row itself. The bit
// belongs to the click and not to the note: clicking at 0x8002 | kOwn stores the step 0x8002.
constexpr int kOwn = CScoreDrawContext::kRowSelf;

// Dialogs that count the questions they are asked and answer OK, and
// answer the value dialogs with the scripted values (or Cancel).
class ContextSilentDialogs : public IScoreDialogs {
public:
    int Ask(CWnd*, const CString&, const CString&, const CString&, UINT, bool*) override
    {
        ++asked;
        return IDOK;
    }
    bool Tempo(CWnd*, STempoRequest& request) override
    {
        ++asked;
        // The scripted values are written even when the answer is Cancel, so a cancelled command
        // is tested against a request that did change.
        request = tempo;
        return answer;
    }
    bool AlternateEnding(CWnd*, DWORD& value) override
    {
        ++asked;
        // Keeps the value the dialog was opened with before it is overwritten by the scripted one.
        shownPasses = value;
        value = passes;
        return answer;
    }
    bool Expression(CWnd*, CString& text) override
    {
        ++asked;
        // The text on entry is what the command offers for editing. A test uses it to check that a
        // click on an existing expression opens with that expression's words.
        shownText = text;
        text = expression;
        return answer;
    }

    int asked = 0;
    // Applies to the value dialogs below the question. Ask does not look at it and answers OK in
    // either case.
    bool answer = true;
    STempoRequest tempo;
    DWORD passes = 0;
    DWORD shownPasses = 0;
    CString expression;
    CString shownText;
};

// Builds a ten-measure piano part, opens a test view on it and sends real Qt mouse events to that
// view. A typical test checks a tool, presses at a point computed from the current layout, finds
// the inserted symbol by comparing with a list taken earlier, and undoes back to the saved bytes.
// The boxes that clicks aim at exist after painting, so the helpers depend on the paint at the end
// of SetUp and of Press.
class ScoreContextInsertTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The font comes first because the layout and painting that follow work with notation
        // symbols.
        ASSERT_TRUE(RegisterNotationFont());
        // Score, document and history have to know one another before the view opens, so that
        // commands find where to record their steps.
        score.SetDocument(&document);
        document.score = &score;
        history.SetDocument(&document);
        part = sample::BuildPianoPart(score, kInsertMeasures);
        ASSERT_NE(part, nullptr);
        part->GetPageTemplates().SetPageMode(CPageTemplateList::kLooseLeaf);
        part->GetPageTemplates().SetFixedTemplate(0, CPageTemplate());
        score.Relayout(nullptr);
        // The palette manager outlives the test, so its flags are kept here and put back in
        // TearDown; otherwise the modes would leak into the next test.
        savedModes = GetPaletteManager().GetModeFlags();
        GetPaletteManager().ClearTools(true);
        // The mask names more bits than the value sets. Bits in the mask but not in the value are
        // cleared, so Insert becomes the mode while automatic beaming, automatic spacing and
        // hidden symbols are turned off.
        GetPaletteManager().SetModeFlags(kExclusiveModeMask | kModeAutoBeaming | kModeAutoSpacing | kModeHiddenSymbols,
                                         kModeInsert);
        view = ScoreTestView::Open(score, &recorder, CSize(800, 600), 2.0);
        Context().SetIndexes(0, 0, 0);
        ASSERT_TRUE(Context().Refresh());
        view->PaintAllPages();
    }

    void TearDown() override
    {
        // The view is null when SetUp stopped early or when a test has closed it itself.
        if (view != nullptr)
            view->Close();
        // With the full mask, the bits that were off before the test are restored as well as those
        // that were on.
        GetPaletteManager().SetModeFlags(~DWORD(0), savedModes);
        GetPaletteManager().ClearTools(true);
    }

    ScoreContext& Context() { return view->Context(); }
    CENFStaff* Row(int line, int row) const { return part->GetPage(0)->GetSystem(line)->GetRow(row); }

    void Check(UINT tool)
    {
        // Tools toggle, so a second call on an active tool would switch it off. The check makes
        // the helper safe to repeat, as in a loop over cases.
        if (!GetPaletteManager().IsToolActive(tool))
            GetPaletteManager().ToggleTool(tool);
    }

    void Press(CPoint point)
    {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(point.x, point.y), Qt::LeftButton, Qt::LeftButton, {});
        // sendEvent delivers the event before it returns, so the insertion is finished here. Work
        // that the click posts to the event queue has not run yet.
        QApplication::sendEvent(view->Viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(point.x, point.y), Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(view->Viewport(), &release);
        // The insertion laid the part out again: the rows build their boxes
        // anew.
        view->PaintAllPages();
    }

    // The device point of a step (own-row code) at a layout x relative to
    // the first row of the first line; the rows go with every layout.
    CPoint At(int x, int step)
    {
        const CENFStaff* row = Row(0, 0);
        CScoreDrawContext& dc = Context().GetDrawContext();
        dc.SetStaffRow(row);
        // The origin is moved to the staff just for converting x and is restored before the step
        // is turned into y, which uses the row set above.
        dc.PushOrigin();
        dc.SetOriginToStaff();
        const int deviceX = dc.ToDeviceX(x);
        dc.PopOrigin();
        return CPoint(deviceX, dc.StepToY(step));
    }

    // The device point at the centre of the chunk's box in the row.
    CPoint AtBox(const CChunk& chunk, int row = 0)
    {
        // Boxes belong to a row as well as to a chunk, so the same chunk can have a box in one row
        // and none in another.
        const CChunkBox* box = chunk.FindBox(Row(0, row));
        EXPECT_NE(box, nullptr);
        // EXPECT does not stop the helper. The far-off point keeps the box from being
        // dereferenced, and the failure is already on record.
        if (box == nullptr)
            return CPoint(-1000, -1000);
        const CRect& rect = box->GetRect();
        // Only the x of this point is used; the step passed in merely completes the call. For a
        // box from 100 to 140 the x is 120.
        const CPoint atX = At((rect.left + rect.right) / 2, 0x8000 | kOwn);
        CScoreDrawContext& dc = Context().GetDrawContext();
        // At has left the draw context on the first row. The wanted row must be set again before
        // the vertical centre is converted, or a box in another row would get the wrong y.
        dc.SetStaffRow(Row(0, row));
        return CPoint(atX.x, dc.PositionToY((rect.top + rect.bottom) / 2));
    }

    // A new quarter at the step, at the fraction (per mille) of the first
    // measure's content width; its stem.
    CStemChunk* AddQuarter(int perMille, int step)
    {
        CMeasure* measure = FirstMeasure();
        // The list from before the click is what lets NewEvent pick out the added event
        // afterwards.
        const auto before = EventsOf(*measure);
        GetPaletteManager().ClearTools(true);
        Check(kToolNoteQuarter);
        // Multiplied before dividing, so the fraction is not lost to integer division: 965 per
        // mille of a width of 2000 is 1930 to the right of the content's left edge.
        Press(At(measure->GetContentLeft() + measure->GetContentWidth() * perMille / 1000, step));
        GetPaletteManager().ClearTools(true);
        CVerticalEventChunk* event = NewEvent(before, *measure);
        // Null when the click added no event or when the event's first voice is not a stem, so
        // callers assert the result before use.
        return event != nullptr ? dynamic_cast<CStemChunk*>(event->GetVoiceChunk(0)) : nullptr;
    }

    // The first note head of the first row's first measure.
    CNoteChunk* FirstHead()
    {
        for (CVerticalEventChunk* event : EventsOf(*FirstMeasure())) {
            for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
                // The cast yields null both for an empty voice slot and for a rest, so the search
                // goes on to the next slot.
                auto* stem = dynamic_cast<CStemChunk*>(event->GetVoiceChunk(slot));
                if (stem != nullptr && stem->GetNoteCount() > 0)
                    return stem->GetNoteHead(0);
            }
        }
        return nullptr;
    }

    // The chunks of the kind in the measure.
    template <typename T>
    static std::vector<T*> ChunksOf(const CMeasure& measure)
    {
        std::vector<T*> chunks;
        for (CScoreObject* object : measure.GetChunks()) {
            if (auto* chunk = dynamic_cast<T*>(object))
                chunks.push_back(chunk);
        }
        return chunks;
    }

    // A point in an empty stretch of the row's first measure: the last
    // fifth of its content, where the sample has no column.
    CPoint EmptySpot(int step)
    {
        CMeasure* measure = FirstMeasure();
        // Nine tenths of the width: with a left edge of 100 and a width of 2000 the click lands at
        // 1900.
        const int x = measure->GetContentLeft() + measure->GetContentWidth() * 9 / 10;
        return At(x, step);
    }

    // Looks the row up at each call, because a layout replaces the rows and a kept row pointer
    // would go stale.
    CMeasure* FirstMeasure() const { return Row(0, 0)->GetMeasures().front(); }

    static std::vector<CVerticalEventChunk*> EventsOf(const CMeasure& measure)
    {
        std::vector<CVerticalEventChunk*> events;
        for (CScoreObject* object : measure.GetChunks()) {
            if (auto* event = dynamic_cast<CVerticalEventChunk*>(object))
                events.push_back(event);
        }
        return events;
    }

    CVerticalEventChunk* NewEvent(const std::vector<CVerticalEventChunk*>& before, const CMeasure& measure)
    {
        // Compares by address, in measure order. With an empty list for before, the first event of
        // the measure counts as new and is returned.
        for (CVerticalEventChunk* event : EventsOf(measure)) {
            if (std::find(before.begin(), before.end(), event) == before.end())
                return event;
        }
        return nullptr;
    }

    FakeScoreDocument document;
    CScore score;
    COperationHistory history;
    // Takes the addresses of the document and the history, which are declared above it and so are
    // constructed before it and destroyed after it.
    COperationRecorder recorder{ &document, &history, &document.idCounter };
    CPart* part = nullptr;
    ScoreTestView* view = nullptr;
    DWORD savedModes = 0;
};

TEST_F(ScoreContextInsertTest, ANoteStepsBeyondTheTopLine)
{
    struct Case {
        int stepsAbove;
        bool inserts;
    };
    // The two sides of the limit: eleven steps above the top step still insert a note, twelve do
    // not.
    for (const Case& c : { Case{ 11, true }, Case{ 12, false } }) {
        SCOPED_TRACE(c.stepsAbove);
        Check(kToolNoteQuarter);
        CMeasure* measure = FirstMeasure();
        const auto before = EventsOf(*measure);
        const int undone = history.GetUndoCount();
        // The steps are added before the own-row bit is combined in, so the addition works on the
        // plain step code.
        Press(EmptySpot((Row(0, 0)->GetTopStep() + c.stepsAbove) | kOwn));
        EXPECT_EQ(EventsOf(*measure).size(), before.size() + (c.inserts ? 1 : 0));
        EXPECT_EQ(history.GetUndoCount(), undone + (c.inserts ? 1 : 0));
        // Takes the accepted note out again, so the rejected click starts from the same measure
        // and the same undo count.
        if (c.inserts)
            history.Undo();
    }
}

TEST_F(ScoreContextInsertTest, AQuarterOnAnEmptyStretchIsOneStepThatUndoesToTheSavedBytes)
{
    Check(kToolNoteQuarter);
    CMeasure* measure = FirstMeasure();
    const auto before = EventsOf(*measure);
    // Saved before the click, so the final comparison covers what the insertion touched anywhere
    // in the score and not just the new event.
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    const int undone = history.GetUndoCount();
    const int step = 0x8002 | kOwn;

    Press(EmptySpot(step));
    CVerticalEventChunk* event = NewEvent(before, *measure);
    ASSERT_NE(event, nullptr);
    EXPECT_FALSE(event->IsGrace());
    auto* stem = dynamic_cast<CStemChunk*>(event->GetVoiceChunk(0));
    ASSERT_NE(stem, nullptr);
    EXPECT_EQ(stem->GetDurationCode(), 4);
    ASSERT_EQ(stem->GetNoteCount(), 1);
    // The own-row bit of the click is gone: the head stores the bare step.
    EXPECT_EQ(stem->GetNoteHead(0)->GetStaffStep(), 0x8002);
    EXPECT_FALSE(stem->IsStemDown()) << "below the middle line";
    ASSERT_EQ(history.GetUndoCount(), undone + 1);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), kInsertNoteNew);

    history.Undo();
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

TEST_F(ScoreContextInsertTest, AnAcciaccaturaMakesAGraceEventWithAHalfStem)
{
    CMeasure* measure = FirstMeasure();
    // A plain eighth at the same step gives the stem length to compare with. It is undone before
    // the grace note goes in.
    Check(kToolNoteEighth);
    Press(EmptySpot(0x8002 | kOwn));
    CVerticalEventChunk* plain = NewEvent({}, *measure);
    auto* plainStem = plain != nullptr ? dynamic_cast<CStemChunk*>(plain->GetVoiceChunk(0)) : nullptr;
    ASSERT_NE(plainStem, nullptr);
    const int plainLength = plainStem->GetStemLength();
    history.Undo();

    const auto before = EventsOf(*measure);
    // The eighth tool stays checked from above and gives the value; the acciaccatura tool is added
    // to it and makes the event a grace event.
    Check(kToolAcciaccatura);
    Press(EmptySpot(0x8002 | kOwn));
    CVerticalEventChunk* event = NewEvent(before, *measure);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->GetGraceKind(), CVerticalEventChunk::kAcciaccatura);
    auto* stem = dynamic_cast<CStemChunk*>(event->GetVoiceChunk(0));
    ASSERT_NE(stem, nullptr);
    // Half the plain length in integer division, so an odd length is rounded down.
    EXPECT_EQ(stem->GetStemLength(), plainLength / 2);
}

TEST_F(ScoreContextInsertTest, TheBeamToolsSwitchAndTheSecondNoteEndsTheBeam)
{
    CMeasure* measure = FirstMeasure();
    Check(kToolNoteEighth);
    Check(kToolRightBeam);
    ASSERT_TRUE(GetPaletteManager().IsToolActive(kToolRightBeam));
    const int right = measure->GetContentLeft() + measure->GetContentWidth();
    const auto before = EventsOf(*measure);

    // The first note lies a sixth of the width from the right edge and the second a twentieth. For
    // a width of 1200 that is 200 and 60, so the second comes later in the measure.
    Press(At(right - measure->GetContentWidth() / 6, 0x8002 | kOwn));
    // Starting a beam swaps the tool, so that the next click ends the beam without a visit to the
    // palette. The second click swaps it back, ready for another pair.
    EXPECT_TRUE(GetPaletteManager().IsToolActive(kToolLeftBeam));
    EXPECT_FALSE(GetPaletteManager().IsToolActive(kToolRightBeam));
    CVerticalEventChunk* first = NewEvent(before, *measure);
    ASSERT_NE(first, nullptr);
    // Listed again after the first note, so that the next search returns the second note and not
    // the first.
    const auto withFirst = EventsOf(*measure);

    Press(At(right - measure->GetContentWidth() / 20, 0x8002 | kOwn));
    EXPECT_TRUE(GetPaletteManager().IsToolActive(kToolRightBeam));
    EXPECT_FALSE(GetPaletteManager().IsToolActive(kToolLeftBeam));
    CVerticalEventChunk* second = NewEvent(withFirst, *measure);
    ASSERT_NE(second, nullptr);
    auto* firstStem = dynamic_cast<CStemChunk*>(first->GetVoiceChunk(0));
    auto* secondStem = dynamic_cast<CStemChunk*>(second->GetVoiceChunk(0));
    ASSERT_NE(firstStem, nullptr);
    ASSERT_NE(secondStem, nullptr);
    // Needed before the comparison: two stems without a beam would both give null and count as
    // equal.
    ASSERT_NE(firstStem->GetBeam(), nullptr);
    EXPECT_EQ(firstStem->GetBeam(), secondStem->GetBeam());
}

TEST_F(ScoreContextInsertTest, AFifthNoteIntoAFullEventIsIgnored)
{
    CMeasure* measure = FirstMeasure();
    Check(kToolNoteQuarter);
    Press(EmptySpot(0x8002 | kOwn));
    CVerticalEventChunk* event = NewEvent({}, *measure);
    ASSERT_NE(event, nullptr);
    // The click filled one voice. The others are added through the context on steps of their own,
    // starting from voice 1, until the event is full.
    for (int voice = 1; voice < CVerticalEventChunk::kVoiceCount; ++voice)
        Context().AddNoteToEvent(*event, 3, (0x8000 + voice) | kOwn, 0, false, false);
    // The test rests on the event being full, so it stops here if one of the additions did not
    // take.
    ASSERT_EQ(event->CountVoices(false), CVerticalEventChunk::kVoiceCount);
    const int undone = history.GetUndoCount();

    // The free step 0x8008 would be fine in itself; the lack of a voice slot is what makes the
    // call do nothing, without an empty undo step.
    Context().AddNoteToEvent(*event, 3, 0x8008 | kOwn, 0, false, false);
    EXPECT_EQ(history.GetUndoCount(), undone);
    EXPECT_EQ(event->CountVoices(false), CVerticalEventChunk::kVoiceCount);
}

TEST_F(ScoreContextInsertTest, ARestOnAnEmptyStretchIsOneStep)
{
    CMeasure* measure = FirstMeasure();
    const auto before = EventsOf(*measure);
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    // Duration codes run two ahead of the offset from the whole rest, so + 2 gives code 4, a
    // quarter. The dot tool is active along with it and both are applied by one click.
    Check(kToolRestWhole + 2);
    Check(kToolDot);

    Press(EmptySpot(0x8004 | kOwn));
    CVerticalEventChunk* event = NewEvent(before, *measure);
    ASSERT_NE(event, nullptr);
    auto* rest = dynamic_cast<CRestChunk*>(event->GetVoiceChunk(0));
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest->GetDurationCode(), 4);
    EXPECT_EQ(rest->GetDots(), 1);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), kInsertRestNew);

    history.Undo();
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

TEST_F(ScoreContextInsertTest, AClickOutsideEveryMeasureChangesNothing)
{
    Check(kToolNoteQuarter);
    const CENFStaff* row = Row(0, 0);
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    // At takes x relative to the row's start, so the row's width, right minus left, is its end,
    // and 2000 more lies clearly past the last measure.
    Press(At(row->GetRightX() - row->GetLeftX() + 2000, 0x8002 | kOwn));
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

TEST_F(ScoreContextInsertTest, SharpWithParenthesisStoresTheParenthesisedSharp)
{
    CNoteChunk* head = FirstHead();
    ASSERT_NE(head, nullptr);
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    // Both tools are active at once. One click stores the two flags combined in the accidental and
    // records one step, not one for each tool.
    Check(kToolSharp);
    Check(kToolParenthesis);
    const int undone = history.GetUndoCount();

    Press(AtBox(*head));
    EXPECT_EQ(head->GetAccidental(), CNoteChunk::kSharp | CNoteChunk::kParenthesis);
    ASSERT_EQ(history.GetUndoCount(), undone + 1);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), kInsertAccidental);
    history.Undo();
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

TEST_F(ScoreContextInsertTest, ADynamicOnADynamicReplacesItInPlace)
{
    ContextSilentDialogs dialogs;
    Context().SetDialogs(&dialogs);
    CMeasure* measure = FirstMeasure();
    Check(kToolPiano);
    Press(EmptySpot(0x7FF8 | kOwn));
    std::vector<CDynaSymbolChunk*> dynamics = ChunksOf<CDynaSymbolChunk>(*measure);
    ASSERT_EQ(dynamics.size(), 1u);
    // Kept as plain numbers, since the replaced chunk should not be read after the second click.
    const int position = dynamics.front()->GetPosition();
    const int pitch = dynamics.front()->GetPitch();
    EXPECT_EQ(dynamics.front()->GetType(), 5);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), kInsertPianoDynamic);
    // Saved with the piano dynamic in place: undoing the replacement must bring that symbol back,
    // not an empty measure.
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);

    // Checking another tool is not relied on to release this one, so the piano tool is switched
    // off first.
    GetPaletteManager().ToggleTool(kToolPiano);
    Check(kToolForte);
    Press(AtBox(*dynamics.front()));
    // Collected anew after the click. A size of one shows that the forte took the place of the old
    // symbol and was not added beside it.
    dynamics = ChunksOf<CDynaSymbolChunk>(*FirstMeasure());
    ASSERT_EQ(dynamics.size(), 1u);
    EXPECT_EQ(dynamics.front()->GetType(), 8);
    EXPECT_EQ(dynamics.front()->GetPosition(), position);
    EXPECT_EQ(dynamics.front()->GetPitch(), pitch);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), kInsertForteDynamic);
    history.Undo();
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

TEST_F(ScoreContextInsertTest, TheDynamicsHintIsAskedAfterTheClickAndNotOnceTheViewIsGone)
{
    // The hint depends on an application setting, so the test supplies its own options for as long
    // as this object lives.
    ScopedAppOptions options([](IPropertiesOwner& settings) {
        settings.DefineBool(ScoreContext::kSettingPianoDynamicsHint, false, true);
    });
    ContextSilentDialogs dialogs;
    Context().SetDialogs(&dialogs);
    Check(kToolPiano);
    Press(EmptySpot(0x7FF8 | kOwn));
    EXPECT_EQ(dialogs.asked, 0) << "posted, not shown during the click";
    // Runs what the click has queued. The hint appears at this point, after the mouse handling is
    // over.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.asked, 1);

    Press(EmptySpot(0x7FF0 | kOwn));
    // Closed while work from the second click may still be queued. Running the queue afterwards
    // must not reach the closed view or ask again.
    view->Close();
    // Tells TearDown that there is nothing left to close.
    view = nullptr;
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.asked, 1);
}

TEST_F(ScoreContextInsertTest, RepeatLastMeasureDoesNothingInTheFirstSystem)
{
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    // The first measure has nothing before it to repeat, so the click is ignored. The tool stays
    // active for the click on the second measure.
    Check(kToolRepeatLast);
    Press(EmptySpot(0x8004 | kOwn));
    EXPECT_FALSE(FirstMeasure()->IsRepeatLast());
    EXPECT_EQ(test::SavedScoreBytes(score), saved);

    CMeasure* second = Row(0, 0)->GetMeasures().at(1);
    // Measured from the start of the row: a first measure 1000 wide, a content edge at 100 and a
    // content width of 800 give 1000 + 100 + 400 = 1500, the middle of the second measure.
    const int x = FirstMeasure()->GetWidth() + second->GetContentLeft() + second->GetContentWidth() / 2;
    Press(At(x, 0x8004 | kOwn));
    EXPECT_TRUE(second->IsRepeatLast());
}

TEST_F(ScoreContextInsertTest, TimeSignatureToolsStoreTheirValues)
{
    struct Case {
        UINT tool;
        int numerator;
        int denominator;
    };
    // The first two tools store a numerator with a denominator of 0, so code reading a signature
    // must not divide by it unchecked. The third stores both numbers.
    for (const Case& c : { Case{ 16474, 4, 0 }, Case{ 16475, 2, 0 }, Case{ 16480, 3, 8 } }) {
        SCOPED_TRACE(c.tool);
        GetPaletteManager().ClearTools(true);
        Check(c.tool);
        const std::vector<BYTE> saved = test::SavedScoreBytes(score);
        Press(EmptySpot(0x8004 | kOwn));
        // The signature belongs to the column and not to the clicked measure, so it is looked up
        // through the measure's system.
        CSystem* system = FirstMeasure()->GetSystem();
        auto* signature = dynamic_cast<CTimeSignatureChunk*>(system->GetTimeSignature());
        ASSERT_NE(signature, nullptr);
        EXPECT_EQ(signature->GetNumerator(), c.numerator);
        EXPECT_EQ(signature->GetDenominator(), c.denominator);
        EXPECT_EQ(history.GetCurrent()->GetNameId(), kInsertChangeTime);
        history.Undo();
        EXPECT_EQ(test::SavedScoreBytes(score), saved);
    }
}

TEST_F(ScoreContextInsertTest, AMetronomeMarkGoesInOnOkAndCancelRecordsNothing)
{
    ContextSilentDialogs dialogs;
    Context().SetDialogs(&dialogs);
    // Unit 3, one dot and 72 beats: three different numbers, so a mix-up between the fields would
    // show in the checks.
    dialogs.tempo = STempoRequest{ 3, 1, 72 };
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    const int undone = history.GetUndoCount();
    Check(kToolMetronomeMark);

    // The click must reach the dialog, as the count of 1 proves, and still leave neither a step
    // nor a changed byte.
    dialogs.answer = false;
    Press(EmptySpot(0x800C | kOwn));
    EXPECT_EQ(dialogs.asked, 1);
    EXPECT_EQ(history.GetUndoCount(), undone);
    EXPECT_EQ(test::SavedScoreBytes(score), saved);

    dialogs.answer = true;
    Press(EmptySpot(0x800C | kOwn));
    const std::vector<CTempoMarkChunk*> marks = ChunksOf<CTempoMarkChunk>(*FirstMeasure());
    ASSERT_EQ(marks.size(), 1u);
    int unit = 0;
    int dots = 0;
    int beats = 0;
    marks.front()->GetTempoMark(unit, dots, beats);
    EXPECT_EQ(unit, 3);
    EXPECT_EQ(dots, 1);
    EXPECT_EQ(beats, 72);
    EXPECT_TRUE(marks.front()->IsVisible());
    // Counted from before both clicks, so the total of one also confirms that the cancelled click
    // recorded nothing.
    ASSERT_EQ(history.GetUndoCount(), undone + 1);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44096u);
    history.Undo();
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

TEST_F(ScoreContextInsertTest, AnExpressionIsInsertedAndThenChangedInPlace)
{
    ContextSilentDialogs dialogs;
    Context().SetDialogs(&dialogs);
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    Check(16563);
    dialogs.expression = CString("dolce");
    Press(EmptySpot(0x800C | kOwn));
    std::vector<CExpressionChunk*> expressions = ChunksOf<CExpressionChunk>(*FirstMeasure());
    ASSERT_EQ(expressions.size(), 1u);
    EXPECT_EQ(expressions.front()->GetUncommonName(), CString("dolce"));
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44189u);
    const std::vector<BYTE> inserted = test::SavedScoreBytes(score);

    dialogs.expression = CString("con brio");
    // The tool is the same as before. Clicking on the box of an existing expression, and not on an
    // empty spot, is what turns the insertion into a change.
    Press(AtBox(*expressions.front()));
    EXPECT_EQ(dialogs.shownText, CString("dolce"));
    expressions = ChunksOf<CExpressionChunk>(*FirstMeasure());
    ASSERT_EQ(expressions.size(), 1u);
    EXPECT_EQ(expressions.front()->GetUncommonName(), CString("con brio"));
    // A change has its own step name, different from 44189 for the insertion.
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44190u);
    // Undone in two stages: the first must give back the old words, the second must remove the
    // expression altogether.
    history.Undo();
    EXPECT_EQ(test::SavedScoreBytes(score), inserted);
    history.Undo();
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

TEST_F(ScoreContextInsertTest, AlternateEndingToolsMarkTheClickedBarlineAndSwitch)
{
    ContextSilentDialogs dialogs;
    Context().SetDialogs(&dialogs);
    CSystem* first = FirstMeasure()->GetSystem();
    CBarlineChunk* barline = first->GetRightBarline();
    ASSERT_NE(barline, nullptr);
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    // The value the dialog returns. It has to arrive unchanged on the clicked barline.
    dialogs.passes = 0x3;
    Check(16468);

    Press(AtBox(*barline));
    EXPECT_EQ(barline->GetEndingPasses(), 0x3u);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44122u);
    // Marking the start of an ending switches to the tool that ends it; the second click switches
    // back.
    EXPECT_TRUE(GetPaletteManager().IsToolActive(16469));
    EXPECT_FALSE(GetPaletteManager().IsToolActive(16468));

    // The right barline of the following column, so the ending spans exactly that one column.
    CBarlineChunk* next = first->GetManager()->GetSystem(first->GetIndex() + 1)->GetRightBarline();
    ASSERT_NE(next, nullptr);
    Press(AtBox(*next));
    EXPECT_TRUE(next->IsEndingEnd());
    EXPECT_TRUE(GetPaletteManager().IsToolActive(16468));
    history.Undo();
    history.Undo();
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

TEST_F(ScoreContextInsertTest, BarlineToolsChangeAClickedBarlineOrSplitTheColumn)
{
    CSystem* first = FirstMeasure()->GetSystem();
    CBarlineChunk* barline = first->GetRightBarline();
    ASSERT_NE(barline, nullptr);
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    Check(16457);
    // A click on the barline itself changes its type and leaves the columns as they are. The click
    // in the middle of a measure further down splits the column instead.
    Press(AtBox(*barline));
    EXPECT_EQ(barline->GetType(), CBarlineChunk::kDouble);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44117u);
    history.Undo();
    EXPECT_EQ(test::SavedScoreBytes(score), saved);

    const int columns = first->GetManager()->GetSystemCount();
    GetPaletteManager().ClearTools(true);
    Check(16458);
    CMeasure* measure = FirstMeasure();
    Press(At(measure->GetContentLeft() + measure->GetContentWidth() / 2, 0x8004 | kOwn));
    ASSERT_EQ(first->GetManager()->GetSystemCount(), columns + 1);
    // The split puts the new column right after the clicked one, and the barline of the chosen
    // type is stored as the new column's left barline.
    CSystem* added = first->GetManager()->GetSystem(first->GetIndex() + 1);
    ASSERT_NE(added->GetLeftBarline(), nullptr);
    EXPECT_EQ(added->GetLeftBarline()->GetType(), CBarlineChunk::kFinal);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44012u);
    history.Undo();
    // Undoing the split changes the number of columns, so the part is laid out again before its
    // bytes are compared.
    part->Relayout();
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

TEST_F(ScoreContextInsertTest, AJumpToolPutsItsSymbolOnTheBarline)
{
    CBarlineChunk* barline = FirstMeasure()->GetSystem()->GetRightBarline();
    ASSERT_NE(barline, nullptr);
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    Check(16464); // "Dal Segno al Coda"
    Press(AtBox(*barline));
    // One entry in the list, with the jump number 2, shows that the symbol was attached to the
    // barline and that the click added nothing else to it.
    ASSERT_EQ(barline->GetJumps().size(), 1u);
    EXPECT_TRUE(barline->HasJump(2));
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44083u);
    history.Undo();
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

TEST_F(ScoreContextInsertTest, ATieJoinsTheClickedHeadToTheNextEqualHead)
{
    // Both after the sample's last eighth.
    CStemChunk* first = AddQuarter(965, 0x8002 | kOwn);
    // Placed at the same step and further right, 995 against 965 per mille, so it is the next head
    // of equal pitch that the tie looks for.
    CStemChunk* second = AddQuarter(995, 0x8002 | kOwn);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Taken after both quarters are in, so the undo is expected to remove the tie and leave the
    // two notes.
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    Check(kToolTie);
    Press(AtBox(*first->GetNoteHead(0)));
    EXPECT_EQ(first->GetNoteHead(0)->GetTiedTo(), second->GetNoteHead(0));
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44050u);
    history.Undo();
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

TEST_F(ScoreContextInsertTest, ValueToolsOnAClickedStemChangeItAddAHeadOrFlipIt)
{
    CStemChunk* stem = AddQuarter(900, 0x8002 | kOwn);
    ASSERT_NE(stem, nullptr);
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);

    Check(kToolNoteHalf);
    Press(AtBox(*stem));
    // A value unlike the stem's own changes the duration, here from code 4 to code 3, and keeps
    // the single head.
    EXPECT_EQ(stem->GetDurationCode(), 3);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44158u);
    history.Undo();
    EXPECT_EQ(test::SavedScoreBytes(score), saved);

    // The right button hands invert: the stem flips instead.
    const bool down = stem->IsStemDown();
    // The value 4 is the stem's own again after the undo, so the flip comes from the invert
    // argument and not from the duration.
    Context().ApplyNoteTool(*stem, 4, 0x8002 | kOwn, 0, true, false);
    EXPECT_NE(stem->IsStemDown(), down);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44092u);
    history.Undo();

    // The stem's own value adds a head at a free step.
    Context().ApplyNoteTool(*stem, 4, 0x8006 | kOwn, 0, false, false);
    // The step 0x8006 is free, the first head being at 0x8002, so the chord grows to two heads.
    EXPECT_EQ(stem->GetNoteCount(), 2);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44007u);
    history.Undo();
    EXPECT_EQ(test::SavedScoreBytes(score), saved);

    // The half-note tool is still checked at this point. It would compete with the dot tool for
    // the click on the stem.
    GetPaletteManager().ClearTools(true);
    Check(kToolDot);
    // The last undo was not followed by a press, so the boxes are painted again before the stem's
    // box is used.
    view->PaintAllPages();
    Press(AtBox(*stem));
    EXPECT_EQ(stem->GetDots(), 1);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44085u);
    history.Undo();
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

TEST_F(ScoreContextInsertTest, ARestValueOnAClickedRestChangesIt)
{
    CMeasure* measure = FirstMeasure();
    const auto before = EventsOf(*measure);
    // Three places after the whole rest gives code 5, a value different from the one chosen for
    // the change.
    Check(kToolRestWhole + 3);
    Press(EmptySpot(0x8004 | kOwn));
    CVerticalEventChunk* event = NewEvent(before, *measure);
    ASSERT_NE(event, nullptr);
    auto* rest = dynamic_cast<CRestChunk*>(event->GetVoiceChunk(0));
    ASSERT_NE(rest, nullptr);
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);

    GetPaletteManager().ClearTools(true);
    // One place after the whole rest gives code 3. Together with the double-dot tool the click
    // sets value and dots in one step.
    Check(kToolRestWhole + 1);
    Check(kToolDoubleDot);
    Press(AtBox(*rest));
    EXPECT_EQ(rest->GetDurationCode(), 3);
    EXPECT_EQ(rest->GetDots(), 2);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44159u);
    // One undo has to restore both the old value and the missing dots of the clicked rest.
    history.Undo();
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

} // namespace
} // namespace ov
