#pragma once

// The logging category of the drawing layer ("ov.mfc.gdi").

#include <QtCore/QLoggingCategory>

namespace ov {

Q_DECLARE_LOGGING_CATEGORY(lcGdi)

} // namespace ov
