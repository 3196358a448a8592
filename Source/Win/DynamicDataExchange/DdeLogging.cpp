/*
 * Holds the single definition of lcDde, which the header only declares.
 */
#include "Win/DynamicDataExchange/DdeLogging.h"

Q_LOGGING_CATEGORY(lcDde, "ov.win.dde")
