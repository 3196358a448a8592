#pragma once

// The logging category of the page images ("ov.image").

#include <QLoggingCategory>

namespace ov {

Q_DECLARE_LOGGING_CATEGORY(lcImage)

} // namespace ov
