#include "MIDI/MidiLogging.h"

namespace ov {

Q_LOGGING_CATEGORY(lcMidi, "ov.midi")

} // namespace ov
