/*
 * Copies the marked flag into the picked flag through virtual calls, so overrides take part on
 * both sides.
 */
#include "MIDI/MidiObject.h"

namespace ov {

bool CMidiObject::PickMarked()
{
    SetPicked(IsMarked());
    return IsPicked();
}

} // namespace ov
