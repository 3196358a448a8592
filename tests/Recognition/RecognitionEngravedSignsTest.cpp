// Recognition of pages printed by other engravers (tests/Recognition/pages/,
// each page listed with what it checks in the folder's README): the clefs,
// keys and endings that stand among their notes, from their files as the
// program recognises them, and the marks that change what is played or
// stand for printed text (repeats, jumps, fingerings), read where the page
// prints them and nowhere else.

#include "Recognition/GridMeasure.h"
#include "Recognition/MeasureRests.h"
#include "Recognition/RecognitionEndToEnd.h"
#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Chunks/Marks/TextChunk.h"
#include "Score/Chunks/Notes/NoteBaseChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/NoteRecord.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <gtest/gtest.h>

#include <QString>

#include <set>
#include <string>
#include <vector>

namespace ov {
namespace {

const CSystemManager* FirstGrid(const CScore& score)
{
    const CPart* part = score.GetPart(0);
    return part != nullptr ? part->GetSystemManager() : nullptr;
}

// Staff row `row` (0 upper) of bar `bar` (from 1) of the recognised score;
// null without it.
const CMeasure* MeasureAt(const CScore* score, int bar, int row)
{
    return test::GridMeasure(score != nullptr ? FirstGrid(*score) : nullptr, bar, row);
}

// The sounding pitches of the measure's notes, grace notes left out.
std::set<int> MeasurePitches(const CMeasure& measure)
{
    std::set<int> pitches;
    for (const CScoreObject* object : measure.GetChunks()) {
        const auto* event = dynamic_cast<const CVerticalEventChunk*>(object);
        if (event == nullptr || event->IsGrace())
            continue;
        const CNoteRecord record(*event);
        for (const CNoteRecord::SPitchGroup& group : record.GetGroups())
            pitches.insert(group.pitch);
    }
    return pitches;
}

// How many notes of the measure (grace notes left out) sound the pitch.
int NotesSounding(const CMeasure& measure, int pitch)
{
    int count = 0;
    for (const CScoreObject* object : measure.GetChunks()) {
        const auto* event = dynamic_cast<const CVerticalEventChunk*>(object);
        if (event == nullptr || event->IsGrace())
            continue;
        const CNoteRecord record(*event);
        for (const CNoteRecord::SPitchGroup& group : record.GetGroups())
            count += group.pitch == pitch ? 1 : 0;
    }
    return count;
}

// The start of each note of the measure (grace notes left out), in the
// measure's order, counted in the spans between its second and third
// notes; empty for a measure of fewer than three notes.
std::vector<int> NoteOnsetsInSteps(const CMeasure& measure)
{
    std::vector<int> onsets;
    for (const CScoreObject* object : measure.GetChunks()) {
        const auto* event = dynamic_cast<const CVerticalEventChunk*>(object);
        if (event != nullptr && !event->IsGrace())
            onsets.push_back(event->GetTimeOffset());
    }
    if (onsets.size() < 3 || onsets[2] <= onsets[1])
        return {};
    const int step = onsets[2] - onsets[1];
    for (int& onset : onsets)
        onset /= step;
    return onsets;
}

// Each rest of the measure, standing on its own or in a voice of an event.
// The measures of the grid whose key sounds another than the given one (a
// measure without a key signature sounds C major), as "staff 2, bar 5".
std::vector<std::string> MeasuresInAnotherKey(const CSystemManager& grid, int midiKey)
{
    std::vector<std::string> wrong;
    for (int bar = 1; bar <= grid.GetSystemCount(); ++bar) {
        const CSystem* column = grid.GetSystem(bar - 1);
        for (int row = 0; row < column->GetMeasureCount(); ++row) {
            const CMeasure* measure = column->GetMeasure(row);
            const CKeySignatureChunk* key = measure != nullptr ? measure->GetKeySignature() : nullptr;
            if (measure == nullptr || (key != nullptr ? key->GetMidiKey() : 0) != midiKey)
                wrong.push_back("staff " + std::to_string(row + 1) + ", bar " + std::to_string(bar));
        }
    }
    return wrong;
}

// The bars (from 1) whose column starts a time signature, as "bar 11 2/2".
std::vector<std::string> TimeSignatureChanges(const CSystemManager& grid)
{
    std::vector<std::string> changes;
    for (int bar = 1; bar <= grid.GetSystemCount(); ++bar) {
        const CSystem* column = grid.GetSystem(bar - 1);
        const auto* time = dynamic_cast<const CTimeSignatureChunk*>(column->GetTimeSignature());
        if (time == nullptr || time->GetFirstSystem() != column)
            continue;
        int numerator = 0;
        int denominator = 0;
        time->GetFraction(numerator, denominator);
        changes.push_back("bar " + std::to_string(bar) + " " + std::to_string(numerator) + "/"
                          + std::to_string(denominator));
    }
    return changes;
}

// The sounding pitches of the measure's notes at its start.
std::set<int> PitchesAtStart(const CMeasure& measure)
{
    std::set<int> pitches;
    for (const CScoreObject* object : measure.GetChunks()) {
        const auto* event = dynamic_cast<const CVerticalEventChunk*>(object);
        if (event == nullptr || event->IsGrace() || event->GetTimeOffset() != 0)
            continue;
        const CNoteRecord record(*event);
        for (const CNoteRecord::SPitchGroup& group : record.GetGroups())
            pitches.insert(group.pitch);
    }
    return pitches;
}

// The piano piece of nine measures on one page (Schoenberg's op. 19 no. 2)
// by both engravers, as the suite recognised it.
class SchoenbergPage {
public:
    explicit SchoenbergPage(const CScore* score)
        : m_pScore(score)
    {
    }
    const CSystemManager* Grid() const { return m_pScore != nullptr ? FirstGrid(*m_pScore) : nullptr; }
    // Staff row `row` (0 upper) of bar `bar` (from 1); null without it.
    const CMeasure* Measure(int bar, int row) const { return test::GridMeasure(Grid(), bar, row); }
    // The pitches of staff row `row` (0 upper) in bar `bar` (from 1).
    std::set<int> Pitches(int bar, int row) const
    {
        const CMeasure* measure = Measure(bar, row);
        return measure != nullptr ? MeasurePitches(*measure) : std::set<int>{};
    }

private:
    const CScore* m_pScore;
};

constexpr const char* kSchoenbergPages[] = { "verovio-schoenberg-op19-2-1.tif", "lilypond-schoenberg-op19-2-1.tif" };

TEST_F(RecognitionEndToEndTest, ASmallClefChangeInsideAMeasureIsRead)
{
    // The lower staff opens in the bass clef and turns treble after the
    // first quarter rest, with a clef smaller than a staff's first, whose
    // lower loop centres on the G line; the upper staff turns bass in bar
    // 5 and back to treble just before the barline. The loop's widest row
    // was taken on the staff line through it, so the small treble clefs
    // were missed: the repeated third G4 and B4 sounded B2 and D3, the
    // clef itself read as a note, and bar 6's chord from B3 sounded from D2.
    for (const char* name : kSchoenbergPages) {
        SCOPED_TRACE(name);
        const SchoenbergPage page(RecognisedEngravedPage(name));
        ASSERT_NE(page.Grid(), nullptr);
        ASSERT_EQ(page.Grid()->GetSystemCount(), 9);
        for (const int bar : { 1, 2, 3 })
            EXPECT_EQ(page.Pitches(bar, 1), (std::set<int>{ 67, 71 })) << "bar " << bar;
        const std::set<int> bar6 = page.Pitches(6, 0);
        ASSERT_FALSE(bar6.empty());
        EXPECT_EQ(*bar6.begin(), 59);
    }
}

TEST_F(RecognitionEndToEndTest, TheFlagsOfAChordsDownStemBesideTheClefAreNoKeyFlat)
{
    // Bar 5 opens a system with a sixteenth chord over the upper staff
    // just after the clef, its stem down to the middle line, where its
    // flags stand as a flat's bowl beside the stem. The key fit took them
    // for a key of one flat, and every later B4 sounded B flat.
    const SchoenbergPage page(RecognisedEngravedPage("lilypond-schoenberg-op19-2-1.tif"));
    const CSystemManager* grid = page.Grid();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->GetSystemCount(), 9);
    EXPECT_EQ(MeasuresInAnotherKey(*grid, 0), std::vector<std::string>{});
    for (const int bar : { 7, 8 })
        EXPECT_EQ(page.Pitches(bar, 0).count(70), 0u) << "bar " << bar;
}

TEST_F(RecognitionEndToEndTest, ASlurFromAChordOverTheStaffIsNoEndingBracket)
{
    // A long slur leaves the top of a chord high over the upper staff at
    // the end of bar 2, runs almost level for a while and falls into bar 3:
    // its level start with the chord's two heads under it passed for an
    // ending's line and its hook, and the first two bars were played again
    // after the last.
    const SchoenbergPage page(RecognisedEngravedPage("verovio-schoenberg-op19-2-1.tif"));
    const CSystemManager* grid = page.Grid();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->GetSystemCount(), 9);
    for (int column = 0; column < grid->GetSystemCount(); ++column) {
        for (const CBarlineChunk* barline :
             { grid->GetSystem(column)->GetLeftBarline(), grid->GetSystem(column)->GetRightBarline() }) {
            if (barline == nullptr)
                continue;
            EXPECT_EQ(barline->GetEndingPasses(), 0u) << "measure column " << column;
            EXPECT_FALSE(barline->IsEndingEnd()) << "measure column " << column;
        }
    }
}

TEST_F(RecognitionEndToEndTest, AHairlineNaturalAsNarrowAsSixTenthsOfASpaceIsRead)
{
    // Verovio's naturals have hairline strokes and stand six tenths of a
    // space wide, under the narrowest window a natural was fitted in, and
    // the right stroke of one 13 columns wide stood in the column past the
    // two halves its score weighs. Bar 5's lower staff opens with a chord
    // whose C5 has a natural left of the flat of its E flat: left over, the
    // natural was read as a sixteenth rest and put the measure's notes a
    // sixteenth late; and the D4 of bar 6's chord over the upper staff
    // sounded D flat.
    const SchoenbergPage page(RecognisedEngravedPage("verovio-schoenberg-op19-2-1.tif"));
    ASSERT_NE(page.Grid(), nullptr);
    ASSERT_EQ(page.Grid()->GetSystemCount(), 9);
    const CMeasure* lower = page.Measure(5, 1);
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(test::RestCount(*lower), 1);
    EXPECT_EQ(PitchesAtStart(*lower), (std::set<int>{ 72, 75 }));
    EXPECT_EQ(page.Pitches(6, 0), (std::set<int>{ 59, 62 }));
}

TEST_F(RecognitionEndToEndTest, ASmallClefChangeThickenedByAScanIsRead)
{
    // LilyPond's page as a flatbed scan leaves it: the threshold thickens
    // the small clef's strokes, so the right edge of its lower loop steps
    // out over the loop's top rows by more than the loop's widest-row
    // search let a row continue the one before; the loop's roundness went
    // unmeasured and the clef was missed, its bars' G4 and B4 sounding B2
    // and D3.
    const SchoenbergPage page(RecognisedEngravedPage("lilypond-scanned-schoenberg-op19-2-1.tif"));
    ASSERT_NE(page.Grid(), nullptr);
    for (const int bar : { 1, 2, 3 })
        EXPECT_EQ(page.Pitches(bar, 1), (std::set<int>{ 67, 71 })) << "bar " << bar;
}

TEST_F(RecognitionEndToEndTest, InkStandingInLineAcrossAScannedPianoGapIsNoBarline)
{
    // Bar 7 opens with a chord hanging under the upper staff, its stem up
    // to a beam, a "pp" under it and the lower staff's chord with its stem
    // up to a flag, all in one column: the scan's thickened strokes brought
    // the pieces near enough to pass for a barline through the gap, and
    // the bar was split in two, every later note a measure late (its first
    // part held none of the upper staff's notes).
    const SchoenbergPage page(RecognisedEngravedPage("lilypond-scanned-schoenberg-op19-2-1.tif"));
    ASSERT_NE(page.Grid(), nullptr);
    EXPECT_EQ(page.Grid()->GetSystemCount(), 9);
    EXPECT_EQ(page.Pitches(7, 0), (std::set<int>{ 59, 62, 67, 71 }));
}

TEST_F(RecognitionEndToEndTest, APieceOfAScannedStartClefIsNoRest)
{
    // The scan thickens the treble clef at the start of the second
    // system's lower staff past the box its rater gives it: the left side
    // of its lower loop and its tail, between the start barline and the
    // clef's box, were read as an eighth rest, and bar 5's lower staff
    // began half a beat late.
    const SchoenbergPage page(RecognisedEngravedPage("lilypond-scanned-schoenberg-op19-2-1.tif"));
    const CMeasure* bar5 = page.Measure(5, 1);
    ASSERT_NE(bar5, nullptr);
    EXPECT_EQ(PitchesAtStart(*bar5), (std::set<int>{ 72, 75 }));
    EXPECT_EQ(test::RestCount(*bar5), 1);
}

TEST_F(RecognitionEndToEndTest, LettersOfAScannedTempoMarkAreNoWholeNotes)
{
    // "Langsam" over the upper staff and "poco rit." over its last system
    // stand on a baseline at the height of the first ledger line, which
    // the scan's thickened letter feet fill like a line: the rings of the
    // letters in the space above it were read as whole notes there. Bar 1
    // of the upper staff holds only its whole rest, and bar 9 no note
    // between its chord's C6 and D6.
    const SchoenbergPage page(RecognisedEngravedPage("lilypond-scanned-schoenberg-op19-2-1.tif"));
    ASSERT_NE(page.Grid(), nullptr);
    EXPECT_EQ(page.Pitches(1, 0), std::set<int>{});
    const std::set<int> bar9 = page.Pitches(9, 0);
    for (const int pitch : { 83, 84, 85 })
        EXPECT_EQ(bar9.count(pitch), 0u) << pitch;
}

TEST_F(RecognitionEndToEndTest, TheTwoUprightsOfAKeySharpAreNoTwoFlats)
{
    // The cello's key of one sharp opens the third system (bar 20), a
    // whole rest after it. The flat series took the sharp's left upright
    // for a flat's stem and its right one, half a space on, for the next
    // flat's, the network calling both boxes flats: the cello read two
    // flats from there on.
    const CScore* recognised = RecognisedEngravedPage("verovio-haydn-op74no1-ii-2.tif");
    ASSERT_NE(recognised, nullptr);
    const CScore& score = *recognised;
    const CSystemManager* grid = FirstGrid(score);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetStaffCount(), 4);
    ASSERT_EQ(grid->GetSystemCount(), 28);
    EXPECT_EQ(MeasuresInAnotherKey(*grid, 1), std::vector<std::string>{});
}

TEST_F(RecognitionEndToEndTest, AnAccidentalAnEditorSetsOverANoteAltersIt)
{
    // An early-music Gloria whose editor sets the flats the singers add
    // over the notes, above the staff, rather than before them: over the
    // cantus's first eighth of bar 5 and over its third sixteenth of bar 9
    // (the stem's beam under the sign). Before no note, the sign was no
    // accidental at all, and both B flats sounded B.
    const CScore* recognised = RecognisedEngravedPage("verovio-gloria-13-15-1.tif");
    ASSERT_NE(recognised, nullptr);
    const CSystemManager* grid = FirstGrid(*recognised);
    ASSERT_NE(grid, nullptr);
    ASSERT_GE(grid->GetSystemCount(), 9);
    const CMeasure* fifth = grid->GetSystem(4)->GetMeasure(0);
    const CMeasure* ninth = grid->GetSystem(8)->GetMeasure(0);
    ASSERT_NE(fifth, nullptr);
    ASSERT_NE(ninth, nullptr);
    EXPECT_EQ(MeasurePitches(*fifth), (std::set<int>{69, 70}));
    EXPECT_EQ(MeasurePitches(*ninth), (std::set<int>{62, 64, 65, 67, 69, 70}));
}

TEST_F(RecognitionEndToEndTest, AnEditorsFlatUnderALineOfTextStillAltersItsNote)
{
    // The Gloria's third page: the second system's bar number, 58, and the
    // triplets' 3s far right of it above the cantus are read as one line
    // of text, and the line's box spans the gap between them, over the
    // flats the editor sets above three B's of bar 59 (the system's
    // second bar). Inside that box they never reached the symbol network,
    // and the three sounded B; the natural before the fifth B of the bar
    // still makes it B.
    const CMeasure* measure = MeasureAt(RecognisedEngravedPage("verovio-gloria-13-15-3.tif", kOwnTextEngine), 9, 0);
    ASSERT_NE(measure, nullptr);
    EXPECT_EQ(NotesSounding(*measure, 70), 3);
    EXPECT_EQ(NotesSounding(*measure, 71), 1);
}

TEST_F(RecognitionEndToEndTest, ABracketBesideAQuartersStemIsNoFlag)
{
    // A Gloria's page in 6/8 whose editor brackets a flat, "(b)", before
    // the eighth after a quarter: the opening bracket stands a space right
    // of the quarter's up stem, lower than its top. Its short strokes
    // passed for a band of flag beside the stem, the flag network agreed,
    // and the quarter read as an eighth, every later note of the bar half
    // a beat early (the upper staff's third bar, the second staff's
    // fourth). The quarter, then four eighths, the first of them flat.
    const CScore* recognised = RecognisedEngravedPage("verovio-gloria-24-6-6.tif");
    const struct {
        int bar;
        int row;
    } bars[] = {{3, 0}, {4, 1}};
    for (const auto& b : bars) {
        const CMeasure* measure = MeasureAt(recognised, b.bar, b.row);
        ASSERT_NE(measure, nullptr) << "staff " << b.row + 1 << ", bar " << b.bar;
        EXPECT_EQ(NoteOnsetsInSteps(*measure), (std::vector<int>{0, 2, 3, 4, 5}))
            << "staff " << b.row + 1 << ", bar " << b.bar;
        EXPECT_EQ(MeasurePitches(*measure), (std::set<int>{65, 67, 69, 70}))
            << "staff " << b.row + 1 << ", bar " << b.bar;
    }
}

TEST_F(RecognitionEndToEndTest, AScansAccidentalInBracketsIsTheNotesOwn)
{
    // The first page of a Gloria as a flatbed scan leaves it, its editor's
    // sharps printed in brackets before the notes of the two upper voices.
    // The blur joins a closing bracket to the sharp's right upright, and
    // the search from the head read the two as a flat: F sharp sounded E
    // in bar 16 of the upper staff, C sharp B in bar 22 of the second.
    const CScore* recognised = RecognisedEngravedPage("verovio-scanned-gloria-24-5-1.tif");
    ASSERT_NE(recognised, nullptr);
    const CSystemManager* grid = FirstGrid(*recognised);
    ASSERT_NE(grid, nullptr);
    ASSERT_GE(grid->GetSystemCount(), 22);
    const struct {
        int bar;
        int row;
        std::set<int> pitches;
    } bars[] = {
        {16, 0, {66, 67}}, {22, 1, {59, 61, 62}}};
    for (const auto& b : bars) {
        const CMeasure* measure = grid->GetSystem(b.bar - 1)->GetMeasure(b.row);
        ASSERT_NE(measure, nullptr);
        EXPECT_EQ(MeasurePitches(*measure), b.pitches) << "staff " << b.row + 1 << ", bar " << b.bar;
    }
}

TEST_F(RecognitionEndToEndTest, AScansOpeningBracketJoinedToItsFlatIsNoRest)
{
    // The scanned Gloria's bar 21, upper staff: three eighths beamed down,
    // then three beamed up, the second a "(b)" B flat, the opening bracket
    // a space right of the first up stem. The blur joins that bracket to
    // the flat's upright, which the flat's box leaves out: the two passed
    // for a quarter rest, the group went to a second voice and lost its G.
    // (The closing bracket, blurred wider than the flat, still reads as a
    // rest of a second voice, leaving the notes their times.)
    const CMeasure* measure = MeasureAt(RecognisedEngravedPage("verovio-scanned-gloria-24-5-1.tif"), 21, 0);
    ASSERT_NE(measure, nullptr);
    EXPECT_LE(test::RestCount(*measure), 1);
    EXPECT_EQ(NotesSounding(*measure, 70), 2);
    EXPECT_EQ(NotesSounding(*measure, 67), 1);
}

TEST_F(RecognitionEndToEndTest, ACutTimeAfterABarlineBeginsTheBarAfterIt)
{
    // The Gloria's second page turns from 6/8 to cut time after the second
    // bar of its second system, the C right after the barline. The square
    // the network reads a semicircle in reaches back over that barline,
    // and the signature was filed at the square's left edge, in the bar
    // before: that bar of 6/8 ran as a bar of 2/2, and every later note of
    // the score came a quarter late.
    const CScore* recognised = RecognisedEngravedPage("verovio-gloria-24-6-2.tif");
    ASSERT_NE(recognised, nullptr);
    const CSystemManager* grid = FirstGrid(*recognised);
    ASSERT_NE(grid, nullptr);
    ASSERT_GE(grid->GetSystemCount(), 11);
    EXPECT_EQ(TimeSignatureChanges(*grid), std::vector<std::string>{"bar 11 2/2"});
}

TEST_F(RecognitionEndToEndTest, InkOnOneStaffOfASystemIsNoTimeSignature)
{
    // A system prints its time signature on every staff. On one staff
    // alone a network took other ink for one, and the system's and every
    // later bar ran in it: a bracketed flat after the clef for cut time
    // (the Gloria's third page, in 6/8 throughout, read all in 2/2), and on
    // a scan an eighth's flag, the barline after it and a tie's arc under
    // both for 4/4 (the other Gloria's second page, in 2/4).
    for (const char* name : {"verovio-gloria-24-5-3.tif", "verovio-scanned-gloria-13-14-2.tif"}) {
        SCOPED_TRACE(name);
        const CScore* recognised = RecognisedEngravedPage(name);
        ASSERT_NE(recognised, nullptr);
        const CSystemManager* grid = FirstGrid(*recognised);
        ASSERT_NE(grid, nullptr);
        ASSERT_GE(grid->GetSystemCount(), 20);
        EXPECT_EQ(TimeSignatureChanges(*grid), std::vector<std::string>{});
    }
}

TEST_F(RecognitionEndToEndTest, ATimeSignatureAnnouncingTheNextPageMakesNoBarOnAScan)
{
    // The scan joins the 6/8 after the page's last barline, announcing the
    // next page's time, to that barline: the strokes of both, read as a
    // line of stems over every staff, split an empty bar off the last one,
    // and every note of the pages after it came a bar late.
    const CScore* recognised = RecognisedEngravedPage("verovio-scanned-gloria-24-6-2.tif");
    ASSERT_NE(recognised, nullptr);
    const CSystemManager* grid = FirstGrid(*recognised);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetSystemCount(), 18);
    EXPECT_EQ(TimeSignatureChanges(*grid), std::vector<std::string>{"bar 11 2/2"});
}

const CSystemManager* GridOf(const CScore* score)
{
    return score != nullptr ? FirstGrid(*score) : nullptr;
}

// Every barline of the grid's columns, left and right.
std::vector<const CBarlineChunk*> Barlines(const CSystemManager& grid)
{
    std::vector<const CBarlineChunk*> barlines;
    for (int column = 0; column < grid.GetSystemCount(); ++column) {
        for (const CBarlineChunk* barline :
             {grid.GetSystem(column)->GetLeftBarline(), grid.GetSystem(column)->GetRightBarline()}) {
            if (barline != nullptr)
                barlines.push_back(barline);
        }
    }
    return barlines;
}

TEST_F(RecognitionEndToEndTest, AScansRepeatBarlineLeaningIntoItsDotsKeepsTheRepeat)
{
    // A chorale's first page as a flatbed scan leaves it: its second system
    // opens after a repeat (dots, a thin and a thick line) that ends bar 8.
    // Turned 0.7 degrees, the thin line leans a pixel or two towards the
    // dots in the lower spaces of some staves, where the rows beside it were
    // taken for ink in a space that must be empty: the repeat was read as a
    // plain thin-thick barline, never played, and every later note came
    // eight measures early.
    const CSystemManager* grid = GridOf(RecognisedEngravedPage("verovio-scanned-bwv413-1.tif"));
    ASSERT_NE(grid, nullptr);
    ASSERT_GE(grid->GetSystemCount(), 9);
    std::vector<int> repeats;
    for (int column = 0; column < grid->GetSystemCount(); ++column) {
        const CBarlineChunk* barline = grid->GetSystem(column)->GetRightBarline();
        if (barline != nullptr && barline->GetType() == CBarlineChunk::kEndRepeat)
            repeats.push_back(column);
    }
    EXPECT_EQ(repeats, std::vector<int>{7});
}

TEST_F(RecognitionEndToEndTest, WordsAndLettersOfTheVerseAreNoJumps)
{
    // A madrigal's first page as a scan leaves it, its poem printed in a
    // block of lines beside a system: one line reads "gli DC", and the DC
    // inside the line of verse was taken for a da capo (the performance
    // went back to the start after a few bars, 10 of 884 notes played).
    // Another madrigal's first page: the "e" of a syllable under a staff
    // passed for a segno.
    for (const char* page : {"lilypond-scanned-madrigal-3.11-1.tif", "verovio-scanned-madrigal-3.10-1.tif"}) {
        SCOPED_TRACE(page);
        const CSystemManager* grid = GridOf(RecognisedEngravedPage(page, kOwnTextEngine));
        ASSERT_NE(grid, nullptr);
        ASSERT_GE(grid->GetSystemCount(), 4);
        for (const CBarlineChunk* barline : Barlines(*grid))
            EXPECT_TRUE(barline->GetJumps().empty());
    }
}

TEST_F(RecognitionEndToEndTest, LettersOfTheLyricsAreNoFingerings)
{
    // A chorale's first page with two lines of lyrics under the soprano:
    // the strokes of an "m", "n" or "u" and whole letters ("s", "J")
    // passed for fingering digits, some fifty words of one digit on the
    // page, which prints none.
    const CSystemManager* grid = GridOf(RecognisedEngravedPage("verovio-bwv176.6-1.tif", kOwnTextEngine));
    ASSERT_NE(grid, nullptr);
    ASSERT_GE(grid->GetSystemCount(), 4);
    std::vector<std::string> words;
    for (int column = 0; column < grid->GetSystemCount(); ++column) {
        const CSystem* system = grid->GetSystem(column);
        for (int row = 0; row < system->GetMeasureCount(); ++row) {
            const CMeasure* measure = system->GetMeasure(row);
            if (measure == nullptr)
                continue;
            for (const CScoreObject* object : measure->GetChunks()) {
                const auto* text = dynamic_cast<const CTextChunk*>(object);
                const QString line = text != nullptr ? QString::fromStdU32String(text->GetText().GetLine(0)).trimmed()
                                                     : QString();
                if (line.size() == 1)
                    words.push_back("\"" + line.toStdString() + "\" in column " + std::to_string(column));
            }
        }
    }
    EXPECT_EQ(words, std::vector<std::string>{});
}

} // namespace
} // namespace ov
