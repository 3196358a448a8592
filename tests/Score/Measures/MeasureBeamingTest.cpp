// Automatic beaming of a measure: which stems share a beam for rhythms in
// several time signatures, grace columns, voice slots and stems beamed
// before.

#include "Score/Measures/Measure.h"

#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Spans/BeamTestSupport.h"
#include "Score/Systems/System.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace ov {
namespace {

// One entry of a rhythm: its value mask and whether it is a rest.
struct BeamingEntry {
    // Masks add up for dotted values: 0x60 is the eighth 0x40 plus the sixteenth 0x20, and 0x180
    // is 0x100 plus the quarter 0x80.
    int mask;
    bool rest = false;
};

struct BeamingCase {
    const char* name;
    int numerator;  // 0: no time signature
    int denominator;
    std::vector<BeamingEntry> rhythm;
    // For every stem in order: the number of its beam (in order of the
    // beams' first stems), -1 when it is not beamed.
    std::vector<int> beams;
};

// A score of one staff whose first measure takes the rhythms.
class MeasureBeamingTest : public testing::Test {
protected:
    // Looks the measure up in the current score on each call. Reset must have run first, and a
    // reference kept from before a Reset is dangling after it.
    CMeasure& Measure() { return *score->grid.At(0, 0); }

    // A fresh score; the first column under n/d (none when n is 0).
    void Reset(int numerator, int denominator)
    {
        // The recorder holds pointers into the score's document, so it has to go before the score
        // is replaced.
        recorder.reset();
        // The second column is there for the beam that runs into the next measure.
        score = std::make_unique<test::BeamScore>(1, 2);
        // With a null history nothing can be undone; the test of undo makes a recorder of its own.
        recorder = std::make_unique<COperationRecorder>(&score->grid.document, nullptr, &score->grid.document.idCounter);
        if (numerator != 0)
            score->grid.grid->GetSystem(0)->SetTimeSignature(*recorder, numerator, denominator);
    }

    // Enters the rhythm into the voice, one value after another; returns
    // the stems.
    std::vector<CStemChunk*> Enter(const std::vector<BeamingEntry>& rhythm, int voice = 0)
    {
        // Each entry starts where the one before it ended, as a fraction of the measure: in 2/4
        // the second of four eighths goes in at 0.25. The step forward is the length the created
        // note or rest reports, not one worked out from the mask. Time starts from 0 on each call,
        // so a second voice begins at the start of the measure again.
        std::vector<CStemChunk*> stems;
        long long time = 0;
        const int length = Measure().GetDuration();
        for (const BeamingEntry& entry : rhythm) {
            // Without the cast the integer division would put every entry inside the measure at 0.
            const double fraction = static_cast<double>(time) / length;
            if (entry.rest) {
                // A rest moves the time on but adds no stem, so the expected beams have no entry
                // for it: six entries with one rest give five numbers.
                CRestChunk* rest = Measure().AddRest(*recorder, fraction, entry.mask, voice);
                EXPECT_NE(rest, nullptr);
                time += rest != nullptr ? rest->GetDurationTicks(true) : 0;
                continue;
            }
            CNoteChunk* note = Measure().AddNote(*recorder, 72, fraction, entry.mask, voice);
            EXPECT_NE(note, nullptr);
            // ASSERT_NE cannot be used in a function that returns a value, so a failed note is
            // reported above and skipped here, without moving the time.
            if (note == nullptr)
                continue;
            stems.push_back(note->GetStem());
            time += note->GetStem()->GetDurationTicks(true);
        }
        return stems;
    }

    // The beam numbers of the stems, by the beams' first stems.
    static std::vector<int> BeamsOf(const std::vector<CStemChunk*>& stems)
    {
        // Numbers stand in for pointers so that the tests can compare plain vectors. Stems on
        // beams A, A, none, B give 0, 0, -1, 1. A beam gets its number even if its other stems are
        // not in the list.
        std::map<const CBeamChunkData*, int> numbers;
        std::vector<int> beams;
        for (const CStemChunk* stem : stems) {
            const CBeamChunkData* beam = stem->GetBeam();
            if (beam == nullptr) {
                beams.push_back(-1);
                continue;
            }
            // emplace leaves a known beam's entry alone and returns it; a new beam takes the map's
            // size before the insertion, which is the next free number.
            const auto found = numbers.emplace(beam, static_cast<int>(numbers.size())).first;
            beams.push_back(found->second);
        }
        return beams;
    }

    // Declared before the recorder so that it is destroyed after it; the recorder points into this
    // score's document.
    std::unique_ptr<test::BeamScore> score;
    std::unique_ptr<COperationRecorder> recorder;
};

TEST_F(MeasureBeamingTest, RhythmsByTheBeatGroups)
{
    const BeamingEntry eighth{ 0x40 };
    const BeamingEntry sixteenth{ 0x20 };
    const BeamingEntry quarter{ 0x80 };
    // The beams agree with the group lengths in BeamGroupsTest. 7/8 has groups of three beats, so
    // seven eighths split into 3 and 3 and the last stays alone; 5/4 has groups of two, so its
    // first beam takes four eighths. A quarter between two eighths leaves both single, while a
    // sixteenth rest inside a beat leaves the beam whole.
    const BeamingCase cases[] = {
        { "TwoFourSixteenthsAndAnEighthRest", 2, 4,
          { sixteenth, sixteenth, sixteenth, sixteenth, { 0x40, true }, eighth }, { 0, 0, 0, 0, -1 } },
        { "TwoFourDottedEighthAndSixteenth", 2, 4, { { 0x60 }, sixteenth, eighth, eighth }, { 0, 0, 1, 1 } },
        { "ThreeFourSixEighths", 3, 4, { eighth, eighth, eighth, eighth, eighth, eighth }, { 0, 0, 1, 1, 2, 2 } },
        { "SixEightSixEighths", 6, 8, { eighth, eighth, eighth, eighth, eighth, eighth }, { 0, 0, 0, 1, 1, 1 } },
        { "FourFourEightEighths", 4, 4, { eighth, eighth, eighth, eighth, eighth, eighth, eighth, eighth },
          { 0, 0, 1, 1, 2, 2, 3, 3 } },
        { "FourFourAQuarterCuts", 4, 4, { eighth, quarter, eighth, { 0x100 } }, { -1, -1, -1, -1 } },
        { "FourFourARestDoesNotCut", 4, 4, { sixteenth, { 0x20, true }, sixteenth, sixteenth, { 0x180 } },
          { 0, 0, 0, -1 } },
        { "SevenEightByThreeEighths", 7, 8, { eighth, eighth, eighth, eighth, eighth, eighth, eighth },
          { 0, 0, 0, 1, 1, 1, -1 } },
        { "ThreeEightEighthQuarterEighth", 3, 8, { eighth, quarter, eighth }, { -1, -1, -1 } },
        { "CutTimeByTheHalf", 2, 2, { eighth, eighth, eighth, eighth, { 0x100 } }, { 0, 0, 0, 0, -1 } },
        { "NoTimeSignatureByTheQuarter", 0, 0, { eighth, eighth, eighth, eighth, { 0x100 } }, { 0, 0, 1, 1, -1 } },
        { "FiveFourByTheHalf", 5, 4, { eighth, eighth, eighth, eighth, eighth, eighth, { 0x100 }, quarter },
          { 0, 0, 0, 0, 1, 1, -1, -1 } },
    };
    for (const BeamingCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        Reset(entry.numerator, entry.denominator);
        // Makes sure the case without a signature really runs without one, and the others with
        // one.
        ASSERT_EQ(Measure().GetTimeSignature() != nullptr, entry.numerator != 0);
        const std::vector<CStemChunk*> stems = Enter(entry.rhythm);
        Measure().BeamAutomatically(*recorder);
        EXPECT_EQ(BeamsOf(stems), entry.beams);
    }
}

TEST_F(MeasureBeamingTest, ASignatureWithoutABeatUnitBeamsAsFourFour)
{
    const BeamingEntry eighth{ 0x40 };
    // The signature's denominator as a file may hold it: beyond a whole
    // note's units, the beat unit is 0.
    const int denominators[] = { 1 << 20, 0x7FFFFFFF };
    for (const int denominator : denominators) {
        SCOPED_TRACE(denominator);
        // The eighths are entered under a real 4/4, because Enter places them by the measure's
        // duration; the denominator is changed only afterwards.
        Reset(4, 4);
        const std::vector<CStemChunk*> stems =
            Enter({ eighth, eighth, eighth, eighth, eighth, eighth, eighth, eighth });
        auto* signature = dynamic_cast<CTimeSignatureChunk*>(Measure().GetTimeSignature());
        ASSERT_NE(signature, nullptr);
        ASSERT_TRUE(signature->SetSignatureDirect(4, denominator, false));
        Measure().BeamAutomatically(*recorder);
        EXPECT_EQ(BeamsOf(stems), (std::vector<int>{ 0, 0, 1, 1, 2, 2, 3, 3 }));
    }
}

TEST_F(MeasureBeamingTest, GraceColumnsApartFromMainColumns)
{
    Reset(4, 4);
    // Two grace eighths before the first of two main eighths.
    std::vector<CStemChunk*> stems;
    stems.push_back(score->AddStem(0, 0x0400, 5, { 2 }, CStemChunk::kDefaultLength, CVerticalEventChunk::kAcciaccatura));
    stems.push_back(score->AddStem(0, 0x0600, 5, { 4 }, CStemChunk::kDefaultLength, CVerticalEventChunk::kAcciaccatura));
    stems.push_back(score->AddStem(0, 0x1000, 5, { 6 }));
    stems.push_back(score->AddStem(0, 0x2000, 5, { 6 }));
    stems.push_back(score->AddStem(0, 0x3000, 2, { 6 }));
    Measure().BeamAutomatically(*recorder);
    // The four eighths follow one another, yet the beam breaks between the graces and the main
    // stems. The numbers alone don't show the kind of beam, hence the check below.
    EXPECT_EQ(BeamsOf(stems), (std::vector<int>{ 0, 0, 1, 1, -1 }));
    EXPECT_TRUE(stems[0]->GetBeam()->IsGraceBeam());
}

TEST_F(MeasureBeamingTest, VoiceSlotsAreBeamedApart)
{
    Reset(2, 4);
    const BeamingEntry eighth{ 0x40 };
    const std::vector<CStemChunk*> upper = Enter({ eighth, eighth, eighth, eighth }, 0);
    const std::vector<CStemChunk*> lower = Enter({ eighth, eighth, { 0x80 } }, 1);
    Measure().BeamAutomatically(*recorder);
    // Both voices are numbered together, so a beam shared between them would show as an upper
    // number coming back among the lower stems.
    std::vector<CStemChunk*> all = upper;
    all.insert(all.end(), lower.begin(), lower.end());
    EXPECT_EQ(BeamsOf(all), (std::vector<int>{ 0, 0, 1, 1, 2, 2, -1 }));
    for (const CStemChunk* stem : lower)
        EXPECT_EQ(stem->GetVoice(), 1);
}

TEST_F(MeasureBeamingTest, StemsBeamedBeforeKeepTheirBeams)
{
    Reset(4, 4);
    const BeamingEntry eighth{ 0x40 };
    const std::vector<CStemChunk*> stems = Enter({ eighth, eighth, eighth, eighth, eighth, eighth, { 0x80 } });
    // The second and third eighths share a beam across the beat.
    CBeamChunkData* before = score->Beam({ stems[1], stems[2] });
    Measure().BeamAutomatically(*recorder);
    // The first and fourth eighths have each lost their partner in the beat to the older beam and
    // stay single. The fifth and sixth are still free and get a new beam, the second one in order.
    EXPECT_EQ(BeamsOf(stems), (std::vector<int>{ -1, 0, 0, -1, 1, 1, -1 }));
    EXPECT_EQ(stems[1]->GetBeam(), before);
    // Still two: the free neighbours were not added to the old beam.
    EXPECT_EQ(before->GetStemCount(), 2);

    // Beaming again changes nothing.
    Measure().BeamAutomatically(*recorder);
    EXPECT_EQ(BeamsOf(stems), (std::vector<int>{ -1, 0, 0, -1, 1, 1, -1 }));
}

TEST_F(MeasureBeamingTest, FewerThanTwoStemsMakeNoBeam)
{
    Reset(4, 4);
    const std::vector<CStemChunk*> stems = Enter({ { 0x40 } });
    // Calls BeamVoice directly with no stem and with one, both of which it must accept without
    // making a beam.
    Measure().BeamVoice(*recorder, {});
    Measure().BeamVoice(*recorder, { stems[0] });
    EXPECT_EQ(stems[0]->GetBeam(), nullptr);
}

TEST_F(MeasureBeamingTest, AutoBeamsReplaceTheBeamsWithinTheMeasure)
{
    Reset(4, 4);
    std::vector<CStemChunk*> grace;
    grace.push_back(score->AddStem(0, 0x0400, 5, { 2 }, CStemChunk::kDefaultLength, CVerticalEventChunk::kAcciaccatura));
    grace.push_back(score->AddStem(0, 0x0600, 5, { 4 }, CStemChunk::kDefaultLength, CVerticalEventChunk::kAcciaccatura));
    std::vector<CStemChunk*> stems;
    for (const int position : { 0x1000, 0x2000, 0x3000, 0x4000, 0x6000 })
        stems.push_back(score->AddStem(0, position, 5, { 6 }));
    CStemChunk* nextMeasure = score->AddStem(1, 0x1000, 5, { 6 });
    CBeamChunkData* graceBeam = score->Beam(grace);
    // Into the next measure: it stays.
    CBeamChunkData* across = score->Beam({ stems[4], nextMeasure });
    // Across the beat, within the measure: it goes. (Last in the staff's
    // list of spans, where undo makes it again.)
    score->Beam({ stems[1], stems[2] });
    // Taken after the whole setup, so it is the state that undo must reach, byte for byte.
    const std::vector<BYTE> before = score->Save();

    COperationRecorder recorded(&score->grid.document, &score->history, &score->grid.document.idCounter);
    // Removing the old beam and making the new ones belong to one step, which a single Undo takes
    // back.
    recorded.Begin(0);
    Measure().ApplyAutoBeams(recorded);
    recorded.End();
    // The beam over the second and third stems has given way to one beam for each beat. The fifth
    // stem has number 2 from the beam it shares with the next measure, whose other stem is not in
    // this list.
    EXPECT_EQ(BeamsOf(stems), (std::vector<int>{ 0, 0, 1, 1, 2 }));
    EXPECT_EQ(stems[4]->GetBeam(), across);
    EXPECT_EQ(across->GetStemCount(), 2);
    EXPECT_EQ(grace[0]->GetBeam(), graceBeam);
    EXPECT_EQ(grace[1]->GetBeam(), graceBeam);
    const std::vector<BYTE> after = score->Save();

    ASSERT_EQ(score->history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(score->Save(), before);
    ASSERT_EQ(score->history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(score->Save(), after);
}

TEST_F(MeasureBeamingTest, AutoBeamsWithoutAHistory)
{
    Reset(2, 4);
    const BeamingEntry eighth{ 0x40 };
    const std::vector<CStemChunk*> stems = Enter({ eighth, eighth, eighth, eighth });
    score->Beam({ stems[0], stems[1], stems[2], stems[3] });
    // All four stems already share a beam, which BeamAutomatically alone would keep.
    // ApplyAutoBeams takes it away first, so 2/4 gets its two beams, here with the fixture's
    // recorder and no Begin or End.
    Measure().ApplyAutoBeams(*recorder);
    EXPECT_EQ(BeamsOf(stems), (std::vector<int>{ 0, 0, 1, 1 }));
}

} // namespace
} // namespace ov
