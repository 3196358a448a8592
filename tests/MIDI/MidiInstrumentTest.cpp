// Instruments of staff voices: values that follow the staff's template row,
// the document's list with its numbering, percussion instrument and leader,
// and the links between instruments and staff voices when either goes.

#include "MIDI/MidiInstrument.h"

#include "MIDI/MidiInstrumentList.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/InstrumentTemplateList.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace ov {
namespace {

using test::FakeScoreDocument;

// A score of one staff on template row 0 (program 40, transposition -12).
class MidiInstrumentTest : public testing::Test {
protected:
    // The score gets its document and its template row first, and the part is built last, so the
    // staff taken at the end belongs to a score whose row 0 already holds the values the tests
    // compare with.
    void SetUp() override
    {
        score.SetDocument(&document);
        CInstrumentTemplateList templates;
        TInstrumentTemplate row{};
        row.program = 40;
        row.transposition = -12;
        templates.AppendTemplate(row);
        score.SetInstrumentTemplates(templates);
        test::AddBuiltPart(score, document, 1, 1);
        staff = score.GetPart(0)->GetSystemManager()->GetStaff(0);
    }

    // The score is handed a pointer to the document, so the document is declared first and thereby
    // destroyed after the score.
    FakeScoreDocument document;
    CScore score;
    // Borrowed from the score, which must outlive its use; set anew by SetUp for each test.
    CStaff* staff = nullptr;
};

// GetProgram and GetTransposition resolve a stored sentinel through the staff's template row,
// while the Own getters answer what is stored. The instrument starts on sentinels and therefore
// answers 40 and -12 from row 0.
TEST_F(MidiInstrumentTest, SentinelsFollowTheStaffTemplate)
{
    CMidiInstrument* instrument = staff->GetOwnVoiceInstrument(1);
    ASSERT_NE(instrument, nullptr);
    EXPECT_EQ(instrument->GetStaff(), staff);
    EXPECT_EQ(instrument->GetVoice(), 1);
    EXPECT_EQ(instrument->GetProgram(), 40);
    EXPECT_EQ(instrument->GetTransposition(), -12);
    instrument->SetProgram(12);
    EXPECT_EQ(instrument->GetProgram(), 12);
    // -12 equals the row's value, so the setter stores the sentinel and the instrument goes on
    // following the template; 5 differs from it and is kept as a value of its own.
    instrument->SetTransposition(-12);
    EXPECT_EQ(instrument->GetOwnTransposition(), CMidiInstrument::kTemplateTransposition)
        << "the template's value is stored as the sentinel";
    instrument->SetTransposition(5);
    EXPECT_EQ(instrument->GetTransposition(), 5);

    CMidiInstrument loose;
    EXPECT_EQ(loose.GetProgram(), 0) << "without a staff the sentinels answer 0";
    EXPECT_EQ(loose.GetTransposition(), 0);
    // With no staff there is no template value to compare with, so the same -12 is stored as it
    // is.
    loose.SetTransposition(-12);
    EXPECT_EQ(loose.GetOwnTransposition(), -12);
}

// An untouched instrument answers 64 and 100, so the value alone can't tell a default from a
// choice; the separate flags do, and each setter raises its own.
TEST_F(MidiInstrumentTest, PanAndVolumeAreMarkedAsSet)
{
    CMidiInstrument instrument;
    EXPECT_EQ(instrument.GetPan(), 64);
    EXPECT_EQ(instrument.GetVolume(), 100);
    EXPECT_FALSE(instrument.IsPanSet());
    instrument.SetPan(20);
    instrument.SetVolume(70);
    EXPECT_EQ(instrument.GetPan(), 20);
    EXPECT_TRUE(instrument.IsPanSet());
    EXPECT_EQ(instrument.GetVolume(), 70);
    EXPECT_TRUE(instrument.IsVolumeSet());
}

// Numbers start at 1, and an instrument that comes without one gets the next when it is added. The
// instruments made with new are handed to the list and not deleted here.
TEST_F(MidiInstrumentTest, ListNumbersAndKeepsEachInstrumentOnce)
{
    CMidiInstrumentList list;
    CMidiInstrument* first = list.CreateInstrument();
    EXPECT_EQ(first->GetNumber(), 1u);
    EXPECT_EQ(first->GetList(), &list);
    auto* unnumbered = new CMidiInstrument();
    EXPECT_TRUE(list.Add(*unnumbered));
    EXPECT_EQ(unnumbered->GetNumber(), 2u);
    // Adding again answers true and leaves the count alone: the answer means that the instrument
    // is in this list, not that it was added just now.
    EXPECT_TRUE(list.Add(*unnumbered));
    EXPECT_EQ(list.GetCount(), 2) << "no duplicates";
    // It brings its own number, which the list keeps. With 1, 2 and 9 taken the next one is 10:
    // the gap from 3 to 8 isn't filled.
    auto* numbered = new CMidiInstrument(9);
    EXPECT_TRUE(list.Add(*numbered));
    EXPECT_EQ(list.CreateInstrument()->GetNumber(), 10u) << "numbers go on after the highest taken";

    CMidiInstrumentList other;
    EXPECT_FALSE(other.Add(*first)) << "an instrument of another list stays there";
    EXPECT_FALSE(other.Contains(*first));
}

// The first call makes the instrument and puts it in the list, later calls find it again. The own
// values are read because an instrument without a staff answers 0 for a sentinel too, so
// GetProgram couldn't show that 0 is really stored.
TEST_F(MidiInstrumentTest, PercussionInstrumentIsMadeOnce)
{
    CMidiInstrumentList list;
    CMidiInstrument* percussion = list.GetPercussionInstrument();
    EXPECT_EQ(list.GetPercussionInstrument(), percussion);
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(percussion->GetName(), "Percussion");
    EXPECT_TRUE(percussion->IsPercussion());
    EXPECT_EQ(percussion->GetOwnProgram(), 0);
    EXPECT_EQ(percussion->GetOwnTransposition(), 0);
}

// The own-channel flag has two meanings. Without a leader it is a stored flag shared by the
// instruments of one output; with a leader it is derived and tells whether the instrument plays on
// another output than the leader. Channel 3 is the shared output here, channel 4 the other.
TEST_F(MidiInstrumentTest, OwnChannelAndLeaderFollowTheListLeader)
{
    CMidiInstrumentList list;
    CMidiInstrument* leader = list.CreateInstrument();
    CMidiInstrument* sharing = list.CreateInstrument();
    CMidiInstrument* apart = list.CreateInstrument();
    for (CMidiInstrument* instrument : { leader, sharing })
        instrument->SetChannel(3);
    apart->SetChannel(4);

    apart->SetOwnChannelFlag(false);
    EXPECT_FALSE(apart->GetOwnChannelFlag()) << "without a leader its own flag counts";
    leader->SetOwnChannelFlag(true);
    EXPECT_TRUE(sharing->GetOwnChannelFlag()) << "set on every instrument of the same output";
    EXPECT_FALSE(apart->GetOwnChannelFlag());

    // From here the answers turn round: sharing goes from true to false because it plays on the
    // leader's channel 3, and apart from false to true because it is on channel 4, though neither
    // flag was set again.
    leader->SetLeader(true);
    EXPECT_EQ(list.GetLeader(), leader);
    EXPECT_TRUE(leader->IsLeader());
    EXPECT_TRUE(sharing->IsLeader()) << "it shares the leader's output";
    EXPECT_FALSE(apart->IsLeader());
    EXPECT_FALSE(sharing->GetOwnChannelFlag()) << "with a leader: whether it plays elsewhere";
    EXPECT_TRUE(apart->GetOwnChannelFlag());

    apart->SetLeader(false);
    EXPECT_EQ(list.GetLeader(), leader) << "a leader elsewhere stays";
    // Sharing was never made leader itself, but it is on the leader's output, so clearing the flag
    // through it leaves the list without a leader.
    sharing->SetLeader(false);
    EXPECT_EQ(list.GetLeader(), nullptr);

    CMidiInstrument loose;
    loose.SetLeader(true);
    loose.SetOwnChannelFlag(true);
    EXPECT_TRUE(loose.IsLeader()) << "an instrument of no list keeps its flags";
    EXPECT_TRUE(loose.GetOwnChannelFlag());
}

TEST_F(MidiInstrumentTest, CopySettingsTakesTheOutputAndProgram)
{
    CMidiInstrument source;
    source.SetProgram(7);
    source.SetChannel(2);
    source.SetDevice(3);
    source.SetOwnTransposition(4);
    source.SetLocked(true);
    source.SetPercussion(true);
    // Set on the source only so that a copied pan would show in the flag of the copy.
    source.SetPan(10);
    CMidiInstrument copy;
    copy.CopySettings(source);
    EXPECT_EQ(copy.GetOwnProgram(), 7);
    EXPECT_EQ(copy.GetChannel(), 2);
    EXPECT_EQ(copy.GetDevice(), 3u);
    EXPECT_EQ(copy.GetOwnTransposition(), 4);
    EXPECT_TRUE(copy.IsLocked());
    EXPECT_TRUE(copy.IsPercussion());
    EXPECT_FALSE(copy.IsPanSet()) << "pan and volume stay";
}

// Instrument and staff voice point at each other, so whichever is destroyed first has to clear the
// other's pointer. The first half destroys the list with its instruments, the second half the
// staff.
TEST_F(MidiInstrumentTest, EitherSideMayGoFirst)
{
    auto list = std::make_unique<CMidiInstrumentList>();
    // The document must know the list before the staff is added, since the new staff's voice
    // instruments are put into the document's list.
    document.instruments = list.get();
    COperationRecorder recorder(&document, nullptr, &document.idCounter);
    CStaff* listed = score.GetPart(0)->GetSystemManager()->AddStaff(recorder, CStaff::kNormal, 1);
    ASSERT_NE(listed, nullptr);
    ASSERT_NE(listed->GetOwnVoiceInstrument(0), nullptr);
    EXPECT_EQ(listed->GetOwnVoiceInstrument(0)->GetList(), list.get());
    list.reset();
    // The document holds a plain pointer and outlives the list, so it is cleared by hand.
    document.instruments = nullptr;
    for (int voice = 0; voice < CStaff::kVoiceCount; ++voice)
        EXPECT_EQ(listed->GetOwnVoiceInstrument(voice), nullptr) << "the slot let go of the destroyed instrument";

    CMidiInstrumentList kept;
    // This staff belongs to no score, so the test deletes it itself.
    auto* staffAlone = new CStaff(99);
    CMidiInstrument* instrument = kept.CreateInstrument();
    staffAlone->SetVoiceInstrument(instrument, 2);
    EXPECT_EQ(instrument->GetStaff(), staffAlone);
    delete staffAlone;
    EXPECT_EQ(instrument->GetStaff(), nullptr) << "the listed instrument forgets the staff";
    EXPECT_EQ(instrument->GetVoice(), -1);
    EXPECT_TRUE(kept.Contains(*instrument));
}

// Events and notes are counted apart, and the flag goes up when either count leaves or reaches
// zero. Steps between other counts, such as 1 to 2, leave it as it is.
TEST_F(MidiInstrumentTest, AllocationIsNeededWhenACountLeavesOrReachesZero)
{
    CMidiInstrument instrument;
    EXPECT_FALSE(instrument.IsAllocationNeeded());
    instrument.AddEventUse();
    EXPECT_TRUE(instrument.IsAllocationNeeded()) << "0 to 1";
    // Nothing but this call lowers the flag in the test, so it is cleared before each step that
    // has to show whether the flag is raised anew.
    instrument.SetAllocationNeeded(false);
    instrument.AddEventUse();
    EXPECT_FALSE(instrument.IsAllocationNeeded()) << "1 to 2";
    instrument.AddNoteUse();
    EXPECT_TRUE(instrument.IsAllocationNeeded()) << "the note count 0 to 1";
    instrument.SetAllocationNeeded(false);
    instrument.ReleaseEventUse();
    EXPECT_FALSE(instrument.IsAllocationNeeded()) << "2 to 1";
    instrument.ReleaseEventUse();
    EXPECT_TRUE(instrument.IsAllocationNeeded()) << "1 to 0";
    instrument.SetAllocationNeeded(false);
    instrument.ReleaseNoteUse();
    EXPECT_TRUE(instrument.IsAllocationNeeded());
    EXPECT_EQ(instrument.GetEventUses(), 0);
    EXPECT_EQ(instrument.GetNoteUses(), 0);
}

} // namespace
} // namespace ov
