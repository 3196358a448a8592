#pragma once

// The logging category of the MusicXML import ("ov.io.musicxml").

#include <QtCore/QLoggingCategory>

namespace ov {

Q_DECLARE_LOGGING_CATEGORY(lcMusicXmlImport)

} // namespace ov
