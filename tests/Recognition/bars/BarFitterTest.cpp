// CBarFitter: the bar length a system's staves agree on and the reading
// taken where a staff's bar runs over it, on bars laid out as the symbol
// stage reads them (x in page pixels, staff spacing 20).

#include "Recognition/bars/BarFitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

constexpr int kQuarter = 43008;
constexpr int kSpacing = 20;

int TicksOf(int code, int dots = 0)
{
    int ticks = code <= 4 ? kQuarter << (4 - code) : kQuarter >> (code - 4);
    int addition = ticks;
    for (int dot = 0; dot < dots; ++dot) {
        addition /= 2;
        ticks += addition;
    }
    return ticks;
}

// An event as a table row: code, x, and what the page showed about it.
struct SRow {
    int code = 4;
    int x = 0;
    int beam = -1;
    bool rest = false;
    int dots = 0;
    bool stemUp = true;
    int stemEnd = 40;
    bool arcEnd = false;
    bool overlapsInk = false;
    bool beamRunsOn = false;
};

SRow Note(int code, int x, int stemEnd = 40, bool up = true)
{
    SRow row;
    row.code = code;
    row.x = x;
    row.stemEnd = stemEnd;
    row.stemUp = up;
    return row;
}

SRow Beamed(int code, int x, int beam)
{
    SRow row = Note(code, x);
    row.beam = beam;
    return row;
}

// A note of a beam that runs on across the barline.
SRow OpenBeamed(int code, int x, int beam)
{
    SRow row = Beamed(code, x, beam);
    row.beamRunsOn = true;
    return row;
}

SRow DottedBeamed(int code, int x, int beam)
{
    SRow row = Beamed(code, x, beam);
    row.dots = 1;
    return row;
}

SRow RestRow(int code, int x, bool overlapsInk = false)
{
    SRow row;
    row.code = code;
    row.x = x;
    row.rest = true;
    row.stemEnd = 0;
    row.overlapsInk = overlapsInk;
    return row;
}

SRow Dotted(int code, int x, bool arcEnd)
{
    SRow row = Note(code, x);
    row.dots = 1;
    row.arcEnd = arcEnd;
    return row;
}

// One voice of events timed one after the other from the bar's start.
SStaffBar Staff(const std::vector<SRow>& rows)
{
    SStaffBar staff;
    staff.voices.resize(1);
    int onset = 0;
    for (const SRow& row : rows) {
        SBarEvent event;
        event.onset = onset;
        event.code = row.code;
        event.dots = row.dots;
        event.ticks = TicksOf(row.code, row.dots);
        event.rest = row.rest;
        event.wholeBarRest = row.rest && row.code == 2 && rows.size() == 1;
        event.beam = row.beam;
        event.stemUp = row.stemUp;
        event.x = row.x;
        event.stemEnd = row.stemEnd;
        event.arcEnd = row.arcEnd;
        event.overlapsInk = row.overlapsInk;
        event.beamRunsOn = row.beamRunsOn;
        staff.voices.front().events.push_back(event);
        onset += event.ticks;
    }
    return staff;
}

SSystemBars System(int quarters, const std::vector<SStaffBar>& staves)
{
    SSystemBars system;
    system.page = 2;
    system.system = 3;
    system.spacing = kSpacing;
    SBarColumn column;
    column.signature = quarters * kQuarter;
    column.number = 7;
    column.staves = staves;
    system.columns.push_back(column);
    return system;
}

// The system opening the part: its first column is the part's first bar.
SSystemBars Opening(SSystemBars system)
{
    system.columns.front().opening = true;
    return system;
}

SSystemBars Compound(SSystemBars system)
{
    for (SBarColumn& column : system.columns)
        column.compound = true;
    return system;
}

// A change expected, as "staff:event:kind:code" (staff from 1).
std::string Describe(const SBarChange& change)
{
    const char* kind = change.kind == SBarChange::kDuration ? "length"
                       : change.kind == SBarChange::kTriplet ? "triplet"
                                                             : "removed";
    return std::to_string(change.staff + 1) + ":" + std::to_string(change.event) + ":" + kind + ":"
           + std::to_string(change.code) + "." + std::to_string(change.dots);
}

struct SFitCase {
    const char* name;
    SSystemBars system;
    std::vector<std::string> changes;
    // The staves (from 1) left unfit.
    std::vector<int> unfit;
    int length;
    // The column plays as written.
    bool asWritten = false;
};

class BarFitterTest : public testing::TestWithParam<SFitCase> {};

TEST_P(BarFitterTest, TakesTheReadingThatFitsTheBarAndKeepsItsColumns)
{
    const SFitCase& test = GetParam();
    const SBarFitting fitting = CBarFitter().Fit(test.system);
    std::vector<std::string> changes;
    for (const SBarChange& change : fitting.changes)
        changes.push_back(Describe(change));
    EXPECT_EQ(changes, test.changes);
    std::vector<int> unfit;
    for (const SUnfitBar& bar : fitting.unfit) {
        unfit.push_back(bar.staff);
        EXPECT_EQ(bar.page, 2);
        EXPECT_EQ(bar.system, 3);
        EXPECT_EQ(bar.number, 7);
        EXPECT_EQ(bar.expectedTicks, test.length);
    }
    EXPECT_EQ(unfit, test.unfit);
    ASSERT_EQ(fitting.lengths.size(), 1u);
    EXPECT_EQ(fitting.lengths.front(), test.length);
    EXPECT_EQ(fitting.asWritten, test.asWritten ? std::vector<int>{0} : std::vector<int>{});
}

const SFitCase kFitCases[] = {
    // Two quarters whose stems end level on the same row, under which the
    // other staff has two eighths: a beam the locators did not find.
    {"MissedBeam",
     System(4, {Staff({Note(4, 100), Note(4, 200), Note(4, 300), Beamed(5, 400, 0), Beamed(5, 450, 0)}),
                Staff({Note(4, 100), Note(4, 200), Note(4, 300), Note(4, 400, 60), Note(4, 450, 62)})}),
     {"2:3:length:5.0", "2:4:length:5.0"},
     {},
     4 * kQuarter},
    // Three beamed eighths in the time of the other staff's quarter.
    {"UnmarkedTriplet",
     System(2, {Staff({Note(4, 100), Note(4, 200)}),
                Staff({Beamed(5, 100, 0), Beamed(5, 133, 0), Beamed(5, 166, 0), Note(4, 200)})}),
     {"2:0:triplet:5.0", "2:1:triplet:5.0", "2:2:triplet:5.0"},
     {},
     2 * kQuarter},
    // The bar's last stem points up to the barline, where its flag went.
    {"FlagOnTheBarline",
     System(2, {Staff({Note(4, 100), Note(5, 150), Note(5, 200)}),
                Staff({Note(4, 100), Note(5, 150), Note(4, 200, 40)})}),
     {"2:2:length:5.0"},
     {},
     2 * kQuarter},
    // A rest read from a letter of the lyrics under the staff.
    {"RestOnALyricsLetter",
     System(3, {Staff({Note(4, 100), Note(4, 200), Note(4, 300)}),
                Staff({Note(4, 100), RestRow(4, 150, true), Note(4, 200), Note(4, 300)})}),
     {"2:1:removed:4.0"},
     {},
     3 * kQuarter},
    // A dot where a tie from the head ends.
    {"DotThatIsATiesEnd",
     System(2, {Staff({Note(4, 100), Note(4, 200)}), Staff({Dotted(4, 100, true), Note(4, 200)})}),
     {"2:0:length:4.0"},
     {},
     2 * kQuarter},
    // A pickup of two eighths: three staves read it so, the fourth lost
    // the beam; the bar is as long as most staves read it.
    {"PickupOfTwoEighths",
     Opening(System(4, {Staff({Beamed(5, 100, 0), Beamed(5, 130, 0)}), Staff({Beamed(5, 100, 0), Beamed(5, 130, 0)}),
                        Staff({Beamed(5, 100, 0), Beamed(5, 130, 0)}), Staff({Note(4, 100, 90), Note(4, 130, 92)})})),
     {"4:0:length:5.0", "4:1:length:5.0"},
     {},
     kQuarter},
    // A pickup of two beamed eighths on a turned page, the second's head
    // read hollow (a half on the beam); the other staves read a quarter's
    // pickup. A note hanging from the beam is as long as the beam's other.
    {"AHalfOnABeam",
     System(4, {Staff({Beamed(5, 100, 0), Beamed(3, 130, 0)}), Staff({Note(4, 100, 90)}), Staff({Note(4, 100, 90)}),
                Staff({Note(4, 100, 90)})}),
     {"1:1:length:5.0"},
     {},
     kQuarter},
    // A whole-bar rest in a pickup rests for the pickup's length.
    {"WholeBarRestInAPickup",
     Opening(System(4, {Staff({Note(4, 100)}), Staff({Note(4, 100)}), Staff({RestRow(2, 110)})})),
     {"3:0:length:4.0"},
     {},
     kQuarter},
    // A quarter too many, and nothing on the page reads otherwise: the bar
    // stays as read and is reported.
    {"NoReadingFits",
     System(3, {Staff({Note(4, 100), Note(4, 200), Note(4, 300)}),
                Staff({Note(4, 100), Note(4, 150, 40, false), Note(4, 200, 100), Note(3, 300, 40, false)})}),
     {},
     {2},
     3 * kQuarter},
    // In 6/8 three beamed eighths are a beat, no triplet: the eighth too
    // many stays, reported.
    {"NoTripletInACompoundMeter",
     Compound(System(3, {Staff({Dotted(3, 100, false)}),
                         Staff({Beamed(5, 100, 0), Beamed(5, 133, 0), Beamed(5, 166, 0), Dotted(4, 200, false),
                                Note(5, 250, 90, false)})})),
     {},
     {2},
     3 * kQuarter},
    // Both staves read four quarters under a signature of two, and no
    // reading of the page mends either: the page prints the bar that long
    // (a score overfilling its bars, a change of time not read), and it
    // plays as written rather than cut to the signature.
    {"EveryStaffPrintedPastTheSignature",
     System(2, {Staff({Note(4, 100), Note(4, 200, 100, false), Note(4, 300), Note(4, 400, 100, false)}),
                Staff({Note(3, 100, 100, false), Note(3, 300)})}),
     {},
     {},
     4 * kQuarter,
     true},
    // The staves read different lengths past the signature: misreadings,
    // each left unfit.
    {"StavesPastTheSignatureByDifferentLengths",
     System(2, {Staff({Note(4, 100), Note(4, 200, 100, false), Note(4, 300), Note(4, 400, 100, false)}),
                Staff({Note(3, 100, 100, false), Note(4, 300), Note(4, 400, 100, false), Note(4, 500)})}),
     {},
     {1, 2},
     2 * kQuarter},
    // Both staves read three quarters under two, but one is mended by two
    // triplets without their numbers: the bar keeps its signature and the
    // other staff is left unfit.
    {"AMendedStaffKeepsTheSignature",
     System(2, {Staff({Note(4, 100), Note(4, 200, 100, false), Note(4, 300)}),
                Staff({Beamed(5, 100, 0), Beamed(5, 133, 0), Beamed(5, 166, 0), Beamed(5, 200, 1),
                       Beamed(5, 233, 1), Beamed(5, 266, 1)})}),
     {"2:0:triplet:5.0", "2:1:triplet:5.0", "2:2:triplet:5.0", "2:3:triplet:5.0", "2:4:triplet:5.0",
      "2:5:triplet:5.0"},
     {1},
     2 * kQuarter},
    // One voice of six sings the first bar, the others rest through it
    // showing nothing; the voice lost its dotted half and reads one
    // quarter. The staves that show nothing read the full bar: no pickup,
    // and the voice's bar is reported short.
    {"AVoiceAloneInARestingSystemIsNoPickup",
     Opening(System(4, {Staff({}), Staff({}), Staff({Note(4, 300)}), Staff({}), Staff({}), Staff({})})),
     {},
     {3},
     4 * kQuarter},
    // Past the part's first bar every staff reads one quarter under a
    // signature of four, and the cello rests through it: the page prints a
    // phrase's upbeat as a bar of its own, and it plays as written.
    {"EveryStaffReadsTheBarShort",
     System(4, {Staff({Note(4, 100)}), Staff({Note(4, 100)}), Staff({Note(4, 100, 90, false)}),
                Staff({RestRow(2, 110)})}),
     {"4:0:length:4.0"},
     {},
     kQuarter,
     true},
    // Only two staves, both a quarter short: each may have lost it to a
    // misreading of its own (a song's voice and its clarinet), and the
    // score pads the bar unless it completes another.
    {"TwoStavesReadingTheBarShortAlike",
     System(4, {Staff({Note(4, 100), Note(4, 200), Note(4, 300)}),
                Staff({Note(3, 100, 90, false), Note(4, 300, 90, false)})}),
     {},
     {},
     3 * kQuarter},
    // Two staves read one quarter, the third a half that no reading
    // shortens: a misreading somewhere, the bar is not printed short.
    {"OneStaffReadsTheShortBarOtherwise",
     System(4, {Staff({Note(4, 100)}), Staff({Note(4, 100)}), Staff({Note(3, 100, 90, false)})}),
     {},
     {3},
     kQuarter},
    // The part's first bar read short by every staff is a pickup, which the
    // score keeps short with the bar completing it.
    {"APickupIsNoBarPrintedShort",
     Opening(System(4, {Staff({Note(4, 100)}), Staff({Note(4, 100)})})),
     {},
     {},
     kQuarter},
    // A staff alone reading its bar short has no other to agree with: the
    // score pads the bar unless it completes another.
    {"AStaffAloneReadingItsBarShort",
     System(4, {Staff({Note(4, 100)})}),
     {},
     {},
     kQuarter},
    // A beam runs on over four quarters (an engraver's beam left open, or
    // another group's beam passing by): the notes hanging from it read as
    // eighths, half the bar; the other staff's quarters stand under each of
    // them, and as quarters they start with those.
    {"BeamOverQuarters",
     System(4, {Staff({Note(4, 100), Note(4, 200), Note(4, 300), Note(4, 400)}),
                Staff({Beamed(5, 100, 0), Beamed(5, 200, 0), Beamed(5, 300, 0), Beamed(5, 400, 0)})}),
     {"2:0:length:4.0", "2:1:length:4.0", "2:2:length:4.0", "2:3:length:4.0"},
     {},
     4 * kQuarter},
    // A second beam over four eighths makes them sixteenths.
    {"SecondBeamOverEighths",
     System(2, {Staff({Note(5, 100), Note(5, 150), Note(5, 200), Note(5, 250)}),
                Staff({Beamed(6, 100, 0), Beamed(6, 150, 0), Beamed(6, 200, 0), Beamed(6, 250, 0)})}),
     {"2:0:length:5.0", "2:1:length:5.0", "2:2:length:5.0", "2:3:length:5.0"},
     {},
     2 * kQuarter},
    // One beam over a quarter, two eighths and two quarters: only the
    // notes that stand over the other staff's quarters are quarters.
    {"BeamOverQuartersAndEighths",
     System(4, {Staff({Note(4, 100), Note(4, 200), Note(4, 300), Note(4, 400)}),
                Staff({Beamed(5, 100, 0), Beamed(5, 200, 0), Beamed(5, 250, 0), Beamed(5, 300, 0),
                       Beamed(5, 400, 0)})}),
     {"2:0:length:4.0", "2:3:length:4.0", "2:4:length:4.0"},
     {},
     4 * kQuarter},
    // Beamed eighths that read short and stand apart from the other
    // staff's notes: nothing places them, and the bar is reported.
    {"AShortVoiceStandingApartStaysShort",
     System(4, {Staff({Note(4, 100), Note(4, 200), Note(4, 300), Note(4, 400)}),
                Staff({Beamed(5, 130, 0), Beamed(5, 230, 0), Beamed(5, 330, 0), Beamed(5, 430, 0)})}),
     {},
     {2},
     4 * kQuarter},
    // Two staves read three quarters of a bar with no beam to read
    // otherwise, a third reads its beamed eighths short, the fourth four
    // quarters: a short bar (a phrase ends in it) and one staff misread,
    // so the beamed eighths stay eighths.
    {"StavesReadingShortWithoutABeamKeepTheBarShort",
     System(4, {Staff({Note(3, 100), Note(4, 300)}), Staff({Note(3, 100), Note(4, 300)}),
                Staff({Beamed(5, 100, 0), Beamed(5, 200, 0), Beamed(5, 300, 0), Beamed(5, 400, 0)}),
                Staff({Note(4, 100), Note(4, 200), Note(4, 300), Note(4, 400)})}),
     {},
     {3, 4},
     3 * kQuarter},
    // Two staves read eight quarters whose stems end level (a beam the
    // engraver did not draw); the third staff's quarters stand under every
    // other one. The two misread staves agree with each other as read; the
    // staff that adds up places their notes as eighths.
    {"TwoStavesMisreadAlike",
     System(4, {Staff({Note(4, 100), Note(4, 150), Note(4, 200), Note(4, 250), Note(4, 300), Note(4, 350),
                       Note(4, 400), Note(4, 450)}),
                Staff({Note(4, 100), Note(4, 150), Note(4, 200), Note(4, 250), Note(4, 300), Note(4, 350),
                       Note(4, 400), Note(4, 450)}),
                Staff({Note(4, 100, 90), Note(4, 200, 90), Note(4, 300, 90), Note(4, 400, 90)})}),
     {"1:0:length:5.0", "1:1:length:5.0", "1:2:length:5.0", "1:3:length:5.0", "1:4:length:5.0", "1:5:length:5.0",
      "1:6:length:5.0", "1:7:length:5.0", "2:0:length:5.0", "2:1:length:5.0", "2:2:length:5.0", "2:3:length:5.0",
      "2:4:length:5.0", "2:5:length:5.0", "2:6:length:5.0", "2:7:length:5.0"},
     {},
     4 * kQuarter},
    // Two readings fit alike (a beam under the first two quarters or under
    // the last two, with no other staff to tell): neither is taken.
    {"TwoReadingsFitAlike",
     System(2, {Staff({Note(4, 100), Note(4, 150), Note(4, 200)})}),
     {},
     {1},
     2 * kQuarter},
    // No staff fills the bar: every staff reads a dotted quarter under a
    // beam as a dotted eighth, and the second also its last quarter, whose
    // beam runs on across the barline, as an eighth. The system's beams
    // left open, the staves are read longer together.
    {"StavesMisreadAlikeUnderBeamsLeftOpenReadLongerTogether",
     System(4, {Staff({DottedBeamed(5, 100, 0), Beamed(5, 200, 0), Note(4, 250), Note(4, 330)}),
                Staff({DottedBeamed(5, 100, 0), Beamed(5, 200, 0), Note(4, 250), OpenBeamed(5, 330, 1)})}),
     {"1:0:length:4.1", "2:0:length:4.1", "2:3:length:4.0"},
     {},
     4 * kQuarter},
    // The same staves under beams that close: the bar may be printed that
    // short, and nothing is read longer.
    {"StavesReadingAlikeShortUnderClosedBeamsStayAsRead",
     System(4, {Staff({DottedBeamed(5, 100, 0), Beamed(5, 200, 0), Note(4, 250), Note(4, 330)}),
                Staff({DottedBeamed(5, 100, 0), Beamed(5, 200, 0), Note(4, 250), Note(4, 330)})}),
     {},
     {},
     TicksOf(5, 1) + TicksOf(5) + 2 * kQuarter},
    // The tip of an eighth's flag, hanging level with its head right of
    // it where it crosses a staff line, read as a dot: the bar a sixteenth
    // too long.
    {"ADotBesideAFlaggedNoteIsItsFlagsEnd",
     System(2, {Staff({Note(4, 100), Note(5, 200), Note(5, 250)}),
                Staff({Note(4, 100), Note(5, 200), Dotted(5, 250, false)})}),
     {"2:2:length:5.0"},
     {},
     2 * kQuarter},
};

INSTANTIATE_TEST_SUITE_P(Bars, BarFitterTest, testing::ValuesIn(kFitCases),
                         [](const testing::TestParamInfo<SFitCase>& info) { return std::string(info.param.name); });

TEST(BarFitterTest, SplitBarIsAsLongAsMostStavesReadIt)
{
    SBarColumn column;
    column.signature = 4 * kQuarter;
    column.staves = {Staff({Note(3, 100), Note(4, 200)}), Staff({Note(3, 100), Note(4, 200)}),
                     Staff({Note(3, 100), Note(4, 200), Note(4, 250)})};
    EXPECT_EQ(CBarFitter::AgreedLength(column), 3 * kQuarter);
    column.staves.pop_back();
    column.staves.push_back(Staff({Note(2, 100)}));
    EXPECT_EQ(CBarFitter::AgreedLength(column), 3 * kQuarter);
    column.staves.push_back(Staff({Note(2, 100)}));
    EXPECT_EQ(CBarFitter::AgreedLength(column), 4 * kQuarter) << "as many staves read the signature's length";
}

TEST(BarFitterTest, BeamedNotesOfABarSplitInTwoStayAsRead)
{
    // Two staves read half a bar of beamed eighths in each of two columns
    // that add up to one bar (a bar split at a phrase end); the third
    // staff's first half reads four quarters, misread. The halves stay
    // halves: the eighths are not read as quarters after the misread staff.
    SSystemBars system = System(4, {Staff({Beamed(5, 100, 0), Beamed(5, 200, 0), Beamed(5, 300, 0), Beamed(5, 400, 0)}),
                                    Staff({Beamed(5, 100, 0), Beamed(5, 200, 0), Beamed(5, 300, 0), Beamed(5, 400, 0)}),
                                    Staff({Note(4, 100), Note(4, 200), Note(4, 300), Note(4, 400)})});
    SBarColumn second = system.columns.front();
    second.staves = {Staff({Note(3, 600)}), Staff({Note(3, 600)}), Staff({Note(3, 600)})};
    system.columns.push_back(second);
    const SBarFitting fitting = CBarFitter().Fit(system);
    EXPECT_TRUE(fitting.changes.empty());
    EXPECT_EQ(fitting.lengths, (std::vector<int>{2 * kQuarter, 2 * kQuarter}));
}

TEST(BarFitterTest, AStaffShowingNothingReadsAFullBarOnlyInThePartsFirstBar)
{
    // Half a bar split by a barline read in its middle: three staves read
    // what stands in this half, the cello's whole-bar rest stands in the
    // other half and leaves it nothing here.
    SBarColumn column;
    column.signature = 3 * kQuarter;
    column.staves = {Staff({Note(4, 100), Note(5, 150)}), Staff({Note(4, 100)}), Staff({Note(3, 100)}), Staff({})};
    EXPECT_EQ(CBarFitter::AgreedLength(column), kQuarter) << "the staff showing nothing has no say";
    column.opening = true;
    column.staves = {Staff({Note(4, 300)}), Staff({}), Staff({})};
    EXPECT_EQ(CBarFitter::AgreedLength(column), 3 * kQuarter)
        << "the staves showing nothing rest through the first bar";
}

} // namespace
} // namespace ov
