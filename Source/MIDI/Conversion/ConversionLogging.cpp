/*
 * Defines the category object that the header declares for the conversion code.
 */
#include "MIDI/Conversion/ConversionLogging.h"

namespace ov {

Q_LOGGING_CATEGORY(lcMidiConversion, "ov.midi.conversion")

} // namespace ov
