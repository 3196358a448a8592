/*
 * Defines the category that the header declares; exactly one definition may exist.
 */
#include "ShellLogging.h"

Q_LOGGING_CATEGORY(lcShell, "ov.shell")
