/*
 * Defines the logging category object that the header only declares.
 */
#include "Recognition/RecognitionLogging.h"

namespace ov {

Q_LOGGING_CATEGORY(lcRecognition, "ov.recognition")

} // namespace ov
