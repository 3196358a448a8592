/*
 * Defines the category that the image message functions log to.
 */
#include "ImageEditor/ImageEditorLogging.h"

namespace ov {

Q_LOGGING_CATEGORY(lcImage, "ov.image")

} // namespace ov
