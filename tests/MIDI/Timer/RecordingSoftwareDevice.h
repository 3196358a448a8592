/*
 * Keeps one static table of device records and lets plain static procedures read and fill it. The
 * engine finds a device by index through GetNumDevs, GetDevCaps and Open. Open hands back the
 * address of the table entry, and the later calls get that address as their device. The table must
 * therefore keep its size while the engine holds a device.
 */
#pragma once

// Software devices that stand for the synthesizer and VST devices in the
// engine's tests: the eight MIDI-out procedures over a table of recording
// devices. Register() installs them with the engine; the destructor takes
// them away again. One at a time; the engine calls them on the test's
// thread.

#include "MIDI/Timer/Timer16.h"

#include <cstring>
#include <string>
#include <vector>

namespace ov::test {

// Takes the eight MIDI-out procedures of any software devices away from the
// engine, so that later tests of the program start without them.
inline void ForgetSoftwareDeviceProcedures()
{
    // All eight go together, since a procedure left registered would work on a table that the
    // destructor has emptied.
    RegisterCustomMidiOutGetNumDevsProc16(nullptr);
    RegisterCustomMidiOutGetDevCapsAProc16(nullptr);
    RegisterCustomMidiOutOpenProc16(nullptr);
    RegisterCustomMidiOutCloseProc16(nullptr);
    RegisterCustomMidiOutResetProc16(nullptr);
    RegisterCustomMidiOutShortMsgProc16(nullptr);
    RegisterCustomMidiOutGetVolumeProc16(nullptr);
    RegisterCustomMidiOutSetVolumeProc16(nullptr);
}

struct RecordedDevice {
    std::string name;
    bool open = false;
    int opens = 0;
    int resets = 0;
    // When false, both volume procedures answer that volume is not supported and change nothing.
    bool acceptsVolume = true;
    DWORD volume = 0x12345678;
    // Accepted volumes in the order they were set; refused ones leave no entry.
    std::vector<DWORD> volumesSet;
    std::vector<DWORD> messages;
};

class RecordingSoftwareDevices {
public:
    explicit RecordingSoftwareDevices(int count)
    {
        // The table is filled before the procedures are registered, so the engine can find the
        // devices from its first call.
        s_devices.assign(static_cast<std::size_t>(count), RecordedDevice{});
        for (int i = 0; i < count; ++i)
            s_devices[static_cast<std::size_t>(i)].name = "Recorder " + std::to_string(i);
        RegisterCustomMidiOutGetNumDevsProc16(&GetNumDevs);
        RegisterCustomMidiOutGetDevCapsAProc16(&GetDevCaps);
        RegisterCustomMidiOutOpenProc16(&Open);
        RegisterCustomMidiOutCloseProc16(&Close);
        RegisterCustomMidiOutResetProc16(&Reset);
        RegisterCustomMidiOutShortMsgProc16(&ShortMsg);
        RegisterCustomMidiOutGetVolumeProc16(&GetVolume);
        RegisterCustomMidiOutSetVolumeProc16(&SetVolume);
    }
    ~RecordingSoftwareDevices()
    {
        // Unregistered before the table is cleared, so no call can arrive for a device that is
        // gone.
        ForgetSoftwareDeviceProcedures();
        s_devices.clear();
    }
    // A copy's destructor would unregister the procedures and empty the shared table under the
    // original.
    RecordingSoftwareDevices(const RecordingSoftwareDevices&) = delete;
    RecordingSoftwareDevices& operator=(const RecordingSoftwareDevices&) = delete;

    // Throws for an index out of range; a negative one becomes a huge unsigned value and throws
    // too.
    RecordedDevice& operator[](int id) { return s_devices.at(static_cast<std::size_t>(id)); }

private:
    static RecordedDevice& Of(void* device) { return *static_cast<RecordedDevice*>(device); }

    static UINT GetNumDevs() { return static_cast<UINT>(s_devices.size()); }
    static MMRESULT GetDevCaps(UINT_PTR id, MIDIOUTCAPSA* caps, UINT size)
    {
        if (id >= s_devices.size())
            return MMSYSERR_BADDEVICEID;
        // Asks for the exact structure size, with no cut for smaller ones.
        if (caps == nullptr || size != sizeof(MIDIOUTCAPSA))
            return MMSYSERR_INVALPARAM;
        *caps = MIDIOUTCAPSA{};
        // Copies at most one character less than the field holds; the structure was zeroed before,
        // so the name stays terminated.
        std::strncpy(caps->szPname, s_devices[id].name.c_str(), sizeof caps->szPname - 1);
        caps->wTechnology = 7;
        caps->dwSupport = 5;
        return MMSYSERR_NOERROR;
    }
    // Opening an open device succeeds and is counted again, so opens shows repeated opening that
    // the open flag would hide.
    static MMRESULT Open(void** device, UINT id, DWORD_PTR, DWORD_PTR, DWORD)
    {
        if (id >= s_devices.size())
            return MMSYSERR_BADDEVICEID;
        s_devices[id].open = true;
        ++s_devices[id].opens;
        *device = &s_devices[id];
        return MMSYSERR_NOERROR;
    }
    static MMRESULT Close(void* device)
    {
        Of(device).open = false;
        return MMSYSERR_NOERROR;
    }
    static MMRESULT Reset(void* device)
    {
        ++Of(device).resets;
        return MMSYSERR_NOERROR;
    }
    static MMRESULT ShortMsg(void* device, DWORD message)
    {
        Of(device).messages.push_back(message);
        return MMSYSERR_NOERROR;
    }
    static MMRESULT GetVolume(void* device, DWORD* volume)
    {
        if (!Of(device).acceptsVolume)
            return MMSYSERR_NOTSUPPORTED;
        *volume = Of(device).volume;
        return MMSYSERR_NOERROR;
    }
    static MMRESULT SetVolume(void* device, DWORD volume)
    {
        if (!Of(device).acceptsVolume)
            return MMSYSERR_NOTSUPPORTED;
        Of(device).volume = volume;
        Of(device).volumesSet.push_back(volume);
        return MMSYSERR_NOERROR;
    }

    // Static because the procedures get no object, and inline so that sources including this
    // header share one table.
    static inline std::vector<RecordedDevice> s_devices;
};

} // namespace ov::test
