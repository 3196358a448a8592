#include "Mac/MacMFC/GDI/GdiLog.h"

namespace ov {

Q_LOGGING_CATEGORY(lcGdi, "ov.mfc.gdi")

} // namespace ov
