// CShortVoiceFit: which beamed notes of a voice read short are read longer,
// on one column of two staves laid out as the symbol stage reads them (x
// in page pixels, staff spacing 20): the first staff reads the full bar,
// the second is the voice tried.

#include "Recognition/bars/ShortVoiceFit.h"

#include "VoiceRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::SVoiceRow;
using test::VoiceStaff;

constexpr int kQuarterNote = test::kRowQuarter;

struct SShortCase {
    const char* name;
    std::vector<SVoiceRow> full;
    std::vector<SVoiceRow> voice;
    int quarters;
    // The new codes, as "event:code" (".dots" after a dotted one).
    std::vector<std::string> changes;
};

class ShortVoiceFitTest : public testing::TestWithParam<SShortCase> {};

TEST_P(ShortVoiceFitTest, ReadsBeamedNotesLongerWhereTheFullStaffPlacesThem)
{
    const SShortCase& test = GetParam();
    SSystemBars system;
    system.spacing = 20;
    SBarColumn column;
    column.signature = test.quarters * kQuarterNote;
    column.staves = {VoiceStaff(test.full), VoiceStaff(test.voice)};
    system.columns.push_back(column);
    const std::vector<int> references{0};
    std::vector<std::string> changes;
    for (const SBarChange& change : CShortVoiceFit(system, 0, 1, 0, references).Mend(column.signature)) {
        EXPECT_EQ(change.kind, SBarChange::kDuration);
        EXPECT_EQ(change.staff, 1);
        changes.push_back(test::CodeChange(change));
    }
    EXPECT_EQ(changes, test.changes);
}

const SShortCase kShortCases[] = {
    // A quarter, two eighths and two quarters under one beam.
    {"QuarterEighthsAndQuartersUnderOneBeam",
     {{4, 100}, {4, 200}, {4, 300}, {4, 400}},
     {{5, 100, 0}, {5, 200, 0}, {5, 250, 0}, {5, 300, 0}, {5, 400, 0}},
     4,
     {"0:4", "3:4", "4:4"}},
    // Under two beams, a quarter among eighths reads as a sixteenth: two
    // durations longer.
    {"AQuarterUnderTwoBeams",
     {{5, 100}, {5, 150}, {4, 200}, {5, 300}, {5, 350}},
     {{6, 100, 0}, {6, 150, 0}, {6, 200, 0}, {6, 300, 0}, {6, 350, 0}},
     3,
     {"0:5", "1:5", "2:4", "3:5", "4:5"}},
    // A note with no beam keeps its length, even where the voice then
    // cannot end with the bar.
    {"AnUnbeamedNoteKeepsItsLength",
     {{4, 100}, {4, 200}, {4, 300}, {4, 400}},
     {{5, 100}, {5, 200}, {5, 300}, {5, 400}},
     4,
     {}},
    // The full staff's two halves place the first of three beamed eighths
    // and the half after them: one of the three is a quarter, each alone a
    // run of its own, and nothing tells which.
    {"TwoReadingsPlaceTheNotesAlike",
     {{3, 100}, {3, 400}},
     {{5, 100, 0}, {5, 200, 0}, {5, 300, 0}, {3, 400}},
     4,
     {}},
    // Every reading that ends the voice with the bar starts its second
    // note apart from the full staff's note over it.
    {"NoReadingKeepsTheColumns",
     {{4, 100}, {4, 200}, {4, 300}, {4, 400}},
     {{5, 100, 0}, {5, 300, 0}, {5, 350, 0}, {5, 400, 0}},
     4,
     {}},
    // The one reading that ends the voice with the bar (its third and
    // fourth eighths quarters) makes the third a quarter standing closer to
    // the next note than the eighths before it do: an engraver spaces no
    // quarter so, a note of the voice was lost instead, and nothing is
    // read longer.
    {"ANoteReadLongerNeedsItsRoom",
     {{4, 100}, {4, 275}, {4, 400}, {4, 490}},
     {{5, 100, 0}, {5, 185, 0}, {5, 275, 0}, {5, 335, 0}, {4, 490}},
     4,
     {}},
    // Two sixteenths end a voice a sixteenth short of the full staff (a
    // note of the voice lost): read as eighths they would fill the bar,
    // but the second, standing between the full staff's notes, would move
    // away from the time their places give it.
    {"ANoteLostAfterBeamedNotes",
     {{4, 100}, {4, 200}, {5, 300}, {6, 400}, {6, 440}},
     {{4, 100}, {4, 200}, {6, 300, 0}, {6, 335, 0}},
     3,
     {}},
    // Only the voice's last note read longer would end it with the bar:
    // it moves no note the full staff could place, and nothing tells that
    // no note was lost before it.
    {"OnlyTheLastNoteReadLonger",
     {{4, 100}, {4, 200}},
     {{4, 100}, {5, 200, 0}},
     2,
     {}},
    // The beam over the last note runs on across the barline: left open
    // by the engraver, it tells nothing of that note's length, which the
    // bar's end gives.
    {"TheLastNoteUnderABeamRunningOnAcrossTheBarline",
     {{4, 100}, {4, 200}, {4, 300}, {4, 400}},
     {{4, 100}, {3, 200, 0}, {5, 400, 0, true}},
     4,
     {"2:4"}},
    // Under three beams (a third opening under two running on) quarters
    // read as thirty-seconds: three durations longer.
    {"QuartersUnderThreeBeams",
     {{4, 100}, {4, 200}, {3, 300}},
     {{7, 100, 0}, {7, 200, 0}, {3, 300, 0}},
     4,
     {"0:4", "1:4"}},
    // The full staff's halves place the first and the fourth of five
    // beamed notes. Read with the fewest changes, one of the two close
    // sixteenths between would be a quarter and the eighth before them
    // stay an eighth: a quarter closer to its next note than an eighth is
    // to its own. The one reading that spaces them as their lengths ask
    // reads the eighth a quarter and the sixteenths eighths.
    {"AReadingSpacedAgainstItsLengthsIsNoRival",
     {{3, 100}, {3, 300}},
     {{5, 100, 0}, {6, 200, 0}, {6, 250, 0}, {6, 300, 0}, {6, 400, 0}},
     4,
     {"0:4", "1:5", "2:5", "3:4", "4:4"}},
    // An eighth, a dotted eighth and an eighth under one beam before a
    // quarter, the full staff's half, quarter and quarter over the first
    // and the last: the dotted note is a dotted quarter, and either the
    // eighth before it or the one after it a quarter. After it, the third
    // would start with the full staff's second quarter, standing a space
    // and a half right of it: notes that sound together stand together,
    // and the first is the quarter.
    {"AMovedNoteStartsWithNoNoteItStandsApartFrom",
     {{3, 100}, {4, 268}, {4, 400}},
     {{5, 100, 0}, {5, 183, 0, false, 1}, {5, 322, 0}, {4, 400}},
     4,
     {"0:4", "1:4.1"}},
    // Every note stands over one of the full staff's: their onsets give
    // each its length, and the room an engraver gave a quarter beside an
    // eighth of the lyrics' syllables is no reason to doubt it.
    {"NotesTheFullStaffPlacesNeedNoRoom",
     {{5, 100}, {5, 155}, {4, 265}, {4, 385}, {4, 468}},
     {{6, 100, 0}, {6, 155, 0}, {5, 265, 0}, {5, 385, 0}, {5, 468, 0}},
     4,
     {"0:5", "1:5", "2:4", "3:4", "4:4"}},
    // A beam left open over a quarter and six eighths, a second beam over
    // the eighths: read as an eighth and six sixteenths, every note one
    // duration short. The full staff's halves place the first and the
    // fourth; the first, with twice the others' room, is the longest.
    // Reading two of the sixteenths longer by two durations takes fewer
    // changes, in several ways alike; the one run of notes read one
    // duration longer each is the beam's one misreading.
    {"EveryNoteUnderASecondBeamReadsOneDurationLonger",
     {{3, 100}, {3, 333}},
     {{5, 100, 0}, {6, 216, 0}, {6, 274, 0}, {6, 333, 0}, {6, 391, 0}, {6, 449, 0}, {6, 507, 0, true}},
     4,
     {"0:4", "1:5", "2:5", "3:5", "4:5", "5:5", "6:5"}},
    // Two eighths under a second beam, two quarters and two eighths under
    // the open beam: the sixteenths and the first two eighths read one
    // duration longer place every note the full staff places. Reading the
    // last eighth longer instead of the second quarter fits as well with
    // as many changes, yet misreads two runs of notes, not one.
    {"OneRunOfNotesReadLongerBeforeTwo",
     {{5, 100}, {5, 158}, {4, 218}, {3, 307}},
     {{6, 100, 0}, {6, 158, 0}, {5, 218, 0}, {5, 307, 0}, {5, 396, 0}, {5, 455, 0, true}},
     4,
     {"0:5", "1:5", "2:4", "3:4"}},
};

INSTANTIATE_TEST_SUITE_P(Bars, ShortVoiceFitTest, testing::ValuesIn(kShortCases),
                         [](const testing::TestParamInfo<SShortCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace ov
