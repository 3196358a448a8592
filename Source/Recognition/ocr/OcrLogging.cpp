#include "Recognition/ocr/OcrLogging.h"

namespace ov {

Q_LOGGING_CATEGORY(lcOcr, "ov.ocr")

} // namespace ov
