#pragma once

// CPedalBaseChunk: the sustain-pedal mark of a staff ('pedl') and its
// proxies in the other staves of the staff's group ('pdv~'): a single
// symbol whose type is the pedal kind, 1 a press (the "Ped" mark), any
// other a release (the asterisk), yielding damper-pedal messages
// (controller 64) for the four voice instruments of its staff.

#include "Score/Chunks/MidiEvents/ControlChange.h"
#include "Score/Chunks/SimpleMeasureChunk.h"

namespace ov {

// The damper-pedal messages of a pedal mark or a pedal-line step, each voice
// in turn: a release lets go (value 0); a press lets go and presses again
// (0, then 127); a change lets go twice and presses (0, 0, 127).
enum class EPedalMessages { None, Release, Press, Change };

struct SPedalMessages {
    static constexpr int kController = 64;
    static constexpr int kPressed = 127;

    static int Count(EPedalMessages messages);
    // The voice 0 to 3 and the value of message i.
    static int Voice(EPedalMessages messages, int index);
    static int Value(EPedalMessages messages, int index);
};

class CPedalBaseChunk : public CSimpleMeasureChunk, public IControlChange {
public:
    static constexpr int kRelease = 0;
    static constexpr int kPress = 1;
    // Own staff, seven steps below the bottom line.
    static constexpr int kDefaultPitch = 0x87FF900;

    // The pedal kind as type, the default pitch, the kind's box width.
    CPedalBaseChunk(DWORD kind, DWORD id, int pedalKind);

    bool IsPress() const { return GetType() == kPress; }
    // Box width 3 for a press, 2 for a release.
    void UpdateBoxWidth() override;

    int GetMessageCount() const override;
    int GetMessageVoice(int index) const override;
    int GetController(int index) const override;
    int GetValue(int index) const override;
    // Pedal messages keep their values.
    void SetValue(COperationRecorder& recorder, int index, int value) override;
    // The mark's time (GetTime) for every message.
    int GetTicks(int index) const override;
    // The mark moves to the time (MoveChunkToTime).
    void MoveToTime(COperationRecorder& recorder, CMidiSyncObject& midiSystem, int index, int time) override;

private:
    EPedalMessages GetMessages() const;
};

} // namespace ov
