/*
 * Defines the bar fitting's log category, which by default lets through warnings and worse.
 */
#include "Recognition/bars/BarsLogging.h"

namespace ov {

Q_LOGGING_CATEGORY(lcBars, "ov.recognition.bars", QtWarningMsg)

} // namespace ov
