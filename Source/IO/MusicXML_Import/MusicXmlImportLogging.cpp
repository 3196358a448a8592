/*
 * Defines the log category to which failed imports are reported.
 */
#include "IO/MusicXML_Import/MusicXmlImportLogging.h"

namespace ov {

Q_LOGGING_CATEGORY(lcMusicXmlImport, "ov.io.musicxml")

} // namespace ov
