#pragma once

// The logging category of the shell's free helpers ("ov.ui.tools").

#include <QtCore/QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcTools)
