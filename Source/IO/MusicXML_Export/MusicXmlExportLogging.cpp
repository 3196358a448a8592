/*
 * Holds the single definition of the category the exporter's warnings go through.
 */
#include "IO/MusicXML_Export/MusicXmlExportLogging.h"

namespace ov {

Q_LOGGING_CATEGORY(lcMusicXmlExport, "ov.io.musicxml.export")

} // namespace ov
