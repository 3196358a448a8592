// The instrument list of a document: ids from the document's counter,
// instruments for tracks, lazy channel allocation in instrument order,
// what it loads and sends before playback, and the model's instrument
// calls with their undo.

#include "MIDI/Instruments/MidiInstrumentList.h"

#include "MIDI/Model/Midi.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/MidiModelTestSupport.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Instruments/RecordingInstrumentOutput.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Staves/Staff.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

using test::MidiOnlyModel;
using test::RecordingInstrumentOutput;

// A MIDI-only model with two tracks whose document holds the list.
class MidiInstrumentListTest : public testing::Test {
protected:
    // The links run both ways: the list is built on the document, and the document gets the list's
    // address here, so calls that start at the model also find the list. The separate document
    // "operations" points at the same model, since the recorders reach it through that one.
    void SetUp() override
    {
        m.document.instruments = &list;
        m.document.model = &m.model;
        operations.midi = &m.model;
    }

    // The list keeps ownership of the returned instrument; tests hold it only as a borrowed
    // pointer that ends with Remove.
    CMidiInstrument* MakeInstrument(DWORD device, BYTE channel)
    {
        CMidiInstrument* instrument = list.CreateInstrument();
        instrument->SetDevice(device);
        instrument->SetChannel(channel);
        return instrument;
    }

    // Members are destroyed in reverse order, so the list goes before the document it points to,
    // and the output goes last of all.
    RecordingInstrumentOutput output;
    MidiOnlyModel m{ { { 4, 4 } }, 2 };
    // What the MIDI operations reach the model through.
    test::FakeScoreDocument operations;
    CMidiInstrumentList list{ &m.document };
};

// Traces the counter from 500: create takes 501, the model 502, and Add numbers the instrument
// without an id 503. The one that brings 900 keeps it and leaves the counter alone, so the next is
// 504 and not 901.
TEST_F(MidiInstrumentListTest, IdsComeFromTheDocumentCounter)
{
    m.document.idCounter = 500;
    CMidiInstrument* created = list.CreateInstrument();
    EXPECT_EQ(created->GetId(), 501);
    EXPECT_EQ(m.model.NewId(), 502) << "the model's next object takes the following id";
    auto* unnumbered = new CMidiInstrument();
    list.Add(*unnumbered);
    EXPECT_EQ(unnumbered->GetId(), 503);
    auto* numbered = new CMidiInstrument(900);
    list.Add(*numbered);
    EXPECT_EQ(list.CreateInstrument()->GetId(), 504) << "the document's counter alone numbers";
    EXPECT_EQ(list.FindById(900), numbered);
    EXPECT_EQ(list.FindById(901), nullptr);
}

// Removing an instrument must also clear the list's own pointers to it, or the solo and percussion
// getters would return a deleted object.
TEST_F(MidiInstrumentListTest, RemoveDeletesAndForgetsSoloAndPercussion)
{
    CMidiInstrument* percussion = list.GetPercussionInstrument();
    CMidiInstrument* solo = MakeInstrument(0, 2);
    list.SetSoloInstrument(solo);
    list.Remove(*solo);
    list.Remove(*percussion);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetSoloInstrument(), nullptr);
    EXPECT_NE(list.GetPercussionInstrument(), nullptr) << "a new one is made";

    // This instrument lives on the stack, so Remove must leave one that isn't in the list
    // untouched. The count of 1 at the end is the percussion instrument that the getter above made
    // anew.
    CMidiInstrument loose;
    list.Remove(loose);
    list.SetSoloInstrument(&loose);
    EXPECT_EQ(list.GetSoloInstrument(), nullptr) << "an instrument of no list is no solo instrument";
    EXPECT_EQ(list.GetCount(), 1);
}

// Lookups allocate on demand: the first one after a use count leaves or reaches zero runs the
// allocation, which also sorts the list. Until then the list keeps its creation order.
TEST_F(MidiInstrumentListTest, AllocationRunsOnceAfterAUseChangeInInstrumentOrder)
{
    CMidiInstrument* late = MakeInstrument(2, 0);
    CMidiInstrument* early = MakeInstrument(1, 5);
    CMidiInstrument* middle = MakeInstrument(1, 9);
    EXPECT_EQ(list.FindByChannel(5), early);
    EXPECT_EQ(output.allocations, 0) << "no use changed";
    EXPECT_EQ(list.GetInstrument(0), late) << "not sorted without allocation";

    late->AddEventUse();
    EXPECT_TRUE(late->IsAllocationNeeded());
    // 0x109 & 0xFF is 9, which is the channel of the middle instrument. This call is also the one
    // that triggers the pending allocation.
    EXPECT_EQ(list.FindByChannel(0x109), middle) << "the channel's low byte";
    EXPECT_EQ(output.allocations, 1);
    EXPECT_FALSE(late->IsAllocationNeeded());
    // The sort compares device first: (1, 5), (1, 9), then (2, 0), although the last was created
    // first and has the lowest channel.
    const std::vector<CMidiInstrument*> order = { list.GetInstrument(0), list.GetInstrument(1), list.GetInstrument(2) };
    EXPECT_EQ(order, (std::vector<CMidiInstrument*>{ early, middle, late })) << "by device, then channel";
    list.FindByChannel(0);
    EXPECT_EQ(output.allocations, 1) << "a second lookup does not allocate";
    EXPECT_EQ(list.FindByChannel(3), nullptr);

    // Going from 1 to 0 uses raises the request again. While an instrument is registered with the
    // output, UpdateAllocation returns false without allocating and keeps the request for a later
    // call.
    late->ReleaseEventUse();
    output.registered.insert(middle);
    EXPECT_FALSE(list.UpdateAllocation()) << "an instrument holds a channel slot";
    EXPECT_EQ(output.allocations, 1);
    EXPECT_TRUE(late->IsAllocationNeeded()) << "the request waits";
    output.registered.clear();
    // A failed allocation still uses up the request. The next call returns true while the output
    // is set to answer false, so it can't have asked the output again.
    output.allocationResult = false;
    EXPECT_FALSE(list.UpdateAllocation()) << "the allocation's answer";
    EXPECT_EQ(output.allocations, 2);
    EXPECT_TRUE(list.UpdateAllocation()) << "nothing asked";

    list.MarkAllForAllocation();
    output.allocationResult = true;
    EXPECT_TRUE(m.model.UpdateChannelAllocation());
    EXPECT_EQ(output.allocations, 3);
}

// With a document, the pending request and the registered instrument would make UpdateAllocation
// return false. Without one it returns true before either matters.
TEST_F(MidiInstrumentListTest, ListWithoutDocumentNeverAllocates)
{
    CMidiInstrumentList own;
    CMidiInstrument* instrument = own.CreateInstrument();
    instrument->AddEventUse();
    output.registered.insert(instrument);
    EXPECT_TRUE(own.UpdateAllocation());
    EXPECT_EQ(output.allocations, 0);
    EXPECT_EQ(own.GetNameSet(), 0);
}

// A track without a linked staff picks its instrument by channel, held within 0 to 15; a track
// linked to a staff picks it by voice. If no instrument has the channel, a new one is added to the
// list.
TEST_F(MidiInstrumentListTest, InstrumentForTrackByVoiceOrChannel)
{
    COperationRecorder recorder(&operations, nullptr, &m.document.idCounter);
    CMidiTrack& track = *m.part->GetTrack(1);
    CMidiInstrument* zero = MakeInstrument(1, 0);
    CMidiInstrument* fifteen = MakeInstrument(1, 15);
    EXPECT_EQ(list.GetInstrumentForTrack(recorder, track, 20, 0, false), fifteen) << "channel 20 looks for 15";
    EXPECT_EQ(list.GetInstrumentForTrack(recorder, track, -1, 0, false), zero) << "a negative value is channel 0";

    // No instrument is on channel 9 yet, so this call has to make one. It takes program 25 and the
    // percussion flag from the arguments, and its id from the counter handed to the recorder.
    const int count = list.GetCount();
    output.firstEnabledDevice = 3;
    CMidiInstrument* made = list.GetInstrumentForTrack(recorder, track, 9, 25, true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(list.GetCount(), count + 1);
    EXPECT_EQ(made->GetChannel(), 9);
    EXPECT_EQ(made->GetDevice(), 3u) << "the first enabled device";
    EXPECT_EQ(made->GetProgram(), 25);
    EXPECT_TRUE(made->IsPercussion());
    EXPECT_TRUE(made->IsLocked());
    EXPECT_EQ(made->GetOwnTransposition(), 0);
    EXPECT_EQ(made->GetId(), m.document.idCounter) << "the recorder's id";

    CStaff staff(99);
    CMidiTrack& staffTrack = *m.part->GetTrack(2);
    staffTrack.LinkScoreObject(&staff);
    const CMidiInstrument* voice3 = list.GetInstrumentForTrack(recorder, staffTrack, 7, 0, false);
    EXPECT_EQ(voice3, staff.GetOwnVoiceInstrument(3)) << "voice 7 is voice 3";
    const CMidiInstrument* voice0 = list.GetInstrumentForTrack(recorder, staffTrack, -4, 0, false);
    EXPECT_EQ(voice0, staff.GetOwnVoiceInstrument(0));
    EXPECT_NE(voice0, nullptr);
    // The track belongs to the fixture and outlives the local staff, so the link has to be cleared
    // before the staff is destroyed.
    staffTrack.LinkScoreObject(nullptr);
}

// Insert, program change and delete each record one undo step. Undoing them in reverse brings the
// instrument back with program 31, then sets 30, then removes it.
TEST_F(MidiInstrumentListTest, InsertAndDeleteAreUndoable)
{
    COperationHistory history;
    history.SetDocument(&operations);
    COperationRecorder recorder(&operations, &history, &m.document.idCounter);
    CMidiInstrument* inserted = CMidiInstrument::Insert(recorder, m.model, 30, 2, 6, false, true);
    ASSERT_NE(inserted, nullptr);
    // The id is kept because the pointer can't be used after Delete; from there on the instrument
    // is looked up by id.
    const LONG id = inserted->GetId();
    EXPECT_EQ(inserted->GetProgram(), 30);
    EXPECT_EQ(m.model.FindByChannel(6), static_cast<DWORD>(id));
    inserted->ChangeProgram(recorder, 31);
    EXPECT_EQ(inserted->GetProgram(), 31);
    inserted->Delete(recorder);
    EXPECT_EQ(list.FindById(id), nullptr);
    EXPECT_EQ(history.GetUndoCount(), 3);

    history.Undo();
    ASSERT_NE(list.FindById(id), nullptr);
    EXPECT_EQ(list.FindById(id)->GetProgram(), 31);
    EXPECT_EQ(list.FindById(id)->GetChannel(), 6);
    history.Undo();
    EXPECT_EQ(list.FindById(id)->GetProgram(), 30);
    history.Undo();
    EXPECT_EQ(list.FindById(id), nullptr);
    history.Redo();
    EXPECT_NE(list.FindById(id), nullptr);
}

// Loading state and sending setups skip instruments without uses, while SustainOffAll reaches all
// of them.
TEST_F(MidiInstrumentListTest, LoadStateAndSetupsCoverUsedInstrumentsOnly)
{
    CMidiInstrument* used = MakeInstrument(1, 2);
    CMidiInstrument* unused = MakeInstrument(1, 3);
    used->AddEventUse();
    used->SetPan(20);
    used->SetCurrentProgram(5);
    unused->SetPan(30);
    // The setters above have already reported to the output slot, so their calls are dropped to
    // leave only those made by LoadStateAt.
    output.slotCalls.clear();

    list.LoadStateAt(0);
    EXPECT_EQ(used->GetPan(), 64) << "no controller event: the default";
    EXPECT_FALSE(used->IsPanSet());
    EXPECT_EQ(used->GetVolume(), 100);
    EXPECT_EQ(used->GetOwnCurrentProgram(), CMidiInstrument::kNoProgram);
    EXPECT_EQ(unused->GetPan(), 30) << "an unused instrument keeps its values";
    ASSERT_EQ(output.slotCalls.size(), 2u);
    EXPECT_EQ(output.slotCalls[0].what, "pan");
    EXPECT_EQ(output.slotCalls[1].what, "volume");

    list.SendAllSetups();
    ASSERT_EQ(output.sent.size(), 4u) << "reset, program, pan, volume of the used instrument";
    // The top byte holds the device and the low byte the status: 0xB0 for a controller message,
    // plus channel 2.
    EXPECT_EQ(output.sent[0] >> 24, 1u);
    EXPECT_EQ(output.sent[0] & 0xFF, 0xB2u);
    output.sent.clear();
    list.SustainOffAll();
    EXPECT_EQ(output.sent.size(), 2u) << "every instrument";
}

} // namespace
} // namespace ov
