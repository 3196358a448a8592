// The event factory as one table: the class each status and meta type
// makes, fresh and unplaced, and the body of every meta event read back
// into a second one.

#include "MIDI/Events/MidiEventFactory.h"

#include "MIDI/Events/MidiChannelPressure.h"
#include "MIDI/Events/MidiControlEvent.h"
#include "MIDI/Events/MidiKeyPressure.h"
#include "MIDI/Events/MidiNote.h"
#include "MIDI/Events/MidiPitchBend.h"
#include "MIDI/Events/MidiProgramChange.h"
#include "MIDI/Events/MidiSysExEvent.h"
#include "MIDI/MetaEvents/MidiInstrumentNameText.h"
#include "MIDI/MetaEvents/MidiLyricText.h"
#include "MIDI/MetaEvents/MidiMetaData.h"
#include "MIDI/MetaEvents/MidiMetaEOT.h"
#include "MIDI/MetaEvents/MidiMetaKeySignature.h"
#include "MIDI/MetaEvents/MidiMetaNumber.h"
#include "MIDI/MetaEvents/MidiMetaSMPTE.h"
#include "MIDI/MetaEvents/MidiMetaText.h"
#include "MIDI/MetaEvents/MidiTempo.h"
#include "MIDI/MetaEvents/MidiTimeSignature.h"
#include "MIDI/MetaEvents/MidiTrackNameText.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeindex>
#include <typeinfo>

namespace ov {
namespace {

// The expected class for each meta type, written out apart from the factory so that the test does
// not compare the factory with itself. Numbers without a case of their own, including -1, expect
// the plain data class.
std::type_index MetaClassOf(int type)
{
    switch (type) {
    case 0:
    case 32:
    case 33:
        return typeid(CMidiMetaNumber);
    case 1:
    case 6:
    case 7:
    case 8:
    case 9:
        return typeid(CMidiMetaText);
    case 2:
        return typeid(CMidiCopyrightText);
    case 3:
        return typeid(CMidiTrackNameText);
    case 4:
        return typeid(CMidiInstrumentNameText);
    case 5:
        return typeid(CMidiLyricText);
    case 47:
        return typeid(CMidiMetaEOT);
    case 81:
        return typeid(CMidiTempo);
    case 84:
        return typeid(CMidiMetaSMPTE);
    case 88:
        return typeid(CMidiTimeSignature);
    case 89:
        return typeid(CMidiMetaKeySignature);
    default:
        return typeid(CMidiMetaData);
    }
}

TEST(MidiEventFactoryTest, EveryStatusMakesItsClass)
{
    // Statuses are given without channel bits, as the factory expects them. 247 is a type of its
    // own beside 240.
    const struct {
        int status;
        std::type_index made;
    } cases[] = {
        { 144, typeid(CMidiNote) },          { 160, typeid(CMidiKeyPressure) },
        { 176, typeid(CMidiControlEvent) },  { 192, typeid(CMidiProgramChange) },
        { 208, typeid(CMidiChannelPressure) }, { 224, typeid(CMidiPitchBend) },
        { 240, typeid(CMidiSysExEvent) },    { 247, typeid(CMidiSysCommon) },
    };
    for (const auto& c : cases) {
        const std::unique_ptr<CMidiTrackEvent> made = CreateMidiEvent(42, c.status, 0);
        ASSERT_NE(made, nullptr) << c.status;
        // typeid gives the real class only for an expression that names the object, so the pointer
        // is dereferenced into a reference first. The comparison is exact: a base or derived class
        // of the expected one would fail.
        const CMidiTrackEvent& event = *made;
        EXPECT_EQ(std::type_index(typeid(event)), c.made) << c.status;
        EXPECT_EQ(made->GetStatus(), c.status);
        EXPECT_EQ(made->GetId(), 42);
        // A fresh event belongs to no measure until one adds it.
        EXPECT_EQ(made->GetMeasure(), nullptr);
    }
    for (int status : { 0, 128, 0x91, 0xF1, 0xFE, 256, -1 })
        EXPECT_EQ(CreateMidiEvent(42, status, 0), nullptr) << status;
}

// Two events of the same type are made, and the body of the first is read into the second.
TEST(MidiEventFactoryTest, EveryMetaTypeMakesItsClassAndReadsItsOwnBody)
{
    // The loop starts at -1 to cover a type below the valid range. It still makes an event, and
    // GetSubType returns the -1 unchanged.
    for (int type = -1; type <= 127; ++type) {
        const std::unique_ptr<CMidiTrackEvent> made = CreateMidiEvent(7, CMidiTrackEvent::kMeta, type);
        ASSERT_NE(made, nullptr) << type;
        const CMidiTrackEvent& event = *made;
        EXPECT_EQ(std::type_index(typeid(event)), MetaClassOf(type)) << type;
        EXPECT_EQ(made->GetSubType(), type);
        EXPECT_EQ(made->GetTime(), 0);
        EXPECT_EQ(made->GetMeasure(), nullptr);
        auto* meta = dynamic_cast<CMidiMetaEvent*>(made.get());
        ASSERT_NE(meta, nullptr) << type;
        // The body is the one a fresh event writes by default, so each class must accept its own
        // default data.
        const std::vector<BYTE> body = meta->GetData();
        // A second event is used so that the result comes from SetData and the first event keeps
        // its state. The ids 7 and 8 differ because an id plays no part in the body.
        const std::unique_ptr<CMidiTrackEvent> second = CreateMidiEvent(8, CMidiTrackEvent::kMeta, type);
        auto* again = dynamic_cast<CMidiMetaEvent*>(second.get());
        ASSERT_NE(again, nullptr) << type;
        EXPECT_TRUE(again->SetData(body)) << type;
        // Writing the body again must give the same bytes, so nothing is lost or added on the way
        // through.
        EXPECT_EQ(again->GetData(), body) << type;
    }
}

} // namespace
} // namespace ov
