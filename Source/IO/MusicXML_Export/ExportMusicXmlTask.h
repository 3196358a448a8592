#pragma once

// The MusicXML export of a whole score: one file per score part, written by
// a task on the worker thread of the document's progress dialog.

#include "Mac/MacMFC/Collections/String.h"
#include "Score/Progress.h"

namespace ov {

class CScore;
class IScoreDocument;

// The task: one progress step per score part, each part written by its own
// CMusicXmlExporter; true only when every part was saved. Stops at a
// cancel. Worker thread; the score is prepared (PrepareMusicXmlExport) and
// left alone meanwhile.
bool ExportMusicXmlTask(CScore& score, const CString& path, IProgress& progress);

// What the task reads but must not build itself: the laid-out pages, the
// voice instruments and the heads' written steps and alterations. GUI
// thread.
void PrepareMusicXmlExport(CScore& score);

// Prepares the score and runs the task under the document's progress dialog.
// GUI thread.
ETaskResult ExportMusicXml(IScoreDocument& document, CScore& score, const CString& path);

} // namespace ov
