#pragma once

// The logging category of the score model ("ov.score").

#include <QLoggingCategory>

namespace ov {

Q_DECLARE_LOGGING_CATEGORY(lcScore)

} // namespace ov
