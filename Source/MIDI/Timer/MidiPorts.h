#pragma once

// The port objects of the MIDI port library as the back end uses them: one
// output object and one input object, each of which connects to one port
// at a time. The library's objects implement them (RtMidiPorts.h); tests
// put fakes in their place. Every operation may throw a std::exception for
// an error of the port library.

#include <cstddef>
#include <functional>
#include <string>

namespace ov {

class IMidiPort {
public:
    virtual ~IMidiPort() = default;

    virtual unsigned int GetPortCount() = 0;
    virtual std::string GetPortName(unsigned int port) = 0;
    // Connects the object to the port, giving its own end the name.
    virtual void OpenPort(unsigned int port, const std::string& name) = 0;
    virtual void ClosePort() = 0;
    virtual bool IsPortOpen() const = 0;
};

class IMidiOutputPort : public IMidiPort {
public:
    virtual void SendMessage(const unsigned char* bytes, std::size_t size) = 0;
};

class IMidiInputPort : public IMidiPort {
public:
    // Receives one incoming message; called on the library's input thread.
    using Receiver = std::function<void(const unsigned char* bytes, std::size_t size)>;

    // Hands every message that arrives from now on to the receiver.
    virtual void StartReceiving(Receiver receiver) = 0;
    // Ends the hand-over; a message being handed over may still finish.
    virtual void StopReceiving() = 0;
};

} // namespace ov
