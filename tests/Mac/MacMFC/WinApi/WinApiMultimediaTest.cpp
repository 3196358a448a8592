/*
 * Checks that the multimedia MIDI calls reach an installed back end and what they answer without
 * one. The back end is one global pointer: RecordingServices installs itself for its lifetime,
 * logs each call by name and returns fixed results. The first test needs the pointer to be null,
 * the second compares the log with the expected calls in order.
 */
#include "Mac/MacMFC/WinApi/WinApiMultimedia.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

// Records what reaches the back end and answers with fixed results.
class RecordingServices : public IMidiPortServices {
public:
    // Both ends of the object's life set the global pointer, so no pointer to a dead object stays
    // behind for the next test.
    RecordingServices() { AfxSetMidiPortServices(this); }
    ~RecordingServices() { AfxSetMidiPortServices(nullptr); }

    // The comma operator records the call first and then yields the result.
    UINT GetNumOutputs() override { return Record("count"), 3; }
    MMRESULT GetOutputCaps(UINT_PTR, MIDIOUTCAPSA*, UINT) override { return Record("caps"), 0; }
    MMRESULT OpenOutput(HMIDIOUT* port, UINT, DWORD_PTR, DWORD_PTR, DWORD) override
    {
        Record("open output");
        *port = kPort;
        return 0;
    }
    MMRESULT OpenInput(HMIDIIN* port, UINT, DWORD_PTR, DWORD_PTR, DWORD) override
    {
        Record("open input");
        *port = kPort;
        return 0;
    }
    MMRESULT ClosePort(HMIDIOUT) override { return Record("close"), 0; }
    MMRESULT SendShortMessage(HMIDIOUT, DWORD) override { return Record("send"), 0; }
    MMRESULT StartInput(HMIDIIN) override { return Record("start"), 0; }
    MMRESULT StopInput(HMIDIIN) override { return Record("stop"), 0; }

    // The tests compare this handle value but do not dereference it.
    static inline const HMIDIOUT kPort = reinterpret_cast<HMIDIOUT>(0x1000);
    std::vector<std::string> m_calls;

private:
    void Record(const char* call) { m_calls.emplace_back(call); }
};

TEST(WinApiMultimediaTest, WithoutBackEndEverythingAnswersError)
{
    ASSERT_EQ(AfxGetMidiPortServices(), nullptr);
    HMIDIOUT port = nullptr;
    MIDIOUTCAPSA caps = {};
    EXPECT_EQ(midiOutGetNumDevs(), 0u);
    EXPECT_EQ(midiInGetNumDevs(), 0u);
    EXPECT_EQ(midiOutGetDevCapsA(0, &caps, sizeof caps), MMSYSERR_ERROR);
    // A size of 0 asks for no data, so it succeeds even without a back end.
    EXPECT_EQ(midiOutGetDevCapsA(0, &caps, 0), MMSYSERR_NOERROR);
    // Bad arguments are reported ahead of the missing back end: a null buffer, or a size one byte
    // over the structure.
    EXPECT_EQ(midiOutGetDevCapsA(0, nullptr, sizeof caps), MMSYSERR_INVALPARAM);
    EXPECT_EQ(midiOutGetDevCapsA(0, &caps, sizeof caps + 1), MMSYSERR_INVALPARAM);
    EXPECT_EQ(midiOutOpen(&port, 0, 0, 0, 0), MMSYSERR_ERROR);
    EXPECT_EQ(midiOutClose(port), MMSYSERR_ERROR);
    EXPECT_EQ(midiOutShortMsg(port, 0x90), MMSYSERR_ERROR);
    EXPECT_EQ(midiOutReset(port), MMSYSERR_ERROR);
    DWORD volume = 0;
    EXPECT_EQ(midiOutGetVolume(port, &volume), MMSYSERR_ERROR);
    EXPECT_EQ(midiOutSetVolume(port, 0xFFFF), MMSYSERR_ERROR);
    EXPECT_EQ(midiInOpen(&port, 0, 1, 0, CALLBACK_FUNCTION), MMSYSERR_ERROR);
    EXPECT_EQ(midiInStart(port), MMSYSERR_ERROR);
    EXPECT_EQ(midiInStop(port), MMSYSERR_ERROR);
    EXPECT_EQ(midiInReset(port), MMSYSERR_ERROR);
    EXPECT_EQ(midiInClose(port), MMSYSERR_ERROR);
    EXPECT_EQ(port, nullptr);
}

TEST(WinApiMultimediaTest, WithBackEndTheCallsAreForwarded)
{
    RecordingServices services;
    HMIDIOUT output = nullptr;
    HMIDIIN input = nullptr;
    MIDIOUTCAPSA caps = {};
    EXPECT_EQ(midiOutGetNumDevs(), 3u);
    EXPECT_EQ(midiInGetNumDevs(), 0u) << "input devices are never counted";
    EXPECT_EQ(midiOutGetDevCapsA(1, &caps, sizeof caps), 0u);
    EXPECT_EQ(midiOutOpen(&output, 1, 0, 0, 0), 0u);
    EXPECT_EQ(output, RecordingServices::kPort);
    EXPECT_EQ(midiOutShortMsg(output, 0x7F3C90), 0u);
    EXPECT_EQ(midiOutShortMsg(nullptr, 0x7F3C90), MMSYSERR_ERROR) << "a null port is not forwarded";
    EXPECT_EQ(midiOutReset(output), MMSYSERR_NOERROR);
    DWORD volume = 0;
    // With a back end the volume calls answer not supported, where without one they answer a plain
    // error.
    EXPECT_EQ(midiOutGetVolume(output, &volume), MMSYSERR_NOTSUPPORTED);
    EXPECT_EQ(midiOutSetVolume(output, 0xFFFF), MMSYSERR_NOTSUPPORTED);
    EXPECT_EQ(midiOutClose(output), 0u);
    EXPECT_EQ(midiInOpen(&input, 0, 1, 0, CALLBACK_FUNCTION), 0u);
    EXPECT_EQ(midiInStart(input), 0u);
    EXPECT_EQ(midiInStop(input), 0u);
    EXPECT_EQ(midiInReset(input), MMSYSERR_NOERROR);
    EXPECT_EQ(midiInClose(input), 0u);
    // The log holds no entry for the input count, the null port, the two resets or the volume
    // calls, which are answered without the back end. "close" appears twice because output and
    // input ports share ClosePort.
    const std::vector<std::string> expected = {"count", "caps", "open output", "send", "close", "open input",
                                               "start", "stop", "close"};
    EXPECT_EQ(services.m_calls, expected);
}

} // namespace
} // namespace ov
