/*
 * Reads a MIDI file into a throwaway document and model, then flattens its parts, tracks and
 * measures into one sorted list of plain numbers. The model is attached to the document before the
 * reader fills it.
 */
#include "Recognition/PlayedNotes.h"

#include "MIDI/Events/MidiNote.h"
#include "MIDI/Files/MidiFileReader.h"
#include "MIDI/HeadlessMidiDocument.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiTrack.h"

#include <algorithm>
#include <tuple>

namespace ov::test {

bool SPlayedNote::operator<(const SPlayedNote& other) const
{
    return std::tie(onset, pitch, length) < std::tie(other.onset, other.pitch, other.length);
}

bool ReadPlayedNotes(const QString& path, SPlayedNotes& played, QString& error)
{
    LONG ids = 1;
    CHeadlessMidiDocument document(ids);
    CMidi model(&document);
    document.SetModel(&model);
    CMidiFileReader reader(CString(path.toUtf8().constData()));
    if (!reader.Read(model)) {
        error = reader.GetError().ToQString();
        return false;
    }
    // Cleared only once the read has succeeded, so a failed read leaves the caller's notes as they
    // were.
    played = SPlayedNotes();
    played.division = model.GetDivision();
    for (int p = 0; p < model.GetPartCount(); ++p) {
        const CMidiPart& part = *model.GetPart(p);
        for (int t = 0; t < part.GetTrackCount(); ++t) {
            for (const CMidiMeasure* measure = part.GetTrack(t)->GetFirstMeasure(); measure != nullptr;
                 measure = measure->GetNext()) {
                for (const CMidiTrackEvent* event : measure->GetEvents()) {
                    const auto* note = dynamic_cast<const CMidiNote*>(event);
                    // Later tied pieces are skipped because the first carries the onset and the
                    // whole length: 960 ticks over 384-tick measures give one entry, not three.
                    if (note != nullptr && note->GetPrevTie() == nullptr)
                        played.notes.push_back({note->GetAbsoluteTime(), note->GetPitch(), note->GetTiedDuration(0)});
                }
            }
        }
    }
    // Notes were gathered track by track, so only this puts them in order across tracks.
    std::sort(played.notes.begin(), played.notes.end());
    return true;
}

} // namespace ov::test
