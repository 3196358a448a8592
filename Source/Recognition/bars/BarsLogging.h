#pragma once

// The logging category of the bar fitting ("ov.recognition.bars").

#include <QLoggingCategory>

namespace ov {

Q_DECLARE_LOGGING_CATEGORY(lcBars)

} // namespace ov
