#pragma once

// ImportMusicXml: the document's open of a MusicXML file (extension "xml")
// into a fresh, empty score. Called on the GUI thread; the import itself
// runs as the document's progress task.

#include "Mac/MacMFC/Collections/String.h"

namespace ov {

class CScore;
class IScoreDocument;

// Runs the import (CMusicXmlImporter) as a progress task with the message
// "Loading file\n%s\nplease wait..." (string 262). New objects take ids
// from a copy of the document's counter, which the document takes only on
// success; the voice instruments then join the document's instrument list.
// True when the file was imported; otherwise the score is left as it was,
// the reason logged at ERROR severity and, when errorText is given, handed
// back there. The caller builds the MIDI performance afterwards.
bool ImportMusicXml(CScore& score, IScoreDocument& document, const CString& path, CString* errorText = nullptr);

} // namespace ov
