// The play order of a part's columns: repeats, endings and jumps unfolded
// from tables of barline layouts.

#include "Score/Parts/PlayOrderBuilder.h"

#include "IO/MusicXML_Import/MusicXmlTestSupport.h"
#include "MIDI/Playback/PlaybackScoreSupport.h"
#include "Score/Parts/PlayOrder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::BarlineLayout;
using test::PlaybackScore;

// Runs small barline tables through the play order builder and compares the unfolded column
// sequence with a string. A table is applied to a PlaybackScore first, BuildPlayOrder then fills a
// new CPlayOrder from that score, and Describe renders the result. In the expected strings the
// letter is the column, A being column 0, and the digit tells how often that column has played
// before, so B1 is the second time column 1 plays. Two further tests take an imported MusicXML
// score and a very large repeat count down the same path.
constexpr int kRepeatStart = CBarlineChunk::kStartRepeat;
constexpr int kRepeatEnd = CBarlineChunk::kEndRepeat;

struct PlayOrderCase {
    // Becomes the suffix of the test's name through the lambda at the end of the table, so it must
    // be unique there and hold only characters that gtest accepts in names, which rules out spaces
    // and hyphens.
    const char* name;
    int columns;
    // A layout starts with the barline's position: barline n stands before column n, so barline 2
    // closes column B and barline 4 ends a score of four columns. Then come the type, the mask of
    // passes an ending is played on (bit 0 is the first pass), whether an ending closes here, the
    // number of passes and the jumps. The start repeat carries the pass count, and leaving it out
    // gives two passes.
    std::vector<BarlineLayout> barlines;
    const char* expected;
};

class PlayOrderBuilderTest : public testing::TestWithParam<PlayOrderCase> {};

TEST_P(PlayOrderBuilderTest, UnfoldsTheLayout)
{
    const PlayOrderCase& c = GetParam();
    PlaybackScore score(c.columns, 1);
    // The barlines must be on the score before BuildPlayOrder runs, since it unfolds what it finds
    // there.
    score.Apply(c.barlines);
    CPlayOrder order;
    score.part->BuildPlayOrder(order);
    EXPECT_EQ(PlaybackScore::Describe(order), c.expected);
}

// In TwoEndings barline 2 opens the first pass's ending over C and barline 3 the second's over D,
// so C is skipped on the return. In DalSegnoAlCoda the coda sign at barline 3 is passed over at
// first; after the jump from barline 4 back to B it sends play past that jump to E. A D.C. on an
// end repeat waits for the last pass, and the replayed section then plays once (A2 B2). In
// RepeatNestedInAnEnding barline 2 closes both repeats: B plays twice before A returns, and C
// follows.
INSTANTIATE_TEST_SUITE_P(
    Layouts, PlayOrderBuilderTest,
    testing::Values(
        PlayOrderCase{ "PlainRepeat", 3, { { 0, kRepeatStart }, { 2, kRepeatEnd } }, "A0 B0 A1 B1 C0" },
        PlayOrderCase{ "TwoEndings",
                       4,
                       { { 0, kRepeatStart },
                         { 2, CBarlineChunk::kSingle, 0b1 },
                         { 3, kRepeatEnd, 0b10, true },
                         { 4, CBarlineChunk::kFinal, 0, true } },
                       "A0 B0 C0 A1 B1 D0" },
        PlayOrderCase{ "RepeatEndWithoutStartRepeatsFromTheFirstColumn", 3, { { 2, kRepeatEnd } }, "A0 B0 A1 B1 C0" },
        // A :|| B :||, the second section without a start repeat of its own.
        PlayOrderCase{ "SectionAfterAnEndRepeatRepeatsFromIt",
                       4,
                       { { 2, kRepeatEnd }, { 4, kRepeatEnd } },
                       "A0 B0 A1 B1 C0 D0 C1 D1" },
        PlayOrderCase{ "SectionAfterAnEndRepeatTakesItsEndings",
                       5,
                       { { 1, kRepeatEnd },
                         { 2, CBarlineChunk::kSingle, 0b1 },
                         { 3, kRepeatEnd, 0b10, true },
                         { 4, CBarlineChunk::kFinal, 0, true } },
                       "A0 A1 B0 C0 B1 D0 E0" },
        PlayOrderCase{ "StartRepeatAfterAnEndRepeatBeginsTheNextSection",
                       4,
                       { { 1, kRepeatEnd }, { 2, kRepeatStart }, { 3, kRepeatEnd } },
                       "A0 A1 B0 C0 C1 D0" },
        PlayOrderCase{ "ThreePasses", 2, { { 0, kRepeatStart, 0, false, 3 }, { 1, kRepeatEnd } }, "A0 A1 A2 B0" },
        PlayOrderCase{ "RepeatCountZeroPlaysNoPass", 3, { { 0, kRepeatStart, 0, false, 0 }, { 2, kRepeatEnd } }, "C0" },
        PlayOrderCase{ "DaCapoAlFine",
                       4,
                       { { 2, CBarlineChunk::kSingle, 0, false, 2, { CJumpChunk::kFine } },
                         { 4, CBarlineChunk::kFinal, 0, false, 2, { CJumpChunk::kDaCapoAlFine } } },
                       "A0 B0 C0 D0 A1 B1" },
        PlayOrderCase{ "DaCapoAlFineWithoutFineEndsAtTheJump",
                       4,
                       { { 2, CBarlineChunk::kSingle, 0, false, 2, { CJumpChunk::kDaCapoAlFine } } },
                       "A0 B0" },
        PlayOrderCase{ "DalSegnoAlCoda",
                       5,
                       { { 1, CBarlineChunk::kSingle, 0, false, 2, { CJumpChunk::kSegno } },
                         { 3, CBarlineChunk::kSingle, 0, false, 2, { CJumpChunk::kCoda } },
                         { 4, CBarlineChunk::kDouble, 0, false, 2, { CJumpChunk::kDalSegnoAlCoda } } },
                       "A0 B0 C0 D0 B1 C1 E0" },
        PlayOrderCase{ "ToCodaAloneJumpsAtOnce",
                       4,
                       { { 2, CBarlineChunk::kSingle, 0, false, 2, { CJumpChunk::kToCoda } },
                         { 3, CBarlineChunk::kDouble, 0, false, 2, { CJumpChunk::kCoda } } },
                       "A0 B0 D0" },
        PlayOrderCase{ "DaCapoInsideARepeatOnTheLastPass",
                       3,
                       { { 0, kRepeatStart }, { 2, kRepeatEnd, 0, false, 2, { CJumpChunk::kDaCapo } } },
                       "A0 B0 A1 B1 A2 B2 C0" },
        // The D.C. al segno inside the repeat delays the plain column's D.C.
        // to its second appearance, which never comes.
        PlayOrderCase{ "JumpInsideARepeatDelaysPlainJumps",
                       5,
                       { { 1, kRepeatStart, 0, false, 2, { CJumpChunk::kSegno } },
                         { 3, kRepeatEnd, 0, false, 2, { CJumpChunk::kDaCapoAlSegno } },
                         { 4, CBarlineChunk::kSingle, 0, false, 2, { CJumpChunk::kDaCapo } } },
                       "A0 B0 C0 B1 C1 A1 D0 E0" },
        PlayOrderCase{ "PlainJumpTakenOnItsSecondAppearance",
                       5,
                       { { 1, kRepeatStart, 0, false, 2, { CJumpChunk::kSegno, CJumpChunk::kDaCapo } },
                         { 3, kRepeatEnd, 0, false, 2, { CJumpChunk::kDaCapoAlSegno } } },
                       "A0 B0 C0 B1 C1 A1 A2 D0 E0" },
        PlayOrderCase{ "RepeatNestedInAnEnding",
                       4,
                       { { 0, kRepeatStart },
                         { 1, kRepeatStart, 0b1, false, 2 },
                         { 2, kRepeatEnd, 0b10, true },
                         { 3, CBarlineChunk::kFinal, 0, true } },
                       "A0 B0 B1 A1 C0 D0" }),
    [](const testing::TestParamInfo<PlayOrderCase>& info) { return std::string(info.param.name); });

// A two-part movement as MusicXML files write it, A :|| B :||: the second
// section has no start repeat and still repeats, from the end repeat before
// it.
class PlayOrderOfMusicXmlTest : public test::MusicXmlImportFixture {
protected:
    void SetUp() override { Reset(); }
};

TEST_F(PlayOrderOfMusicXmlTest, ASectionAfterAnEndRepeatRepeats)
{
    // With one division to the quarter note, set in the first measure, a duration of 4 is a whole
    // note and fills the 4/4 measure, so a measure gives a single column.
    const std::string note = "<note><pitch><step>C</step><octave>4</octave></pitch><duration>4</duration>"
                             "<type>whole</type></note>";
    const std::string endRepeat = "<barline location=\"right\"><bar-style>light-heavy</bar-style>"
                                  "<repeat direction=\"backward\"/></barline>";
    const std::string first = "<attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type>"
                              "</time><clef><sign>G</sign><line>2</line></clef></attributes>"
        + note;
    // The four strings are the measures A to D, with a backward repeat after B and after D and no
    // forward repeat. The import is asserted because GetPart(0) below needs a score to read.
    ASSERT_TRUE(Import(test::OnePartScore({ first, note + endRepeat, note, note + endRepeat })))
        << static_cast<const char*>(m_error);
    CPlayOrder order;
    Score().GetPart(0)->BuildPlayOrder(order);
    // The second backward repeat returns to C, just after the first one, and not to A.
    EXPECT_EQ(PlaybackScore::Describe(order), "A0 B0 A1 B1 C0 D0 C1 D1");
}

// The order holds an entry for each column played, so 5000000 passes over two columns would make
// ten million entries. The builder stops at kMaxPasses instead: 32 passes give 2 * 32 = 64
// entries, and the last has pass 31 because passes count from 0.
TEST(PlayOrderBuilderLimitTest, ARepeatCountAbove32PlaysThirtyTwoPasses)
{
    PlaybackScore score(2, 1);
    score.Apply({ { 0, kRepeatStart, 0, false, 5000000 }, { 2, kRepeatEnd } });
    CPlayOrder order;
    score.part->BuildPlayOrder(order);
    // Asserted so that the index of the last entry is valid on the next line.
    ASSERT_EQ(order.GetCount(), 2 * CPlayOrderBuilder::kMaxPasses);
    EXPECT_EQ(order.GetEntry(order.GetCount() - 1).pass, CPlayOrderBuilder::kMaxPasses - 1);
}

} // namespace
} // namespace ov
