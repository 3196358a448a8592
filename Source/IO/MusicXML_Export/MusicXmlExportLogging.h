#pragma once

// The logging category of the MusicXML export ("ov.io.musicxml.export").

#include <QtCore/QLoggingCategory>

namespace ov {

Q_DECLARE_LOGGING_CATEGORY(lcMusicXmlExport)

} // namespace ov
