// Deleting, clearing and merging measures with and without an undo history:
// what a deleted measure leaves to the next one (its key, its clef change),
// the selection, the last measure, the merge's rescaling and rectangles, and
// deleting chunks by kind and range.

#include "Score/Measures/Measure.h"

#include "Score/Chunks/ArpeggioChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Measures/MeasureEditTestSupport.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>
#include <string>

namespace ov {
namespace {

using test::MeasureEditScore;

// Deriving from the score lets a test body use its measures, recorders and history directly. The
// table tests build a local score for each case instead, so that no case sees the edits of
// another.
class MeasureDeleteTest : public testing::Test, public MeasureEditScore {};

TEST_F(MeasureDeleteTest, DeletionAndMergeUndoAndRedoTable)
{
    struct Case {
        const char* name;
        std::function<void(MeasureEditScore&)> setUp;
        std::function<void(MeasureEditScore&, COperationRecorder&)> command;
        std::function<void(MeasureEditScore&)> check;
    };
    const Case cases[] = {
        { "delete an empty measure", [](MeasureEditScore&) {},
          [](MeasureEditScore& t, COperationRecorder& r) { t.Measure(1)->Delete(r); },
          [](MeasureEditScore& t) {
              // Measures are looked up by column. The deleted one leaves a gap that reads as null,
              // and the next measure is still found at column 2 instead of moving up.
              EXPECT_EQ(t.Measure(1), nullptr);
              EXPECT_EQ(t.Measure(2)->GetStartClef()->GetClefKind(), CClefChunk::kTreble);
              EXPECT_EQ(t.Measure(2)->GetKeySignature()->GetCount(), 2);
          } },
        { "delete only the selected chords",
          [](MeasureEditScore& t) {
              t.AddChord(1, 0x1000);
              // The selection is on the voice inside the chord, not on the chord. It is the only
              // voice, so removing it leaves an empty event, which has to go as well; the chord at
              // 0x1000 is not selected and stays.
              t.AddChord(1, 0x3000)->GetVoiceChunk(0)->Select();
          },
          [](MeasureEditScore& t, COperationRecorder& r) { t.Measure(1)->DeleteSelectedContent(r); },
          [](MeasureEditScore& t) {
              EXPECT_EQ(t.Measure(1)->CountVerticalEvents(), 1) << "the emptied column goes";
              EXPECT_TRUE(t.Measure(1)->IsVisible());
          } },
        { "delete the content of a wholly selected measure",
          [](MeasureEditScore& t) {
              t.AddChord(1, 0x1000);
              // Selecting the measure as a whole changes the outcome: its content goes and it
              // turns invisible, while the measure itself stays in its column. With only some
              // content selected it remains visible.
              t.Measure(1)->SelectWhole();
          },
          [](MeasureEditScore& t, COperationRecorder& r) { t.Measure(1)->DeleteSelectedContent(r); },
          [](MeasureEditScore& t) {
              EXPECT_TRUE(t.Measure(1)->GetChunks().empty());
              EXPECT_FALSE(t.Measure(1)->IsVisible());
          } },
        { "delete a measure with a clef change",
          [](MeasureEditScore& t) {
              t.AddChord(1, 0x1000);
              // The clef change in the middle is in force at the end of the measure, so the music
              // after it depends on it. Deleting the measure must not turn the next one back to
              // treble.
              t.AddClef(1, 0x4000, CClefChunk::kBass);
          },
          [](MeasureEditScore& t, COperationRecorder& r) { t.Measure(1)->Delete(r); },
          [](MeasureEditScore& t) {
              // This finds only a clef that the measure itself holds at its start, not one carried
              // over from before. It therefore shows that measure 2 now has a clef chunk of its
              // own.
              ASSERT_NE(t.Measure(2)->FindStartClefChunk(), nullptr) << "the next measure keeps its clef";
              EXPECT_EQ(t.Measure(2)->GetStartClef()->GetClefKind(), CClefChunk::kBass);
          } },
        { "delete the measure that starts a key",
          [](MeasureEditScore& t) {
              // The key is set through the direct recorder, so it belongs to the starting state
              // and the undo below does not take it back. It differs from the score's own key of
              // two accidentals, so the check can tell which one survived.
              t.Measure(1)->SetKeySignature(t.direct, 3, CKeySignatureChunk::kFlats, false);
          },
          [](MeasureEditScore& t, COperationRecorder& r) { t.Measure(1)->Delete(r); },
          [](MeasureEditScore& t) {
              EXPECT_TRUE(t.Measure(2)->StartsKeySignature()) << "the next measure keeps its key";
              EXPECT_EQ(t.Measure(2)->GetKeySignature()->GetCount(), 3);
              EXPECT_EQ(t.Measure(2)->GetKeySignature()->GetAccidentalKind(), CKeySignatureChunk::kFlats);
          } },
        { "delete the last measure",
          [](MeasureEditScore& t) {
              // The last measure has no following measure to take over its clef or key. It gets
              // content, a rectangle and layout values so that undo has to bring back more than an
              // empty measure.
              t.AddChord(2, 0x2000);
              t.Measure(2)->SetRecogRect(CRecogRect(10, 20, 30, 40, 1));
              t.Measure(2)->SetParamDirect(CMeasure::kLineSpacing, 500);
              t.Measure(2)->SetParamDirect(CMeasure::kHiddenLines, 2);
          },
          [](MeasureEditScore& t, COperationRecorder& r) { t.Measure(2)->Delete(r); },
          [](MeasureEditScore& t) {
              EXPECT_EQ(t.Measure(2), nullptr);
              EXPECT_NE(t.Measure(1), nullptr);
          } },
        { "merge a measure with a clef change into the one before",
          [](MeasureEditScore& t) {
              // The widths decide how the merged measure is shared out. With 3000 and 1000 the
              // first measure's content gets the left three quarters and the second's the right
              // quarter.
              t.grid.grid->GetSystem(1)->SetWidth(3000);
              t.grid.grid->GetSystem(2)->SetWidth(1000);
              t.AddChord(1, 0x4000);
              t.AddChord(2, 0x4000);
              t.AddClef(2, 0x2000, CClefChunk::kAlto);
              t.Measure(1)->SetRecogRect(CRecogRect(100, 20, 200, 90, 1));
              t.Measure(2)->SetRecogRect(CRecogRect(200, 10, 300, 80, 1));
          },
          [](MeasureEditScore& t, COperationRecorder& r) { t.Measure(1)->Merge(*t.Measure(2), r, false); },
          [](MeasureEditScore& t) {
              std::vector<int> positions;
              for (const CScoreObject* chunk : t.Measure(1)->GetChunks())
                  positions.push_back(static_cast<const CMeasureChunk*>(chunk)->GetPosition());
              // The first chord goes from 0x4000 to three quarters of that, 0x3000. The second
              // measure's content starts at 0x6000 and is scaled to a quarter: the clef at 0x2000
              // lands on 0x6800 and the chord at 0x4000 on 0x7000.
              EXPECT_EQ(positions, (std::vector<int>{ 0x3000, 0x6800, 0x7000 }));
              // The merge moves the chunks over but leaves the second measure in its column, now
              // empty.
              EXPECT_TRUE(t.Measure(2)->GetChunks().empty());
              // The alto clef has moved into the first measure and is the last clef there, so it
              // has to become the clef at its end.
              EXPECT_EQ(t.Measure(1)->GetEndClef()->GetClefKind(), CClefChunk::kAlto);
              // On the same page the two rectangles are joined into the smallest one that covers
              // both: left 100 and bottom 90 come from the first, right 300 and top 10 from the
              // second.
              const CRecogRect& rect = t.Measure(1)->GetRecogRect();
              EXPECT_EQ(rect.GetLeft(), 100);
              EXPECT_EQ(rect.GetRight(), 300);
              EXPECT_EQ(rect.GetTop(), 10);
              EXPECT_EQ(rect.GetBottom(), 90);
          } },
        { "merge the last two measures, repeating and on two pages",
          [](MeasureEditScore& t) {
              // Only the first of the two measures has the repeat sign, so the merged measure must
              // lose it.
              t.Measure(1)->SetRepeatLast(true);
              t.Measure(1)->SetRecogRect(CRecogRect(100, 20, 200, 90, 1));
              // This rectangle is on page 2 and the other on page 1. No single rectangle can cover
              // both, so the merged measure ends up with none that has a page.
              t.Measure(2)->SetRecogRect(CRecogRect(200, 10, 300, 80, 2));
          },
          [](MeasureEditScore& t, COperationRecorder& r) { t.Measure(1)->Merge(*t.Measure(2), r, true); },
          [](MeasureEditScore& t) {
              EXPECT_FALSE(t.Measure(1)->IsRepeatLast()) << "only when both repeat";
              EXPECT_FALSE(t.Measure(1)->GetRecogRect().HasPage());
          } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            MeasureEditScore t;
            c.setUp(t);
            t.recorded.Begin(0);
            // The step is already open here, but the command has not run yet, so this is the state
            // that undo has to restore.
            const std::string before = t.Dump();
            c.command(t, t.recorded);
            t.recorded.End();
            c.check(t);
            const std::string after = t.Dump();
            ASSERT_EQ(t.history.Undo(), COperationHistory::EStepResult::Done);
            EXPECT_EQ(t.Dump(), before);
            ASSERT_EQ(t.history.Redo(), COperationHistory::EStepResult::Done);
            // The redone state is compared with the whole dump instead of running the check again,
            // so a difference in something the check does not look at is caught too.
            EXPECT_EQ(t.Dump(), after);
        }
        {
            // Without a history the same edit applies at once.
            MeasureEditScore t;
            c.setUp(t);
            c.command(t, t.direct);
            c.check(t);
        }
    }
}

TEST_F(MeasureDeleteTest, WithoutAHistoryADeletedKeyIsCarriedOn)
{
    Measure(1)->SetKeySignature(direct, 3, CKeySignatureChunk::kFlats, false);
    // The measure that started the key is gone after this call. The three flats checked below can
    // only come from a key that now starts in measure 2.
    Measure(1)->Delete(direct);
    EXPECT_EQ(Measure(1), nullptr);
    ASSERT_TRUE(Measure(2)->StartsKeySignature());
    EXPECT_EQ(Measure(2)->GetKeySignature()->GetCount(), 3) << "the measures after keep their key";
    EXPECT_EQ(Measure(2)->GetKeySignature()->GetAccidentalKind(), CKeySignatureChunk::kFlats);
}

TEST_F(MeasureDeleteTest, DeletingChunksByKindAndRange)
{
    // A kind of 0 matches every kind. The last two numbers say how many events and clefs remain of
    // the two each that every case starts with.
    struct Case {
        const char* name;
        DWORD kind;
        int from, to;
        bool force, startOnly;
        int eventsLeft, clefsLeft;
    };
    const Case cases[] = {
        { "everything", 0, 0, 0x8000, true, false, 0, 0 },
        { "the events of a range", MakeKind("vert"), 0x1000, 0x4000, false, false, 1, 2 },
        { "a range reaching past the edges", MakeKind("vert"), -5, 0x9000, false, false, 0, 2 },
        { "clefs at the start only", MakeKind("clef"), 0, 0x8000, false, true, 2, 1 },
    };
    for (const Case& c : cases) {
        MeasureEditScore t;
        // One clef sits at the very start and one further in, so that deleting at the start only
        // can be told from deleting all clefs. The chords at 0x1000 and 0x6000 lie inside and
        // outside the range used by the second case.
        t.AddClef(1, 0, CClefChunk::kBass);
        t.AddClef(1, 0x5000, CClefChunk::kAlto);
        t.AddChord(1, 0x1000);
        t.AddChord(1, 0x6000);
        // The lower end of the range is included: with 0x1000 to 0x4000 the chord exactly at
        // 0x1000 goes and the one at 0x6000 stays. Ends beyond the measure, as in -5 to 0x9000,
        // are accepted and act like the full range.
        t.Measure(1)->DeleteChunks(t.direct, c.kind, c.from, c.to, c.force, c.startOnly);
        int events = 0;
        int clefs = 0;
        for (const CScoreObject* chunk : t.Measure(1)->GetChunks()) {
            events += chunk->GetKind() == MakeKind("vert") ? 1 : 0;
            clefs += chunk->GetKind() == MakeKind("clef") ? 1 : 0;
        }
        EXPECT_EQ(events, c.eventsLeft) << c.name;
        EXPECT_EQ(clefs, c.clefsLeft) << c.name;
    }
}

TEST_F(MeasureDeleteTest, LayoutValuesAreSetAndScaledAsOneStepEach)
{
    recorded.Begin(0);
    Measure(0)->SetLayout(recorded, 1000, 2000, 600);
    // The factor is a percentage and applies to the values just set, so the order of the two calls
    // matters: 1000, 2000 and 600 become 1500, 3000 and 900.
    Measure(0)->ScaleLayout(recorded, 150);
    recorded.End();
    EXPECT_EQ(Measure(0)->GetParam(CMeasure::kSpaceAbove), 1500);
    EXPECT_EQ(Measure(0)->GetParam(CMeasure::kSpaceBelow), 3000);
    EXPECT_EQ(Measure(0)->GetParam(CMeasure::kLineSpacing), 900);
    // Both calls were made between one Begin and End, so a single undo goes back past the scaling
    // and the setting together, to the values the measure had at first.
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(Measure(0)->GetParam(CMeasure::kSpaceAbove), 2286);
    EXPECT_EQ(Measure(0)->GetParam(CMeasure::kLineSpacing), 609);
    // The undo has put the first values back, so this scaling starts from 2286 and not from the
    // 1500 reached before.
    Measure(0)->ScaleLayout(direct, 33);
    EXPECT_EQ(Measure(0)->GetParam(CMeasure::kSpaceAbove), 754) << "2286 x 33 / 100, truncated";
}

// Deleting what is selected in a measure: the time signature of its column,
// single voices of a chord and a chord's arpeggio. Undo brings back the
// state before, time signature included.
TEST_F(MeasureDeleteTest, DeletingTheSelectedSignatureVoicesAndArpeggio)
{
    struct Case {
        const char* name;
        bool selectSignature;
        bool selectSecondVoice;
        bool selectArpeggio;
        bool selectFirstVoice;
        bool signatureLeft; // column 1 still starts its 3/4
        int voicesLeft; // in the chord at 0x2000; -1 when the chord is gone
        // This is false in two situations: when the arpeggio alone was deleted, and when the whole
        // chord is gone and took it along.
        bool arpeggioLeft;
    };
    // The arpeggio belongs to the chord, not to a voice: it survives the loss of one of two voices
    // and goes when it is selected. The signature belongs to the column and is kept or lost
    // independently of the chord.
    const Case cases[] = {
        { "the time signature", true, false, false, false, false, 2, true },
        { "one of two voices", false, true, false, false, true, 1, true },
        { "the arpeggio", false, false, true, false, true, 2, false },
        { "every voice and the arpeggio", false, true, true, true, true, -1, false },
        { "all of it", true, true, true, true, false, -1, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool withHistory : { true, false }) {
            MeasureEditScore t;
            CSystem* column = t.grid.grid->GetSystem(1);
            CTimeSignatureChunk* signature = CTimeSignatureChunk::Insert(t.direct, *column, t.grid.NewId());
            ASSERT_NE(signature, nullptr);
            // The signature is changed to 3/4 so that undo has to bring back these values and not
            // just some signature.
            CTimeSignatureChunk::Change(*signature, t.direct, 3, 4, true);
            // This chord is not selected in any case. It shows that the deletion does not spill
            // over to events beside the selected ones.
            t.AddChord(1, 0x1000);
            CVerticalEventChunk* chord = t.AddChord(1, 0x2000);
            // With -1 the choice of slot is left to AddVoice, which writes the slot it used back
            // into the variable. That value is needed below to select the second voice.
            int slot = -1;
            ASSERT_TRUE(chord->AddVoice(*new CRestChunk(t.grid.NewId(), 4, 0), slot));
            CArpeggioChunk* arpeggio = CArpeggioChunk::InsertArpeggio(t.direct, *chord, CArpeggioChunk::kRollUp);
            ASSERT_NE(arpeggio, nullptr);
            if (c.selectSignature)
                signature->Select();
            if (c.selectFirstVoice)
                chord->GetVoiceChunk(0)->Select();
            if (c.selectSecondVoice)
                chord->GetVoiceChunk(slot)->Select();
            if (c.selectArpeggio)
                arpeggio->Select();
            const std::string before = t.Dump();

            // Begin and End are called on either recorder, so the code under test runs through the
            // same sequence with and without a history.
            COperationRecorder& recorder = withHistory ? t.recorded : t.direct;
            recorder.Begin(0);
            t.Measure(1)->DeleteSelectedContent(recorder);
            recorder.End();

            EXPECT_EQ(column->StartsTimeSignature(), c.signatureLeft);
            EXPECT_EQ(t.grid.grid->GetSystem(2)->GetTimeSignature() != nullptr, c.signatureLeft)
                << "the columns it governed take the one before, which is none";
            const CVerticalEventChunk* left = nullptr;
            // The chord is searched for by its position instead of through the earlier pointer,
            // because the deletion may have removed that object.
            for (CScoreObject* object : t.Measure(1)->GetChunks()) {
                auto* event = dynamic_cast<CVerticalEventChunk*>(object);
                if (event != nullptr && event->GetPosition() == 0x2000)
                    left = event;
            }
            EXPECT_EQ(left != nullptr ? left->CountVoices(false) : -1, c.voicesLeft);
            EXPECT_EQ(left != nullptr && left->GetArpeggio() != nullptr, c.arpeggioLeft);
            EXPECT_EQ(t.Measure(1)->CountVerticalEvents(), c.voicesLeft == -1 ? 1 : 2) << "the other chord stays";
            if (!withHistory)
                continue;
            ASSERT_EQ(t.history.Undo(), COperationHistory::EStepResult::Done);
            EXPECT_EQ(t.Dump(), before);
            ASSERT_TRUE(column->StartsTimeSignature());
            const auto* back = dynamic_cast<const CTimeSignatureChunk*>(column->GetTimeSignature());
            EXPECT_EQ(back->GetNumerator(), 3);
            EXPECT_EQ(back->GetDenominator(), 4);
            // The later column has to point to the very object that column 1 starts, not to an
            // equal copy, so undo must restore the links as well as the signature.
            EXPECT_EQ(t.grid.grid->GetSystem(2)->GetTimeSignature(), back);
        }
    }
}

TEST(MeasureClearTest, ClearingEmptiesTheMidiMeasureToo)
{
    test::MeasureGrid grid(1, 2, true);
    // Both measures get a counterpart on the MIDI side first, so that a clear reaching the wrong
    // one, or both, would be noticed.
    for (int column = 0; column < 2; ++column)
        grid.midi.InsertMeasure(*grid.At(0, column));
    COperationRecorder direct(&grid.document, nullptr, &grid.document.idCounter);

    grid.At(0, 1)->Clear(direct, true);

    // The list must hold exactly one id: the cleared measure is reported once and its neighbour
    // not at all.
    EXPECT_EQ(grid.midi.clearedMeasures, std::vector<DWORD>{ grid.At(0, 1)->GetId() });
    EXPECT_FALSE(grid.At(0, 1)->IsVisible());
}

} // namespace
} // namespace ov
