#pragma once

// The software output devices as the Timer16 engine sees them: device ids
// 0-3 the SoundFont synthesizers ("Soundfont A" to "Soundfont D"), 4 the
// VST instrument host ("VST"), reached through the eight custom MIDI-out
// procedures that RegisterNativeSoundsProcedures installs. The program-wide
// device list owns the open devices; each device class is made by the maker
// its module registers for its ids.
//
// The procedures run on the thread that calls the engine: the timer thread
// for buffered events, the GUI thread for opening, closing and direct
// sends. Opening, closing and the makers: GUI thread.

#include "MIDI/Timer/Timer16.h"

#include "Mac/MacMFC/Collections/String.h"

#include <functional>
#include <memory>
#include <vector>

namespace ov {

class CNativeSoundsDevice;

constexpr int kNativeSoundsDeviceCount = 5;
constexpr int kVstDeviceId = 4;

// Makes the (closed) device of an id; none when it cannot.
using NativeSoundsDeviceMaker = std::function<std::unique_ptr<CNativeSoundsDevice>()>;
// Registers the maker of an id 0-4 (none: the id has no device class).
void SetNativeSoundsDeviceMaker(int id, NativeSoundsDeviceMaker maker);

// The five entries by id, made empty on first use; the list owns them.
std::vector<std::unique_ptr<CNativeSoundsDevice>>& GetNativeSoundsDevices();
// The open device of the index, or none.
CNativeSoundsDevice* GetNativeSoundsDevice(int index);
// At exit: every device closed, then deleted, the list emptied.
void ReleaseNativeSoundsDevices();

// "Soundfont A" and "Soundfont B", enabled when the profile names no
// output device.
std::vector<CString> GetDefaultOutputDeviceNames();

// The eight procedures, installed with the engine (by InitPlayback16),
// and the makers of the synthesizer devices 0-3.
void RegisterNativeSoundsProcedures();

UINT NativeSoundsGetNumDevs();
MMRESULT NativeSoundsGetDevCaps(UINT_PTR id, MIDIOUTCAPSA* caps, UINT size);
MMRESULT NativeSoundsOpen(void** device, UINT id, DWORD_PTR callback, DWORD_PTR instance, DWORD flags);
MMRESULT NativeSoundsClose(void* device);
MMRESULT NativeSoundsReset(void* device);
MMRESULT NativeSoundsShortMessage(void* device, DWORD message);
MMRESULT NativeSoundsGetVolume(void* device, DWORD* volume);
MMRESULT NativeSoundsSetVolume(void* device, DWORD volume);

} // namespace ov
