// Span tools: a band over notes in Insert mode, released, makes the span of
// each checked tool as one undo step that gives the saved bytes back; the
// side follows the direction the band was drawn in.

#include "Score/Pagging/ScoreContextEditFixture.h"

#include "Score/Format/ScoreKind.h"
#include "Score/Operations/MultiOperation.h"
#include "Score/Spans/Dynamics/DynamicCommonChunkData.h"
#include "Score/Spans/LongChunkEnd.h"
#include "Score/Spans/LongChunkData.h"
#include "Score/Spans/Arcs/SlurChunkData.h"
#include "Score/Spans/TupletChunkData.h"
#include "Score/Staves/Staff.h"

#include <climits>
#include <set>

namespace ov {
namespace {

using test::ScoreContextEditFixture;

// Checks a span tool, draws a band over notes of the first row and looks for the spans that
// appeared in the first staff. What the sample already contained is remembered at set-up and left
// out of the search, so the tests count new spans alone. Most of the tests save the score's bytes
// first, then compare them after an undo, or after a band that must make nothing. Single tests add
// what sets their tool apart: the side, the reach over a barline, or a question to the user.
constexpr UINT kSpansLegato = 16436;
constexpr UINT kSpansCrescendo = 16504;
constexpr UINT kSpansTrill = 16440;
constexpr UINT kSpansTriplet = 16499;
constexpr UINT kSpansPedalBracket = 16535;

class ScoreContextSpansTest : public ScoreContextEditFixture {
protected:
    void SetUp() override
    {
        ScoreContextEditFixture::SetUp();
        // Taken after the fixture's set-up, when the staff holds the sample's spans and no test
        // has drawn a band yet.
        for (CScoreObject* object : Measure(0)->GetStaff()->GetSpanData())
            sample.insert(object);
    }

    // The spans of the kind in the first staff that the sample did not
    // have.
    std::vector<CLongChunkData*> Spans(DWORD kind) const
    {
        std::vector<CLongChunkData*> spans;
        // The cast is unchecked, so a caller may ask only for kinds whose objects are long chunks.
        for (CScoreObject* object : Measure(0)->GetStaff()->GetSpanData()) {
            if (object->GetKind() == kind && sample.count(object) == 0)
                spans.push_back(static_cast<CLongChunkData*>(object));
        }
        return spans;
    }

    // The sample's first two stems of the first measure, apart on the
    // page.
    void AddTwoNotes()
    {
        // Nothing is added to the score and no undo step is made; the stems are picked from those
        // present. Only voice 0 is searched, and an empty slot or another kind of chunk fails the
        // cast and is skipped.
        std::vector<CStemChunk*> stems;
        for (CVerticalEventChunk* event : EventsOf(*Measure(0))) {
            if (auto* stem = dynamic_cast<CStemChunk*>(event->GetVoiceChunk(0)))
                stems.push_back(stem);
        }
        // Sorted by position so that the first and second stem do not depend on the order of the
        // events.
        std::sort(stems.begin(), stems.end(),
                  [](const CStemChunk* a, const CStemChunk* b) { return a->GetPosition() < b->GetPosition(); });
        ASSERT_GE(stems.size(), 2u);
        first = stems[0];
        second = stems[1];
    }

    // A band around the stems (from the first's box to the last's), drawn
    // from the bottom up or from the top down.
    void BandOver(const std::vector<const CChunk*>& chunks, bool upward)
    {
        // The extremes make the first box set both edges; later boxes can only widen them.
        int left = INT_MAX;
        int right = INT_MIN;
        for (const CChunk* chunk : chunks) {
            const CChunkBox* box = chunk->FindBox(Row(0, 0));
            ASSERT_NE(box, nullptr);
            left = std::min(left, static_cast<int>(box->GetRect().left));
            right = std::max(right, static_cast<int>(box->GetRect().right));
        }
        const CENFStaff* row = Row(0, 0);
        // The band clears the outer staff lines by four steps and the boxes by 4 on either side,
        // so the stems lie well inside it.
        const CPoint top = At(left - 4, (row->GetTopStep() + 4) | kOwn);
        const CPoint bottom = At(right + 4, (row->GetBottomStep() - 4) | kOwn);
        // Both ways run from left to right; only the vertical direction changes, and that is what
        // decides the side.
        if (upward)
            Band(CPoint(top.x, bottom.y), CPoint(bottom.x, top.y));
        else
            Band(top, bottom);
    }

    std::set<const CScoreObject*> sample;
    CStemChunk* first = nullptr;
    CStemChunk* second = nullptr;
};

TEST_F(ScoreContextSpansTest, ASlurGoesOverTwoStemsAndNotOverOne)
{
    AddTwoNotes();
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    const int undone = history.GetUndoCount();
    Check(kSpansLegato);

    // A slur needs two ends, so one stem gives no span and no undo step either. The tool stays
    // checked for the second band.
    BandOver({ first }, false);
    EXPECT_TRUE(Spans(MakeKind("slu-")).empty());
    EXPECT_EQ(history.GetUndoCount(), undone);

    BandOver({ first, second }, false);
    const std::vector<CLongChunkData*> slurs = Spans(MakeKind("slu-"));
    ASSERT_EQ(slurs.size(), 1u);
    ASSERT_NE(slurs.front()->GetStartMarker(), nullptr);
    ASSERT_NE(slurs.front()->GetEndMarker(), nullptr);
    // The slur starts one position before the first stem, but not below 0, and ends one after the
    // second: stems at 0 and 250 give 0 and 251.
    EXPECT_EQ(slurs.front()->GetStartMarker()->GetPosition(), std::max(first->GetPosition() - 1, 0));
    EXPECT_EQ(slurs.front()->GetEndMarker()->GetPosition(), second->GetPosition() + 1);
    EXPECT_FALSE(static_cast<CSlurChunkData*>(slurs.front())->IsBelow()) << "a band drawn downward: above";
    ASSERT_EQ(history.GetUndoCount(), undone + 1);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44054u);
    EXPECT_EQ(Context().GetSelection(), nullptr) << "the release clears the selection";

    history.Undo();
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

TEST_F(ScoreContextSpansTest, AHairpinGoesUnderTheNotesForAnUpwardBandAndOverThemOtherwise)
{
    AddTwoNotes();
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    struct Case {
        bool upward;
        bool below;
    };
    for (const Case& c : { Case{ true, true }, Case{ false, false } }) {
        SCOPED_TRACE(c.upward);
        // Puts out the tool left from the case before, so that the band makes one hairpin and
        // nothing else.
        GetPaletteManager().ClearTools(true);
        Check(kSpansCrescendo);
        const int undone = history.GetUndoCount();
        BandOver({ first, second }, c.upward);
        const std::vector<CLongChunkData*> hairpins = Spans(MakeKind("dyn-"));
        ASSERT_EQ(hairpins.size(), 1u);
        // A smaller base pitch lies lower on the staff, hence an upper bound for a hairpin below
        // and a lower bound for one above.
        const int pitch = hairpins.front()->GetBasePitch();
        if (c.below)
            EXPECT_LE(pitch, 0x87FFA00) << "at least six steps under the bottom line";
        else
            EXPECT_GE(pitch, 0x8800E00) << "at least six steps over the top line";
        EXPECT_EQ(hairpins.front()->GetSubType(), 1);
        ASSERT_EQ(history.GetUndoCount(), undone + 1) << "one step with its partner copy";
        EXPECT_EQ(history.GetCurrent()->GetNameId(), 44062u);
        history.Undo();
        EXPECT_EQ(test::SavedScoreBytes(score), saved);
    }
}

TEST_F(ScoreContextSpansTest, ATrillStaysAboveWhateverTheBand)
{
    AddTwoNotes();
    Check(kSpansTrill);
    // Drawn upward, the direction that puts a hairpin under the staff.
    BandOver({ first, second }, true);
    const std::vector<CLongChunkData*> trills = Spans(MakeKind("tri-"));
    ASSERT_EQ(trills.size(), 1u);
    EXPECT_GE(trills.front()->GetBasePitch(), 0x8800E00);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44076u);
}

TEST_F(ScoreContextSpansTest, ATupletBandAcrossABarlineMakesNothing)
{
    // Added before the bytes are saved, so the note belongs to the state the band must leave
    // untouched.
    CStemChunk* inFirst = AddNote(kToolNoteQuarter, 985, 0x8002 | kOwn);
    ASSERT_NE(inFirst, nullptr);
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    Check(kSpansTriplet);
    const CENFStaff* row = Row(0, 0);
    const CChunkBox* box = inFirst->FindBox(row);
    ASSERT_NE(box, nullptr);
    // Runs from 20 left of the note's box to 300 in the second measure, so the barline lies inside
    // the band.
    Band(At(box->GetRect().left - 20, (row->GetTopStep() + 4) | kOwn),
         At(XIn(1, 300), (row->GetBottomStep() - 4) | kOwn));
    EXPECT_TRUE(Spans(MakeKind("tup-")).empty());
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

TEST_F(ScoreContextSpansTest, ATupletOverNotesOfOneMeasureIsOneStep)
{
    AddTwoNotes();
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    Check(kSpansTriplet);
    BandOver({ first, second }, false);
    const std::vector<CLongChunkData*> tuplets = Spans(MakeKind("tup-"));
    ASSERT_EQ(tuplets.size(), 1u);
    const auto* tuplet = static_cast<CTupletChunkData*>(tuplets.front());
    // Three in the time of two; the text shows the first number alone.
    EXPECT_EQ(tuplet->GetFirstNumber(), 3);
    EXPECT_EQ(tuplet->GetSecondNumber(), 2);
    EXPECT_EQ(tuplet->GetText(), CString("3"));
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44081u);
    history.Undo();
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

TEST_F(ScoreContextSpansTest, TheSameTupletTwiceAsksOnceAndYesAppliesItToSimilarGroups)
{
    AddTwoNotes();
    Check(kSpansTriplet);
    // Set before the bands, because the question comes up while a band is being released.
    dialogs.answer = IDYES;
    BandOver({ first, second }, false);
    EXPECT_EQ(dialogs.asked, 0) << "the first tuplet is remembered";
    history.Undo();
    // The second band reads the stems' boxes again, so the page is painted after the undo.
    view->PaintAllPages();
    Check(kSpansTriplet);
    BandOver({ first, second }, false);
    // The undo took the tuplet away but not the memory of it, so the same tuplet brings the
    // question this time, and once only.
    EXPECT_EQ(dialogs.asked, 1);
    EXPECT_NE(dialogs.lastText.Find("triplets"), -1);
    // At least one, since the yes may also give tuplets to similar groups, whose number depends on
    // the sample.
    EXPECT_GE(Spans(MakeKind("tup-")).size(), 1u);
}

TEST_F(ScoreContextSpansTest, APedalBandWithACornerOutsideEveryMeasureMakesNothing)
{
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    Check(kSpansPedalBracket);
    // Both bands lie under the staff, from 2 to 6 steps below its bottom line. The first runs left
    // out of the first measure, to a negative place.
    const int bottom = Row(0, 0)->GetBottomStep();
    // Left of the row's first measure, in the page's margin.
    Band(At(XIn(0, 500), (bottom - 2) | kOwn), At(-Measure(0)->GetContentLeft() - 400, (bottom - 6) | kOwn));
    EXPECT_TRUE(Spans(MakeKind("ped-")).empty());
    EXPECT_EQ(test::SavedScoreBytes(score), saved);

    // With both corners inside measures, the pedal may cross the barline, unlike a tuplet. The
    // bytes saved at the start still serve, as the first band changed nothing.
    Band(At(XIn(0, 500), (bottom - 2) | kOwn), At(XIn(1, 500), (bottom - 6) | kOwn));
    ASSERT_EQ(Spans(MakeKind("ped-")).size(), 1u);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44131u);
    history.Undo();
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

} // namespace
} // namespace ov
