#include "MIDI/Timer/RtMidiPorts.h"

#include "MIDI/Timer/MidiBackend.h"

#include <gtest/gtest.h>

#include <cstring>

namespace ov {
namespace {

// The real library: on a desktop it finds the sequencer's ports; on a
// machine without a sequencer it cannot make its objects and the back end
// has no ports. Either way nothing is thrown and bad requests are refused.
TEST(RtMidiPortsTest, BackEndOverTheLibraryAnswersCleanly)
{
    ASSERT_TRUE(MidiBackendCreate());
    const UINT count = MidiBackendGetNumOutputs();
    MIDIOUTCAPSA caps = {};
    EXPECT_EQ(MidiBackendGetOutputCaps(count, &caps, sizeof caps), MMSYSERR_ERROR) << "no such device";
    HMIDIOUT port = nullptr;
    const MMRESULT result = MidiBackendOpenOutput(&port, count + 100, 0, 0, 0);
    EXPECT_TRUE(result == MMSYSERR_ERROR || result == MMSYSERR_NOMEM) << result;
    EXPECT_EQ(port, nullptr);
    for (UINT device = 0; device < count; ++device) {
        EXPECT_EQ(MidiBackendGetOutputCaps(device, &caps, sizeof caps), MMSYSERR_NOERROR);
        EXPECT_LT(std::strlen(caps.szPname), sizeof caps.szPname);
    }
    MidiBackendDestroy();
    EXPECT_EQ(GetMidiBackend(), nullptr);
}

TEST(RtMidiPortsTest, PortObjectsExistOnlyWithASequencer)
{
    std::unique_ptr<IMidiOutputPort> output = CreateRtMidiOutputPort("OVMIDIOut");
    std::unique_ptr<IMidiInputPort> input = CreateRtMidiInputPort("OVMIDIIn", 100);
    EXPECT_EQ(output == nullptr, input == nullptr) << "both come from the same sequencer";
    if (output != nullptr) {
        EXPECT_FALSE(output->IsPortOpen());
        EXPECT_NO_THROW(output->GetPortCount());
    }
}

} // namespace
} // namespace ov
