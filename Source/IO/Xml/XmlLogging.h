#pragma once

// The logging category of the XML and MusicXML exchange ("ov.io").

#include <QtCore/QLoggingCategory>

namespace ov {

Q_DECLARE_LOGGING_CATEGORY(lcIo)

} // namespace ov
