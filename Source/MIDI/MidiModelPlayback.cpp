/*
 * Keeps the playback slot and its maker in function-local statics that start out null.
 */
#include "MIDI/MidiModelPlayback.h"

namespace ov {

namespace {

IMidiModelPlayback* (*&PlaybackMaker())()
{
    static IMidiModelPlayback* (*maker)() = nullptr;
    return maker;
}

} // namespace

IMidiModelPlayback*& GetMidiModelPlayback()
{
    static IMidiModelPlayback* playback = nullptr;
    return playback;
}

IMidiModelPlayback* RequireMidiModelPlayback()
{
    // The maker runs only while the slot is empty; its result is returned but not stored here.
    if (GetMidiModelPlayback() == nullptr && PlaybackMaker() != nullptr)
        return PlaybackMaker()();
    return GetMidiModelPlayback();
}

void SetMidiModelPlaybackMaker(IMidiModelPlayback* (*maker)())
{
    PlaybackMaker() = maker;
}

} // namespace ov
