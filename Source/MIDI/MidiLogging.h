#pragma once

// The logging category of the MIDI folder ("ov.midi").

#include <QtCore/QLoggingCategory>

namespace ov {

Q_DECLARE_LOGGING_CATEGORY(lcMidi)

} // namespace ov
