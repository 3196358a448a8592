#pragma once

// IMidiModel: what the score root needs of its document's MIDI model (CMidi,
// which implements it beside its CMidiSyncObject base). The score finds the
// model as its MIDI counterpart (CScore::GetMidi). GUI thread.

namespace ov {

class CMidiSyncObject;
class CScore;

class IMidiModel {
public:
    // MIDI output devices, each with a pair of volume values (0 to 0xFFFF,
    // 0xFFFF full volume).
    static constexpr int kDeviceCount = 32;

    // Lets the model take the score: it builds or refreshes its mirror of
    // the score's parts and takes the device volumes (CScore::
    // PassDeviceVolumes).
    virtual void AttachScore(CScore& score) = 0;

    virtual void GetDeviceVolume(int device, int& first, int& second) const = 0;
    virtual void SetDeviceVolume(int device, int first, int second) = 0;

    // The default tempo, in quarter notes per minute.
    virtual void SetQuarterTempo(int quarterTempo) = 0;

    // Puts the MIDI part linked with a score part at that index of the
    // model's parts; removes it. The model ignores an object that is no
    // MIDI part.
    virtual void InsertPart(CMidiSyncObject& midiPart, int index) = 0;
    virtual void RemovePart(CMidiSyncObject& midiPart) = 0;

    // The coarse value ((stored value >> 7) & 0x7F) of the first control
    // change (status 0xB0) of the controller on the automatic drum track of
    // the MIDI part, searched from the track's start; false when the part
    // has no drum track or the track no such event.
    virtual bool FindDrumTrackController(const CMidiSyncObject& midiPart, int controller, int& value) const = 0;

protected:
    ~IMidiModel() = default;
};

} // namespace ov
