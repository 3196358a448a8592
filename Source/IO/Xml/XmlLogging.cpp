#include "IO/Xml/XmlLogging.h"

namespace ov {

Q_LOGGING_CATEGORY(lcIo, "ov.io")

} // namespace ov
