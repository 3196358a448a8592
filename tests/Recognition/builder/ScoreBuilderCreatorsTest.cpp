/*
 * Drives the score builder's creators one at a time, as the recognition would, and checks the
 * score objects that result. The fixture opens a part and a page, hands over a staff table and
 * puts the cursor on a staff; the creators then take page pixels and turn them into fractions of a
 * measure (0x8000 for the full width) and heights on the staff. Creators depend on what came
 * before: a note goes to the stem made last, a barline splits the column it falls in, and a
 * refused symbol gives null. The last test fills a page with many kinds and reloads the saved
 * score.
 */
#include "Recognition/builder/ScoreBuilder.h"

#include "Mac/MacMFC/Rect.h"
#include "Recognition/ScoreBuilderStaves.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/JumpChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Chunks/SimpleMeasureChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Marks/TextChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/PageLayout/Texts/TextData.h"
#include "Score/Score.h"
#include "Score/Texts/ETextStyleMgr.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Spans/Beams/BeamChunkData.h"
#include "Score/Spans/LongChunkData.h"
#include "Score/Spans/LongChunkEnd.h"
#include "Score/Spans/Pedals/LongPedalChunkData.h"
#include "Score/Spans/Arcs/SlurChunkData.h"
#include "Score/Spans/Arcs/TieChunkData.h"
#include "Score/Spans/TrillChunkData.h"
#include "Score/Spans/TupletChunkData.h"
#include "Score/Chunks/ArpeggioChunk.h"
#include "Score/Chunks/BarlineChunk.h"
#include "Score/GridTestSupport.h"
#include "Score/Systems/System.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace ov {
namespace {

using test::kUnitDpi;

class ScoreBuilderCreatorsTest : public testing::Test {
protected:
    // The order matters: part, page, staves, then the cursor that tells the creators which staff
    // they work on. Some tests call this again inside a loop to get a new builder with an empty
    // page; the score is kept, so each call begins a further part in it.
    void SetUp() override
    {
        m_builder = std::make_unique<CScoreBuilder>(&m_score, 0);
        m_builder->BeginPart();
        m_builder->BeginPage(nullptr, 1, CPageTemplate(), kUnitDpi);
        // One system of one staff: lines from y 100 to 180, a column 2000 wide.
        m_builder->SetPageStaves(test::BuilderTable({ test::BuilderStaff(100) }));
        ASSERT_TRUE(m_builder->SetCursorToStave(0, 0));
    }
    // Looked up anew at each call. When a barline splits the first column, that column stays the
    // left part, so this remains the measure at the system's start.
    CMeasure* Measure() const { return m_builder->GetPageColumns()[0]->GetMeasure(0); }
    // The page x of a fraction of the measure (no content start moved).
    static int PageX(int fraction) { return 100 + fraction * 2000 / 0x8000; }

    CScore m_score;
    std::unique_ptr<CScoreBuilder> m_builder;
};

TEST_F(ScoreBuilderCreatorsTest, AClefAtTheStartPushesTheContentAChangeStaysWhereItIs)
{
    // The 0x80 bit marks a clef change: the clef keeps its place in the measure and its kind is
    // the remaining bits, here 1. The same rectangle without the bit, below, gives a clef at
    // position 0.
    CClefChunk* change = m_builder->AddClef(0, CRect(PageX(0x5000), 90, PageX(0x5000) + 20, 190), 0x81);
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->GetPosition(), 0x5000);
    EXPECT_EQ(change->GetClefKind(), 1);
    EXPECT_EQ(Measure()->GetImageContentStart(), 0);
    CClefChunk* clef = m_builder->AddClef(0, CRect(PageX(0x5000), 90, PageX(0x5000) + 20, 190), 2);
    ASSERT_NE(clef, nullptr);
    EXPECT_EQ(clef->GetPosition(), 0);
    EXPECT_EQ(clef->GetClefKind(), 2);
    // The clef's right edge measured from the staff's left end: page x 1350 + 20 - 100 = 1270.
    // Content of the measure is placed from there on.
    EXPECT_EQ(Measure()->GetImageContentStart(), 0x5000 * 2000 / 0x8000 + 20);
}

TEST_F(ScoreBuilderCreatorsTest, SignaturesGoIntoTheMeasureAndTheColumn)
{
    CKeySignatureChunk* key = m_builder->AddKeySignature(0, CRect(200, 100, 240, 180), 32, 3);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->GetCount(), 3);
    EXPECT_EQ(key->GetAccidentalKind(), 32);
    // The signature's right edge, page x 240, less the staff's left end at 100.
    EXPECT_EQ(Measure()->GetImageContentStart(), 120 + 20);
    CTimeSignatureChunk* time = m_builder->AddTimeSignature(0, 300, 6, 8);
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->GetNumerator(), 6);
    EXPECT_EQ(time->GetDenominator(), 8);
    // A time signature is given by one x and no rectangle, so the content start becomes that x
    // itself, 300 - 100, and moves on from the key signature's 140.
    EXPECT_EQ(Measure()->GetImageContentStart(), 200);
    // At the system's right end a signature belongs to the next system.
    EXPECT_EQ(m_builder->AddTimeSignature(0, 2095, 4, 4), nullptr);
}

TEST_F(ScoreBuilderCreatorsTest, RestsStandOnTheStaffAndFarOnesAreRefused)
{
    // A quarter rest centred on the middle line.
    CRestChunk* rest = m_builder->AddRest(0, PageX(0x4000), 4, 1, CRect(1090, 120, 1110, 160));
    ASSERT_NE(rest, nullptr);
    // 0x8004 is the middle line's step. The rectangle runs from y 120 to 160, so its centre, 140,
    // lies on that line; 0x80000 is a flag beside the step.
    EXPECT_EQ(rest->GetStaffPosition(), 0x8004 | 0x80000);
    EXPECT_EQ(rest->GetDots(), 1);
    EXPECT_EQ(rest->GetVerticalEvent()->GetPosition(), 0x4000);
    EXPECT_EQ(rest->GetRecogRect(), CRecogRect(1090, 120, 1110, 160, 0));
    // The rectangle lies 720 pixels below the bottom line at 180, too far for the rest to belong
    // to this staff.
    EXPECT_EQ(m_builder->AddRest(0, PageX(0x4000), 4, 0, CRect(1090, 900, 1110, 940)), nullptr);
}

TEST_F(ScoreBuilderCreatorsTest, NotesHangOnTheStemMadeLast)
{
    EXPECT_EQ(m_builder->AddNote(4, 0, 8, CRect(0, 0, 1, 1)), nullptr) << "no stem yet";
    // AddNote takes no staff and no x; both come from this stem. That is why the call above gives
    // null and why a stem has to be made before its heads.
    CStemChunk* stem = m_builder->AddBeamedStem(0, PageX(0x2000), 5, 0, false);
    ASSERT_NE(stem, nullptr);
    struct Case {
        int step, selector, head;
        int position, accidental;
    } cases[] = {
        { 4, 0, 8, (4 + 32640) | 0x80000, 8 },
        { 2, -1, 192, (2 + 32640) | 0x200000, 192 },
        { 6, 1, 5, (6 + 32640) | 0x10000, 0 },
    };
    // The stored position is the step plus 32640, with a flag chosen by the selector: 0x80000 for
    // 0, 0x200000 for -1 and 0x10000 for 1. The head value is kept as the accidental for 8 and
    // 192, while 5 leaves none.
    for (const Case& c : cases) {
        CNoteChunk* note = m_builder->AddNote(c.step, c.selector, c.head, CRect(500, 100, 520, 120));
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->GetPosition(), c.position) << c.step;
        EXPECT_EQ(note->GetAccidental(), c.accidental) << c.step;
    }
    m_builder->SetStemLength(0, stem, false, CRect(500, 100, 502, 160));
    // The rectangle is 60 pixels high, three line spaces of 20, and a line space is 512 units. The
    // sign is negative for this stem, made and measured with the flag false.
    EXPECT_EQ(stem->GetStoredStemLength(), -3 * 512);
}

TEST_F(ScoreBuilderCreatorsTest, ABarlineInsideAColumnSplitsIt)
{
    CSystem* column = m_builder->GetPageColumns()[0];
    // Barlines are placed from the staff's left end; within half the
    // staff's height (40) of the column's barlines.
    EXPECT_EQ(m_builder->AddBarlines(0, 30, -1), column->GetLeftBarline());
    // 1970 is 30 short of the column's end at 2000 and so within the 40 that count as the same
    // barline: the existing one is returned and nothing is split.
    EXPECT_EQ(m_builder->AddBarlines(0, 1970, -1), column->GetRightBarline());
    CBarlineChunk* barline = m_builder->AddBarlines(0, 800, -1);
    ASSERT_NE(barline, nullptr);
    // The new column takes the part right of the barline. The old column keeps its left barline
    // and its place as the page's first column, and the new barline is the left one of the split.
    CSystem* split = column->GetNext();
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(barline, split->GetLeftBarline());
    EXPECT_EQ(column->GetWidth(), 800);
    EXPECT_EQ(split->GetWidth(), 1200);
    // The new column's measure must take over visibility and line count from the one it was cut
    // from, or the staff would stop at the barline.
    EXPECT_TRUE(split->GetMeasure(0)->IsVisible());
    EXPECT_EQ(split->GetMeasure(0)->GetParam(CMeasure::kLineCount), 5);
    EXPECT_FALSE(m_builder->IsLastColumnOfSystem(column));
    int offset = 0;
    // The x counts from the staff's left end, as for AddBarlines: 900 lies 100 into the column
    // that starts at 800.
    EXPECT_EQ(m_builder->FindColumnAt(0, 900, &offset), split);
    EXPECT_EQ(offset, 100);
    // In the system's last column a barline within its width of the end is
    // the end's.
    EXPECT_EQ(m_builder->AddBarlines(0, 800 + 1150, 60), split->GetRightBarline());
}

TEST_F(ScoreBuilderCreatorsTest, BarlineTypesStayWhereTheyWereReadWhenLaterBarlinesSplitTheColumns)
{
    // The locator hands a staff's barlines over from right to left: the
    // system's end (a final barline), an end repeat, then plain ones.
    struct SBarline {
        int x;
        int type;
    };
    const SBarline read[] = {{1990, CBarlineChunk::kFinal}, {1500, CBarlineChunk::kEndRepeat},
                             {1000, CBarlineChunk::kSingle}, {500, CBarlineChunk::kDouble}};
    // 1990 finds the system's end; 1500 then splits the only column, and 1000 and 500 each split
    // the first column again. At each of these splits the barline on the first column's right must
    // move on with the right-hand part, together with its type.
    for (const SBarline& b : read) {
        CBarlineChunk* barline = m_builder->AddBarlines(0, b.x, -1);
        ASSERT_NE(barline, nullptr) << b.x;
        // The type is set on the returned barline before the next one is added, so a split that
        // made a fresh right barline instead of passing on the old one would lose it.
        CBarlineChunk::SetParam(*barline, m_builder->GetRecorder(), 0, b.type);
    }
    // Each column's right barline, from the left.
    std::vector<int> types;
    for (CSystem* column = m_builder->GetPageColumns()[0]; column != nullptr; column = column->GetNext()) {
        types.push_back(column->GetRightBarline()->GetType());
        // The chain of columns can run on past the system, so the walk ends at the system's last
        // column and not only at null.
        if (m_builder->IsLastColumnOfSystem(column))
            break;
    }
    // The reading order reversed: columns end at 500, 1000, 1500 and 2000.
    const std::vector<int> expected = {CBarlineChunk::kDouble, CBarlineChunk::kSingle, CBarlineChunk::kEndRepeat,
                                       CBarlineChunk::kFinal};
    EXPECT_EQ(types, expected);
}

TEST_F(ScoreBuilderCreatorsTest, RepeatsAndMultiRestsMarkTheirMeasureAndColumn)
{
    const CRect middle(1000, 100, 1040, 180);
    CMeasure* measure = m_builder->AddMeasureRepeat(0, middle, 1);
    ASSERT_EQ(measure, Measure());
    EXPECT_TRUE(measure->IsRepeatLast());
    EXPECT_EQ(m_builder->AddMultiMeasureRest(0, middle, 12), m_builder->GetPageColumns()[0]);
    EXPECT_EQ(m_builder->GetPageColumns()[0]->GetMultiRest(), 12);
    // Cleared so that the refusal below can only come from the rest now in the measure, and so
    // that the last check shows the refused call left the flag alone.
    measure->SetRepeatLast(false);
    ASSERT_NE(m_builder->AddRest(0, PageX(0x4000), 4, 0, CRect(1090, 120, 1110, 160)), nullptr);
    EXPECT_EQ(m_builder->AddMeasureRepeat(0, middle, 1), nullptr) << "a measure with content is no repeat sign's";
    EXPECT_FALSE(measure->IsRepeatLast());
}

TEST_F(ScoreBuilderCreatorsTest, AColumnRestsOnlyWhereItsStavesShowTheRestOrPlayNothingElse)
{
    // Four joined staves 300 apart; the rest's signs stand at x 1000 .. 1040
    // between lines 1 and 3, a head at 1020 stands at them, one at 400 away.
    struct Case {
        // The score may rest the whole column on the word of one staff only if the others play
        // nothing, or if enough staves agree. Heads at the signs or in the clef are misreadings
        // and do not count as playing.
        const char* name;
        std::vector<int> restingStaves; // in the order their rests are read
        std::vector<std::pair<int, int>> heads; // staff, head x
        int multiRest;
    } cases[] = {
        {"a beam between two stems on one staff while the others play", {1}, {{0, 400}, {2, 400}, {3, 400}}, 0},
        {"one staff shows it, the others are silent", {1}, {}, 12},
        {"half of the staves show it", {0, 2}, {{1, 400}, {3, 400}}, 12},
        {"the others read notes at the signs only", {1}, {{0, 1020}, {2, 1020}}, 12},
        {"another reads a note in its clef", {1}, {{0, 130}}, 12},
        {"every staff shows it, the last one read settles it", {0, 1, 2, 3}, {{1, 400}, {2, 400}, {3, 400}}, 12},
    };
    for (const Case& c : cases) {
        // A score and builder of its own for each case: the fixture has one staff only, and a
        // multi-rest left from one case would settle the next.
        CScore score;
        CScoreBuilder builder(&score, 0);
        builder.BeginPart();
        builder.BeginPage(nullptr, 1, CPageTemplate(), kUnitDpi);
        builder.SetPageStaves(test::BuilderTable({test::BuilderStaff(100, 5, 20, kStaveLinkDown),
                                                  test::BuilderStaff(400, 5, 20, kStaveLinkDown),
                                                  test::BuilderStaff(700, 5, 20, kStaveLinkDown),
                                                  test::BuilderStaff(1000)}));
        // The heads go in before the rests because each AddMultiMeasureRest call judges the column
        // by what has been read so far.
        for (const auto& [staff, x] : c.heads) {
            ASSERT_TRUE(builder.SetCursorToStave(0, staff));
            const int top = 100 + 300 * staff;
            ASSERT_NE(builder.AddBeamedStem(0, x, 4, 0, true), nullptr) << c.name;
            ASSERT_NE(builder.AddNote(4, 0, 8, CRect(x - 10, top + 30, x + 10, top + 50)), nullptr) << c.name;
        }
        CSystem* last = nullptr;
        for (const int staff : c.restingStaves) {
            ASSERT_TRUE(builder.SetCursorToStave(0, staff));
            const int top = 100 + 300 * staff;
            // Only the last call's result is kept. With staves 0 and 2 resting while 1 and 3 play,
            // the first rest is one of four and not enough; the second makes it half the staves
            // and settles the column.
            last = builder.AddMultiMeasureRest(0, CRect(1000, top + 20, 1040, top + 60), 12);
        }
        CSystem* column = builder.GetPageColumns()[0];
        EXPECT_EQ(column->GetMultiRest(), c.multiRest) << c.name;
        // The return value tells whether the column rests, so it has to agree with the stored
        // count: the column itself, or null where the count is 0.
        EXPECT_EQ(last, c.multiRest != 0 ? column : nullptr) << c.name;
    }
}

TEST_F(ScoreBuilderCreatorsTest, SymbolsAndGraceNotesStandAtTheirFraction)
{
    struct Case {
        // The three creators share one signature, so a member pointer lets a single loop cover
        // them.
        CSimpleMeasureChunk* (CScoreBuilder::*create)(int, const CRect&, int);
        int kind;
        int y; // the y that places it: the middle, or the bottom for tempo symbols
    } cases[] = {
        { &CScoreBuilder::AddPedal, 1, 140 },
        { &CScoreBuilder::AddDynamics, 4, 140 },
        { &CScoreBuilder::AddTempoSymbol, 2, 160 },
    };
    for (const Case& c : cases) {
        CSimpleMeasureChunk* symbol = (m_builder.get()->*c.create)(0, CRect(PageX(0x2000), 120, 600, 160), c.kind);
        ASSERT_NE(symbol, nullptr) << c.kind;
        EXPECT_EQ(symbol->GetPosition(), 0x2000);
        EXPECT_EQ(symbol->GetType(), c.kind);
        // The height comes from the builder's own staff geometry, with a flag of 0x8000000 added.
        // For the rectangle from 120 to 160 the middle is y 140 and the bottom, used for tempo
        // symbols, 160.
        EXPECT_EQ(symbol->GetPitch(), m_builder->GetStaffGeometry(0)->VerticalPosition(c.y) | 0x8000000);
    }
    CNoteChunk* grace = m_builder->AddGraceNotes(0, PageX(0x3000), 3);
    ASSERT_NE(grace, nullptr);
    EXPECT_EQ(grace->GetPosition(), (3 + 32640) | 0x80000);
    const CVerticalEventChunk* event = grace->GetStem()->GetVerticalEvent();
    EXPECT_TRUE(event->IsGrace());
    EXPECT_EQ(event->GetGraceKind(), CVerticalEventChunk::kAcciaccatura);
    // Code 5 is an eighth. AddGraceNotes is given no length and settles on it, unlike
    // AddAppoggiatura below, which is passed 6 and keeps it.
    EXPECT_EQ(grace->GetStem()->GetDurationCode(), 5);
    EXPECT_EQ(event->GetPosition(), 0x3000);
    // An appoggiatura keeps the length code it is given.
    CNoteChunk* leaning = m_builder->AddAppoggiatura(0, PageX(0x5000), 4, 6);
    ASSERT_NE(leaning, nullptr);
    EXPECT_EQ(leaning->GetPosition(), (4 + 32640) | 0x80000);
    EXPECT_EQ(leaning->GetStem()->GetVerticalEvent()->GetGraceKind(), CVerticalEventChunk::kAppoggiatura);
    EXPECT_EQ(leaning->GetStem()->GetDurationCode(), 6);
}

TEST_F(ScoreBuilderCreatorsTest, JumpsAndEndingsGoToTheNearerBarline)
{
    // The column spans page x 100 to 2100, so its middle is at 1100: signs at 1500 go to the right
    // barline, signs at 300 to the left.
    CSystem* column = m_builder->GetPageColumns()[0];
    CBarlineChunk* right = column->GetRightBarline();
    // Right of the column's middle: its right barline.
    CJumpChunk* strong = m_builder->AddJump(0, CRect(1500, 40, 1540, 80), 9);
    ASSERT_NE(strong, nullptr);
    EXPECT_EQ(strong->GetBarline(), right);
    EXPECT_EQ(m_builder->AddJump(0, CRect(1500, 40, 1540, 80), 8), nullptr) << "a coda beside the strong one";
    EXPECT_EQ(m_builder->AddJump(0, CRect(1500, 40, 1540, 80), 9), nullptr) << "the same type twice";
    // On the left barline a plain coda, then the strong one in its place.
    ASSERT_NE(m_builder->AddJump(0, CRect(300, 40, 340, 80), 8), nullptr);
    // The order decides: type 9 takes the place of an 8 already there, while an 8 arriving after a
    // 9 is refused, as shown on the right barline.
    CJumpChunk* replaced = m_builder->AddJump(0, CRect(300, 40, 340, 80), 9);
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->GetBarline(), column->GetLeftBarline());
    EXPECT_FALSE(column->GetLeftBarline()->HasJump(8));
    EXPECT_TRUE(m_builder->AddEnding(0, CRect(300, 40, 1800, 80), true, true, 0));
    // Passes given as 0 are stored as 255, all eight bits set. The start goes to the barline
    // nearer x 300 and the end to the one nearer 1800.
    EXPECT_EQ(column->GetLeftBarline()->GetEndingPasses(), 255U);
    EXPECT_TRUE(right->IsEndingEnd());
}

TEST_F(ScoreBuilderCreatorsTest, ATupletOverABarlineGoesToTheMeasureItMostlyCovers)
{
    // Two measures of 1000 units; the bracket runs from 0x6000 of the first
    // to 0x1000 of the second.
    ASSERT_NE(m_builder->AddBarlines(0, 1000, -1), nullptr);
    // The bracket covers 250 units of the first measure and 125 of the second, so the first one
    // gets it.
    const CRect bracket(100 + 750, 60, 100 + 1000 + 125, 80);
    m_builder->m_options.limitToTriplets = true;
    EXPECT_EQ(m_builder->AddTuplet(0, bracket, 5), nullptr) << "only triplets";
    CTupletChunkData* tuplet = m_builder->AddTuplet(0, bracket, 3);
    ASSERT_NE(tuplet, nullptr);
    EXPECT_EQ(tuplet->GetStartMarker()->GetMeasure(), Measure());
    EXPECT_EQ(tuplet->GetStartMarker()->GetPosition(), 0x6000);
    EXPECT_EQ(tuplet->GetEndMarker()->GetMeasure(), Measure());
    // The part past the barline is cut off: 0x7FFF is the last position inside a measure whose
    // width is 0x8000.
    EXPECT_EQ(tuplet->GetEndMarker()->GetPosition(), 0x7FFF);
    EXPECT_EQ(tuplet->GetFirstNumber(), 3);
    m_builder->m_options.limitToTriplets = false;
    // Upside down: a bracket below the notes.
    CTupletChunkData* below = m_builder->AddTuplet(0, CRect(100 + 100, 300, 100 + 400, 280), 5);
    ASSERT_NE(below, nullptr);
    EXPECT_TRUE(below->IsBelow());
    CTrillChunkData* trill = m_builder->AddTrill(0, CRect(100 + 100, 40, 100 + 1500, 60));
    ASSERT_NE(trill, nullptr);
    // A trill is not confined to one measure: its right end at x 1600 lies 500 past the barline at
    // 1100, and its end marker goes into the second column's measure.
    EXPECT_EQ(trill->GetEndMarker()->GetMeasure(), m_builder->GetPageColumns()[0]->GetNext()->GetMeasure(0));
}

TEST_F(ScoreBuilderCreatorsTest, SpansRunFromTheLeftToTheRightEnd)
{
    // The spans are made while this table is filled, from top to bottom, so all of them are in the
    // same measure before the first check. The two ottavas differ only in height: above the staff
    // gives subtype 5, below it 6.
    struct Case {
        const char* what;
        CLongChunkData* span;
        DWORD kind;
        int subType;
        int start, end;
    } cases[] = {
        // The staff is 80 high: a hairpin opens 5 pixels further left.
        { "hairpin", m_builder->AddHairpin(0, CRect(PageX(0x2000) + 5, 200, PageX(0x6000), 220), true),
          MakeKind("dyn-"), 1, 0x2000, 0x6000 },
        { "crescendo", m_builder->AddCrescendo(0, CRect(PageX(0x1000), 200, PageX(0x3000), 220), 2),
          MakeKind("cre-"), 2, 0x1000, 0x3000 },
        { "accelerando", m_builder->AddAccelerando(0, CRect(PageX(0x1000), 20, PageX(0x3000), 40), 3),
          MakeKind("acc-"), 3, 0x1000, 0x7FFF },
        { "8va", m_builder->AddOttava(0, CRect(PageX(0x1000), 20, PageX(0x3000), 40)), MakeKind("al8-"), 5, 0x1000,
          0x3000 },
        { "8vb", m_builder->AddOttava(0, CRect(PageX(0x1000), 200, PageX(0x3000), 220)), MakeKind("al8-"), 6,
          0x1000, 0x3000 },
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.span, nullptr) << c.what;
        EXPECT_EQ(c.span->GetKind(), c.kind) << c.what;
        EXPECT_EQ(c.span->GetSubType(), c.subType) << c.what;
        EXPECT_EQ(c.span->GetStartMarker()->GetPosition(), c.start) << c.what;
        // The accelerando is the odd one: its rectangle ends at 0x3000, yet it runs to the end of
        // the measure, 0x7FFF.
        EXPECT_EQ(c.span->GetEndMarker()->GetPosition(), c.end) << c.what;
    }
}

TEST_F(ScoreBuilderCreatorsTest, BeamedStemsJoinTheirBeam)
{
    // The beam is made with its two end heights but no stems; stems join it when it is passed to
    // AddBeamedStem.
    CBeamChunkData* beam = m_builder->AddBeam(0, 60, 80);
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->GetStartHeight(), m_builder->GetStaffGeometry(0)->VerticalPosition(60) | 0x8000000);
    EXPECT_EQ(beam->GetEndHeight(), m_builder->GetStaffGeometry(0)->VerticalPosition(80) | 0x8000000);
    CStemChunk* first = m_builder->AddBeamedStem(0, PageX(0x1000), 5, 0, true, beam);
    CStemChunk* second = m_builder->AddBeamedStem(0, PageX(0x2000), 5, 0, true, beam);
    ASSERT_TRUE(first != nullptr && second != nullptr);
    EXPECT_EQ(beam->GetStemCount(), 2);
    EXPECT_EQ(beam->GetFirstStem(), first);
    EXPECT_EQ(beam->GetLastStem(), second);
}

TEST_F(ScoreBuilderCreatorsTest, ArpeggiosStandBeforeTheirChordAndContinue)
{
    CStemChunk* upper = m_builder->AddBeamedStem(0, PageX(0x2000), 4, 0, true);
    CStemChunk* lower = m_builder->AddBeamedStem(0, PageX(0x4000), 4, 0, true);
    ASSERT_TRUE(upper != nullptr && lower != nullptr);
    // An arpeggio belongs to a chord, so without a stem there is nothing to attach it to.
    EXPECT_EQ(m_builder->AddArpeggio(0, nullptr, CRect(0, 0, 1, 1), nullptr), nullptr);
    CArpeggioChunk* first = m_builder->AddArpeggio(0, upper, CRect(500, 100, 510, 180), nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetVerticalEvent(), upper->GetVerticalEvent());
    // Vertical positions count 512 units a line space. Shifting by 8 leaves two steps a space, the
    // unit in which note positions are counted, so top and bottom can be compared with heads.
    EXPECT_EQ(first->GetTop(), (m_builder->GetStaffGeometry(0)->VerticalPosition(100) >> 8) | 0x80000);
    EXPECT_EQ(first->GetBottom(), (m_builder->GetStaffGeometry(0)->VerticalPosition(180) >> 8) | 0x80000);
    // Passing the first arpeggio as the last argument links the two both ways, so that one sign
    // can run on over two chords.
    CArpeggioChunk* second = m_builder->AddArpeggio(0, lower, CRect(900, 100, 910, 180), first);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetBelow(), second);
    EXPECT_EQ(second->GetAbove(), first);
}

TEST_F(ScoreBuilderCreatorsTest, TheStaffsChordsAreItsVerticalEventsLeftToRight)
{
    std::vector<CVerticalEventChunk*> chords;
    m_builder->GetStaffChords(0, chords);
    EXPECT_TRUE(chords.empty());
    // The right-hand stem is made first, so the expected order can only come from the positions
    // and not from the order of creation.
    CStemChunk* right = m_builder->AddBeamedStem(0, PageX(0x4000), 4, 0, true);
    CStemChunk* left = m_builder->AddBeamedStem(0, PageX(0x2000), 4, 0, true);
    ASSERT_TRUE(left != nullptr && right != nullptr);
    m_builder->GetStaffChords(0, chords);
    EXPECT_EQ(chords, (std::vector<CVerticalEventChunk*>{left->GetVerticalEvent(), right->GetVerticalEvent()}));
}

TEST_F(ScoreBuilderCreatorsTest, TextsReadAFlatForAPercentSignAndShareTheirStyle)
{
    // At one unit a pixel, 127 pixels are a point.
    CTextChunk* text =
        m_builder->AddText(0, CRect(PageX(0x1000), 20, 600, 60), CString("Allegro in E% ~"), 127 * 7, true);
    ASSERT_NE(text, nullptr);
    // The percent sign becomes the letter b and the tilde is dropped; trimming removes the space
    // that stood before it.
    EXPECT_EQ(QString::fromStdU32String(text->GetText().GetLine(0)).trimmed(), QStringLiteral("Allegro in Eb"));
    EXPECT_EQ(text->GetPosition(), 0x1000);
    const int style = text->GetText().GetStyle();
    // The size is looked up in points: a height of 127 * 7 units is 7 points. A recognised text of
    // that size and slant reuses this style instead of adding another.
    EXPECT_EQ(m_score.GetTextStyles().FindRecognitionStyle(7, true), style);
    CTextChunk* again = m_builder->AddText(0, CRect(PageX(0x3000), 20, 700, 60), CString("dolce"), 127 * 7, true);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetText().GetStyle(), style) << "one style per size and slant";
}

// Two stems with one head each, at fractions 0x2000 and 0x5000 and the
// given steps (0x8004 the middle line), and the arc between them.
struct SArcCase {
    const char* what;
    int firstStep, secondStep;
    int arcHeight;
    bool slursAllowed;
    int command; // 0: nothing made
};

TEST_F(ScoreBuilderCreatorsTest, ArcsTieHeadsOfOnePitchAndSlurTheRest)
{
    // 16414 is reported for a tie and 16436 for a slur. One pitch alone is not enough for a tie:
    // an arc 120 pixels tall, six line spaces, is a slur between equal heads too.
    const SArcCase cases[] = {
        { "one pitch", 0x8004, 0x8004, 10, true, 16414 },
        { "two pitches", 0x8004, 0x8005, 10, true, 16436 },
        { "two pitches, no slurs", 0x8004, 0x8005, 10, false, 0 },
        { "too tall for a tie", 0x8004, 0x8004, 120, true, 16436 },
    };
    const int left = PageX(0x2000);
    const int right = PageX(0x5000);
    for (const SArcCase& c : cases) {
        // A new builder and page for each case; heads and ties of the case before would otherwise
        // stand at the same places.
        SetUp();
        ASSERT_NE(m_builder->AddBeamedStem(0, left, 4, 0, true), nullptr);
        // AddNote adds 32640 to its step, so it is taken off here: 0x8004 goes in as 132 and comes
        // out as the middle line. Both heads have rectangles at the same height, so the steps
        // alone make the pitches differ.
        CNoteChunk* first = m_builder->AddNote(c.firstStep - 32640, 0, 0, CRect(left - 10, 130, left + 10, 150));
        ASSERT_NE(m_builder->AddBeamedStem(0, right, 4, 0, true), nullptr);
        CNoteChunk* second = m_builder->AddNote(c.secondStep - 32640, 0, 0, CRect(right - 10, 130, right + 10, 150));
        ASSERT_TRUE(first != nullptr && second != nullptr);
        // An arc under the heads, opening upward.
        SBuilderArc arc{ CPoint(left + 8, 150), CPoint(right - 8, 150),
                         CRect(left + 8, 150, right - 8, 150 + c.arcHeight), true };
        // Starts at 0 so that the refused case shows the command is left at 0 when nothing is
        // made.
        int command = 0;
        EXPECT_EQ(m_builder->AddSlurOrTie(0, arc, c.slursAllowed, &command), c.command != 0) << c.what;
        EXPECT_EQ(command, c.command) << c.what;
        if (c.command == 16414) {
            ASSERT_NE(first->GetTieOut(), nullptr) << c.what;
            EXPECT_EQ(first->GetTieOut()->GetEndNote(), second) << c.what;
            // Both heads must point to the same tie; one set on a single side only would leave the
            // other head free for a second tie.
            EXPECT_EQ(second->GetTieIn(), first->GetTieOut()) << c.what;
        } else {
            EXPECT_EQ(first->GetTieOut(), nullptr) << c.what;
        }
    }
}

TEST_F(ScoreBuilderCreatorsTest, AHeadAtTheSystemsEndTakesATieIntoTheNextSystem)
{
    const int x = PageX(0x7000);
    ASSERT_NE(m_builder->AddBeamedStem(0, x, 4, 0, true), nullptr);
    CNoteChunk* note = m_builder->AddNote(0x8004 - 32640, 0, 0, CRect(x - 10, 130, x + 10, 150));
    ASSERT_NE(note, nullptr);
    // The arc starts at the head at page x 1850 and ends at 2110, 10 past the staff's right end,
    // so no head can be found for its end on this system.
    const SBuilderArc arc{ CPoint(x + 8, 150), CPoint(2110, 150), CRect(x + 8, 150, 2110, 160), true };
    CTieChunkData* tie = m_builder->AddTie(0, arc);
    ASSERT_NE(tie, nullptr);
    EXPECT_EQ(tie->GetStartNote(), note);
    // A null end note stands for a tie that runs on; the start note alone holds it, which is why
    // the second call finds that side taken.
    EXPECT_EQ(tie->GetEndNote(), nullptr);
    EXPECT_TRUE(tie->IsBelow());
    EXPECT_EQ(m_builder->AddTie(0, arc), nullptr) << "the head is tied on that side already";
}

// A tie between two heads on the middle line (at page x 600 and at the
// second head's x), with another voice's rest or head standing nearer one
// of the arc's ends than the tied head, or a barline between the arc's end
// and the head it reaches.
struct STieBesideCase {
    const char* what;
    int secondX;
    int barlineX; // page x; 0: one measure
    int restX;    // 0: no rest
    int otherX;   // 0: no other head; else a head a step lower there
    int arcLeft, arcRight;
};

TEST_F(ScoreBuilderCreatorsTest, ATieTakesTheHeadsBesideItsEndsPastOtherVoicesAndBarlines)
{
    // In the second case the arc ends at 1330, 12 from the rest at 1318 but 20 from the head. In
    // the third it starts at 614, 10 from the other head at 624 and 14 from the right one. Taking
    // the nearest column would fail in both.
    const STieBesideCase cases[] = {
        { "nearest columns are the heads", 1350, 0, 0, 0, 612, 1338 },
        { "another voice's rest nearer the end", 1350, 0, 1318, 0, 612, 1330 },
        { "another voice's head nearer the start", 1350, 0, 0, 624, 614, 1338 },
        { "the end short of a barline, its head past it", 1025, 1000, 0, 0, 612, 990 },
    };
    for (const STieBesideCase& c : cases) {
        SetUp();
        // The barline locator counts x from the staff's left end.
        if (c.barlineX != 0)
            ASSERT_NE(m_builder->AddBarlines(0, c.barlineX - 100, -1), nullptr) << c.what;
        // Each head follows directly on its own stem, because AddNote uses the stem made last.
        // Making both stems first would hang both heads on the second.
        ASSERT_NE(m_builder->AddBeamedStem(0, 600, 4, 0, true), nullptr) << c.what;
        CNoteChunk* first = m_builder->AddNote(0x8004 - 32640, 0, 0, CRect(590, 130, 610, 150));
        if (c.otherX != 0) {
            ASSERT_NE(m_builder->AddBeamedStem(0, c.otherX, 4, 0, true), nullptr) << c.what;
            // A step is half a line space, so the head one step lower has its rectangle 10 pixels
            // further down. Its pitch differs, which is what rules it out for the tie.
            ASSERT_NE(m_builder->AddNote(0x8003 - 32640, 0, 0, CRect(c.otherX - 10, 140, c.otherX + 10, 160)), nullptr);
        }
        if (c.restX != 0)
            ASSERT_NE(m_builder->AddRest(0, c.restX, 3, 0, CRect(c.restX - 10, 120, c.restX + 10, 130)), nullptr);
        ASSERT_NE(m_builder->AddBeamedStem(0, c.secondX, 4, 0, true), nullptr) << c.what;
        CNoteChunk* second = m_builder->AddNote(0x8004 - 32640, 0, 0, CRect(c.secondX - 10, 130, c.secondX + 10, 150));
        ASSERT_TRUE(first != nullptr && second != nullptr) << c.what;
        const SBuilderArc arc{ CPoint(c.arcLeft, 150), CPoint(c.arcRight, 150),
                               CRect(c.arcLeft, 150, c.arcRight, 160), true };
        CTieChunkData* tie = m_builder->AddTie(0, arc);
        // Reported without ending the test, so that the remaining cases still run and the null tie
        // is not used.
        if (tie == nullptr) {
            ADD_FAILURE() << c.what << ": no tie";
            continue;
        }
        EXPECT_EQ(tie->GetStartNote(), first) << c.what;
        EXPECT_EQ(tie->GetEndNote(), second) << c.what;
    }
}

TEST_F(ScoreBuilderCreatorsTest, ASlurRunsThroughTheArcsOuterEdgeAndLeavesThePaletteAlone)
{
    CPaletteManager& palette = GetPaletteManager();
    // The palette is shared by the whole program. Its flags are taken before export mode goes on
    // and compared after it is off again, so anything the slur's creation changed would show.
    const DWORD flags = palette.GetModeFlags();
    m_builder->SetRecognitionExport(true);
    const int left = PageX(0x2000);
    const int right = PageX(0x5000);
    // An arc over the staff's upper half, opening downward.
    const SBuilderArc arc{ CPoint(left, 120), CPoint(right, 120), CRect(left, 100, right, 120), false };
    CSlurChunkData* slur = m_builder->AddSlur(0, arc);
    m_builder->SetRecognitionExport(false);
    EXPECT_EQ(palette.GetModeFlags(), flags);
    ASSERT_NE(slur, nullptr);
    EXPECT_EQ(slur->GetKind(), MakeKind("slu-"));
    // It starts a quarter of the arc's height left of it and ends a
    // sixteenth right of it.
    EXPECT_EQ(slur->GetStartMarker()->GetPosition(), (left - 5 - 100) * 0x8000 / 2000);
    // The arc is 20 high, which gives 5 pixels on the left and 20 / 16 = 1 on the right. The end
    // is therefore page x 1351, or 1251 * 0x8000 / 2000 = 20496 of the measure.
    EXPECT_EQ(slur->GetEndMarker()->GetPosition(), (right + 1 - 100) * 0x8000 / 2000);
    // A line space above the middle; the top line two spaces above it.
    EXPECT_EQ(slur->GetPoint(0).y, 0x8800600);
    // Both ends lie at y 120, so the outer points have one height.
    EXPECT_EQ(slur->GetPoint(3).y, 0x8800600);
    const int middle = (left + right) / 2;
    // The inner points hold distances and not places on the page. The middle is 975, so point 1
    // gets (1351 - 975) / 3 = 125 and point 2 gets (975 - 595) / 3 = 126; the two halves differ
    // because the ends were moved out unevenly.
    EXPECT_EQ(slur->GetPoint(1).x, (right + 1 - middle) / 3);
    EXPECT_EQ(slur->GetPoint(1).y, 0x200);
    EXPECT_EQ(slur->GetPoint(2).x, (middle - (left - 5)) / 3);
    // 0x200 is one line space, the 20 pixels between the arc's ends and its outer edge.
    EXPECT_EQ(slur->GetPoint(2).y, 0x200);
}

TEST_F(ScoreBuilderCreatorsTest, APageOfTheCreatorsSavesAndReloads)
{
    ASSERT_NE(m_builder->AddClef(0, CRect(110, 90, 130, 190), 1), nullptr);
    ASSERT_NE(m_builder->AddKeySignature(0, CRect(140, 100, 170, 180), 128, 2), nullptr);
    ASSERT_NE(m_builder->AddTimeSignature(0, 180, 3, 4), nullptr);
    // The barline's x counts from the staff's left end, so it stands at page x 1100. The other
    // calls use page x: the rest at 400 falls into the first measure, the stem at 1400 into the
    // second.
    ASSERT_NE(m_builder->AddBarlines(0, 1000, -1), nullptr);
    ASSERT_NE(m_builder->AddRest(0, 400, 5, 0, CRect(390, 120, 410, 160)), nullptr);
    CStemChunk* stem = m_builder->AddBeamedStem(0, 1400, 4, 1, true);
    ASSERT_NE(stem, nullptr);
    ASSERT_NE(m_builder->AddNote(2, 0, 0, CRect(1390, 150, 1410, 170)), nullptr);
    ASSERT_NE(m_builder->AddNote(6, 0, 32, CRect(1390, 110, 1410, 130)), nullptr);
    // The length is set once both heads hang on the stem, and the stem is passed explicitly, so it
    // need not be the one made last.
    m_builder->SetStemLength(0, stem, true, CRect(1408, 60, 1410, 160));
    ASSERT_NE(m_builder->AddDynamics(0, CRect(1500, 200, 1540, 230), 4), nullptr);
    ASSERT_NE(m_builder->AddGraceNotes(0, 1700, 5), nullptr);
    // Runs from 300 to 1500 and so over the barline at 1100, which puts a span with ends in two
    // measures into the saved file.
    ASSERT_NE(m_builder->AddTrill(0, CRect(300, 40, 1500, 60)), nullptr);
    ASSERT_NE(m_builder->AddTuplet(0, CRect(1300, 40, 1500, 60), 3), nullptr);
    ASSERT_NE(m_builder->AddJump(0, CRect(1900, 40, 1940, 60), 6), nullptr);
    ASSERT_NE(m_builder->AddHairpin(0, CRect(300, 200, 900, 220), false), nullptr);
    ASSERT_NE(m_builder->AddOttava(0, CRect(1200, 20, 1800, 40)), nullptr);
    // The two values are pedal changes inside the span from 200 to 1800; each adds a step to the
    // ones at the ends.
    CLongPedalChunkData* pedal = m_builder->AddLongPedal(0, CRect(200, 230, 1800, 260), { 700, 1300 });
    ASSERT_NE(pedal, nullptr);
    EXPECT_EQ(pedal->GetSteps().size(), 4U) << "first and last step and the two changes";
    ASSERT_NE(m_builder->AddText(0, CRect(300, 10, 600, 40), CString("rit."), 254, false), nullptr);
    CBeamChunkData* beam = m_builder->AddBeam(0, 60, 70);
    ASSERT_NE(m_builder->AddBeamedStem(0, 1600, 5, 0, true, beam), nullptr);
    ASSERT_NE(m_builder->AddNote(4, 0, 0, CRect(1590, 130, 1610, 150)), nullptr);
    ASSERT_NE(m_builder->AddBeamedStem(0, 1650, 5, 0, true, beam), nullptr);
    ASSERT_NE(m_builder->AddNote(5, 0, 0, CRect(1640, 120, 1660, 140)), nullptr);
    // Step 5 again, as on the beamed stem at 1650, so that the arc between these two heads joins
    // one pitch and the call below reports a tie.
    ASSERT_NE(m_builder->AddBeamedStem(0, 1750, 4, 0, false), nullptr);
    ASSERT_NE(m_builder->AddNote(5, 0, 0, CRect(1740, 120, 1760, 140)), nullptr);
    int command = 0;
    EXPECT_TRUE(m_builder->AddSlurOrTie(
        0, SBuilderArc{ CPoint(1658, 115), CPoint(1742, 115), CRect(1658, 105, 1742, 115), false }, true, &command));
    EXPECT_EQ(command, 16414);
    ASSERT_NE(m_builder->AddSlur(0, SBuilderArc{ CPoint(400, 90), CPoint(1400, 90), CRect(400, 60, 1400, 90), false }),
              nullptr);
    // The page is closed before the score is saved, so the reload sees a finished page and not one
    // still being built.
    m_builder->EndPage();
    test::ExpectScoreReloads(m_score, "a recognised page");
}

} // namespace
} // namespace ov
