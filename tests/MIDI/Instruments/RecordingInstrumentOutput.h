/*
 * Test code runs against this object in place of real MIDI ports. Construction hands it to
 * SetInstrumentOutput and destruction clears that again, so the instruments under test reach it
 * without being given it. Outgoing messages and slot set-up calls are appended to public vectors
 * in the order they arrive, with the four slot setters sharing one list, while the queries answer
 * from public fields that a test sets beforehand.
 */
#pragma once

// A recording IInstrumentOutput for tests: it keeps every message sent and
// every call of the port set-up, answers from a small table of channel
// slots and installs itself as the program's outputs while it lives.

#include "MIDI/Instruments/InstrumentOutput.h"
#include "MIDI/Instruments/MidiInstrument.h"

#include <set>
#include <string>
#include <vector>

namespace ov::test {

class RecordingInstrumentOutput : public IInstrumentOutput {
public:
    RecordingInstrumentOutput() { SetInstrumentOutput(this); }
    // Null is installed rather than whatever was there before, so two instances must not overlap
    // in time.
    ~RecordingInstrumentOutput() { SetInstrumentOutput(nullptr); }
    // A copy would never install itself, yet its destructor would still uninstall the original.
    RecordingInstrumentOutput(const RecordingInstrumentOutput&) = delete;
    RecordingInstrumentOutput& operator=(const RecordingInstrumentOutput&) = delete;

    void SendNow(DWORD message) override { sent.push_back(message); }
    void SendEngineMessage(DWORD message) override { engine.push_back(message); }

    int GetFirstEnabledDevice() const override { return firstEnabledDevice; }
    bool IsRegistered(const CMidiInstrument& instrument) const override { return registered.count(&instrument) != 0; }
    bool Allocate(CMidi& /*model*/) override
    {
        // Counted before the answer, so refused allocations show up as well.
        ++allocations;
        return allocationResult;
    }
    void SetSlotProgram(int program, CMidiInstrument& instrument) override { Record("program", program, instrument); }
    void SetSlotPan(int pan, CMidiInstrument& instrument) override { Record("pan", pan, instrument); }
    void SetSlotVolume(int volume, CMidiInstrument& instrument) override { Record("volume", volume, instrument); }
    void SetSlotTransposition(int semitones, CMidiInstrument& instrument) override
    {
        Record("transposition", semitones, instrument);
    }
    bool GetSlotState(int /*device*/, int /*channel*/, SOutputSlotState& state) const override
    {
        // One slot answers for every device and channel.
        state = slot;
        return true;
    }
    // Channels count from 0 here, so 9 is General MIDI's tenth channel.
    bool IsDrumChannel(int /*device*/, int channel) const override { return channel == 9; }
    bool IsSoftwareInstrumentLoaded() const override { return softwareInstrument; }

    struct SlotCall {
        std::string what;
        int value;
        // The id, not a pointer, so a record stays readable after its instrument is gone.
        LONG instrument;
    };

    std::vector<DWORD> sent;
    std::vector<DWORD> engine;
    std::vector<SlotCall> slotCalls;
    std::set<const CMidiInstrument*> registered;
    SOutputSlotState slot;
    int firstEnabledDevice = 1;
    int allocations = 0;
    bool allocationResult = true;
    bool softwareInstrument = false;

private:
    void Record(const char* what, int value, const CMidiInstrument& instrument)
    {
        slotCalls.push_back({ what, value, instrument.GetId() });
    }
};

} // namespace ov::test
