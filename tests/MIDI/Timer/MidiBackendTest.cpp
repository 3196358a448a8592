/*
 * Runs the MIDI back end over fake ports and checks its result codes, the bytes sent and the calls
 * made to the input callback. Output goes from the back end into the sent list of m_output. Input
 * takes the other way: Deliver hands bytes to the receiver the back end installed, which packs
 * them and calls RecordInput, and that appends to g_inputCalls. The back end is one global object,
 * so a test must destroy it before the next can create its own. The last two tests do without the
 * fixture, to run with no port objects and with no back end.
 */
#include "MIDI/Timer/MidiBackend.h"

#include "MIDI/Timer/FakeMidiPorts.h"
#include "Mac/MacMFC/WinApi/WinApiMultimedia.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace ov {
namespace {

// One call of the input callback. The fifth callback parameter is not kept.
struct InputCall {
    HMIDIIN port;
    UINT message;
    DWORD_PTR instance;
    DWORD_PTR data;
};

// Global because the callback is a plain function and cannot reach the fixture. SetUp empties it,
// so counts start at zero in each fixture test.
std::vector<InputCall> g_inputCalls;

void RecordInput(HMIDIIN port, UINT message, DWORD_PTR instance, DWORD_PTR data, DWORD_PTR)
{
    g_inputCalls.push_back({port, message, instance, data});
}

// The open call takes its callback as an integer, as the Windows multimedia functions do, so the
// function pointer is cast here.
DWORD_PTR RecordInputCallback()
{
    return reinterpret_cast<DWORD_PTR>(&RecordInput);
}

// Owns the state of both fake ports. The port objects hold references to it and write to it in
// their destructors, so it must outlive the back end.
class MidiBackendTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_inputCalls.clear();
        // Creation is refused while another back end exists, so this also fails when an earlier
        // test left one behind.
        ASSERT_TRUE(MidiBackendCreate(std::make_unique<FakeOutputPort>(m_output),
                                      std::make_unique<FakeInputPort>(m_input)));
    }
    // Runs before the members are destroyed, so the port destructors still find their state.
    void TearDown() override { MidiBackendDestroy(); }

    HMIDIOUT OpenOutput()
    {
        HMIDIOUT port = nullptr;
        EXPECT_EQ(MidiBackendOpenOutput(&port, 0, 0, 0, 0), MMSYSERR_NOERROR);
        return port;
    }

    FakePortState m_output;
    FakePortState m_input;
};

TEST_F(MidiBackendTest, MessageLengthFollowsTheStatusByte)
{
    // Goes through all 256 byte values. A length of 0 marks those that cannot start a short
    // message: data bytes below 0x80, and 0xF0, 0xF4 and 0xF5.
    for (int status = 0; status < 256; ++status) {
        int expected = 0;
        if (status >= 0x80 && status <= 0xBF)
            expected = 3;
        else if (status >= 0xC0 && status <= 0xDF)
            expected = 2;
        else if (status >= 0xE0 && status <= 0xEF)
            expected = 3;
        else if (status == 0xF1 || status == 0xF3)
            expected = 2;
        else if (status == 0xF2)
            expected = 3;
        else if (status >= 0xF6)
            expected = 1;
        EXPECT_EQ(MidiShortMessageLength(static_cast<BYTE>(status)), expected) << std::hex << status;
    }
}

// The status is the lowest byte and the data bytes follow upwards, so 0x007F3C90 goes out as 90 3C
// 7F. The status decides the length, and bytes above it are ignored: 0x00000AF8 sends F8 alone.
TEST_F(MidiBackendTest, ShortMessagesSendTheirLength)
{
    const HMIDIOUT port = OpenOutput();
    // Rows with no bytes are messages that must be refused without reaching the port.
    const struct {
        DWORD message;
        std::vector<unsigned char> bytes;
        MMRESULT result;
    } rows[] = {
        {0x007F3C90, {0x90, 0x3C, 0x7F}, MMSYSERR_NOERROR}, // note on
        {0x00004080, {0x80, 0x40, 0x00}, MMSYSERR_NOERROR}, // note off
        {0x12345BB0, {0xB0, 0x5B, 0x34}, MMSYSERR_NOERROR}, // controller; the top byte is not sent
        {0x000005C3, {0xC3, 0x05}, MMSYSERR_NOERROR},       // program change
        {0x000040D0, {0xD0, 0x40}, MMSYSERR_NOERROR},       // channel pressure
        {0x00400000 | 0xE5, {0xE5, 0x00, 0x40}, MMSYSERR_NOERROR},
        {0x000010F1, {0xF1, 0x10}, MMSYSERR_NOERROR},
        {0x007F01F2, {0xF2, 0x01, 0x7F}, MMSYSERR_NOERROR},
        {0x000003F3, {0xF3, 0x03}, MMSYSERR_NOERROR},
        {0x000000F6, {0xF6}, MMSYSERR_NOERROR},
        {0x00000AF8, {0xF8}, MMSYSERR_NOERROR},
        {0x000000FF, {0xFF}, MMSYSERR_NOERROR},
        {0x000000F0, {}, MIDIERR_BADOPENMODE}, // system exclusive
        {0x000000F4, {}, MIDIERR_BADOPENMODE},
        {0x000000F5, {}, MIDIERR_BADOPENMODE},
        {0x00000000, {}, MIDIERR_BADOPENMODE}, // data bytes
        {0x0000907F, {}, MIDIERR_BADOPENMODE},
    };
    for (const auto& row : rows) {
        // Emptied for each row, so the comparison also proves that exactly one message was sent.
        m_output.sent.clear();
        EXPECT_EQ(MidiBackendSendShortMessage(port, row.message), row.result) << std::hex << row.message;
        if (row.bytes.empty())
            EXPECT_TRUE(m_output.sent.empty()) << std::hex << row.message;
        else
            EXPECT_EQ(m_output.sent, std::vector<std::vector<unsigned char>>{row.bytes}) << std::hex << row.message;
    }
}

// Null, the input handle and an unrelated address are all refused with the same code, before
// anything reaches the port.
TEST_F(MidiBackendTest, SendingNeedsTheOutputHandle)
{
    GetMidiBackend();
    EXPECT_EQ(MidiBackendSendShortMessage(nullptr, 0x90), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(MidiBackendSendShortMessage(GetMidiBackend()->GetInputHandle(), 0x90), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(MidiBackendSendShortMessage(reinterpret_cast<HMIDIOUT>(&m_output), 0x90), MMSYSERR_INVALHANDLE);
    EXPECT_TRUE(m_output.sent.empty());
}

TEST_F(MidiBackendTest, CapabilitiesAreCutToTheSizeAsked)
{
    // Longer than the name field, to force a cut.
    m_output.names[1] = std::string(40, 'N');
    MIDIOUTCAPSA caps;
    // The fill pattern makes bytes that the call left alone recognizable.
    std::memset(&caps, 0xAB, sizeof caps);
    EXPECT_EQ(MidiBackendGetOutputCaps(0, &caps, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(static_cast<unsigned char>(caps.szPname[0]), 0xAB) << "size 0 writes nothing";

    // A short size cuts the answer without adding a terminating zero: four characters arrive and
    // the fifth byte keeps the pattern.
    EXPECT_EQ(MidiBackendGetOutputCaps(0, &caps, 4), MMSYSERR_NOERROR);
    EXPECT_EQ(std::memcmp(caps.szPname, "Synt", 4), 0);
    EXPECT_EQ(static_cast<unsigned char>(caps.szPname[4]), 0xAB) << "nothing past the size";
    EXPECT_EQ(caps.wTechnology, 0xABAB);

    EXPECT_EQ(MidiBackendGetOutputCaps(1, &caps, sizeof caps), MMSYSERR_NOERROR);
    EXPECT_EQ(std::string(caps.szPname), std::string(31, 'N')) << "31 characters and the zero";
    EXPECT_EQ(caps.wTechnology, MOD_MIDIPORT);
    EXPECT_EQ(caps.wVoices, 0);
    EXPECT_EQ(caps.wNotes, 0);
    EXPECT_EQ(caps.wChannelMask, 0);
    EXPECT_EQ(caps.dwSupport, 0u);

    // A size above the structure's own is an error, while a smaller one merely cuts. Device 2 is
    // the first index past the fake's two names.
    EXPECT_EQ(MidiBackendGetOutputCaps(0, &caps, sizeof caps + 1), MMSYSERR_INVALPARAM);
    EXPECT_EQ(MidiBackendGetOutputCaps(0, nullptr, sizeof caps), MMSYSERR_INVALPARAM);
    EXPECT_EQ(MidiBackendGetOutputCaps(2, &caps, sizeof caps), MMSYSERR_ERROR) << "no such device";
}

TEST_F(MidiBackendTest, OutputOpensAndCloses)
{
    EXPECT_EQ(MidiBackendGetNumOutputs(), 2u);
    HMIDIOUT port = nullptr;
    // Arguments are checked before the port is touched, which the unopened fake confirms below.
    EXPECT_EQ(MidiBackendOpenOutput(&port, 1, 0, 0, 0x30000), MMSYSERR_INVALPARAM) << "no callback for output";
    EXPECT_EQ(MidiBackendOpenOutput(nullptr, 1, 0, 0, 0), MMSYSERR_INVALPARAM);
    EXPECT_FALSE(m_output.open);

    ASSERT_EQ(MidiBackendOpenOutput(&port, 1, 0, 0, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(port, GetMidiBackend()->GetOutputHandle());
    EXPECT_TRUE(m_output.open);
    EXPECT_EQ(m_output.openedPort, 1u);
    EXPECT_EQ(m_output.openedName, "OVMIDIPort");

    EXPECT_EQ(MidiBackendClosePort(port), MMSYSERR_NOERROR);
    EXPECT_FALSE(m_output.open);
    // The second close succeeds without calling the library again, so the count of closes stays at
    // 1.
    EXPECT_EQ(MidiBackendClosePort(port), MMSYSERR_NOERROR) << "a closed port stays closed";
    EXPECT_EQ(m_output.closes, 1);
    EXPECT_EQ(MidiBackendClosePort(nullptr), MMSYSERR_INVALHANDLE);
    // The fake throws for a port it does not have, and the back end must turn that into a result
    // code.
    EXPECT_EQ(MidiBackendOpenOutput(&port, 7, 0, 0, 0), MMSYSERR_ERROR) << "the library refuses the port";
}

// The fake reports failure by throwing. Callers see a count of 0 or MMSYSERR_ERROR, and no
// exception may come through.
TEST_F(MidiBackendTest, LibraryErrorsAnswerError)
{
    const HMIDIOUT port = OpenOutput();
    // Set after opening, since the open itself would fail otherwise. It stays set through
    // TearDown, so the back end is also destroyed over a failing library.
    m_output.failing = true;
    EXPECT_EQ(MidiBackendGetNumOutputs(), 0u);
    EXPECT_EQ(MidiBackendSendShortMessage(port, 0x90), MMSYSERR_ERROR);
    EXPECT_EQ(MidiBackendClosePort(port), MMSYSERR_ERROR);
    HMIDIOUT again = nullptr;
    EXPECT_EQ(MidiBackendOpenOutput(&again, 0, 0, 0, 0), MMSYSERR_ERROR);
    EXPECT_EQ(again, nullptr);
}

TEST_F(MidiBackendTest, InputReportsOpeningAndData)
{
    HMIDIIN port = nullptr;
    // Three refusals in turn: no callback flag, no callback address, and nowhere to store the
    // handle.
    EXPECT_EQ(MidiBackendOpenInput(&port, 0, RecordInputCallback(), 5, 0), MMSYSERR_INVALPARAM);
    EXPECT_EQ(MidiBackendOpenInput(&port, 0, 0, 5, CALLBACK_FUNCTION), MMSYSERR_INVALPARAM);
    EXPECT_EQ(MidiBackendOpenInput(nullptr, 0, RecordInputCallback(), 5, CALLBACK_FUNCTION), MMSYSERR_INVALPARAM);
    EXPECT_TRUE(g_inputCalls.empty()) << "a refused open calls nothing";

    ASSERT_EQ(MidiBackendOpenInput(&port, 1, RecordInputCallback(), 5, CALLBACK_FUNCTION), MMSYSERR_NOERROR);
    EXPECT_EQ(port, GetMidiBackend()->GetInputHandle());
    EXPECT_EQ(m_input.openedName, "OVMIDIPort");
    // The open notice comes from the open call itself, before input is started.
    ASSERT_EQ(g_inputCalls.size(), 1u);
    EXPECT_EQ(g_inputCalls[0].message, MIM_OPEN);
    EXPECT_EQ(g_inputCalls[0].instance, 5u);
    EXPECT_EQ(g_inputCalls[0].port, port);

    ASSERT_EQ(MidiBackendStartInput(port), MMSYSERR_NOERROR);
    // Every message of one to three bytes goes on as it came; longer ones
    // do not fit the packed value.
    const struct {
        std::vector<unsigned char> bytes;
        DWORD_PTR packed; // 0: dropped
    } messages[] = {
        {{0x90, 0x3C, 0x64}, 0x643C90u},
        {{0xF0, 0x7E, 0x7F, 0xF7}, 0},
        {{0xF8}, 0xF8u},
        {{0x3C, 0x40}, 0x403Cu},
        {{0xC2}, 0xC2u},
        {{0xC2, 0x05, 0x06}, 0x0605C2u},
        {{0xF0, 0xF7}, 0xF7F0u},
        {{}, 0},
    };
    // Holds the packed values of the messages that fit, with the first byte lowest: 90 3C 64
    // becomes 0x643C90. The empty and the four-byte message add nothing, which leaves six.
    std::vector<DWORD_PTR> expected;
    for (const auto& message : messages) {
        FakeInputPort::Deliver(m_input, message.bytes);
        if (message.packed != 0)
            expected.push_back(message.packed);
    }
    // One more than expected, because entry 0 is the open notice; the loop below therefore reads
    // from i + 1.
    ASSERT_EQ(g_inputCalls.size(), expected.size() + 1);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(g_inputCalls[i + 1].message, MIM_DATA);
        EXPECT_EQ(g_inputCalls[i + 1].data, expected[i]) << i;
        EXPECT_EQ(g_inputCalls[i + 1].instance, 5u);
        EXPECT_EQ(g_inputCalls[i + 1].port, port);
    }

    const std::size_t calls = g_inputCalls.size();
    EXPECT_EQ(MidiBackendStopInput(port), MMSYSERR_NOERROR);
    EXPECT_EQ(m_input.stops, 1);
    // Stopping removed the receiver, so this message must not lead to another callback.
    FakeInputPort::Deliver(m_input, {0x90, 0x3C, 0x64});
    EXPECT_EQ(g_inputCalls.size(), calls);
    EXPECT_EQ(MidiBackendClosePort(port), MMSYSERR_NOERROR) << "output's close serves input";
    EXPECT_FALSE(m_input.open);
}

// The required order is stop, close, destroy. The fake notes in its destructor whether it was
// still open or receiving, and the test reads that from the fixture after the port is gone.
TEST_F(MidiBackendTest, DestructionStopsAndClosesInputBeforeClearingAnything)
{
    HMIDIIN port = nullptr;
    ASSERT_EQ(MidiBackendOpenInput(&port, 0, RecordInputCallback(), 9, CALLBACK_FUNCTION), MMSYSERR_NOERROR);
    ASSERT_EQ(MidiBackendStartInput(port), MMSYSERR_NOERROR);
    // A message still on its way while input stops reaches the callback
    // with the port it came from.
    m_input.deliveredWhileStopping = {0x80, 0x3C, 0x00};
    MidiBackendDestroy();
    EXPECT_EQ(m_input.stops, 1);
    EXPECT_TRUE(m_input.destroyed);
    EXPECT_FALSE(m_input.destroyedOpen) << "the port closes before its object goes";
    EXPECT_FALSE(m_input.destroyedReceiving) << "input stops before its object goes";
    // The open notice and the late message, with no further call for the closing. The bytes 80 3C
    // 00 pack to 0x3C80.
    ASSERT_EQ(g_inputCalls.size(), 2u);
    EXPECT_EQ(g_inputCalls[1].port, port);
    EXPECT_EQ(g_inputCalls[1].data, 0x3C80u);
    ASSERT_TRUE(MidiBackendCreate(nullptr, nullptr)) << "for TearDown";
}

// A null handle is an invalid parameter here, unlike in sending, where it is an invalid handle.
// The output handle is real but of the wrong kind.
TEST_F(MidiBackendTest, InputStartAndStopCheckTheirHandle)
{
    EXPECT_EQ(MidiBackendStartInput(nullptr), MMSYSERR_INVALPARAM);
    EXPECT_EQ(MidiBackendStopInput(nullptr), MMSYSERR_INVALPARAM);
    const HMIDIOUT output = OpenOutput();
    EXPECT_EQ(MidiBackendStartInput(output), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(MidiBackendStopInput(output), MMSYSERR_INVALHANDLE);
    m_input.failing = true;
    EXPECT_EQ(MidiBackendStartInput(GetMidiBackend()->GetInputHandle()), MMSYSERR_ERROR);
}

// A second back end is refused while the fixture's exists. The Win32 functions must reach that
// same one, as the message in m_output shows.
TEST_F(MidiBackendTest, OneBackEndAtATimeReachedThroughTheWin32Functions)
{
    EXPECT_FALSE(MidiBackendCreate(nullptr, nullptr));
    EXPECT_FALSE(MidiBackendCreate());
    EXPECT_EQ(midiOutGetNumDevs(), 2u);
    HMIDIOUT port = nullptr;
    ASSERT_EQ(midiOutOpen(&port, 0, 0, 0, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutShortMsg(port, 0x7F3C90), MMSYSERR_NOERROR);
    EXPECT_EQ(m_output.sent.size(), 1u);
    EXPECT_EQ(midiOutSetVolume(port, 0), MMSYSERR_NOTSUPPORTED);
    EXPECT_EQ(midiOutClose(port), MMSYSERR_NOERROR);
}

// A back end without port objects answers opens with MMSYSERR_NOMEM, which sets it apart from a
// missing back end, where the answer is MMSYSERR_ERROR.
TEST(MidiBackendWithoutPortsTest, NoPortObjectsMeansNoPorts)
{
    ASSERT_TRUE(MidiBackendCreate(nullptr, nullptr));
    EXPECT_EQ(MidiBackendGetNumOutputs(), 0u);
    MIDIOUTCAPSA caps = {};
    EXPECT_EQ(MidiBackendGetOutputCaps(0, &caps, sizeof caps), MMSYSERR_ERROR);
    HMIDIOUT port = nullptr;
    EXPECT_EQ(MidiBackendOpenOutput(&port, 0, 0, 0, 0), MMSYSERR_NOMEM);
    EXPECT_EQ(MidiBackendOpenInput(&port, 0, RecordInputCallback(), 0, CALLBACK_FUNCTION), MMSYSERR_NOMEM);
    EXPECT_EQ(port, nullptr);
    MidiBackendDestroy();
}

// Needs all earlier tests to have destroyed their back end, which the first assertion checks.
TEST(MidiBackendWithoutPortsTest, NoBackEndAnswersError)
{
    ASSERT_EQ(GetMidiBackend(), nullptr);
    EXPECT_EQ(AfxGetMidiPortServices(), nullptr);
    MIDIOUTCAPSA caps = {};
    HMIDIOUT port = nullptr;
    EXPECT_EQ(MidiBackendGetNumOutputs(), 0u);
    EXPECT_EQ(MidiBackendGetOutputCaps(0, &caps, sizeof caps), MMSYSERR_ERROR);
    // The size and buffer checks come before the search for a back end: size 0 succeeds and a null
    // buffer is a bad parameter even with none there.
    EXPECT_EQ(MidiBackendGetOutputCaps(0, &caps, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(MidiBackendGetOutputCaps(0, nullptr, 4), MMSYSERR_INVALPARAM);
    EXPECT_EQ(MidiBackendOpenOutput(&port, 0, 0, 0, 0), MMSYSERR_ERROR);
    EXPECT_EQ(MidiBackendOpenInput(&port, 0, RecordInputCallback(), 0, CALLBACK_FUNCTION), MMSYSERR_ERROR);
    // The port is still null, yet the answer is not an invalid handle, because the missing back
    // end is noticed first.
    EXPECT_EQ(MidiBackendClosePort(port), MMSYSERR_ERROR);
    EXPECT_EQ(MidiBackendSendShortMessage(port, 0x90), MMSYSERR_ERROR);
    EXPECT_EQ(MidiBackendStartInput(port), MMSYSERR_ERROR);
    EXPECT_EQ(MidiBackendStopInput(port), MMSYSERR_ERROR);
    MidiBackendDestroy();
}

} // namespace
} // namespace ov
