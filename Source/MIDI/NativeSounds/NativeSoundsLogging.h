#pragma once

// The logging category of the software output devices
// ("ov.midi.nativesounds").

#include <QtCore/QLoggingCategory>

namespace ov {

Q_DECLARE_LOGGING_CATEGORY(lcNativeSounds)

} // namespace ov
