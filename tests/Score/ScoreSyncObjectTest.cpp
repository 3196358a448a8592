/*
 * Checks the two-way link between a score object and its MIDI counterpart, where each side holds a
 * plain pointer to the other. Linking from either side first frees both objects from their former
 * partners, so that no pointer is left on one side. The exception is linking none from the score
 * side, which empties that side alone. A destructor clears its partner's pointer, but only while
 * the partner still points back.
 */
#include "Score/ScoreSyncObject.h"

#include "Score/MidiSyncObject.h"

#include <gtest/gtest.h>

#include <memory>

namespace ov {
namespace {

TEST(ScoreSyncObjectTest, LinkingSetsBothDirections)
{
    CScoreSyncObject score;
    CMidiSyncObject midi;
    score.LinkMidiObject(&midi);
    EXPECT_EQ(score.GetMidiObject(), &midi);
    EXPECT_EQ(midi.GetScoreObject(), &score);
    score.LinkMidiObject(&midi);
    EXPECT_EQ(score.GetMidiObject(), &midi) << "linking the linked counterpart again changes nothing";
    EXPECT_EQ(midi.GetScoreObject(), &score);
}

TEST(ScoreSyncObjectTest, RelinkingLeavesNoOneSidedLink)
{
    CScoreSyncObject score;
    CScoreSyncObject other;
    CMidiSyncObject former;
    CMidiSyncObject midi;
    score.LinkMidiObject(&former);
    other.LinkMidiObject(&midi);

    // Both objects are taken at this point, so two old links have to be undone at once: that of
    // score to former and that of other to midi.
    score.LinkMidiObject(&midi);
    EXPECT_EQ(former.GetScoreObject(), nullptr) << "the former counterpart lets go";
    EXPECT_EQ(score.GetMidiObject(), &midi);
    EXPECT_EQ(midi.GetScoreObject(), &score);
    EXPECT_EQ(other.GetMidiObject(), nullptr) << "the MIDI object's former score object lets go";
}

TEST(ScoreSyncObjectTest, UnlinkMidiBreaksBothSidesAndAnswersTheFormerCounterpart)
{
    CScoreSyncObject score;
    CMidiSyncObject midi;
    EXPECT_EQ(score.UnlinkMidi(), nullptr);
    score.LinkMidiObject(&midi);
    EXPECT_EQ(score.UnlinkMidi(), &midi);
    EXPECT_EQ(score.GetMidiObject(), nullptr);
    EXPECT_EQ(midi.GetScoreObject(), nullptr);
}

TEST(ScoreSyncObjectTest, LinkingNoneEmptiesOnlyTheScoreSide)
{
    CScoreSyncObject score;
    CMidiSyncObject midi;
    score.LinkMidiObject(&midi);
    score.LinkMidiObject(nullptr);
    EXPECT_EQ(score.GetMidiObject(), nullptr);
    EXPECT_EQ(midi.GetScoreObject(), &score) << "the caller deletes the former counterpart";
}

TEST(ScoreSyncObjectTest, DestroyingOneSideClearsTheOtherWhenItPointsBack)
{
    CScoreSyncObject score;
    {
        // The inner block ends the MIDI object's life while the score object lives on; the second
        // half of the test does the same the other way round.
        CMidiSyncObject midi;
        score.LinkMidiObject(&midi);
    }
    EXPECT_EQ(score.GetMidiObject(), nullptr);

    CMidiSyncObject midi;
    {
        CScoreSyncObject gone;
        midi.LinkScoreObject(&gone);
    }
    EXPECT_EQ(midi.GetScoreObject(), nullptr);
}

TEST(ScoreSyncObjectTest, DestroyingAnObjectLeavesAPartnerThatPointsElsewhere)
{
    CScoreSyncObject score;
    CMidiSyncObject kept;
    auto midi = std::make_unique<CMidiSyncObject>();
    score.LinkMidiObject(midi.get());
    // From here midi still points to score, but score no longer points to midi. When midi is
    // destroyed it must look at score's pointer first, or it would wipe out the new link to kept.
    score.LinkMidiObject(nullptr);
    score.LinkMidiObject(&kept);
    midi.reset();
    EXPECT_EQ(score.GetMidiObject(), &kept);
    EXPECT_EQ(kept.GetScoreObject(), &score);
}

TEST(MidiSyncObjectTest, LinkScoreObjectTakesTheScoreObjectFromItsFormerCounterpart)
{
    CScoreSyncObject score;
    CScoreSyncObject formerScore;
    CMidiSyncObject formerMidi;
    CMidiSyncObject midi;
    score.LinkMidiObject(&formerMidi);
    midi.LinkScoreObject(&formerScore);

    // The same exchange as relinking from the score side, started from the MIDI side.
    midi.LinkScoreObject(&score);
    EXPECT_EQ(midi.GetScoreObject(), &score);
    EXPECT_EQ(score.GetMidiObject(), &midi);
    EXPECT_EQ(formerMidi.GetScoreObject(), nullptr);
    EXPECT_EQ(formerScore.GetMidiObject(), nullptr);

    midi.Unlink();
    EXPECT_EQ(midi.GetScoreObject(), nullptr);
    EXPECT_EQ(score.GetMidiObject(), nullptr);
}

} // namespace
} // namespace ov
