/*
 * Defines the logging category object that the resource and settings code writes to.
 */
#include "Resources/ResourcesLogging.h"

Q_LOGGING_CATEGORY(lcResources, "ov.resources")
