#pragma once

// The notes of an imported score in the terms of the independent reading
// (MusicXmlReferenceReading.h), and their comparison note by note: a note
// matches when the score holds one on the same staff row with the same
// written pitch, onset and length (in quarter notes, within a hair).

#include "IO/MusicXML_Import/MusicXmlReferenceReading.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <QtCore/QString>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace ov::test {

constexpr double kUnitsPerQuarter = 43008.0;

// How long a column plays: its time signature's length while it keeps to
// it, else as long as its fullest measure.
inline int ColumnTicks(const CSystem& column)
{
    const CMeasure* measure = column.GetMeasureCount() > 0 ? column.GetMeasure(0) : nullptr;
    if (column.UsesLock() && measure != nullptr)
        return measure->GetDuration();
    return column.GetFilledDuration();
}

// Every head of the score's first part, on the staff row it stands on. A
// grace head is taken at the time of the main column it leads to, with no
// length, as the reading does.
inline std::vector<TReferenceNote> ScoreNotes(const CScore& score)
{
    std::vector<TReferenceNote> notes;
    const CPart* part = score.GetPart(0);
    if (part == nullptr)
        return notes;
    const CSystemManager* grid = part->GetSystemManager();
    std::vector<double> starts;
    double start = 0;
    for (int column = 0; column < grid->GetSystemCount(); ++column) {
        starts.push_back(start);
        start += ColumnTicks(*grid->GetSystem(column)) / kUnitsPerQuarter;
    }
    for (int row = 0; row < grid->GetStaffCount(); ++row) {
        const CStaff* staff = grid->GetStaff(row);
        for (int column = 0; column < grid->GetSystemCount(); ++column) {
            const CMeasure* measure = staff->GetMeasure(column);
            if (measure == nullptr)
                continue;
            std::vector<const CVerticalEventChunk*> events;
            for (CChunk* chunk = measure->FindChunkByKind(0); chunk != nullptr;
                 chunk = measure->FindNextChunk(chunk, 0)) {
                if (const auto* event = dynamic_cast<const CVerticalEventChunk*>(chunk))
                    events.push_back(event);
            }
            // A main column's voices start at its time offset less the
            // lead of the grace notes before it.
            const auto start = [](const CVerticalEventChunk& event) {
                return event.GetTimeOffset() - event.GetGraceBorrow();
            };
            for (std::size_t i = 0; i < events.size(); ++i) {
                const CVerticalEventChunk* event = events[i];
                int ticks = start(*event);
                if (event->IsGrace()) {
                    ticks = measure->GetFilledDuration();
                    for (std::size_t j = i + 1; j < events.size(); ++j) {
                        if (!events[j]->IsGrace()) {
                            ticks = start(*events[j]);
                            break;
                        }
                    }
                }
                for (int voice = 0; voice < CStaff::kVoiceCount; ++voice) {
                    const auto* stem = dynamic_cast<const CStemChunk*>(event->GetVoiceChunk(voice));
                    for (int h = 0; stem != nullptr && h < stem->GetNoteCount(); ++h) {
                        const CNoteChunk* head = stem->GetNoteHead(h);
                        TReferenceNote note;
                        // A head may stand on the next staff up or down.
                        note.row = row
                                   + (head->GetStaffSelector() == CNoteChunk::kStaffAbove   ? -1
                                      : head->GetStaffSelector() == CNoteChunk::kStaffBelow ? 1
                                                                                             : 0);
                        note.measure = column;
                        note.grace = event->IsGrace();
                        note.onset = starts[static_cast<std::size_t>(column)] + ticks / kUnitsPerQuarter;
                        note.length = note.grace ? 0 : stem->GetDurationTicks(true) / kUnitsPerQuarter;
                        note.pitch = head->GetClefKindInForce() == CClefChunk::kPercussion ? -1
                                                                                            : head->GetMidiPitch(true);
                        notes.push_back(note);
                    }
                }
            }
        }
    }
    return notes;
}

struct TNoteMatch {
    int matched = 0;
    int expected = 0;
    int found = 0;
    // The first reference notes without a partner, for the failure text.
    std::vector<TReferenceNote> missing;
};

// Pairs every expected note with an unpaired found note of the same row
// and pitch (any pitch for an expected -1) at the same onset, within the
// tolerance in quarter notes, and of the same length unless lengths are
// not compared.
inline TNoteMatch MatchNotes(const std::vector<TReferenceNote>& expected, const std::vector<TReferenceNote>& found,
                             bool compareLengths = true, double tolerance = 1.0 / 256)
{
    TNoteMatch result;
    result.expected = static_cast<int>(expected.size());
    result.found = static_cast<int>(found.size());
    std::map<int, std::vector<std::pair<const TReferenceNote*, bool>>> pool;
    for (const TReferenceNote& note : found)
        pool[note.row].push_back({ &note, false });
    for (const TReferenceNote& note : expected) {
        bool paired = false;
        for (auto& candidate : pool[note.row]) {
            if (candidate.second || (note.pitch != -1 && candidate.first->pitch != note.pitch)
                || std::fabs(candidate.first->onset - note.onset) > tolerance
                || (compareLengths && std::fabs(candidate.first->length - note.length) > tolerance))
                continue;
            candidate.second = true;
            paired = true;
            break;
        }
        if (paired)
            ++result.matched;
        else if (result.missing.size() < 8)
            result.missing.push_back(note);
    }
    return result;
}

inline QString Describe(const TReferenceNote& note)
{
    return QStringLiteral("row %1 measure %2 pitch %3 onset %4 length %5%6")
        .arg(note.row)
        .arg(note.measure + 1)
        .arg(note.pitch)
        .arg(note.onset, 0, 'f', 3)
        .arg(note.length, 0, 'f', 3)
        .arg(note.grace ? QStringLiteral(" grace") : QString());
}

} // namespace ov::test
