#pragma once

// The logging category of the recognition pipeline ("ov.recognition").

#include <QLoggingCategory>

namespace ov {

Q_DECLARE_LOGGING_CATEGORY(lcRecognition)

} // namespace ov
