/*
 * Builds the one shared state on the first call, whichever thread makes it.
 */
#include "MIDI/Playback/SharedPlayState.h"

namespace ov {

SSharedPlayState& GetSharedPlayState()
{
    static SSharedPlayState state;
    return state;
}

} // namespace ov
