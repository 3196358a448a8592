/*
 * Routes the Win32-style MIDI port calls to port-library objects and turns the exceptions of those
 * objects into multimedia result codes. Opening a port yields a handle that is the port object's
 * own address, and sends, closes and input calls compare it with the objects held here before
 * using one. Incoming messages go the other way: StartInput registers Receive with the input
 * object, and Receive packs the bytes and calls the callback that OpenInput stored, so without an
 * earlier OpenInput they are dropped. MidiBackendCreate makes the one process-wide instance, to
 * which the free functions at the end forward.
 */
#include "MIDI/Timer/MidiBackend.h"

#include "MIDI/MidiLogging.h"
#include "MIDI/Timer/RtMidiPorts.h"
#include "Mac/MacMFC/WinApi/PerformanceCounter.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>

namespace ov {

namespace {

// Owns the process's back end through a raw pointer: MidiBackendCreate stores it and
// MidiBackendDestroy deletes it.
std::atomic<MidiBackend*> g_backend{nullptr};

// One byte of szPname is kept back for the terminating zero.
constexpr std::size_t kPortNameLength = sizeof(MIDIOUTCAPSA::szPname) - 1;

HMIDIOUT HandleOf(IMidiPort* port)
{
    // The port is converted to IMidiPort* before the cast, so input and output objects give
    // handles of one kind that can be compared. The value serves as an identity and is not
    // dereferenced as a handle.
    return reinterpret_cast<HMIDIOUT>(port);
}

// Runs a library operation: MMSYSERR_ERROR for an error it throws.
template <typename Operation>
MMRESULT Guarded(const char* what, Operation operation)
{
    try {
        operation();
        return MMSYSERR_NOERROR;
    } catch (const std::exception& error) {
        qCWarning(lcMidi) << what << "failed:" << error.what();
        return MMSYSERR_ERROR;
    }
}

} // namespace

int MidiShortMessageLength(BYTE status)
{
    // The tests run upwards, so each one only has to check its upper bound: 0x90 stops at the
    // second with 3, 0xC5 at the third with 2, and 0xE0 passes that one and gives 3.
    if (status < 0x80)
        return 0;
    if (status < 0xC0)
        return 3;
    if (status < 0xE0)
        return 2;
    if (status < 0xF0)
        return 3;
    switch (status) {
    case 0xF1:
    case 0xF3: return 2;
    case 0xF2: return 3;
    case 0xF0:
    case 0xF4:
    case 0xF5: return 0;
    default: return 1;
    }
}

// The input handle is computed once and kept, so Receive can pass it on from the input thread
// without reading m_input. It relies on m_input being declared before m_inputHandle, since members
// are initialised in declaration order.
MidiBackend::MidiBackend(std::unique_ptr<IMidiOutputPort> output, std::unique_ptr<IMidiInputPort> input,
                         OutputFactory factory)
    : m_output(std::move(output))
    , m_factory(std::move(factory))
    , m_input(std::move(input))
    , m_inputHandle(m_input != nullptr ? HandleOf(m_input.get()) : nullptr)
{
}

MidiBackend::~MidiBackend()
{
    // The library's input thread may be inside Receive: end the hand-over
    // and close the port while every member still stands. Destroying the
    // input object then waits for that thread.
    if (m_input != nullptr) {
        Guarded("Stopping MIDI input", [this] {
            m_input->StopReceiving();
            if (m_input->IsPortOpen())
                m_input->ClosePort();
        });
    }
    {
        // A message already on its way through Receive either copied the callback before this
        // point or finds null and is dropped.
        std::lock_guard<std::mutex> lock(m_inputMutex);
        m_inputCallback = nullptr;
    }
    m_input.reset();
    m_outputs.clear();
    m_output.reset();
}

IMidiOutputPort* MidiBackend::FindOutput(HMIDIOUT hmo)
{
    // Has to come before the comparison below: without an output object GetOutputHandle is null
    // too, and a null handle would match it.
    if (hmo == nullptr)
        return nullptr;
    if (hmo == GetOutputHandle())
        return m_output.get();
    std::lock_guard<std::mutex> lock(m_outputsMutex);
    for (const auto& output : m_outputs) {
        if (HandleOf(output.get()) == hmo)
            return output.get();
    }
    return nullptr;
}

HMIDIOUT MidiBackend::GetOutputHandle() const
{
    return m_output != nullptr ? HandleOf(m_output.get()) : nullptr;
}

HMIDIIN MidiBackend::GetInputHandle() const
{
    return m_inputHandle;
}

UINT MidiBackend::GetNumOutputs()
{
    if (m_output == nullptr)
        return 0;
    UINT count = 0;
    // When the library throws, count keeps its 0, so callers see a machine without ports.
    Guarded("Counting the MIDI outputs", [&] { count = m_output->GetPortCount(); });
    return count;
}

MMRESULT MidiBackend::GetOutputCaps(UINT_PTR uDeviceID, MIDIOUTCAPSA* pCaps, UINT cbCaps)
{
    if (pCaps == nullptr || cbCaps > sizeof(MIDIOUTCAPSA))
        return MMSYSERR_INVALPARAM;
    // Tested before the device id, so a request for 0 bytes succeeds even for a device that does
    // not exist.
    if (cbCaps == 0)
        return MMSYSERR_NOERROR;
    // Also covers a missing output object: the count is then 0, every id is refused, and m_output
    // is not dereferenced below.
    if (uDeviceID >= GetNumOutputs())
        return MMSYSERR_ERROR;
    std::string name;
    const MMRESULT result = Guarded("Naming a MIDI output", [&] {
        name = m_output->GetPortName(static_cast<unsigned int>(uDeviceID));
    });
    if (result != MMSYSERR_NOERROR)
        return result;
    // Zeroing the record first supplies the terminator and leaves the fields not set here at 0. A
    // name of 40 characters has 31 copied, and the last byte of szPname stays 0.
    MIDIOUTCAPSA caps = {};
    std::memcpy(caps.szPname, name.data(), std::min(name.size(), kPortNameLength));
    caps.wTechnology = MOD_MIDIPORT;
    std::memcpy(pCaps, &caps, cbCaps);
    return MMSYSERR_NOERROR;
}

MMRESULT MidiBackend::OpenOutput(HMIDIOUT* phmo, UINT uDeviceID, DWORD_PTR, DWORD_PTR, DWORD fdwOpen)
{
    if (fdwOpen != 0 || phmo == nullptr)
        return MMSYSERR_INVALPARAM;
    if (m_output == nullptr)
        return MMSYSERR_NOMEM;
    // The first output object is used while it is closed. Without a factory it is used even when
    // open, as there is no way to make another.
    if (!m_output->IsPortOpen() || !m_factory) {
        const MMRESULT result =
            Guarded("Opening a MIDI output", [&] { m_output->OpenPort(uDeviceID, kPortName); });
        // The caller's handle is written only after a successful open; on failure it keeps its old
        // value.
        if (result == MMSYSERR_NOERROR)
            *phmo = GetOutputHandle();
        return result;
    }
    std::unique_ptr<IMidiOutputPort> output;
    MMRESULT result = Guarded("Making a MIDI output", [&] { output = m_factory(); });
    if (result != MMSYSERR_NOERROR)
        return result;
    if (output == nullptr)
        return MMSYSERR_ERROR;
    result = Guarded("Opening a MIDI output", [&] { output->OpenPort(uDeviceID, kPortName); });
    if (result != MMSYSERR_NOERROR)
        return result;
    *phmo = HandleOf(output.get());
    std::lock_guard<std::mutex> lock(m_outputsMutex);
    // Moving the pointer into the list, or the list growing later, does not move the object
    // itself, so the handle taken from its address stays valid.
    m_outputs.push_back(std::move(output));
    return MMSYSERR_NOERROR;
}

MMRESULT MidiBackend::OpenInput(HMIDIIN* phmi, UINT uDeviceID, DWORD_PTR dwCallback, DWORD_PTR dwInstance,
                                DWORD fdwOpen)
{
    if (fdwOpen != CALLBACK_FUNCTION || phmi == nullptr || dwCallback == 0)
        return MMSYSERR_INVALPARAM;
    if (m_input == nullptr)
        return MMSYSERR_NOMEM;
    const MMRESULT result = Guarded("Opening a MIDI input", [&] { m_input->OpenPort(uDeviceID, kPortName); });
    if (result != MMSYSERR_NOERROR)
        return result;
    const auto callback = reinterpret_cast<MIDICALLBACK>(dwCallback);
    {
        // The lock covers just the two writes. It is released before the callback runs with
        // MIM_OPEN, because the mutex is not recursive and a callback that called StartInput would
        // otherwise block on its own thread.
        std::lock_guard<std::mutex> lock(m_inputMutex);
        m_inputCallback = callback;
        m_inputInstance = dwInstance;
    }
    *phmi = GetInputHandle();
    callback(*phmi, MIM_OPEN, dwInstance, 0, 0);
    return MMSYSERR_NOERROR;
}

MMRESULT MidiBackend::ClosePort(HMIDIOUT hmo)
{
    IMidiPort* port = nullptr;
    // Input handles are closed here as well, despite the parameter's type. The first output object
    // and the input object are only closed, not destroyed, so they can be opened again under the
    // same handle.
    if (hmo != nullptr && hmo == GetInputHandle())
        port = m_input.get();
    else if (hmo == GetOutputHandle())
        port = m_output.get();
    if (port != nullptr) {
        return Guarded("Closing a MIDI port", [port] {
            if (port->IsPortOpen())
                port->ClosePort();
        });
    }
    // A further output object goes with its port.
    std::unique_ptr<IMidiOutputPort> released;
    {
        std::lock_guard<std::mutex> lock(m_outputsMutex);
        for (auto it = m_outputs.begin(); it != m_outputs.end(); ++it) {
            if (hmo != nullptr && HandleOf(it->get()) == hmo) {
                // Taken out of the list under the lock but closed after it, so a send looking up
                // another port does not wait for the library. The object is destroyed on return,
                // even when closing it throws.
                released = std::move(*it);
                m_outputs.erase(it);
                break;
            }
        }
    }
    if (released == nullptr)
        return MMSYSERR_INVALHANDLE;
    return Guarded("Closing a MIDI port", [&released] {
        if (released->IsPortOpen())
            released->ClosePort();
    });
}

MMRESULT MidiBackend::SendShortMessage(HMIDIOUT hmo, DWORD dwMsg)
{
    IMidiOutputPort* output = FindOutput(hmo);
    if (output == nullptr)
        return MMSYSERR_INVALHANDLE;
    const int length = MidiShortMessageLength(LOBYTE(dwMsg));
    if (length == 0)
        return MIDIERR_BADOPENMODE;
    // Unpacks lowest byte first: 0x00643C90 becomes 90 3C 64 and goes out with length 3, while
    // 0x000005C0 becomes C0 05 00, of which only the first 2 bytes are sent.
    const unsigned char bytes[3] = {LOBYTE(dwMsg), HIBYTE(dwMsg), LOBYTE(dwMsg >> 16)};
    return Guarded("Sending a MIDI message", [&] { output->SendMessage(bytes, static_cast<std::size_t>(length)); });
}

MMRESULT MidiBackend::StartInput(HMIDIIN hmi)
{
    if (hmi == nullptr)
        return MMSYSERR_INVALPARAM;
    if (hmi != GetInputHandle())
        return MMSYSERR_INVALHANDLE;
    {
        std::lock_guard<std::mutex> lock(m_inputMutex);
        // Set before the hand-over starts, so the first message is already timed from this call.
        m_inputStart = PerformanceCounterMilliseconds();
    }
    return Guarded("Starting MIDI input", [this] {
        m_input->StartReceiving([this](const unsigned char* bytes, std::size_t size) { Receive(bytes, size); });
    });
}

MMRESULT MidiBackend::StopInput(HMIDIIN hmi)
{
    if (hmi == nullptr)
        return MMSYSERR_INVALPARAM;
    if (hmi != GetInputHandle())
        return MMSYSERR_INVALHANDLE;
    return Guarded("Stopping MIDI input", [this] { m_input->StopReceiving(); });
}

void MidiBackend::Receive(const unsigned char* bytes, std::size_t size)
{
    if (bytes == nullptr || size == 0 || size > 3)
        return;
    DWORD packed = 0;
    // The reverse of the unpacking in SendShortMessage: 90 3C 64 gives 0x00643C90. Bytes that did
    // not arrive stay 0.
    for (std::size_t i = 0; i < size; ++i)
        packed |= static_cast<DWORD>(bytes[i]) << (8 * i);

    MIDICALLBACK callback = nullptr;
    DWORD_PTR instance = 0;
    std::int64_t start = 0;
    {
        // Copies the three values as one consistent set, then lets go of the lock so that the
        // callback runs without it.
        std::lock_guard<std::mutex> lock(m_inputMutex);
        callback = m_inputCallback;
        instance = m_inputInstance;
        start = m_inputStart;
    }
    // The time stamp is the difference of two clock readings: a start of 1000 and a present time
    // of 1250 give 250.
    if (callback != nullptr)
        callback(GetInputHandle(), MIM_DATA, instance, packed,
                 static_cast<DWORD>(PerformanceCounterMilliseconds() - start));
}

bool MidiBackendCreate()
{
    // Checked here as well as in the overload, so that a second call does not make library objects
    // only to discard them.
    if (g_backend.load() != nullptr)
        return false;
    return MidiBackendCreate(CreateRtMidiOutputPort(MidiBackend::kOutputClientName),
                             CreateRtMidiInputPort(MidiBackend::kInputClientName, MidiBackend::kInputQueueLimit),
                             [] { return CreateRtMidiOutputPort(MidiBackend::kOutputClientName); });
}

bool MidiBackendCreate(std::unique_ptr<IMidiOutputPort> output, std::unique_ptr<IMidiInputPort> input,
                       MidiBackend::OutputFactory factory)
{
    if (g_backend.load() != nullptr)
        return false;
    auto* backend = new MidiBackend(std::move(output), std::move(input), std::move(factory));
    // Stored before the services are installed, so a call arriving through them finds
    // GetMidiBackend already set.
    g_backend.store(backend);
    AfxSetMidiPortServices(backend);
    return true;
}

void MidiBackendDestroy()
{
    MidiBackend* backend = g_backend.load();
    if (backend == nullptr)
        return;
    // Both ways to the object, the services and the global pointer, are cleared before the delete,
    // so later calls find no back end.
    AfxSetMidiPortServices(nullptr);
    g_backend.store(nullptr);
    delete backend;
}

MidiBackend* GetMidiBackend()
{
    return g_backend.load();
}

UINT MidiBackendGetNumOutputs()
{
    MidiBackend* backend = g_backend.load();
    return backend != nullptr ? backend->GetNumOutputs() : 0;
}

MMRESULT MidiBackendGetOutputCaps(UINT_PTR uDeviceID, MIDIOUTCAPSA* pCaps, UINT cbCaps)
{
    if (MidiBackend* backend = g_backend.load())
        return backend->GetOutputCaps(uDeviceID, pCaps, cbCaps);
    if (pCaps == nullptr || cbCaps > sizeof(MIDIOUTCAPSA))
        return MMSYSERR_INVALPARAM;
    // Keeps the order of GetOutputCaps: bad arguments first, then success for 0 bytes, then the
    // missing device.
    return cbCaps == 0 ? MMSYSERR_NOERROR : MMSYSERR_ERROR;
}

MMRESULT MidiBackendOpenOutput(HMIDIOUT* phmo, UINT uDeviceID, DWORD_PTR dwCallback, DWORD_PTR dwInstance,
                               DWORD fdwOpen)
{
    MidiBackend* backend = g_backend.load();
    return backend != nullptr ? backend->OpenOutput(phmo, uDeviceID, dwCallback, dwInstance, fdwOpen)
                              : MMSYSERR_ERROR;
}

MMRESULT MidiBackendOpenInput(HMIDIIN* phmi, UINT uDeviceID, DWORD_PTR dwCallback, DWORD_PTR dwInstance,
                              DWORD fdwOpen)
{
    MidiBackend* backend = g_backend.load();
    return backend != nullptr ? backend->OpenInput(phmi, uDeviceID, dwCallback, dwInstance, fdwOpen)
                              : MMSYSERR_ERROR;
}

MMRESULT MidiBackendClosePort(HMIDIOUT hmo)
{
    MidiBackend* backend = g_backend.load();
    return backend != nullptr ? backend->ClosePort(hmo) : MMSYSERR_ERROR;
}

MMRESULT MidiBackendSendShortMessage(HMIDIOUT hmo, DWORD dwMsg)
{
    MidiBackend* backend = g_backend.load();
    return backend != nullptr ? backend->SendShortMessage(hmo, dwMsg) : MMSYSERR_ERROR;
}

MMRESULT MidiBackendStartInput(HMIDIIN hmi)
{
    MidiBackend* backend = g_backend.load();
    return backend != nullptr ? backend->StartInput(hmi) : MMSYSERR_ERROR;
}

MMRESULT MidiBackendStopInput(HMIDIIN hmi)
{
    MidiBackend* backend = g_backend.load();
    return backend != nullptr ? backend->StopInput(hmi) : MMSYSERR_ERROR;
}

} // namespace ov
