#pragma once

// The logging category of the score page view ("ov.pagging").

#include <QLoggingCategory>

namespace ov {

Q_DECLARE_LOGGING_CATEGORY(lcPagging)

} // namespace ov
