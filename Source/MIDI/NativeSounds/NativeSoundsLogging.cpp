#include "MIDI/NativeSounds/NativeSoundsLogging.h"

namespace ov {

Q_LOGGING_CATEGORY(lcNativeSounds, "ov.midi.nativesounds")

} // namespace ov
