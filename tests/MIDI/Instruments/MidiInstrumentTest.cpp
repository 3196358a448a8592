// Instruments of staff voices: values that follow the staff's template row,
// the document's list with its numbering, percussion and solo instrument,
// the links between instruments and staff voices when either goes, what an
// instrument sends to its output and its recorded program change.

#include "MIDI/Instruments/MidiInstrument.h"

#include "MIDI/Instruments/MidiInstrumentList.h"
#include "MIDI/Instruments/RecordingInstrumentOutput.h"
#include "MIDI/Timer/Timer16Facade.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/InstrumentTemplateList.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ov {
namespace {

using test::FakeScoreDocument;
using test::RecordingInstrumentOutput;

// A packed channel message as the output receives it.
DWORD Message(DWORD device, DWORD status, DWORD data1, DWORD data2)
{
    // The device fills the top byte, then come data2, data1 and the status in the lowest.
    // Message(2, 0xB5, 10, 20) gives 0x02140AB5. Each argument must fit its byte, or it would run
    // into its neighbour.
    return device << 24 | status | data1 << 8 | data2 << 16;
}

// A score of one staff on template row 0 (program 40, transposition -12).
class MidiInstrumentTest : public testing::Test {
protected:
    // The template row is installed before the part is built, so the staff's instruments have a
    // row to follow from the start.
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

    // Works on a copy of the list and hands it back through the score's setter, which is how a
    // changed row reaches the instruments that follow it. Both values must fit 16 bits.
    void SetTemplate(int program, int transposition)
    {
        CInstrumentTemplateList templates = score.GetInstrumentTemplates();
        templates.GetTemplate(0).program = static_cast<std::int16_t>(program);
        templates.GetTemplate(0).transposition = static_cast<std::int16_t>(transposition);
        score.SetInstrumentTemplates(templates);
    }

    // Declared before the score, so it is still alive when the score that points to it is
    // destroyed.
    FakeScoreDocument document;
    CScore score;
    // Borrowed from the score's first part, which owns it.
    CStaff* staff = nullptr;
};

// Program 255 and transposition 100 are the sentinels for "no own value"; any other value counts
// as the instrument's own.
struct ResolvedCase {
    const char* what;
    bool withStaff;
    BYTE program;
    int transposition;
    bool templateChanged; // the template row becomes program 50, +2
    int expectedProgram;
    int expectedTransposition;
};

// A getter resolves in three steps: the own value if there is one, else the staff's template row,
// else 0 when there is no staff. The row is read at the time of the call and isn't copied into the
// instrument.
TEST_F(MidiInstrumentTest, ResolvedValuesFollowOwnValueStaffOrZero)
{
    const ResolvedCase cases[] = {
        { "sentinels take the template row", true, 255, 100, false, 40, -12 },
        { "own values win over the row", true, 12, 5, false, 12, 5 },
        { "a changed row changes the followers", true, 255, 100, true, 50, 2 },
        { "own values ignore a changed row", true, 12, 5, true, 12, 5 },
        { "without a staff the sentinels are 0", false, 255, 100, false, 0, 0 },
        { "without a staff own values", false, 7, -3, false, 7, -3 },
    };
    for (const ResolvedCase& c : cases) {
        // The staff cases share one instrument and one row, so each turn sets both afresh;
        // otherwise program 50 from one case would leak into the next.
        SetTemplate(40, -12);
        CMidiInstrument loose;
        CMidiInstrument* instrument = c.withStaff ? staff->GetVoiceInstrument(2) : &loose;
        instrument->SetProgram(c.program);
        instrument->SetOwnTransposition(c.transposition);
        // Changed after the own values are set, which shows that followers move from 40 to 50
        // without being set again.
        if (c.templateChanged)
            SetTemplate(50, 2);
        EXPECT_EQ(instrument->GetProgram(), c.expectedProgram) << c.what;
        // As long as no current program has been set, the getter falls back to the resolved
        // program.
        EXPECT_EQ(instrument->GetCurrentProgram(), c.expectedProgram) << c.what << ": no program met yet";
        EXPECT_EQ(instrument->GetTransposition(), c.expectedTransposition) << c.what;
        EXPECT_EQ(instrument->HasOwnProgram(), c.program != 255) << c.what;
        EXPECT_EQ(instrument->HasOwnTransposition(), c.transposition != 100) << c.what;
    }
}

// An instrument on a staff passes its name on to the staff and takes the drum flag from the
// template row, so its own percussion flag has no effect there. A loose instrument uses its own
// fields.
TEST_F(MidiInstrumentTest, NameAndDrumFlagComeFromTheStaff)
{
    CMidiInstrument* instrument = staff->GetVoiceInstrument(0);
    instrument->SetName("Flute");
    EXPECT_EQ(staff->GetName(), "Flute") << "the staff is renamed";
    EXPECT_EQ(instrument->GetName(), "Flute");
    // Gives the voice for an instrument on a staff, here 0, and the channel for a loose one, 6
    // further down.
    EXPECT_EQ(instrument->GetVoiceOrChannel(), 0);
    instrument->SetPercussion(true);
    EXPECT_FALSE(instrument->IsPercussion()) << "the template row is no drum row";

    CMidiInstrument loose;
    loose.SetName("Own");
    loose.SetChannel(6);
    loose.SetPercussion(true);
    EXPECT_EQ(loose.GetName(), "Own");
    EXPECT_TRUE(loose.IsPercussion());
    EXPECT_EQ(loose.GetVoiceOrChannel(), 6);
}

// A clone belongs to no staff or list and so has no row to follow. Values that the original only
// resolves through the staff, 40 and -12, are therefore stored in the clone as its own.
TEST_F(MidiInstrumentTest, CloneStoresEveryResolvedValue)
{
    CMidiInstrument* instrument = staff->GetVoiceInstrument(1);
    instrument->SetChannel(4);
    instrument->SetDevice(2);
    instrument->SetLocked(true);
    const std::unique_ptr<CMidiInstrument> clone = instrument->Clone();
    EXPECT_EQ(clone->GetId(), instrument->GetId());
    EXPECT_EQ(clone->GetStaff(), nullptr);
    EXPECT_EQ(clone->GetList(), nullptr);
    EXPECT_EQ(clone->GetOwnProgram(), 40);
    EXPECT_EQ(clone->GetOwnTransposition(), -12);
    EXPECT_EQ(clone->GetVoice(), 1);
    EXPECT_EQ(clone->GetChannel(), 4);
    EXPECT_EQ(clone->GetDevice(), 2u);
    EXPECT_TRUE(clone->IsLocked());
    EXPECT_EQ(clone->GetName(), staff->GetName());
    // The clone keeps voice number 1, but the staff's slot must still point to the original.
    EXPECT_EQ(staff->GetOwnVoiceInstrument(1), instrument) << "the clone takes no slot";
}

// An output is the pair of device and channel. With a solo instrument set, an instrument is muted
// exactly when its pair differs from the solo one's, and SendState reports this to the engine as
// 128 for muted and 0 for heard.
TEST_F(MidiInstrumentTest, SoloMutesEveryOtherOutputInMessage129)
{
    RecordingInstrumentOutput output;
    CMidiInstrumentList list;
    CMidiInstrument* solo = list.CreateInstrument();
    CMidiInstrument* sharing = list.CreateInstrument();
    CMidiInstrument* otherChannel = list.CreateInstrument();
    CMidiInstrument* otherDevice = list.CreateInstrument();
    for (CMidiInstrument* instrument : { solo, sharing, otherDevice })
        instrument->SetChannel(3);
    otherChannel->SetChannel(4);
    // It has the solo instrument's channel but another device, so comparing channels alone would
    // wrongly leave it audible.
    otherDevice->SetDevice(1);

    solo->SetSolo(true);
    const std::vector<std::pair<CMidiInstrument*, bool>> expected = {
        { solo, false }, { sharing, false }, { otherChannel, true }, { otherDevice, true }
    };
    for (const auto& [instrument, muted] : expected) {
        EXPECT_EQ(instrument->IsMuted(), muted) << "channel " << int(instrument->GetChannel()) << " device "
                                                << instrument->GetDevice();
        EXPECT_EQ(instrument->IsSolo(), !muted);
        output.engine.clear();
        instrument->SendState();
        ASSERT_EQ(output.engine.size(), 1u);
        EXPECT_EQ(output.engine[0], PackChannelCode(129, instrument->GetDevice(), instrument->GetChannel(),
                                                    muted ? 128 : 0));
    }

    // Without a solo instrument the stored mute flags decide again. SetMute writes the flag to all
    // instruments on the same output, so muting one also mutes the former solo instrument on
    // channel 3.
    solo->SetSolo(false);
    otherChannel->SetMute(false);
    EXPECT_FALSE(otherChannel->IsMuted()) << "without a solo instrument its own flag counts";
    sharing->SetMute(true);
    EXPECT_TRUE(solo->IsMuted()) << "every sharer of the output is muted";
    EXPECT_TRUE(sharing->IsMuted());
    EXPECT_FALSE(otherChannel->IsMuted());
    EXPECT_FALSE(otherDevice->IsMuted());
}

// Messages must go out in this order: the controller reset (121) first, ahead of the values that
// have to hold after it, then program, pan (10) and volume (7). The engine codes are recorded in a
// list of their own.
TEST_F(MidiInstrumentTest, SendSetupSendsTheWholeStateInOrder)
{
    RecordingInstrumentOutput output;
    CMidiInstrument instrument;
    instrument.SetDevice(2);
    instrument.SetChannel(5);
    instrument.SetProgram(41);
    instrument.SetOwnTransposition(-12);
    // Pan is restored with true and volume with false, yet both are sent: the setup doesn't depend
    // on that argument.
    instrument.RestorePan(20, true);
    instrument.RestoreVolume(90, false);
    instrument.SendSetup();
    const std::vector<DWORD> sent = {
        Message(2, 0xB5, 121, 0), Message(2, 0xC5, 41, 0), Message(2, 0xB5, 10, 20), Message(2, 0xB5, 7, 90)
    };
    EXPECT_EQ(output.sent, sent);
    // The cast turns -12 into its unsigned bit pattern, 0xFFFFFFF4, before it is packed.
    const std::vector<DWORD> engine = { PackChannelCode(130, 2, 5, static_cast<DWORD>(-12)),
                                        PackChannelCode(129, 2, 5, 4) };
    EXPECT_EQ(output.engine, engine);

    output.sent.clear();
    // Setting the current program sends no channel message by itself, as only the two "off"
    // messages follow. It takes the place of program 41 in the next setup.
    instrument.SetCurrentProgram(7);
    instrument.AllNotesOff();
    instrument.SustainOff();
    // Controller 123 is all notes off, and controller 64 with value 0 releases the sustain pedal.
    const std::vector<DWORD> offs = { Message(2, 0xB5, 123, 0), Message(2, 0xB5, 64, 0) };
    EXPECT_EQ(output.sent, offs);
    output.sent.clear();
    instrument.SendSetup();
    ASSERT_EQ(output.sent.size(), 4u);
    EXPECT_EQ(output.sent[1], Message(2, 0xC5, 7, 0)) << "the current program is sent";
}

// Guards the packing of messages. A channel of 255 would spill over the status byte, so 0 is used
// for sending while the stored value stays as it is.
TEST_F(MidiInstrumentTest, ChannelWithoutValueAndDeviceWithoutSlotAreKeptOutOfTheMessages)
{
    RecordingInstrumentOutput output;
    CMidiInstrument instrument;
    instrument.SetDevice(1);
    ASSERT_EQ(instrument.GetChannel(), CMidiInstrument::kNoChannel);
    instrument.AllNotesOff();
    instrument.SendState();
    ASSERT_EQ(output.sent.size(), 1u);
    EXPECT_EQ(output.sent[0], Message(1, 0xB0, 123, 0)) << "channel 255 plays as channel 0";
    ASSERT_EQ(output.engine.size(), 1u);
    EXPECT_EQ(output.engine[0], PackChannelCode(129, 1, 0, 0));
    EXPECT_EQ(instrument.GetChannel(), CMidiInstrument::kNoChannel) << "the stored channel stays";

    output.sent.clear();
    output.engine.clear();
    // 200 is 0xC8, so the top bit of the packed message would be set. Nothing is sent for such a
    // device, to the channel or to the engine.
    instrument.SetDevice(200);
    instrument.SendSetup();
    instrument.AllNotesOff();
    EXPECT_TRUE(output.sent.empty()) << "a device above 127 would be read as an engine code";
    EXPECT_TRUE(output.engine.empty());
}

// Each setter also reports its value to the output slot. What arrives is the value after the
// setter's own conversion, which can differ from the argument.
TEST_F(MidiInstrumentTest, SettersTellTheOutputSlot)
{
    RecordingInstrumentOutput output;
    CMidiInstrument* instrument = staff->GetVoiceInstrument(0);
    instrument->SetPan(30);
    instrument->SetVolume(80);
    // -12 equals the template row's transposition, so it is stored as the sentinel, and the slot
    // is told 100 rather than -12.
    instrument->SetTransposition(-12);
    instrument->SetTransposition(3);
    // Here the slot gets a resolved value instead: 255 means no program, so it is told 40 from the
    // template row.
    instrument->SetCurrentProgram(255);
    ASSERT_EQ(output.slotCalls.size(), 5u);
    const std::vector<std::pair<std::string, int>> expected = {
        { "pan", 30 }, { "volume", 80 }, { "transposition", 100 }, { "transposition", 3 }, { "program", 40 }
    };
    for (std::size_t index = 0; index < expected.size(); ++index) {
        EXPECT_EQ(output.slotCalls[index].what, expected[index].first) << index;
        EXPECT_EQ(output.slotCalls[index].value, expected[index].second) << index;
        EXPECT_EQ(output.slotCalls[index].instrument, instrument->GetId());
    }
    EXPECT_TRUE(instrument->IsPanSet());
    EXPECT_TRUE(instrument->IsVolumeSet());

    // The slot's values are program, volume, pan and transposition, in that order. Reading them
    // back changes the current program only, and -12 replaces the 3 set above by the sentinel,
    // because it matches the row.
    output.slot = { 12, 70, 100, -12 };
    instrument->SyncFromPortSetup();
    EXPECT_EQ(instrument->GetCurrentProgram(), 12);
    EXPECT_EQ(instrument->GetProgram(), 40) << "the own program stays";
    EXPECT_EQ(instrument->GetVolume(), 70);
    EXPECT_EQ(instrument->GetPan(), 100);
    EXPECT_EQ(instrument->GetOwnTransposition(), CMidiInstrument::kTemplateTransposition)
        << "the template's transposition is stored as the sentinel";
}

// The new program is compared with the resolved one. The instrument stores 255 but plays 40
// through its row, so a change to 40 records nothing.
TEST_F(MidiInstrumentTest, ChangeProgramRecordsOnlyAChange)
{
    COperationHistory history;
    history.SetDocument(&document);
    document.score = &score;
    COperationRecorder recorder(&document, &history, &document.idCounter);
    CMidiInstrument* instrument = staff->GetVoiceInstrument(0);
    instrument->ChangeProgram(recorder, 40);
    EXPECT_EQ(history.GetUndoCount(), 0) << "the program it plays already";
    instrument->ChangeProgram(recorder, 12);
    EXPECT_EQ(history.GetUndoCount(), 1);
    EXPECT_EQ(instrument->GetProgram(), 12);
    history.Undo();
    EXPECT_EQ(instrument->GetProgram(), 40);
    // Undo has to restore the sentinel and not the number 40, or the instrument would stop
    // following its template row.
    EXPECT_FALSE(instrument->HasOwnProgram());
}

// SetTransposition compares its argument with the row: -12 matches and becomes the sentinel, so
// the instrument goes on following the staff, while 5 is kept as its own value.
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
    instrument->SetTransposition(-12);
    EXPECT_EQ(instrument->GetOwnTransposition(), CMidiInstrument::kTemplateTransposition)
        << "the template's value is stored as the sentinel";
    instrument->SetTransposition(5);
    EXPECT_EQ(instrument->GetTransposition(), 5);

    CMidiInstrument loose;
    EXPECT_EQ(loose.GetProgram(), 0) << "without a staff the sentinels answer 0";
    EXPECT_EQ(loose.GetTransposition(), 0);
    // With no staff there is no row to compare with, so -12 is stored as it is.
    loose.SetTransposition(-12);
    EXPECT_EQ(loose.GetOwnTransposition(), -12);
}

// The defaults, 64 for pan and 100 for volume, are returned without counting as set. The flags
// tell a chosen value from a default one, which the number alone can't do.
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

// A list without a document numbers by itself, going on after the highest id it holds: 1, 2, then
// 10 once 9 has come in. A list with a document uses that document's counter instead.
TEST_F(MidiInstrumentTest, ListNumbersAndKeepsEachInstrumentOnce)
{
    CMidiInstrumentList list;
    CMidiInstrument* first = list.CreateInstrument();
    EXPECT_EQ(first->GetId(), 1);
    EXPECT_EQ(first->GetList(), &list);
    auto* unnumbered = new CMidiInstrument();
    EXPECT_TRUE(list.Add(*unnumbered));
    EXPECT_EQ(unnumbered->GetId(), 2);
    // Adding an instrument again succeeds without effect: it keeps its id and its single entry, so
    // the list won't destroy it twice.
    EXPECT_TRUE(list.Add(*unnumbered));
    EXPECT_EQ(list.GetCount(), 2) << "no duplicates";
    auto* numbered = new CMidiInstrument(9);
    EXPECT_TRUE(list.Add(*numbered));
    EXPECT_EQ(list.CreateInstrument()->GetId(), 10) << "ids go on after the highest taken";

    CMidiInstrumentList other;
    // The refusal keeps each instrument in one list, since a list destroys its instruments when it
    // goes.
    EXPECT_FALSE(other.Add(*first)) << "an instrument of another list stays there";
    EXPECT_FALSE(other.Contains(*first));
}

// Made on the first request and then returned again. Its program and transposition are own values
// of 0 and not sentinels, so they count as set.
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

// Mute and solo belong to an output and not to a single instrument: solo and sharing are both on
// channel 3 and always answer alike, while apart is on channel 4.
TEST_F(MidiInstrumentTest, MuteAndSoloFollowTheListSoloInstrument)
{
    CMidiInstrumentList list;
    CMidiInstrument* solo = list.CreateInstrument();
    CMidiInstrument* sharing = list.CreateInstrument();
    CMidiInstrument* apart = list.CreateInstrument();
    for (CMidiInstrument* instrument : { solo, sharing })
        instrument->SetChannel(3);
    apart->SetChannel(4);

    apart->SetMute(false);
    EXPECT_FALSE(apart->IsMuted()) << "without a solo instrument its own flag counts";
    solo->SetMute(true);
    EXPECT_TRUE(sharing->IsMuted()) << "set on every instrument of the same output";
    EXPECT_FALSE(apart->IsMuted());

    solo->SetSolo(true);
    EXPECT_EQ(list.GetSoloInstrument(), solo);
    EXPECT_TRUE(solo->IsSolo());
    EXPECT_TRUE(sharing->IsSolo()) << "it shares the solo instrument's output";
    EXPECT_FALSE(apart->IsSolo());
    // The mute flag set above is still stored, but it is ignored while a solo instrument exists;
    // only the output is compared.
    EXPECT_FALSE(sharing->IsMuted()) << "with a solo instrument: whether it plays elsewhere";
    EXPECT_TRUE(apart->IsMuted());

    // Clearing solo works only from the solo instrument's own output. The call on channel 4
    // changes nothing, while the one from the sharing instrument on channel 3 ends it.
    apart->SetSolo(false);
    EXPECT_EQ(list.GetSoloInstrument(), solo) << "a solo instrument elsewhere stays";
    sharing->SetSolo(false);
    EXPECT_EQ(list.GetSoloInstrument(), nullptr);

    // Without a list there is no solo instrument to compare with, so both calls fall back on flags
    // in the instrument itself, and it can be solo and muted at once.
    CMidiInstrument loose;
    loose.SetSolo(true);
    loose.SetMute(true);
    EXPECT_TRUE(loose.IsSolo()) << "an instrument of no list keeps its flags";
    EXPECT_TRUE(loose.IsMuted());
}

// Copies program, channel, device, transposition, lock and percussion. Pan is set on the source to
// show that it does not come along.
TEST_F(MidiInstrumentTest, CopySettingsTakesTheOutputAndProgram)
{
    CMidiInstrument source;
    source.SetProgram(7);
    source.SetChannel(2);
    source.SetDevice(3);
    source.SetOwnTransposition(4);
    source.SetLocked(true);
    source.SetPercussion(true);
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

// Staff slots and instruments point at each other, so whichever is destroyed first has to clear
// the other's pointer, or a dangling one would remain.
TEST_F(MidiInstrumentTest, EitherSideMayGoFirst)
{
    // Held by a pointer so that the list can be destroyed in the middle of the test, while the
    // staff lives on.
    auto list = std::make_unique<CMidiInstrumentList>();
    document.instruments = list.get();
    COperationRecorder recorder(&document, nullptr, &document.idCounter);
    // The document must already know the list at this point, because the new staff's voice
    // instruments are put into it.
    CStaff* listed = score.GetPart(0)->GetSystemManager()->AddStaff(recorder, CStaff::kNormal, 1);
    ASSERT_NE(listed, nullptr);
    ASSERT_NE(listed->GetOwnVoiceInstrument(0), nullptr);
    EXPECT_EQ(listed->GetOwnVoiceInstrument(0)->GetList(), list.get());
    list.reset();
    // The document outlives this test's list, so its pointer is cleared by hand once the list is
    // gone.
    document.instruments = nullptr;
    for (int voice = 0; voice < CStaff::kVoiceCount; ++voice)
        EXPECT_EQ(listed->GetOwnVoiceInstrument(voice), nullptr) << "the slot let go of the destroyed instrument";

    CMidiInstrumentList kept;
    auto* staffAlone = new CStaff(99);
    CMidiInstrument* instrument = kept.CreateInstrument();
    staffAlone->SetVoiceInstrument(instrument, 2);
    EXPECT_EQ(instrument->GetStaff(), staffAlone);
    // Deleting the staff must not delete the instrument, which belongs to the list. It only loses
    // its link, and its voice goes back to -1.
    delete staffAlone;
    EXPECT_EQ(instrument->GetStaff(), nullptr) << "the listed instrument forgets the staff";
    EXPECT_EQ(instrument->GetVoice(), -1);
    EXPECT_TRUE(kept.Contains(*instrument));
}

// Event and note uses are counted apart, and each count raises the request only on a step between
// 0 and 1. The flag stays up until it is cleared, so the test lowers it before each step it wants
// to observe.
TEST_F(MidiInstrumentTest, AllocationIsNeededWhenACountLeavesOrReachesZero)
{
    CMidiInstrument instrument;
    EXPECT_FALSE(instrument.IsAllocationNeeded());
    instrument.AddEventUse();
    EXPECT_TRUE(instrument.IsAllocationNeeded()) << "0 to 1";
    instrument.SetAllocationNeeded(false);
    instrument.AddEventUse();
    EXPECT_FALSE(instrument.IsAllocationNeeded()) << "1 to 2";
    // The event count is already 2 here. The note count asks for an allocation all the same,
    // because its own first use is what matters.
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
