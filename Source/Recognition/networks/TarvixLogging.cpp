/*
 * Defines the logging category that the header only declares.
 */
#include "Recognition/networks/TarvixLogging.h"

namespace ov {

Q_LOGGING_CATEGORY(lcTarvix, "ov.recognition.networks")

} // namespace ov
