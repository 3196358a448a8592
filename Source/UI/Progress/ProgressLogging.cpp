/*
 * Defines the category that progress warnings and task exceptions are logged under.
 */
#include "UI/Progress/ProgressLogging.h"

Q_LOGGING_CATEGORY(lcProgress, "ov.ui.progress")
