#pragma once

// The logging category of the conversion into notation
// ("ov.midi.conversion").

#include <QtCore/QLoggingCategory>

namespace ov {

Q_DECLARE_LOGGING_CATEGORY(lcMidiConversion)

} // namespace ov
