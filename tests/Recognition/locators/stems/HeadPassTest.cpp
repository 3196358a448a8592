#include "Recognition/locators/stems/LocStem.h"

#include "Recognition/LocExc.h"
#include "Recognition/LocWorkArea.h"
#include "Recognition/RecognitionOptions.h"
#include "Recognition/builder/ScoreBuilder.h"
#include "Recognition/ScoreBuilderStaves.h"
#include "Recognition/TableTarvix.h"
#include "Recognition/classification/RenderedStemPage.h"
#include "Recognition/locators/stems/HeadPositions.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/locators/StemPage.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/HeadlessScoreDocument.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/PageTemplate.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace ov {
namespace {

constexpr int kBlackHead = 13;
constexpr int kSpace = 20;

// The notation font's black heads drawn at staff steps (0 the top line at
// row 300) left of an up stem on the stem page, the network stand-in
// attached to the page store and the recogniser.
class HeadPassTest : public testing::Test, protected test::CStemPage {
protected:
    // The heads at the steps with their stem from `above` spaces over the
    // highest head down to the lowest one's centre (right of the heads, or
    // left of them with `stemLeftOfHeads`); extra symbols drawn too. The
    // stem's rect; the staff's head widths the drawn width.
    CRect DrawChord(const std::vector<int>& steps, int above, std::vector<test::SDrawnSymbol> extra = {},
                    bool stemLeftOfHeads = false)
    {
        test::SDrawnStaff staff;
        staff.top = 300;
        staff.spacing = kSpace;
        std::vector<test::SDrawnSymbol> symbols;
        int highest = steps.front();
        int lowest = steps.front();
        for (int step : steps) {
            // The glyph's baseline lies half a space and a row below its
            // centre.
            test::SDrawnSymbol head = test::GlyphAtStep(staff, kBlackHead, 400, step);
            head.y += (kSpace + 1) / 2 + 1;
            symbols.push_back(head);
            highest = std::min(highest, step);
            lowest = std::max(lowest, step);
        }
        EXPECT_TRUE(Draw(symbols, kSpace, 20));
        // The ink's right edge, read on the lowest head's centre row.
        const int y = test::StepY(staff, lowest);
        int left = 460;
        int right = 400;
        for (int x = 380; x < 460; ++x) {
            int start = y;
            int end = 0;
            if (Rle().GetColumnRun(x, start, end) == kRleInkRun) {
                left = std::min(left, x);
                right = x;
            }
        }
        m_headWidth = right - left + 1;
        const int stemLeft = stemLeftOfHeads ? left - 2 : right - 1;
        const int top = test::StepY(staff, highest) - above * kSpace;
        symbols.push_back(test::DrawnStem(stemLeft, top, y));
        for (test::SDrawnSymbol& symbol : extra)
            symbols.push_back(symbol);
        EXPECT_TRUE(Draw(symbols, kSpace, m_headWidth));
        m_page.m_pNetworks = &m_networks;
        m_recognizer.m_pNetworks = &m_networks;
        return CRect(stemLeft, top, stemLeft + 3, y);
    }
    // The positions of the stem's notes in the ordered list.
    static std::vector<int> Positions(const CLocStem& stem)
    {
        std::vector<int> out;
        for (int k = 0; k < stem.noteCount; ++k)
            out.push_back(stem.orderedNotes[std::size_t(k)]->position);
        return out;
    }
    int Questions(const std::string& network) const
    {
        int count = 0;
        for (const std::string& line : m_networks.m_log)
            count += line.rfind(network, 0) == 0 ? 1 : 0;
        return count;
    }

    test::CTableTarvix m_networks;
    int m_headWidth = 0;
};

// A note slot in use at the position, left of the stem.
TLocNote& PutNote(CLocStem& stem, int position, int filled, double score, bool left = true)
{
    TLocNote& note = stem.GetNote(stem.noteCount++);
    note.found = 1;
    note.position = position;
    note.filled = filled;
    note.score = score;
    note.leftSide = left ? 1 : 0;
    const int y = 300 + (136 - position) * 10;
    note.headRect = left ? CRect(480, y - 9, 500, y + 10) : CRect(503, y - 9, 523, y + 10);
    (left ? stem.leftNotes : stem.rightNotes)++;
    return note;
}

TEST_F(HeadPassTest, AChordOfFilledHeadsIsAccepted)
{
    const CRect stemRect = DrawChord({1, 3, 5}, 3);
    CLocStem stem = MakeStem(stemRect.left, stemRect.top, stemRect.right, stemRect.bottom);
    EXPECT_EQ(stem.RecogniseNotes(Params(), 0), 1);
    EXPECT_EQ(stem.accepted, 1);
    EXPECT_EQ(Positions(stem), (std::vector<int>{135, 133, 131}));
    EXPECT_EQ(stem.direction, 0);
    EXPECT_EQ(stem.hasFilledHeads, 1u);
    for (int k = 0; k < stem.noteCount; ++k) {
        EXPECT_EQ(stem.notes[std::size_t(k)].filled, 1);
        EXPECT_EQ(stem.notes[std::size_t(k)].leftSide, 1);
    }
    EXPECT_EQ(stem.bounds.left, stem.headsRect.left);
}

TEST_F(HeadPassTest, ATryPassingFurtherOutCountsOnlyOnAPageOfThinStems)
{
    // A solid head 3 columns left of the stem: at the try's own place the
    // gap lies inside it.
    ASSERT_TRUE(Draw({test::DrawnRule(468, 331, 497, 18), test::DrawnStem(500, 250, 340)}, kSpace, 29));
    for (const bool thin : {false, true}) {
        SCOPED_TRACE(thin);
        m_page.m_bThinStems = thin;
        CLocStem stem = MakeStem(500, 250, 503, 340);
        stem.headTryCount = 1;
        stem.headTries[0].rect = CRect(471, 331, 500, 349);
        stem.headTries[0].side = 0;
        stem.headTries[0].position = 133;
        stem.TestHeadTries(Params());
        ASSERT_EQ(stem.noteCount, thin ? 1 : 0);
        EXPECT_EQ(stem.leftNotes, thin ? 1 : 0);
        if (thin) {
            EXPECT_EQ(stem.notes[0].firstTry, 0);
            EXPECT_EQ(stem.notes[0].headRect.right, 497);
        }
    }
    m_page.m_bThinStems = false;
}

TEST_F(HeadPassTest, GlyphTriesMostlyCoveredByAHeadAreNotAsked)
{
    // A head 100 columns wide; glyph tries overlapping it by 60 % and 59 %
    // of their area, the network answering a filled head everywhere.
    ASSERT_TRUE(Draw({}));
    m_page.m_pNetworks = &m_networks;
    CLocStem stem = MakeStem(500, 100, 503, 300);
    TLocNote& head = PutNote(stem, 131, 1, 0.9);
    head.headRect = CRect(300, 200, 400, 210);
    struct SCase {
        int left;
        int asked;
    };
    for (const SCase c : {SCase{340, 0}, SCase{341, 1}}) {
        SCOPED_TRACE(c.left);
        m_networks.m_log.clear();
        m_networks.m_glyphs = {{tarvix::NetworkId::SolidNoteheads, c.left + 50, 205, 170}};
        CLocStem s = stem;
        s.glyphTryCount = 1;
        s.glyphTries[0].rect = CRect(c.left, 200, c.left + 100, 210);
        s.glyphTries[0].side = 1;
        s.glyphTries[0].position = 131;
        s.TestGlyphTries(Params());
        EXPECT_EQ(Questions("solidNoteheadsNet"), c.asked);
        ASSERT_EQ(s.noteCount, 1 + c.asked);
        if (c.asked == 1) {
            const TLocNote& glyph = s.notes[1];
            EXPECT_EQ(glyph.glyph, 1);
            EXPECT_EQ(glyph.filled, 1);
            EXPECT_EQ(glyph.leftSide, 0);
            EXPECT_EQ(s.rightNotes, 1);
            EXPECT_EQ(glyph.headRect, CRect(341, 200, 441, 210));
        }
    }
    // A hollow answer makes a hollow head; any other answer none.
    for (const std::pair<int, int>& answer : {std::pair<int, int>{169, 1}, std::pair<int, int>{171, 0}}) {
        m_networks.m_glyphs = {{tarvix::NetworkId::SolidNoteheads, 650, 205, answer.first}};
        CLocStem s = stem;
        s.glyphTryCount = 1;
        s.glyphTries[0].rect = CRect(600, 200, 700, 210);
        s.TestGlyphTries(Params());
        ASSERT_EQ(s.noteCount, 1 + answer.second);
        if (answer.second == 1) {
            EXPECT_EQ(s.notes[1].filled, 0);
            EXPECT_EQ(s.notes[1].leftSide, 1);
        }
    }
}

TEST_F(HeadPassTest, CompetingHeads)
{
    ASSERT_TRUE(Draw({}));
    struct SNote {
        int position;
        int filled;
        double score;
        bool left;
    };
    struct SCase {
        const char* name;
        CRect stem;
        std::vector<SNote> notes;
        std::vector<int> kept;
    };
    // Stems 16 spaces long (longer than 7/4 of the staff's height) unless
    // short; the notes' heads 19 rows high at their positions.
    const CRect up(500, 100, 503, 360);
    const CRect down(500, 300, 503, 620);
    const CRect shortUp(500, 250, 503, 360);
    const std::vector<SCase> cases = {
        {"equal scores on a down stem: the lower", down, {{131, 1, 0.9, false}, {132, 1, 0.9005, false}}, {131}},
        {"equal scores on an up stem: the higher", up, {{131, 1, 0.9, true}, {132, 1, 0.9005, true}}, {132}},
        {"a better score wins", down, {{131, 1, 0.9, false}, {132, 1, 0.95, false}}, {132}},
        {"hollow, filled, hollow: the filled one goes",
         up,
         {{130, 0, 0.95, true}, {131, 1, 0.99, true}, {132, 0, 0.95, true}},
         {130, 132}},
        {"two equal hollow heads: the earlier slot", up, {{132, 0, 0.9, true}, {131, 0, 0.9, true}}, {132}},
        {"fills differ: as many filled as hollow, filled wins", up, {{131, 0, 0.9, true}, {132, 1, 0.9, true}}, {132}},
        {"two positions apart both stay", up, {{130, 1, 0.9, true}, {132, 1, 0.9, true}}, {130, 132}},
        {"a second beside a long stem both stay", up, {{133, 1, 0.9, true}, {133, 1, 0.9, false}}, {133, 133}},
        {"a second beside a short stem: one", shortUp, {{133, 1, 0.9, true}, {133, 1, 0.9, false}}, {133}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CLocStem stem = MakeStem(c.stem.left, c.stem.top, c.stem.right, c.stem.bottom);
        for (const SNote& n : c.notes)
            PutNote(stem, n.position, n.filled, n.score, n.left);
        stem.ResolveCompetingHeads(Params());
        stem.SortNotes();
        std::vector<int> kept = Positions(stem);
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(kept, c.kept);
        for (int k = 0; k < stem.noteCount; ++k)
            EXPECT_EQ(stem.notes[std::size_t(k)].found, 1);
    }
}

TEST_F(HeadPassTest, OnePlaceNearAStemEnd)
{
    ASSERT_TRUE(Draw({}));
    // A filled and a hollow head at one position, their centre within a
    // head's height of the stem's top or bottom, or in the middle.
    struct SCase {
        const char* name;
        int position;
        bool firstLeft;
        int keptFilled;
        int count;
    };
    const CRect stemRect(500, 295, 503, 420);
    const std::vector<SCase> cases = {
        {"top end, the left one first: it goes", 135, true, 0, 1},
        {"top end, the right one first: the second goes", 135, false, 1, 1},
        {"bottom end, the left one first: the second goes", 124, true, 1, 1},
        {"bottom end, the right one first: it goes", 124, false, 0, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CLocStem stem = MakeStem(stemRect.left, stemRect.top, stemRect.right, stemRect.bottom);
        PutNote(stem, c.position, 1, 0.9, c.firstLeft);
        PutNote(stem, c.position, 0, 0.95, !c.firstLeft);
        EXPECT_TRUE(stem.RemoveSamePlaceHead());
        ASSERT_EQ(stem.noteCount, c.count);
        EXPECT_EQ(stem.notes[0].filled, c.keptFilled);
        EXPECT_FALSE(stem.RemoveSamePlaceHead());
    }
    // In the middle of the stem both stay.
    CLocStem middle = MakeStem(stemRect.left, stemRect.top, stemRect.right, stemRect.bottom);
    PutNote(middle, 131, 1, 0.9, true);
    PutNote(middle, 131, 0, 0.95, false);
    EXPECT_FALSE(middle.RemoveSamePlaceHead());
}

TEST_F(HeadPassTest, AHollowLowestHeadAtTheStemEndUnderFilledHeadsGoes)
{
    ASSERT_TRUE(Draw({}));
    for (const int bottom : {360, 400}) {
        SCOPED_TRACE(bottom);
        // Heads right of the stem: filled at 135, hollow at 131 (rows 341
        // .. 359); the stem's bottom 1 or 41 rows below it.
        CLocStem stem = MakeStem(500, 200, 503, bottom);
        PutNote(stem, 135, 1, 0.9, false);
        PutNote(stem, 131, 0, 0.9, false);
        stem.ResolveCompetingHeads(Params());
        EXPECT_EQ(stem.noteCount, bottom == 360 ? 1 : 2);
        EXPECT_EQ(stem.hasFilledHeads, 1u);
    }
}

TEST_F(HeadPassTest, BeamModeSeeksNoDotsAsksNoNetworkAndKeepsTheMeans)
{
    // One head in the third space, a dot right of it that the network
    // takes, a stem three spaces above it.
    const CRect stemRect = DrawChord({3}, 3, {test::DrawnBar(test::EDrawnSymbol::Dot, 440, 330, 0, 0, 7)});
    m_networks.m_glyphs = {{tarvix::NetworkId::Dot, 440, 330, 15}};
    for (const int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        m_networks.m_log.clear();
        Params().m_headA = TRunningMean{20, 1, 20};
        CLocStem stem = MakeStem(stemRect.left, stemRect.top, stemRect.right, stemRect.bottom);
        ASSERT_EQ(stem.RecogniseNotes(Params(), mode), 1);
        EXPECT_EQ(stem.beamMode, mode);
        ASSERT_EQ(stem.noteCount, 1);
        EXPECT_EQ(stem.notes[0].networkCheck, mode == 1 ? 0 : 1);
        EXPECT_EQ(stem.notes[0].dotCount, mode == 1 ? 0 : 1);
        EXPECT_EQ(Questions("dotNet") > 0, mode == 0);
        if (mode == 1) {
            EXPECT_EQ(Questions("stemNotes"), 0);
        }
        EXPECT_EQ(Params().m_headA.count, mode == 1 ? 1 : 2);
    }
}

TEST_F(HeadPassTest, OnlyStemsOfThreeQuartersOfTheStaffFeedTheMeans)
{
    // The staff 80 rows high: a stem of 60 rows feeds the means, one of 40
    // does not.
    for (const int spaces : {2, 3}) {
        SCOPED_TRACE(spaces);
        const CRect stemRect = DrawChord({3}, spaces);
        Params().m_headA = TRunningMean{20, 1, 20};
        CLocStem stem = MakeStem(stemRect.left, stemRect.top, stemRect.right, stemRect.bottom);
        ASSERT_EQ(stem.FindHeads(Params()), 1);
        EXPECT_EQ(Params().m_headA.count, spaces == 3 ? 2 : 1);
    }
}

TEST_F(HeadPassTest, HeadsAtTheEndTheDirectionLeavesFreeGiveNoNotes)
{
    // A head right of a stem that rises three spaces above it: its heads
    // make it a down stem, but they sit at its lower end.
    const CRect wrong = DrawChord({3}, 3, {}, true);
    CLocStem probe = MakeStem(wrong.left, wrong.top, wrong.right, wrong.bottom);
    ASSERT_EQ(probe.FindHeads(Params()), 1);
    EXPECT_EQ(probe.notes[0].leftSide, 0);
    CLocStem stem = MakeStem(wrong.left, wrong.top, wrong.right, wrong.bottom);
    EXPECT_EQ(stem.RecogniseNotes(Params(), 0), 0);
    EXPECT_EQ(stem.noteCount, 0);
    EXPECT_EQ(stem.accepted, 0);
    // The head left of the stem: an up stem, kept.
    const CRect right = DrawChord({3}, 3);
    CLocStem kept = MakeStem(right.left, right.top, right.right, right.bottom);
    EXPECT_EQ(kept.RecogniseNotes(Params(), 0), 1);
    EXPECT_EQ(kept.direction, 0);
    EXPECT_EQ(kept.noteCount, 1);
}

TEST_F(HeadPassTest, ASlotTakenIsResetAndPreparingDropsEarlierGlyphTries)
{
    const CRect stemRect = DrawChord({3}, 3);
    CLocStem stem = MakeStem(stemRect.left, stemRect.top, stemRect.right, stemRect.bottom);
    // What an earlier pass left in the slot and in the glyph tries.
    stem.notes[0].SetAccidental(8, CRect(300, 300, 310, 320), 1);
    stem.notes[0].SetDots(2, CRect(500, 300, 520, 305));
    stem.notes[0].glyph = 1;
    stem.glyphTryCount = 3;
    stem.PrepareHeadSearch(Params());
    EXPECT_GT(stem.headTryCount, 0);
    for (int i = 0; i < stem.glyphTryCount; ++i)
        EXPECT_GT(stem.glyphTries[std::size_t(i)].rect.right, 0);
    EXPECT_LE(stem.glyphTryCount, 1);
    ASSERT_EQ(stem.FindHeads(Params()), 1);
    EXPECT_EQ(stem.notes[0].accidentalKind, -1);
    EXPECT_EQ(stem.notes[0].dotCount, 0);
    EXPECT_EQ(stem.notes[0].glyph, 0);
}

TEST_F(HeadPassTest, AFullNoteTableStopsAddingButTheStemIsSorted)
{
    ASSERT_TRUE(Draw({}));
    CLocStem stem = MakeStem(500, 100, 503, 300);
    for (int i = 0; i < 15; ++i)
        PutNote(stem, 120 + i, 1, 0.9);
    stem.glyphTryCount = 1;
    stem.glyphTries[0].rect = CRect(600, 200, 620, 210);
    EXPECT_THROW(stem.TestGlyphTries(Params()), CLocExc_NoEmptyNote);
    EXPECT_EQ(stem.noteCount, 15);
}

TEST_F(HeadPassTest, TheStaffsHeadSearchSkipsAStemThatFails)
{
    const CRect stemRect = DrawChord({3}, 3);
    CLocStave& stave = *m_page.GetStave(0);
    // Slot 0 an empty stem rect, slot 1 the drawn stem.
    stave.InsertStem(0, MakeStem(stemRect.left, stemRect.top, stemRect.right, stemRect.bottom));
    stave.InsertStem(0, MakeStem(700, 200, 700, 200));
    stave.RecogniseStemHeads();
    EXPECT_EQ(stave.GetStem(0).accepted, 0);
    EXPECT_EQ(stave.GetStem(1).accepted, 1);
    EXPECT_EQ(stave.GetStem(1).noteCount, 1);
}

TEST_F(HeadPassTest, ADrawnMeasureThroughTheBuilder)
{
    // Up stems right of black heads: a chord in the spaces around the
    // middle line, a head on the middle line with a dot in the space above,
    // a head in the third space with a sharp before it, a head in the
    // bottom space under a fermata above the staff.
    test::SDrawnStaff staff;
    staff.top = 300;
    staff.spacing = kSpace;
    std::vector<test::SDrawnSymbol> symbols;
    const auto head = [&](int x, int step) {
        test::SDrawnSymbol glyph = test::GlyphAtStep(staff, kBlackHead, x, step);
        glyph.y += (kSpace + 1) / 2 + 1;
        symbols.push_back(glyph);
    };
    head(200, 3);
    head(200, 5);
    head(350, 4);
    head(500, 3);
    head(650, 7);
    ASSERT_TRUE(Draw(symbols, kSpace, 20));
    // The heads' right edge: the stems rise from there.
    int right = 200;
    for (int x = 200; x < 260; ++x) {
        int start = test::StepY(staff, 5);
        int end = 0;
        if (Rle().GetColumnRun(x, start, end) == kRleInkRun)
            right = x;
    }
    const int w = right - 200 + 1;
    for (const auto& [x, step] : {std::pair<int, int>{200, 5}, {350, 4}, {500, 3}, {650, 7}})
        symbols.push_back(test::DrawnStem(x + w - 2, test::StepY(staff, step) - 70, test::StepY(staff, step)));
    symbols.push_back(test::DrawnBar(test::EDrawnSymbol::Dot, 350 + w + 8, test::StepY(staff, 3), 0, 0, 7));
    symbols.push_back(test::GlyphAtStep(staff, 31, 468, 3));
    symbols.push_back(test::GlyphAtStep(staff, 68, 650 + w / 2 - 36, -3));
    ASSERT_TRUE(Draw(symbols, kSpace, w));
    m_networks.m_glyphs = {{tarvix::NetworkId::Dot, 350 + w + 8, test::StepY(staff, 3), 15}};
    m_page.m_pNetworks = &m_networks;
    m_recognizer.m_pNetworks = &m_networks;

    // The stem stage of the staff, the head search, the marks and dots.
    TStaffRegions regions;
    TBarlineList barlines;
    ASSERT_EQ(m_recognizer.ComputeMeasureRegions(0, m_table, 0, regions, barlines), 1);
    TLocWorkArea work;
    ASSERT_EQ(m_page.FindStemCandidates(TStaffTriple{nullptr, &m_table.staves[0], nullptr}, regions, work, 0), 1);
    m_page.TakeStemCandidates(0, work);
    CLocStave& stave = *m_page.GetStave(0);
    stave.RecogniseStemHeads();
    // The sharp's strokes are stems too, but without heads; the stem
    // checks take such stems out before the marks are sought.
    for (int m = stave.GetStemCount() - 1; m >= 0; --m) {
        if (stave.GetStem(m).accepted == 0)
            stave.RemoveStem(m);
    }
    ASSERT_EQ(stave.GetStemCount(), 4);
    for (int m = 0; m < stave.GetStemCount(); ++m) {
        CLocStem& stem = stave.GetStem(m);
        stem.FindMarks(stave.m_params);
        stem.UpdateDotCount();
    }

    CScore score;
    CScoreBuilder builder(&score, 0);
    builder.BeginPart();
    builder.BeginPage(nullptr, 1, CPageTemplate(), test::kUnitDpi);
    builder.SetPageStaves(test::BuilderTable({test::BuilderStaff(300)}));
    ASSERT_TRUE(builder.SetCursorToStave(0, 0));
    m_page.ExportStems(builder, 0);
    std::vector<CVerticalEventChunk*> events;
    builder.GetStaffChords(0, events);
    ASSERT_EQ(events.size(), 4u);
    struct SChord {
        std::vector<int> steps;
        int dots;
        int accidental;
        int fermata;
    };
    const std::vector<SChord> expected
        = {{{131, 133}, 0, 0, 0}, {{132}, 1, 0, 0}, {{133}, 0, 128, 0}, {{129}, 0, 0, -1}};
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        auto* chunk = dynamic_cast<CStemChunk*>(events[i]->GetVoiceChunk(0));
        ASSERT_NE(chunk, nullptr);
        EXPECT_EQ(chunk->GetParam(CDurationChunk::kParamDurationCode), 4);
        EXPECT_EQ(chunk->GetParam(CDurationChunk::kParamDots), expected[i].dots);
        EXPECT_EQ(chunk->GetFermata(), expected[i].fermata);
        std::vector<int> steps;
        for (int n = 0; n < chunk->GetNoteCount(); ++n) {
            steps.push_back(chunk->GetNoteHead(n)->GetStaffStep() - 32640);
            EXPECT_EQ(chunk->GetNoteHead(n)->GetAccidental(), expected[i].accidental);
        }
        std::sort(steps.begin(), steps.end());
        EXPECT_EQ(steps, expected[i].steps);
    }
}

TEST_F(HeadPassTest, HymnalFontsCountTheFlagsByBands)
{
    // Two bands beside the free end of an up stem: the band counter finds
    // two flags with the "Hymnal Fonts" option; the stroke counter asks the
    // flag network, which knows none here.
    for (const bool hymnal : {false, true}) {
        SCOPED_TRACE(hymnal);
        const CRect stemRect = DrawChord({3}, 4);
        std::vector<test::SDrawnSymbol> bands
            = {test::DrawnRule(stemRect.right, stemRect.top + 10, stemRect.right + 12, 14),
               test::DrawnRule(stemRect.right, stemRect.top + 35, stemRect.right + 12, 14)};
        DrawChord({3}, 4, bands);
        SRecognitionOptions options = m_recognizer.GetOptions();
        options.hymnalFonts = hymnal;
        m_recognizer.SetOptions(options);
        CLocStem stem = MakeStem(stemRect.left, stemRect.top, stemRect.right, stemRect.bottom);
        ASSERT_EQ(stem.RecogniseNotes(Params(), 0), 1);
        EXPECT_EQ(stem.flagCount, hymnal ? 2 : 0);
        if (hymnal) {
            EXPECT_EQ(stem.flagRect.top, stemRect.top);
            EXPECT_EQ(stem.bounds.top, stemRect.top);
        }
    }
}

// The chords a page score builder holds for a staff, left to right: each
// stem's duration code, dots, fermata and its notes' positions (sorted)
// with their accidentals.
struct SExportedChord {
    int code = 0;
    int dots = 0;
    int fermata = 0;
    std::vector<std::pair<int, int>> notes;
    bool operator==(const SExportedChord& o) const
    {
        return code == o.code && dots == o.dots && fermata == o.fermata && notes == o.notes;
    }
};

std::ostream& operator<<(std::ostream& out, const SExportedChord& chord)
{
    out << "{code " << chord.code << ", dots " << chord.dots << ", fermata " << chord.fermata << ",";
    for (const auto& [position, accidental] : chord.notes)
        out << " " << position << "/" << accidental;
    return out << "}";
}

std::vector<SExportedChord> ExportedChords(const CScoreBuilder& builder, int staff)
{
    std::vector<CVerticalEventChunk*> events;
    builder.GetStaffChords(staff, events);
    std::vector<SExportedChord> chords;
    for (CVerticalEventChunk* event : events) {
        auto* stem = dynamic_cast<CStemChunk*>(event->GetVoiceChunk(0));
        if (stem == nullptr)
            continue;
        SExportedChord chord;
        chord.code = stem->GetParam(CDurationChunk::kParamDurationCode);
        chord.dots = stem->GetParam(CDurationChunk::kParamDots);
        chord.fermata = stem->GetFermata();
        for (int n = 0; n < stem->GetNoteCount(); ++n) {
            const CNoteChunk* head = stem->GetNoteHead(n);
            chord.notes.emplace_back(head->GetStaffStep() - 32640, head->GetAccidental());
        }
        std::sort(chord.notes.begin(), chord.notes.end());
        chords.push_back(chord);
    }
    return chords;
}

TEST(HeadPassRenderedTest, ASmallScoreThroughTheStemPassesToTheBuilder)
{
    // Rendered measures of a third and a dotted half; a sharpened quarter,
    // a half note and a quarter under a fermata; a flattened quarter, two
    // eighths and a third with their stems down, an eighth and two
    // sixteenths with their stems up: the head search, the stem checks
    // with the marks and the flags and the export give the builder the
    // score's chords.
    const auto note = [](const char* step, int octave, int duration, const char* type, const char* stem,
                         bool chord = false, int dots = 0, int alter = 0) {
        return test::StemScoreNote(step, octave, duration, type, stem, nullptr, chord, dots, alter);
    };
    std::string measures = R"(<measure number="1"><attributes><divisions>8</divisions>)"
                           R"(<time><beats>4</beats><beat-type>4</beat-type></time>)"
                           R"(<clef><sign>G</sign><line>2</line></clef></attributes>)";
    measures += note("E", 4, 8, "quarter", "up") + note("G", 4, 8, "quarter", "up", true);
    measures += note("A", 4, 24, "half", "up", false, 1);
    measures += R"(</measure><measure number="2">)";
    measures += note("F", 4, 8, "quarter", "up", false, 0, 1) + note("B", 4, 16, "half", "down");
    measures += note("D", 5, 8, "quarter", "down");
    measures += R"(</measure><measure number="3">)";
    measures += note("B", 4, 8, "quarter", "down", false, 0, -1) + note("F", 5, 4, "eighth", "down");
    measures += note("E", 5, 4, "eighth", "down");
    measures += note("C", 5, 8, "quarter", "down") + note("E", 5, 8, "quarter", "down", true);
    measures += note("G", 4, 4, "eighth", "up") + note("G", 4, 2, "16th", "up") + note("A", 4, 2, "16th", "up");
    measures += "</measure>";
    test::CRenderedStemPage page(measures, [](CScore& score, CHeadlessScoreDocument& document) {
        // The last note of the second measure under a fermata.
        CMeasure* measure = score.GetPart(0)->GetSystemManager()->GetStaff(0)->GetMeasure(1);
        CStemChunk* last = nullptr;
        for (CChunk* chunk = measure->FindChunkByKind(0); chunk != nullptr; chunk = measure->FindNextChunk(chunk, 0)) {
            if (auto* event = dynamic_cast<CVerticalEventChunk*>(chunk)) {
                if (auto* stem = dynamic_cast<CStemChunk*>(event->GetVoiceChunk(0)))
                    last = stem;
            }
        }
        ASSERT_NE(last, nullptr);
        COperationRecorder direct(nullptr, nullptr, &document.GetIdCounter());
        last->SetFermataRecorded(direct, -1);
    });
    ASSERT_TRUE(page.IsReady());
    CLocPage& locators = *page.m_page;
    locators.GetStave(0)->RecogniseStemHeads();
    locators.SplitTwoVoiceStems();
    locators.MergeStemsInStaves();
    locators.RemoveRejectedStems();

    CScore score;
    CScoreBuilder builder(&score, 0);
    builder.BeginPart();
    builder.BeginPage(nullptr, 1, CPageTemplate(), 300);
    builder.SetPageStaves(*page.m_recognizer->m_pStaveTable);
    locators.ExportStems(builder, 0);
    const std::vector<SExportedChord> expected
        = {{4, 0, 0, {{128, 0}, {130, 0}}}, {3, 1, 0, {{131, 0}}}, {4, 0, 0, {{129, 128}}},
           {3, 0, 0, {{132, 0}}},           {4, 0, -1, {{134, 0}}}, {4, 0, 0, {{132, 32}}},
           {5, 0, 0, {{136, 0}}},           {5, 0, 0, {{135, 0}}},  {4, 0, 0, {{133, 0}, {135, 0}}},
           {5, 0, 0, {{130, 0}}},           {6, 0, 0, {{130, 0}}},  {6, 0, 0, {{131, 0}}}};
    EXPECT_EQ(ExportedChords(builder, 0), expected);
}

} // namespace
} // namespace ov
