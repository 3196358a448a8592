#pragma once

// The logging category of the application shell's own files ("ov.shell").

#include <QtCore/QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcShell)
