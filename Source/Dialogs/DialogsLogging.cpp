/*
 * Defines the logging category lcDialogs, which the header only declares.
 */
#include "Dialogs/DialogsLogging.h"

namespace ov {

Q_LOGGING_CATEGORY(lcDialogs, "ov.dialogs")

} // namespace ov
