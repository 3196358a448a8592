/*
 * Holds the single definition of lcTools, which the header only declares.
 */
#include "UI/tools/ToolsLogging.h"

Q_LOGGING_CATEGORY(lcTools, "ov.ui.tools")
