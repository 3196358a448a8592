/*
 * Presents registered software devices and the system's MIDI output ports as one list, software
 * devices first. Opening an id allocates a record that holds the kind and the underlying device,
 * and the later calls go through ForKind, which picks the port function or the registered
 * procedure from that kind. The procedures sit in atomics and are loaded without the engine lock.
 */
#include "MIDI/Timer/Timer16Engine.h"

#include "Mac/MacMFC/WinApi/WinApiMultimedia.h"

#include <new>

namespace ov {

namespace {

UINT SoftwareDeviceCount()
{
    // Loaded once, so the null test and the call use the same pointer even if another thread
    // registers a new one in between.
    MidiOutGetNumDevsProc16 procedure = Timer16Procs().getNumDevs.load();
    return procedure != nullptr ? procedure() : 0;
}

HMIDIOUT PortOf(HMIDIOUT16 handle)
{
    return static_cast<HMIDIOUT>(handle->device);
}

// Runs the operation of the handle's kind: a port's, or the software
// device's registered procedure (MMSYSERR_INVALHANDLE without one); the
// Mapper and a null handle have none.
template <typename PortOperation, typename Procedure, typename SoftwareOperation>
MMRESULT ForKind(HMIDIOUT16 handle, PortOperation port, const std::atomic<Procedure>& procedure,
                 SoftwareOperation software)
{
    // Tested before the kind is read, so a null handle gives an error in every operation built on
    // this.
    if (handle == nullptr)
        return MMSYSERR_INVALHANDLE;
    if (handle->kind == TMidiOut16::Port)
        return port(PortOf(handle));
    if (handle->kind == TMidiOut16::Software) {
        Procedure registered = procedure.load();
        return registered != nullptr ? software(registered, handle->device) : MMSYSERR_INVALHANDLE;
    }
    return MMSYSERR_INVALHANDLE;
}

} // namespace

// The count sets where port ids begin, so a change here renumbers the ports for later calls. Null
// removes the software devices from the list.
void RegisterCustomMidiOutGetNumDevsProc16(MidiOutGetNumDevsProc16 procedure)
{
    Timer16Procs().getNumDevs.store(procedure);
}

void RegisterCustomMidiOutGetDevCapsAProc16(MidiOutGetDevCapsAProc16 procedure)
{
    Timer16Procs().getDevCaps.store(procedure);
}

void RegisterCustomMidiOutOpenProc16(MidiOutOpenProc16 procedure)
{
    Timer16Procs().open.store(procedure);
}

void RegisterCustomMidiOutCloseProc16(MidiOutCloseProc16 procedure)
{
    Timer16Procs().close.store(procedure);
}

void RegisterCustomMidiOutResetProc16(MidiOutResetProc16 procedure)
{
    Timer16Procs().reset.store(procedure);
}

void RegisterCustomMidiOutShortMsgProc16(MidiOutShortMsgProc16 procedure)
{
    Timer16Procs().shortMsg.store(procedure);
}

void RegisterCustomMidiOutGetVolumeProc16(MidiOutGetVolumeProc16 procedure)
{
    Timer16Procs().getVolume.store(procedure);
}

void RegisterCustomMidiOutSetVolumeProc16(MidiOutSetVolumeProc16 procedure)
{
    Timer16Procs().setVolume.store(procedure);
}

UINT MidiOutGetNumDevs16()
{
    return midiOutGetNumDevs() + SoftwareDeviceCount();
}

MMRESULT MidiOutGetDevCapsA16(UINT id, MIDIOUTCAPSA* caps, UINT size)
{
    const UINT software = SoftwareDeviceCount();
    if (id < software) {
        MidiOutGetDevCapsAProc16 procedure = Timer16Procs().getDevCaps.load();
        return procedure != nullptr ? procedure(id, caps, size) : MMSYSERR_BADDEVICEID;
    }
    // With 2 software devices and 3 ports, id 2 is port 0 and id 4 is port 2; id 5 gives port 3,
    // which fails the test below.
    const UINT port = id - software;
    if (port < midiOutGetNumDevs())
        return midiOutGetDevCapsA(port, caps, size);
    return MMSYSERR_BADDEVICEID;
}

// On success the caller owns the record and gives it back through MidiOutClose16. On failure past
// the null check, the caller's handle is null.
MMRESULT MidiOutOpen16(HMIDIOUT16* out, UINT id, DWORD_PTR callback, DWORD_PTR instance, DWORD flags)
{
    if (out == nullptr)
        return MMSYSERR_INVALPARAM;
    // The nothrow form turns a failed allocation into MMSYSERR_NOMEM instead of an exception.
    auto* handle = new (std::nothrow) TMidiOut16{TMidiOut16::Mapper, nullptr};
    *out = handle;
    if (handle == nullptr)
        return MMSYSERR_NOMEM;
    MMRESULT result = MMSYSERR_NOERROR;
    const UINT software = SoftwareDeviceCount();
    // Tested before the ranges, so the Mapper's id is not taken for a device number. The open
    // succeeds without touching any device.
    if (id == MIDI_MAPPER16) {
        // Nothing stands behind the Mapper: it swallows what it is sent.
    } else if (id < software) {
        handle->kind = TMidiOut16::Software;
        MidiOutOpenProc16 procedure = Timer16Procs().open.load();
        result = procedure != nullptr ? procedure(&handle->device, id, callback, instance, flags)
                                      : MMSYSERR_BADDEVICEID;
    } else {
        handle->kind = TMidiOut16::Port;
        HMIDIOUT port = nullptr;
        // The callback is handed straight to the port, so the handle it receives is the port's own
        // and not this record.
        result = midiOutOpen(&port, id - software, callback, instance, flags);
        handle->device = port;
    }
    if (result != MMSYSERR_NOERROR) {
        delete handle;
        *out = nullptr;
    }
    return result;
}

// The record is freed whatever the device answered, so the handle is dead after this call even
// when an error comes back. A Mapper handle is freed too, with MMSYSERR_INVALHANDLE as the result.
MMRESULT MidiOutClose16(HMIDIOUT16 handle)
{
    const MMRESULT result = ForKind(
        handle, [](HMIDIOUT port) { return midiOutClose(port); }, Timer16Procs().close,
        [](MidiOutCloseProc16 procedure, void* device) { return procedure(device); });
    delete handle;
    return result;
}

MMRESULT MidiOutReset16(HMIDIOUT16 handle)
{
    return ForKind(
        handle, [](HMIDIOUT port) { return midiOutReset(port); }, Timer16Procs().reset,
        [](MidiOutResetProc16 procedure, void* device) { return procedure(device); });
}

// For the Mapper the message goes nowhere and the result is MMSYSERR_INVALHANDLE, so that code
// alone does not prove a bad handle.
MMRESULT MidiOutShortMsg16(HMIDIOUT16 handle, DWORD message)
{
    return ForKind(
        handle, [message](HMIDIOUT port) { return midiOutShortMsg(port, message); }, Timer16Procs().shortMsg,
        [message](MidiOutShortMsgProc16 procedure, void* device) { return procedure(device, message); });
}

// Where ForKind finds no operation to run, the caller's volume is left unwritten, so check the
// result before using it.
MMRESULT MidiOutGetVolume16(HMIDIOUT16 handle, DWORD* volume)
{
    return ForKind(
        handle, [volume](HMIDIOUT port) { return midiOutGetVolume(port, volume); }, Timer16Procs().getVolume,
        [volume](MidiOutGetVolumeProc16 procedure, void* device) { return procedure(device, volume); });
}

MMRESULT MidiOutSetVolume16(HMIDIOUT16 handle, DWORD volume)
{
    // The low word is the left side and the high word the right: 0x8000FFFF is full left and about
    // half right.
    return ForKind(
        handle, [volume](HMIDIOUT port) { return midiOutSetVolume(port, volume); }, Timer16Procs().setVolume,
        [volume](MidiOutSetVolumeProc16 procedure, void* device) { return procedure(device, volume); });
}

} // namespace ov
