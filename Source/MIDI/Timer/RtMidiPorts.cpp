/*
 * Wraps RtMidi's output and input classes, on ALSA, behind the port interfaces. Most calls pass
 * straight through, and errors the library throws in them are left to the caller; only the two
 * creators catch them and answer null. Input needs more care: StartReceiving stores a receiver and
 * registers Deliver with the library, whose thread then calls Deliver for each message, and a
 * mutex guards the receiver between that thread and the one starting or stopping input.
 */
#include "MIDI/Timer/RtMidiPorts.h"

#include "MIDI/MidiLogging.h"

#include <RtMidi.h>

#include <mutex>
#include <vector>

namespace ov {

namespace {

class RtMidiOutputPort : public IMidiOutputPort {
public:
    explicit RtMidiOutputPort(const std::string& clientName)
        : m_port(RtMidi::LINUX_ALSA, clientName)
    {
    }

    unsigned int GetPortCount() override { return m_port.getPortCount(); }
    std::string GetPortName(unsigned int port) override { return m_port.getPortName(port); }
    void OpenPort(unsigned int port, const std::string& name) override { m_port.openPort(port, name); }
    void ClosePort() override { m_port.closePort(); }
    bool IsPortOpen() const override { return m_port.isPortOpen(); }
    void SendMessage(const unsigned char* bytes, std::size_t size) override { m_port.sendMessage(bytes, size); }

private:
    RtMidiOut m_port;
};

class RtMidiInputPort : public IMidiInputPort {
public:
    RtMidiInputPort(const std::string& clientName, unsigned int queueLimit)
        : m_port(RtMidi::LINUX_ALSA, clientName, queueLimit)
    {
        // The flags stand for system exclusive, timing and active sensing, in that order; true
        // filters the kind out.
        m_port.ignoreTypes(true, false, false);
    }

    unsigned int GetPortCount() override { return m_port.getPortCount(); }
    std::string GetPortName(unsigned int port) override { return m_port.getPortName(port); }
    void OpenPort(unsigned int port, const std::string& name) override { m_port.openPort(port, name); }
    void ClosePort() override { m_port.closePort(); }
    bool IsPortOpen() const override { return m_port.isPortOpen(); }

    void StartReceiving(Receiver receiver) override
    {
        {
            // The receiver is stored before the callback is registered, so the first message
            // delivered already finds it.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_receiver = std::move(receiver);
        }
        m_port.setCallback(&RtMidiInputPort::Deliver, this);
    }

    void StopReceiving() override
    {
        // The library is told to stop first, then the receiver is cleared. A Deliver that has
        // already made its copy can still finish the call.
        m_port.cancelCallback();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_receiver = nullptr;
    }

private:
    // On the library's input thread. The receiver runs outside the lock, so
    // a receiver that waits for a lock held by a thread stopping the input
    // cannot deadlock.
    static void Deliver(double, std::vector<unsigned char>* message, void* userData)
    {
        auto* self = static_cast<RtMidiInputPort*>(userData);
        Receiver receiver;
        {
            std::lock_guard<std::mutex> lock(self->m_mutex);
            // A copy keeps the function object alive for this call even if StopReceiving clears
            // the member meanwhile.
            receiver = self->m_receiver;
        }
        if (receiver && message != nullptr && !message->empty())
            receiver(message->data(), message->size());
    }

    // Declared before the port, so the port (whose destruction ends the
    // library's input thread) goes first.
    std::mutex m_mutex;
    Receiver m_receiver;
    RtMidiIn m_port;
};

} // namespace

std::unique_ptr<IMidiOutputPort> CreateRtMidiOutputPort(const std::string& clientName)
{
    // The library reports a failure to create its client by throwing from the constructor, and
    // RtMidi's error type derives from std::exception. Null lets the back end run without output.
    try {
        return std::make_unique<RtMidiOutputPort>(clientName);
    } catch (const std::exception& error) {
        qCWarning(lcMidi) << "No MIDI output:" << error.what();
        return nullptr;
    }
}

std::unique_ptr<IMidiInputPort> CreateRtMidiInputPort(const std::string& clientName, unsigned int queueLimit)
{
    try {
        return std::make_unique<RtMidiInputPort>(clientName, queueLimit);
    } catch (const std::exception& error) {
        // Handled apart from output, so a failure here leaves an output object that was made
        // usable.
        qCWarning(lcMidi) << "No MIDI input:" << error.what();
        return nullptr;
    }
}

} // namespace ov
