#pragma once

// The logging category of the command server ("ov.win.dde").

#include <QtCore/QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcDde)
