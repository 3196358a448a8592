#pragma once

// The logging category of the progress objects and dialogs
// ("ov.ui.progress").

#include <QtCore/QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcProgress)
