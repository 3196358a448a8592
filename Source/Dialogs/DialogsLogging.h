#pragma once

// The logging category of the formatting and settings dialogs
// ("ov.dialogs").

#include <QtCore/QLoggingCategory>

namespace ov {

Q_DECLARE_LOGGING_CATEGORY(lcDialogs)

} // namespace ov
