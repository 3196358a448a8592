// CMidiQuantizer: the notes that start together take one length, and a
// chord that still sounds when the next one starts is cut there.

#include "MIDI/Conversion/MidiQuantizer.h"

#include "MIDI/Events/MidiNote.h"
#include "MIDI/Model/MidiMeasure.h"

#include <algorithm>
#include <numeric>

namespace ov {

namespace {

// Whether the note starts a chord of the measure: a piece that continues
// a tie, or a note a group generated from an earlier note of the same
// measure, is harmonised where its chain starts.
bool StartsChordNote(const CMidiNote& note, const CMidiMeasure& measure)
{
    if (note.GetStatus() != CMidiTrackEvent::kNoteOn || note.GetPrevTie() != nullptr)
        return false;
    return note.GetPrevPiece() == nullptr || note.GetPrevPiece()->GetMeasure() != &measure;
}

} // namespace

void CMidiQuantizer::HarmonizeChords(CMidiMeasure& measure, bool harmonise)
{
    std::vector<CMidiNote*> notes;
    for (CMidiTrackEvent* event : measure.GetEvents()) {
        auto* note = dynamic_cast<CMidiNote*>(event);
        if (note != nullptr && StartsChordNote(*note, measure))
            notes.push_back(note);
    }
    // The chord's notes (none once deleted), its time, and the next
    // chord's time when there is one.
    auto finish = [&](std::vector<CMidiNote*>& chord, LONG time, const LONG* next) {
        std::vector<LONG> lengths;
        for (const CMidiNote* note : chord)
            lengths.push_back(note->GetTiedDuration(0));
        LONG length = *std::max_element(lengths.begin(), lengths.end());
        if (harmonise && chord.size() > 1) {
            if (m_mode == kModeNearest)
                length = static_cast<LONG>(std::accumulate(lengths.begin(), lengths.end(), 0LL)
                                           / static_cast<long long>(lengths.size()));
            else if (m_mode != kModeUp)
                length = *std::min_element(lengths.begin(), lengths.end());
            for (CMidiNote*& note : chord) {
                if (m_bSelectedOnly && !note->IsSelected())
                    continue;
                if (length < 1) {
                    DeleteNote(*note);
                    note = nullptr;
                } else {
                    SetLength(*note, length);
                }
            }
        }
        if (next == nullptr || static_cast<long long>(*next) >= static_cast<long long>(time) + length)
            return;
        for (CMidiNote* note : chord) {
            if (note != nullptr)
                SetLength(*note, *next - time);
        }
    };
    std::vector<CMidiNote*> chord;
    LONG chordTime = 0;
    for (CMidiNote* note : notes) {
        const LONG time = note->GetTime();
        if (!chord.empty() && time > chordTime) {
            finish(chord, chordTime, &time);
            chord.clear();
        }
        chord.push_back(note);
        chordTime = time;
    }
    if (!chord.empty())
        finish(chord, chordTime, nullptr);
    measure.SortByTime();
}

} // namespace ov
