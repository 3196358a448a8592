// Clicks with palette tools in Insert mode, sent as Qt mouse presses to the
// test view: notes and rests into new and existing vertical events, grace
// notes, the beam tools switching, full events, and each insertion as one
// undo step that gives the saved bytes back.

#include "Score/Pagging/ScoreContextEditFixture.h"

#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Chunks/Marks/DynaSymbolChunk.h"
#include "Score/Chunks/Marks/ExpressionChunk.h"
#include "Score/Chunks/Marks/TempoMarkChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Operations/MultiOperation.h"
#include "Score/Pagging/ScopedAppOptions.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <QtCore/QCoreApplication>

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

using test::ScopedAppOptions;

// Operation name ids that the tests compare with history.GetCurrent()->GetNameId(), so that a
// click is checked for the kind of step it recorded and not just for the number of steps.
constexpr UINT kInsertNoteNew = 44009;
constexpr UINT kInsertRestNew = 44013;
constexpr UINT kInsertAccidental = 44046;
constexpr UINT kInsertPianoDynamic = 44020;
constexpr UINT kInsertForteDynamic = 44024;
constexpr UINT kInsertChangeTime = 44068;
// Tool ids handed to Check() and ToggleTool(), a separate number range from the operation names
// above: the piano tool 16510, for example, records an operation named 44020.
constexpr UINT kToolPiano = 16510;
constexpr UINT kToolForte = 16513;
constexpr UINT kToolRepeatLast = 16473;

// Dialogs that count the questions they are asked and answer OK, and
// answer the value dialogs with the scripted values (or Cancel).
class ContextSilentDialogs : public IScoreDialogs {
public:
    // Returns IDOK whatever `answer` says and leaves the bool behind the last parameter unwritten,
    // so a caller that reads it must have set it beforehand.
    int Ask(CWnd*, const CString&, const CString&, const CString&, UINT, bool*) override
    {
        ++asked;
        return IDOK;
    }
    // Fills the request even when `answer` is false. A cancelled dialog therefore hands back
    // changed values, and a caller that ignored the return value would be noticed.
    bool Tempo(CWnd*, STempoRequest& request) override
    {
        ++asked;
        request = tempo;
        return answer;
    }
    // The incoming value is kept before it is overwritten, because the parameter serves as both
    // the dialog's initial value and its result.
    bool AlternateEnding(CWnd*, DWORD& value) override
    {
        ++asked;
        shownPasses = value;
        value = passes;
        return answer;
    }
    // Keeps the text the dialog was opened with before replacing it, which lets a test tell an
    // edit of an existing expression from a fresh one.
    bool Expression(CWnd*, CString& text) override
    {
        ++asked;
        shownText = text;
        text = expression;
        return answer;
    }

    // One counter for all four dialogs, so an expected count of 1 also rules out a second dialog
    // of another kind.
    int asked = 0;
    // Governs the three value dialogs; Ask() does not look at it.
    bool answer = true;
    STempoRequest tempo;
    DWORD passes = 0;
    DWORD shownPasses = 0;
    CString expression;
    CString shownText;
};

// A click returns nothing, so the tests find its result in the model: they list the measure's
// events first and let NewEvent() compare, or collect chunks of one kind with ChunksOf(). Saved
// bytes taken before an edit are the reference for its undo.
class ScoreContextInsertTest : public test::ScoreContextEditFixture {
protected:
    // The first note head of the first row's first measure.
    CNoteChunk* FirstHead()
    {
        for (CVerticalEventChunk* event : EventsOf(*FirstMeasure())) {
            // A voice slot may hold a rest or nothing. dynamic_cast gives null for both, so the
            // one test on `stem` skips them, and the count test keeps GetNoteHead(0) from being
            // asked of a stem without heads.
            for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
                auto* stem = dynamic_cast<CStemChunk*>(event->GetVoiceChunk(slot));
                if (stem != nullptr && stem->GetNoteCount() > 0)
                    return stem->GetNoteHead(0);
            }
        }
        // Reached when no event holds a stem with a head; the caller has to assert the result
        // before clicking on it.
        return nullptr;
    }

    // The chunks of the kind in the measure.
    template <typename T>
    static std::vector<T*> ChunksOf(const CMeasure& measure)
    {
        // Selects by runtime type and keeps the order of GetChunks(). The pointers still belong to
        // the measure, so the list has to be fetched again after an edit that may replace a chunk.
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
        // Multiplies before dividing: 9 / 10 on its own would be 0 in integer arithmetic and put
        // the point at the left edge. With a content left of 500 and a width of 10000, x is 500 +
        // 9000 = 9500.
        const int x = measure->GetContentLeft() + measure->GetContentWidth() * 9 / 10;
        return At(x, step);
    }

    // Reaches the measure through the laid-out row, and front() needs that row to have at least
    // one measure.
    CMeasure* FirstMeasure() const { return Row(0, 0)->GetMeasures().front(); }
};

// Pins both sides of the limit: eleven steps above the top line still insert, twelve do not. With
// a top step of 0x8008 these are 0x8013 and 0x8014.
TEST_F(ScoreContextInsertTest, ANoteStepsBeyondTheTopLine)
{
    struct Case {
        int stepsAbove;
        bool inserts;
    };
    for (const Case& c : { Case{ 11, true }, Case{ 12, false } }) {
        SCOPED_TRACE(c.stepsAbove);
        Check(kToolNoteQuarter);
        CMeasure* measure = FirstMeasure();
        const auto before = EventsOf(*measure);
        const int undone = history.GetUndoCount();
        // The step is counted from the row's own top line, so the limit follows the staff and not
        // a fixed step number. kOwn is a flag beside the step and is combined with it by OR.
        Click(EmptySpot((Row(0, 0)->GetTopStep() + c.stepsAbove) | kOwn));
        EXPECT_EQ(EventsOf(*measure).size(), before.size() + (c.inserts ? 1 : 0));
        EXPECT_EQ(history.GetUndoCount(), undone + (c.inserts ? 1 : 0));
        // The refused click records no step, so an undo after it would reach for a step that this
        // case did not make.
        if (c.inserts)
            history.Undo();
    }
}

TEST_F(ScoreContextInsertTest, AQuarterOnAnEmptyStretchIsOneStepThatUndoesToTheSavedBytes)
{
    Check(kToolNoteQuarter);
    CMeasure* measure = FirstMeasure();
    const auto before = EventsOf(*measure);
    // The bytes of the whole score, taken before the click, so the comparison after the undo also
    // covers changes outside the clicked measure.
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    const int undone = history.GetUndoCount();
    const int step = 0x8002 | kOwn;

    Click(EmptySpot(step));
    CVerticalEventChunk* event = NewEvent(before, *measure);
    ASSERT_NE(event, nullptr);
    EXPECT_FALSE(event->IsGrace());
    auto* stem = dynamic_cast<CStemChunk*>(event->GetVoiceChunk(0));
    ASSERT_NE(stem, nullptr);
    // Code 4 is the quarter; the half note used further down has code 3.
    EXPECT_EQ(stem->GetDurationCode(), 4);
    ASSERT_EQ(stem->GetNoteCount(), 1);
    // The click passed 0x8002 with kOwn, and GetStaffStep() gives the bare step back without the
    // flag.
    EXPECT_EQ(stem->GetNoteHead(0)->GetStaffStep(), 0x8002);
    EXPECT_FALSE(stem->IsStemDown()) << "below the middle line";
    // An ASSERT, since without a new step the next line would read the name of an earlier
    // operation or of none.
    ASSERT_EQ(history.GetUndoCount(), undone + 1);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), kInsertNoteNew);

    history.Undo();
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

TEST_F(ScoreContextInsertTest, AnAcciaccaturaMakesAGraceEventWithAHalfStem)
{
    CMeasure* measure = FirstMeasure();
    Check(kToolNoteEighth);
    Click(EmptySpot(0x8002 | kOwn));
    CVerticalEventChunk* plain = NewEvent({}, *measure);
    auto* plainStem = plain != nullptr ? dynamic_cast<CStemChunk*>(plain->GetVoiceChunk(0)) : nullptr;
    ASSERT_NE(plainStem, nullptr);
    // The length is copied out before the undo, which takes the plain note away again; the stem
    // pointer must not be used after that.
    const int plainLength = plainStem->GetStemLength();
    history.Undo();

    // Listed after the undo, so the plain eighth is not among the known events when the grace
    // event is looked for.
    const auto before = EventsOf(*measure);
    Check(kToolAcciaccatura);
    Click(EmptySpot(0x8002 | kOwn));
    CVerticalEventChunk* event = NewEvent(before, *measure);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->GetGraceKind(), CVerticalEventChunk::kAcciaccatura);
    auto* stem = dynamic_cast<CStemChunk*>(event->GetVoiceChunk(0));
    ASSERT_NE(stem, nullptr);
    // Both notes sit on step 0x8002, which makes the plain eighth a fair measure for the half. The
    // division drops a remainder: a plain length of 4263 would give 2131.
    EXPECT_EQ(stem->GetStemLength(), plainLength / 2);
}

// The two beam tools take turns. The click with the right-beam tool leaves the left-beam tool
// active, and the next click ends the beam and brings the right-beam tool back.
TEST_F(ScoreContextInsertTest, TheBeamToolsSwitchAndTheSecondNoteEndsTheBeam)
{
    CMeasure* measure = FirstMeasure();
    Check(kToolNoteEighth);
    Check(kToolRightBeam);
    ASSERT_TRUE(GetPaletteManager().IsToolActive(kToolRightBeam));
    // Both clicks are measured back from the right end of the content. For a width of 12000 they
    // fall 2000 and 600 units before it, so the second note lands to the right of the first.
    const int right = measure->GetContentLeft() + measure->GetContentWidth();
    const auto before = EventsOf(*measure);

    Click(At(right - measure->GetContentWidth() / 6, 0x8002 | kOwn));
    EXPECT_TRUE(GetPaletteManager().IsToolActive(kToolLeftBeam));
    EXPECT_FALSE(GetPaletteManager().IsToolActive(kToolRightBeam));
    CVerticalEventChunk* first = NewEvent(before, *measure);
    ASSERT_NE(first, nullptr);
    // A second list that includes the first note; searching with `before` again would leave two
    // new events to choose from.
    const auto withFirst = EventsOf(*measure);

    Click(At(right - measure->GetContentWidth() / 20, 0x8002 | kOwn));
    EXPECT_TRUE(GetPaletteManager().IsToolActive(kToolRightBeam));
    EXPECT_FALSE(GetPaletteManager().IsToolActive(kToolLeftBeam));
    CVerticalEventChunk* second = NewEvent(withFirst, *measure);
    ASSERT_NE(second, nullptr);
    auto* firstStem = dynamic_cast<CStemChunk*>(first->GetVoiceChunk(0));
    auto* secondStem = dynamic_cast<CStemChunk*>(second->GetVoiceChunk(0));
    ASSERT_NE(firstStem, nullptr);
    ASSERT_NE(secondStem, nullptr);
    // Must come before the comparison, because two stems without a beam would both return null and
    // pass as equal.
    ASSERT_NE(firstStem->GetBeam(), nullptr);
    EXPECT_EQ(firstStem->GetBeam(), secondStem->GetBeam());
}

TEST_F(ScoreContextInsertTest, AFifthNoteIntoAFullEventIsIgnored)
{
    CMeasure* measure = FirstMeasure();
    Check(kToolNoteQuarter);
    Click(EmptySpot(0x8002 | kOwn));
    CVerticalEventChunk* event = NewEvent({}, *measure);
    ASSERT_NE(event, nullptr);
    // Starts at 1 because the clicked quarter already holds a voice. The notes go in by direct
    // calls, which name the event and need no click to hit it.
    for (int voice = 1; voice < CVerticalEventChunk::kVoiceCount; ++voice)
        Context().AddNoteToEvent(*event, 3, (0x8000 + voice) | kOwn, 0, false, false);
    // The precondition of the whole test: had one of the calls joined an existing stem, a voice
    // would still be free and the extra note would be accepted for good reason.
    ASSERT_EQ(event->CountVoices(false), CVerticalEventChunk::kVoiceCount);
    const int undone = history.GetUndoCount();

    // An ignored note must not leave an empty undo step either, hence the check of the history
    // beside the voice count.
    Context().AddNoteToEvent(*event, 3, 0x8008 | kOwn, 0, false, false);
    EXPECT_EQ(history.GetUndoCount(), undone);
    EXPECT_EQ(event->CountVoices(false), CVerticalEventChunk::kVoiceCount);
}

TEST_F(ScoreContextInsertTest, ARestOnAnEmptyStretchIsOneStep)
{
    CMeasure* measure = FirstMeasure();
    const auto before = EventsOf(*measure);
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    // The rest tools follow one another by value, and the duration code is the offset plus 2: the
    // offset 2 here gives code 4, and the offset 1 used in the last test gives code 3.
    Check(kToolRestWhole + 2);
    // The dot is a tool of its own that stays active beside the rest tool, so a single click
    // applies both and records one step.
    Check(kToolDot);

    Click(EmptySpot(0x8004 | kOwn));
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
    // At() counts x from the left edge of the row, so the row's width plus 2000 lies beyond its
    // last measure.
    Click(At(row->GetRightX() - row->GetLeftX() + 2000, 0x8002 | kOwn));
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

TEST_F(ScoreContextInsertTest, SharpWithParenthesisStoresTheParenthesisedSharp)
{
    CNoteChunk* head = FirstHead();
    ASSERT_NE(head, nullptr);
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    // Both tools are active at the same time, and the click stores their values joined by OR in
    // one accidental and one undo step.
    Check(kToolSharp);
    Check(kToolParenthesis);
    const int undone = history.GetUndoCount();

    Click(AtBox(*head));
    EXPECT_EQ(head->GetAccidental(), CNoteChunk::kSharp | CNoteChunk::kParenthesis);
    ASSERT_EQ(history.GetUndoCount(), undone + 1);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), kInsertAccidental);
    history.Undo();
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

TEST_F(ScoreContextInsertTest, ADynamicOnADynamicReplacesItInPlace)
{
    ContextSilentDialogs dialogs;
    // The context receives a pointer to a local object, which has to stay alive as long as a click
    // can still open a dialog. It is set before the first click so that a question would be
    // answered without a user.
    Context().SetDialogs(&dialogs);
    CMeasure* measure = FirstMeasure();
    Check(kToolPiano);
    // Step 0x7FF8 is eight steps under the bottom line at 0x8000, clear of the staff.
    Click(EmptySpot(0x7FF8 | kOwn));
    std::vector<CDynaSymbolChunk*> dynamics = ChunksOf<CDynaSymbolChunk>(*measure);
    ASSERT_EQ(dynamics.size(), 1u);
    // Position and pitch are copied as plain numbers, because the chunk they come from may be gone
    // once the second click has replaced it.
    const int position = dynamics.front()->GetPosition();
    const int pitch = dynamics.front()->GetPitch();
    EXPECT_EQ(dynamics.front()->GetType(), 5);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), kInsertPianoDynamic);
    // Taken with the piano mark in place: undoing the forte must bring the piano back, not empty
    // the measure.
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);

    // Switches the piano tool off first, so the click on the mark does not meet two active
    // dynamics.
    GetPaletteManager().ToggleTool(kToolPiano);
    Check(kToolForte);
    Click(AtBox(*dynamics.front()));
    // Collected anew, since the pointer from before the click may no longer be valid. A size of 1
    // shows that the new mark was not put beside the old one.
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
    // Has to be a named variable: a temporary would be destroyed at the end of the statement,
    // before the click that depends on the setting.
    ScopedAppOptions options([](IPropertiesOwner& settings) {
        settings.DefineBool(ScoreContext::kSettingPianoDynamicsHint, false, true);
    });
    ContextSilentDialogs dialogs;
    Context().SetDialogs(&dialogs);
    Check(kToolPiano);
    Click(EmptySpot(0x7FF8 | kOwn));
    EXPECT_EQ(dialogs.asked, 0) << "posted, not shown during the click";
    // Runs the queued events, and with them the question the click has posted. Until then the
    // count stays at 0.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.asked, 1);

    // This click posts another question, but the view is closed before the events run. The count
    // staying at 1 shows that the pending question is dropped with its view.
    Click(EmptySpot(0x7FF0 | kOwn));
    view->Close();
    // The fixture's pointer is cleared together with the close so that later code does not reach
    // the closed view.
    view = nullptr;
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.asked, 1);
}

TEST_F(ScoreContextInsertTest, RepeatLastMeasureDoesNothingInTheFirstSystem)
{
    // The first measure has none before it that could be repeated, so the click must leave the
    // bytes alone. The same tool then works on the second measure, which shows that it was active
    // all along.
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    Check(kToolRepeatLast);
    Click(EmptySpot(0x8004 | kOwn));
    EXPECT_FALSE(FirstMeasure()->IsRepeatLast());
    EXPECT_EQ(test::SavedScoreBytes(score), saved);

    CMeasure* second = Row(0, 0)->GetMeasures().at(1);
    // x runs from the row's left edge, so the first measure's full width comes before the second
    // one's own offsets. With 12000, a content left of 500 and a content width of 10000, x is
    // 17500.
    const int x = FirstMeasure()->GetWidth() + second->GetContentLeft() + second->GetContentWidth() / 2;
    Click(At(x, 0x8004 | kOwn));
    EXPECT_TRUE(second->IsRepeatLast());
}

TEST_F(ScoreContextInsertTest, TimeSignatureToolsStoreTheirValues)
{
    struct Case {
        UINT tool;
        int numerator;
        int denominator;
    };
    // The first two tools store a denominator of 0, so 0 is a valid stored value here and does not
    // mean that the signature is absent.
    for (const Case& c : { Case{ 16474, 4, 0 }, Case{ 16475, 2, 0 }, Case{ 16480, 3, 8 } }) {
        SCOPED_TRACE(c.tool);
        // Drops the tool of the previous case, otherwise two time signature tools could be active
        // for one click.
        GetPaletteManager().ClearTools(true);
        Check(c.tool);
        const std::vector<BYTE> saved = test::SavedScoreBytes(score);
        Click(EmptySpot(0x8004 | kOwn));
        // The signature hangs on the column, not on the clicked measure, so it is read through the
        // measure's system.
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
    dialogs.tempo = STempoRequest{ 3, 1, 72 };
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    const int undone = history.GetUndoCount();
    Check(kToolMetronomeMark);

    // Cancel comes first, with the tempo already scripted. The dialog stub fills the request all
    // the same, so an unchanged score shows that the return value decides.
    dialogs.answer = false;
    Click(EmptySpot(0x800C | kOwn));
    // Proves that the click reached the dialog; unchanged bytes alone could also come from a click
    // that missed.
    EXPECT_EQ(dialogs.asked, 1);
    EXPECT_EQ(history.GetUndoCount(), undone);
    EXPECT_EQ(test::SavedScoreBytes(score), saved);

    dialogs.answer = true;
    // The tool is still active after the cancelled click and needs no second Check().
    Click(EmptySpot(0x800C | kOwn));
    const std::vector<CTempoMarkChunk*> marks = ChunksOf<CTempoMarkChunk>(*FirstMeasure());
    ASSERT_EQ(marks.size(), 1u);
    int unit = 0;
    int dots = 0;
    int beats = 0;
    // Returns its three values through references, and they must match the scripted { 3, 1, 72 }
    // in the order unit, dots, beats.
    marks.front()->GetTempoMark(unit, dots, beats);
    EXPECT_EQ(unit, 3);
    EXPECT_EQ(dots, 1);
    EXPECT_EQ(beats, 72);
    EXPECT_TRUE(marks.front()->IsVisible());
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
    Click(EmptySpot(0x800C | kOwn));
    std::vector<CExpressionChunk*> expressions = ChunksOf<CExpressionChunk>(*FirstMeasure());
    ASSERT_EQ(expressions.size(), 1u);
    EXPECT_EQ(expressions.front()->GetUncommonName(), CString("dolce"));
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44189u);
    // A second snapshot between the two edits. The undos then have to pass through it: from "con
    // brio" back to "dolce", and from there to the measure without an expression.
    const std::vector<BYTE> inserted = test::SavedScoreBytes(score);

    dialogs.expression = CString("con brio");
    // The same tool on an existing expression edits it. The recorded name is 44190, where the
    // insertion had 44189.
    Click(AtBox(*expressions.front()));
    EXPECT_EQ(dialogs.shownText, CString("dolce"));
    expressions = ChunksOf<CExpressionChunk>(*FirstMeasure());
    ASSERT_EQ(expressions.size(), 1u);
    EXPECT_EQ(expressions.front()->GetUncommonName(), CString("con brio"));
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44190u);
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
    // The stub returns this value as the dialog's answer, and it must arrive on the barline
    // unchanged.
    dialogs.passes = 0x3;
    Check(16468);

    Click(AtBox(*barline));
    EXPECT_EQ(barline->GetEndingPasses(), 0x3u);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44122u);
    // The tools take turns like the beam tools: after the start is marked, the tool for the end
    // becomes active, and the click on the next barline switches back.
    EXPECT_TRUE(GetPaletteManager().IsToolActive(16469));
    EXPECT_FALSE(GetPaletteManager().IsToolActive(16468));

    // The end goes on the right barline of the following column, so the sample needs at least two
    // columns.
    CBarlineChunk* next = first->GetManager()->GetSystem(first->GetIndex() + 1)->GetRightBarline();
    ASSERT_NE(next, nullptr);
    Click(AtBox(*next));
    EXPECT_TRUE(next->IsEndingEnd());
    EXPECT_TRUE(GetPaletteManager().IsToolActive(16468));
    // Start and end are two separate steps, so two undos are needed to reach the saved bytes.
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
    Click(AtBox(*barline));
    EXPECT_EQ(barline->GetType(), CBarlineChunk::kDouble);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44117u);
    history.Undo();
    EXPECT_EQ(test::SavedScoreBytes(score), saved);

    // Counted before the split. The click inside the measure, away from its barlines, must add
    // exactly one column, directly after the first.
    const int columns = first->GetManager()->GetSystemCount();
    GetPaletteManager().ClearTools(true);
    Check(16458);
    CMeasure* measure = FirstMeasure();
    Click(At(measure->GetContentLeft() + measure->GetContentWidth() / 2, 0x8004 | kOwn));
    ASSERT_EQ(first->GetManager()->GetSystemCount(), columns + 1);
    CSystem* added = first->GetManager()->GetSystem(first->GetIndex() + 1);
    // The tool's barline type is expected on the left barline of the added column, and the pointer
    // is checked before its type is read.
    ASSERT_NE(added->GetLeftBarline(), nullptr);
    EXPECT_EQ(added->GetLeftBarline()->GetType(), CBarlineChunk::kFinal);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44012u);
    history.Undo();
    // A column was added and taken away again, so the part is laid out once more before its bytes
    // are compared; the comparison does not rest on the layout that the undo left behind.
    part->Relayout();
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

TEST_F(ScoreContextInsertTest, AJumpToolPutsItsSymbolOnTheBarline)
{
    CBarlineChunk* barline = FirstMeasure()->GetSystem()->GetRightBarline();
    ASSERT_NE(barline, nullptr);
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    Check(16464); // "Dal Segno al Coda"
    Click(AtBox(*barline));
    // The size of 1 together with HasJump(2) shows that the click added this symbol and no other.
    ASSERT_EQ(barline->GetJumps().size(), 1u);
    EXPECT_TRUE(barline->HasJump(2));
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44083u);
    history.Undo();
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

TEST_F(ScoreContextInsertTest, ATieJoinsTheClickedHeadToTheNextEqualHead)
{
    // Both after the sample's last eighth.
    CStemChunk* first = AddNote(kToolNoteQuarter, 965, 0x8002 | kOwn);
    // Same step as the first note and a later position, which makes its head the next equal one
    // for the tie.
    CStemChunk* second = AddNote(kToolNoteQuarter, 995, 0x8002 | kOwn);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Taken after both notes are in, so the undo has to remove the tie and keep the notes.
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    Check(kToolTie);
    Click(AtBox(*first->GetNoteHead(0)));
    // Compares the pointers: the tie must lead to the second note's own head, not merely to one of
    // equal step.
    EXPECT_EQ(first->GetNoteHead(0)->GetTiedTo(), second->GetNoteHead(0));
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44050u);
    history.Undo();
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

TEST_F(ScoreContextInsertTest, ValueToolsOnAClickedStemChangeItAddAHeadOrFlipIt)
{
    CStemChunk* stem = AddNote(kToolNoteQuarter, 900, 0x8002 | kOwn);
    ASSERT_NE(stem, nullptr);
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);

    // A value other than the stem's own changes the stem: the quarter, code 4, becomes a half,
    // code 3, on the same stem object.
    Check(kToolNoteHalf);
    Click(AtBox(*stem));
    EXPECT_EQ(stem->GetDurationCode(), 3);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44158u);
    history.Undo();
    EXPECT_EQ(test::SavedScoreBytes(score), saved);

    // The right button hands invert: the stem flips instead.
    const bool down = stem->IsStemDown();
    // Called directly with the stem's own value 4 and the invert argument set. The direction is
    // compared with the one read beforehand, so the check does not depend on which way the stem
    // pointed.
    Context().ApplyNoteTool(*stem, 4, 0x8002 | kOwn, 0, true, false);
    EXPECT_NE(stem->IsStemDown(), down);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44092u);
    history.Undo();

    // The stem's own value adds a head at a free step.
    Context().ApplyNoteTool(*stem, 4, 0x8006 | kOwn, 0, false, false);
    // The new head at 0x8006 lies four steps above the one at 0x8002 and joins the same stem,
    // which is why the count goes from 1 to 2 and no new voice is looked for.
    EXPECT_EQ(stem->GetNoteCount(), 2);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44007u);
    history.Undo();
    EXPECT_EQ(test::SavedScoreBytes(score), saved);

    // The half-note tool is still active here; left on, it could act on the stem together with the
    // dot.
    GetPaletteManager().ClearTools(true);
    Check(kToolDot);
    // The direct calls and undos above changed the stem without a click, so the pages are painted
    // again before AtBox() asks for its box.
    view->PaintAllPages();
    Click(AtBox(*stem));
    EXPECT_EQ(stem->GetDots(), 1);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44085u);
    history.Undo();
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

TEST_F(ScoreContextInsertTest, ARestValueOnAClickedRestChangesIt)
{
    CMeasure* measure = FirstMeasure();
    const auto before = EventsOf(*measure);
    // By the offset rule of the rest tools this one gives code 5, so the later change to code 3 is
    // a real one.
    Check(kToolRestWhole + 3);
    Click(EmptySpot(0x8004 | kOwn));
    CVerticalEventChunk* event = NewEvent(before, *measure);
    ASSERT_NE(event, nullptr);
    auto* rest = dynamic_cast<CRestChunk*>(event->GetVoiceChunk(0));
    ASSERT_NE(rest, nullptr);
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);

    // Removes the first rest tool, leaving the new value and the double dot to act together in one
    // click and one undo step.
    GetPaletteManager().ClearTools(true);
    Check(kToolRestWhole + 1);
    Check(kToolDoubleDot);
    Click(AtBox(*rest));
    // Read through the pointer from before the click: the change must be made on the existing
    // rest, not by putting another in its place.
    EXPECT_EQ(rest->GetDurationCode(), 3);
    EXPECT_EQ(rest->GetDots(), 2);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44159u);
    history.Undo();
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

} // namespace
} // namespace ov
