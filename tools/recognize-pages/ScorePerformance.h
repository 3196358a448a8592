#pragma once

// The performance of a score as the program plays it, written as a
// Standard MIDI File: the score's MIDI mirror built as a document builds it
// when it opens the score, written in played times with repeats and jumps
// played out. A unison of two voices of one staff (a head both share) is
// written once, lasting to the later end, as the program's player sounds
// it: its key held by the second note-on, released by the later note-off.
// Used by the recognize-pages tool and the whole-score accuracy benchmark.
// GUI thread.

#include "MIDI/Files/MidiFileWriter.h"

#include <QtCore/QString>

namespace ov {

class CHeadlessScoreDocument;
class CScore;

// False, with the writer's reason, when the file could not be written.
// `written`, when given, hears every note-on as it is written (see
// CMidiFileWriter::SetNoteObserver), while the mirror still stands.
bool WriteScorePerformance(CHeadlessScoreDocument& document, CScore& score, const QString& path, QString& error,
                           const CMidiFileWriter::TNoteObserver& written = {});

} // namespace ov
