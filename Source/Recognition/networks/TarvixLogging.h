#pragma once

// The logging category of the network library ("ov.recognition.networks").

#include <QLoggingCategory>

namespace ov {

Q_DECLARE_LOGGING_CATEGORY(lcTarvix)

} // namespace ov
