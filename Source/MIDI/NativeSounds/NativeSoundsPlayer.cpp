#include "MIDI/NativeSounds/NativeSoundsPlayer.h"

#include "MIDI/NativeSounds/FluidSynthDevice.h"
#include "MIDI/NativeSounds/NativeSoundsDevice.h"
#include "MIDI/NativeSounds/NativeSoundsLogging.h"
#include "MIDI/NativeSounds/Vst/VstDevice.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <new>

namespace ov {

namespace {

constexpr MMRESULT kStillPlaying = 65;
constexpr MMRESULT kNotReady = 67;
constexpr MMRESULT kNoDevice = 68;
constexpr WORD kSoftwareSynthesizer = 7;
constexpr DWORD kSynthesizerSupport = 5;
constexpr std::size_t kDefaultDeviceCount = 2;

struct NativeSoundsEntry {
    const char* capabilitiesName;
    const char* logName;
    DWORD support;
};

constexpr std::array<NativeSoundsEntry, kNativeSoundsDeviceCount> kNativeSoundsEntries = { {
    { "Soundfont A", "FluidSynth Device", kSynthesizerSupport },
    { "Soundfont B", "FluidSynth Device 2", kSynthesizerSupport },
    { "Soundfont C", "FluidSynth Device 3", kSynthesizerSupport },
    { "Soundfont D", "FluidSynth Device 4", kSynthesizerSupport },
    { "VST", "VST Device", 0 },
} };

bool IsNativeSoundsId(UINT_PTR id)
{
    return id < static_cast<UINT_PTR>(kNativeSoundsDeviceCount);
}

const char* LogNameOf(int id)
{
    return id >= 0 && id < kNativeSoundsDeviceCount ? kNativeSoundsEntries[static_cast<std::size_t>(id)].logName : "";
}

std::array<NativeSoundsDeviceMaker, kNativeSoundsDeviceCount>& Makers()
{
    static std::array<NativeSoundsDeviceMaker, kNativeSoundsDeviceCount> makers;
    return makers;
}

// The list's entry that holds the device, or none.
std::unique_ptr<CNativeSoundsDevice>* EntryOf(const CNativeSoundsDevice* device)
{
    for (std::unique_ptr<CNativeSoundsDevice>& entry : GetNativeSoundsDevices()) {
        if (entry.get() == device)
            return &entry;
    }
    return nullptr;
}

} // namespace

void SetNativeSoundsDeviceMaker(int id, NativeSoundsDeviceMaker maker)
{
    if (id >= 0 && id < kNativeSoundsDeviceCount)
        Makers()[static_cast<std::size_t>(id)] = std::move(maker);
}

std::vector<std::unique_ptr<CNativeSoundsDevice>>& GetNativeSoundsDevices()
{
    static std::once_flag made;
    static std::vector<std::unique_ptr<CNativeSoundsDevice>>* devices = nullptr;
    std::call_once(made, [] { devices = new std::vector<std::unique_ptr<CNativeSoundsDevice>>(kNativeSoundsDeviceCount); });
    return *devices;
}

CNativeSoundsDevice* GetNativeSoundsDevice(int index)
{
    std::vector<std::unique_ptr<CNativeSoundsDevice>>& devices = GetNativeSoundsDevices();
    return index >= 0 && index < static_cast<int>(devices.size()) ? devices[static_cast<std::size_t>(index)].get()
                                                                   : nullptr;
}

void ReleaseNativeSoundsDevices()
{
    std::vector<std::unique_ptr<CNativeSoundsDevice>>& devices = GetNativeSoundsDevices();
    for (const std::unique_ptr<CNativeSoundsDevice>& device : devices) {
        if (device != nullptr)
            device->Close();
    }
    // The five entries stay, empty.
    for (std::unique_ptr<CNativeSoundsDevice>& device : devices)
        device.reset();
}

std::vector<CString> GetDefaultOutputDeviceNames()
{
    std::vector<CString> names;
    for (std::size_t id = 0; id < kDefaultDeviceCount; ++id)
        names.emplace_back(kNativeSoundsEntries[id].capabilitiesName);
    return names;
}

void RegisterNativeSoundsProcedures()
{
    RegisterFluidSynthDeviceMakers();
    RegisterVstDeviceMaker();
    RegisterCustomMidiOutGetNumDevsProc16(&NativeSoundsGetNumDevs);
    RegisterCustomMidiOutGetDevCapsAProc16(&NativeSoundsGetDevCaps);
    RegisterCustomMidiOutOpenProc16(&NativeSoundsOpen);
    RegisterCustomMidiOutCloseProc16(&NativeSoundsClose);
    RegisterCustomMidiOutResetProc16(&NativeSoundsReset);
    RegisterCustomMidiOutShortMsgProc16(&NativeSoundsShortMessage);
    RegisterCustomMidiOutGetVolumeProc16(&NativeSoundsGetVolume);
    RegisterCustomMidiOutSetVolumeProc16(&NativeSoundsSetVolume);
}

UINT NativeSoundsGetNumDevs()
{
    return kNativeSoundsDeviceCount;
}

MMRESULT NativeSoundsGetDevCaps(UINT_PTR id, MIDIOUTCAPSA* caps, UINT size)
{
    if (caps == nullptr || size != sizeof(MIDIOUTCAPSA))
        return MMSYSERR_INVALPARAM;
    if (!IsNativeSoundsId(id))
        return MMSYSERR_BADDEVICEID;
    const NativeSoundsEntry& entry = kNativeSoundsEntries[id];
    std::memset(caps, 0, sizeof(MIDIOUTCAPSA));
    std::strncpy(caps->szPname, entry.capabilitiesName, sizeof(caps->szPname) - 1);
    caps->wTechnology = kSoftwareSynthesizer;
    caps->dwSupport = entry.support;
    return MMSYSERR_NOERROR;
}

MMRESULT NativeSoundsOpen(void** device, UINT id, DWORD_PTR /*callback*/, DWORD_PTR /*instance*/, DWORD /*flags*/)
{
    if (!IsNativeSoundsId(id))
        return MMSYSERR_BADDEVICEID;
    if (device == nullptr)
        return MMSYSERR_INVALPARAM;
    const char* name = LogNameOf(static_cast<int>(id));
    // The engine's slot still holds an open device of the id: replacing it
    // would leave the slot with a deleted device.
    if (GetNativeSoundsDevice(static_cast<int>(id)) != nullptr) {
        qCCritical(lcNativeSounds) << name << "is open already";
        return kNoDevice;
    }
    std::unique_ptr<CNativeSoundsDevice> made;
    try {
        const NativeSoundsDeviceMaker& maker = Makers()[id];
        made = maker ? maker() : nullptr;
    } catch (const std::bad_alloc&) {
        return MMSYSERR_NOMEM;
    }
    if (made == nullptr || !made->Open()) {
        qCCritical(lcNativeSounds).noquote() << QString::fromLatin1(name) + " initialization failed";
        return kNoDevice;
    }
    qCInfo(lcNativeSounds).noquote() << QString::fromLatin1(name) + " was successfully initialized";
    *device = made.get();
    GetNativeSoundsDevices()[id] = std::move(made);
    return MMSYSERR_NOERROR;
}

MMRESULT NativeSoundsClose(void* device)
{
    auto* held = static_cast<CNativeSoundsDevice*>(device);
    if (held == nullptr) {
        qCCritical(lcNativeSounds) << "Closing attempt of invalid output device handle";
        return MMSYSERR_INVALHANDLE;
    }
    const QString name = QString::fromLatin1(LogNameOf(held->GetDeviceIndex()));
    if (!held->Close()) {
        qCCritical(lcNativeSounds).noquote() << name + " cannot be finalized";
        return kStillPlaying;
    }
    if (std::unique_ptr<CNativeSoundsDevice>* entry = EntryOf(held))
        entry->reset();
    qCInfo(lcNativeSounds).noquote() << name + " was successfully closed";
    return MMSYSERR_NOERROR;
}

MMRESULT NativeSoundsReset(void* device)
{
    auto* held = static_cast<CNativeSoundsDevice*>(device);
    if (held == nullptr) {
        qCCritical(lcNativeSounds) << "Reset attempt of invalid output device handle";
        return MMSYSERR_INVALHANDLE;
    }
    if (!held->Reset())
        return MMSYSERR_ERROR;
    qCInfo(lcNativeSounds).noquote() << QString::fromLatin1(LogNameOf(held->GetDeviceIndex())) + " was successfully reset";
    return MMSYSERR_NOERROR;
}

MMRESULT NativeSoundsShortMessage(void* device, DWORD message)
{
    auto* held = static_cast<CNativeSoundsDevice*>(device);
    if (held == nullptr)
        return MMSYSERR_INVALHANDLE;
    return held->OutputShortMessage(message) ? MMSYSERR_NOERROR : kNotReady;
}

MMRESULT NativeSoundsGetVolume(void* device, DWORD* volume)
{
    auto* held = static_cast<CNativeSoundsDevice*>(device);
    if (held == nullptr)
        return MMSYSERR_INVALHANDLE;
    DWORD value = 0;
    if (!held->GetVolume(value))
        return MMSYSERR_NOTSUPPORTED;
    if (volume != nullptr)
        *volume = value;
    return MMSYSERR_NOERROR;
}

MMRESULT NativeSoundsSetVolume(void* device, DWORD volume)
{
    auto* held = static_cast<CNativeSoundsDevice*>(device);
    if (held == nullptr)
        return MMSYSERR_INVALHANDLE;
    return held->SetVolume(volume) ? MMSYSERR_NOERROR : MMSYSERR_NOTSUPPORTED;
}

} // namespace ov
