/*
 * Starts the playback engine: creates the backend, the lock and the native sound procedures, then
 * resets the engine's outputs and tables. InitPlayback16 reports failure as false and takes the
 * backend down again.
 */
#include "MIDI/Timer/Timer16.h"

#include "MIDI/NativeSounds/NativeSoundsPlayer.h"
#include "MIDI/Timer/MidiBackend.h"
#include "MIDI/Timer/Timer16Engine.h"
#include "Mac/MacMFC/WinApi/WinApiMultimedia.h"

#include <algorithm>
#include <exception>

namespace ov {

namespace {

void ResetEngine()
{
    // Takes the guard a second time inside the callers' own, so the lock must allow nesting on one
    // thread.
    DisableSound16();
    Timer16ClearTables();
    Timer16State().inputDeviceCount = std::min<UINT>(midiInGetNumDevs(), kOutputSlots16);
}

} // namespace

bool InitPlayback16(HWND window)
{
    return InitPlayback16(window, [] { return MidiBackendCreate(); });
}

bool InitPlayback16(HWND window, const std::function<bool()>& createBackend)
{
    bool started = false;
    try {
        started = createBackend();
        if (started) {
            // The lock must exist before InitializeDll16, which enters it through Timer16Guard.
            CreateTimer16Lock();
            RegisterNativeSoundsProcedures();
            started = InitializeDll16(window) == 1;
        }
    } catch (const std::exception&) {
        started = false;
    }
    if (!started)
        MidiBackendDestroy();
    return started;
}

int InitializeDll16(HWND window)
{
    Timer16Guard guard;
    ResetEngine();
    Timer16State().window = window;
    return 1;
}

int DllEntryPoint()
{
    Timer16Guard guard;
    ResetEngine();
    return 1;
}

} // namespace ov
