#pragma once

// Port objects that stand for the MIDI library's in tests: ports by name,
// a log of what was sent, and a switch that makes every operation fail as
// the library does (by throwing).

#include "MIDI/Timer/MidiPorts.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace ov {

struct FakePortState {
    std::vector<std::string> names = {"Synth A", "Synth B"};
    bool failing = false;
    bool open = false;
    unsigned int openedPort = 0;
    std::string openedName;
    int closes = 0;
    std::vector<std::vector<unsigned char>> sent;
    IMidiInputPort::Receiver receiver;
    int stops = 0;
    // A message the library's thread is still handing over when input stops.
    std::vector<unsigned char> deliveredWhileStopping;
    // How the port object stood when it was destroyed.
    bool destroyed = false;
    bool destroyedOpen = false;
    bool destroyedReceiving = false;
};

template <typename Base>
class FakePort : public Base {
public:
    explicit FakePort(FakePortState& state)
        : m_state(state)
    {
    }
    ~FakePort() override
    {
        m_state.destroyed = true;
        m_state.destroyedOpen = m_state.open;
        m_state.destroyedReceiving = static_cast<bool>(m_state.receiver);
    }

    unsigned int GetPortCount() override
    {
        Check();
        return static_cast<unsigned int>(m_state.names.size());
    }
    std::string GetPortName(unsigned int port) override
    {
        Check();
        return m_state.names.at(port);
    }
    void OpenPort(unsigned int port, const std::string& name) override
    {
        Check();
        if (port >= m_state.names.size())
            throw std::invalid_argument("no such port");
        m_state.open = true;
        m_state.openedPort = port;
        m_state.openedName = name;
    }
    void ClosePort() override
    {
        Check();
        m_state.open = false;
        ++m_state.closes;
    }
    bool IsPortOpen() const override { return m_state.open; }

protected:
    void Check() const
    {
        if (m_state.failing)
            throw std::runtime_error("port library error");
    }

    FakePortState& m_state;
};

class FakeOutputPort : public FakePort<IMidiOutputPort> {
public:
    using FakePort::FakePort;
    void SendMessage(const unsigned char* bytes, std::size_t size) override
    {
        Check();
        m_state.sent.emplace_back(bytes, bytes + size);
    }
};

class FakeInputPort : public FakePort<IMidiInputPort> {
public:
    using FakePort::FakePort;
    void StartReceiving(Receiver receiver) override
    {
        Check();
        m_state.receiver = std::move(receiver);
    }
    void StopReceiving() override
    {
        Check();
        if (!m_state.deliveredWhileStopping.empty())
            Deliver(m_state, m_state.deliveredWhileStopping);
        m_state.receiver = nullptr;
        ++m_state.stops;
    }
    // Delivers a message as the library's input thread would.
    static void Deliver(FakePortState& state, std::vector<unsigned char> message)
    {
        if (state.receiver)
            state.receiver(message.data(), message.size());
    }
};

} // namespace ov
