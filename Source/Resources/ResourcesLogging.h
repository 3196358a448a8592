#pragma once

// The logging category of the program's resources and settings store.

#include <QtCore/QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcResources)
