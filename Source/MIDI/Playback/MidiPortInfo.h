#pragma once

// CMidiPortInfo: one output device of the port set-up (the MIDI Mapper,
// a software device or a MIDI port): its capabilities, its device volumes,
// its drum-channel sets and the program, volume, pan and transposition
// each of its 16 channels plays with. A port's slot is its id + 1 (0 for
// the Mapper, id -1), its mask bit 1 << slot. GUI thread.

#include "MIDI/Timer/Timer16.h"
#include "Mac/MacMFC/Collections/String.h"

#include <array>
#include <vector>

namespace ov {

// A set of drum channels (bit c: channel c).
struct SMidiDrumSet {
    DWORD support;
    DWORD kind;
    WORD channelMask;
};

// What a channel of the port plays with; program 255: the channel is free.
struct SMidiChannelSlot {
    WORD drumSet = 0;
    BYTE program = 255;
    int volume = 100;
    int pan = 64;
    signed char transposition = 0;
};

class CMidiPortInfo {
public:
    static constexpr int kMapperId = -1;
    static constexpr int kChannels = 16;

    // The capabilities of an id other than the Mapper's come from the
    // engine; one drum set, channel 10 (index 9) alone.
    explicit CMidiPortInfo(int id);

    int GetId() const { return m_id; }
    const MIDIOUTCAPSA& GetCaps() const { return m_caps; }
    // The name the profile stores: the port's name without the client and
    // port numbers an ALSA port's name ends in (" 20:0"), which change
    // from run to run.
    CString GetStoredName() const { return StoredNameOf(m_caps.szPname); }
    static CString StoredNameOf(const CString& name);
    int GetSlot() const { return m_id + 1; }
    DWORD GetMask() const { return GetMaskOf(m_id); }
    bool IsEnabled(DWORD mask) const { return IsEnabledIn(m_id, mask); }
    // A mask holds the Mapper and devices 0 to 30; the bit of a later
    // device wraps round.
    static constexpr int kMaskSlots = 32;
    static DWORD GetMaskOf(int id) { return 1u << ((id + 1) & 31); }
    // Whether a mask has a bit of this port's own (its slot is below 32).
    bool HasMaskBit() const { return GetSlot() < kMaskSlots; }
    static bool IsEnabledIn(int id, DWORD mask) { return (mask & GetMaskOf(id)) != 0; }

    // Device volumes 0-0xFFFF.
    DWORD GetLeftVolume() const { return m_left; }
    DWORD GetRightVolume() const { return m_right; }
    void SetVolumes(DWORD left, DWORD right);
    // Engine codes 131, 132 and 133: left, right and their larger one as a
    // percentage.
    void SendDeviceVolumes() const;

    // Whether the channel (0-15) is a drum channel of the drum set its
    // slot selects.
    bool IsDrumChannel(int channel) const;
    std::vector<SMidiDrumSet>& GetDrumSets() { return m_drumSets; }
    const std::vector<SMidiDrumSet>& GetDrumSets() const { return m_drumSets; }
    SMidiChannelSlot& GetChannelSlot(int channel) { return m_channels[static_cast<std::size_t>(channel)]; }
    const SMidiChannelSlot& GetChannelSlot(int channel) const
    {
        return m_channels[static_cast<std::size_t>(channel)];
    }

private:
    int m_id;
    MIDIOUTCAPSA m_caps{};
    DWORD m_left = 0xFFFF;
    DWORD m_right = 0xFFFF;
    std::vector<SMidiDrumSet> m_drumSets;
    std::array<SMidiChannelSlot, kChannels> m_channels{};
};

// The Mapper, then one record per output device id of the engine.
std::vector<CMidiPortInfo> BuildMidiPortList();

} // namespace ov
