/*
 * Keeps one atomic pointer to the installed MIDI services, so any thread can read it; ownership
 * stays with the installer.
 */
#include "Mac/MacMFC/App/MidiPortServices.h"

#include <atomic>

namespace ov {

namespace {

std::atomic<IMidiPortServices*> g_midiPortServices{nullptr};

} // namespace

void AfxSetMidiPortServices(IMidiPortServices* services)
{
    g_midiPortServices.store(services);
}

IMidiPortServices* AfxGetMidiPortServices()
{
    return g_midiPortServices.load();
}

} // namespace ov
