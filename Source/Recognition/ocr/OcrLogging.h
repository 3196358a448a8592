#pragma once

// The logging category of text recognition ("ov.ocr").

#include <QLoggingCategory>

namespace ov {

Q_DECLARE_LOGGING_CATEGORY(lcOcr)

} // namespace ov
