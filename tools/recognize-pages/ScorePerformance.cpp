/*
 * Builds a temporary MIDI mirror of a score in a headless document of its own, links the score to
 * it and writes it out in performance mode.
 */
#include "recognize-pages/ScorePerformance.h"

#include "MIDI/HeadlessMidiDocument.h"
#include "MIDI/Model/Midi.h"
#include "Score/HeadlessScoreDocument.h"
#include "Score/Score.h"

namespace ov {

bool WriteScorePerformance(CHeadlessScoreDocument& document, CScore& score, const QString& path, QString& error,
                           const CMidiFileWriter::TNoteObserver& written)
{
    // Takes ids from the score document's counter, so mirror and score draw on one sequence.
    CHeadlessMidiDocument midiDocument(document.GetIdCounter());
    CMidi performance(&midiDocument);
    midiDocument.SetModel(&performance);
    score.LinkMidi(performance, true);
    CMidiFileWriter writer(performance);
    writer.SetNoteObserver(written);
    writer.SetUnisonsOnce(true);
    if (writer.Write(CMidiFileWriter::kModePerformance, CString(path.toUtf8().constData())))
        return true;
    error = writer.GetErrorText().ToQString();
    return false;
}

} // namespace ov
