/*
 * Varies the onsets and velocities of a measure's notes at random while keeping tied notes joined.
 * ApplyBefore walks the score's voices and hands each note without an earlier tied piece to Vary,
 * which draws twice, moves the note and pulls its later pieces after it. Since a chain of ties can
 * cross a barline, MeasureChanged marks the neighbour at the tied end as changed too. Every draw
 * comes from the style's one generator, so the result depends on the order in which notes are
 * visited.
 */
#include "MIDI/Styles/MidiRandomStyle.h"

#include "MIDI/Events/MidiNote.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/NoteGroups/MidiGroupScore.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteBaseChunk.h"
#include "Score/Measures/Measure.h"

#include <QDateTime>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace ov {

namespace {

constexpr int kMaxVelocity = 127;
// One hundredth of the full velocity: a spread of 10 changes a velocity by at most 12, as 12.7 is
// truncated.
constexpr double kVelocityPerPercent = 1.27;

// Whether a head in the column's voices has a MIDI note tied from before
// (before) or on to after.
bool ColumnTied(const CVerticalEventChunk& column, bool before)
{
    for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
        for (CNoteBaseChunk* head : ChunkHeads(column.GetVoiceChunk(slot))) {
            const CMidiNote* note = MidiNoteOf(head);
            if (note != nullptr && (before ? note->GetPrevTie() : note->GetNextTie()) != nullptr)
                return true;
        }
    }
    return false;
}

} // namespace

CMidiRandomStyle::CMidiRandomStyle(LONG timeSpread, LONG velocitySpread)
    : CMidiRandomStyle(timeSpread, velocitySpread, static_cast<quint32>(QDateTime::currentSecsSinceEpoch()))
{
}

CMidiRandomStyle::CMidiRandomStyle(LONG timeSpread, LONG velocitySpread, quint32 seed)
    : CMidiStyle(kRandom), m_timeSpread(timeSpread), m_velocitySpread(velocitySpread), m_generator(seed)
{
}

void CMidiRandomStyle::SetSpreads(LONG timeSpread, LONG velocitySpread)
{
    m_timeSpread = timeSpread;
    m_velocitySpread = velocitySpread;
}

double CMidiRandomStyle::Draw()
{
    // The bound is exclusive, so the draw runs from 0 to 32767: 0 maps to -1, 16384 to 0 and 32767
    // to just under 1.
    const int draw = static_cast<int>(m_generator.bounded(kMaxDraw + 1));
    return draw * 2.0 / (kMaxDraw + 1) - 1.0;
}

void CMidiRandomStyle::ApplyBefore(CMidiMeasure& measure)
{
    const CMeasure* score = measure.GetScoreMeasure();
    // Vary uses the track and the system without testing them, so both must be present here.
    if (score == nullptr || measure.GetTrack() == nullptr || measure.GetSystem() == nullptr)
        return;
    std::vector<CVerticalEventChunk*> events;
    score->CollectVerticalEvents(events);
    for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
        for (const CVerticalEventChunk* event : events) {
            for (CNoteBaseChunk* head : ChunkHeads(event->GetVoiceChunk(slot))) {
                CMidiNote* note = MidiNoteOf(head);
                // Later pieces are skipped because Vary places them from the first note of their
                // chain; a draw of their own would tear the chain apart.
                if (note != nullptr && note->GetPrevTie() == nullptr)
                    Vary(measure, *note);
            }
        }
    }
}

void CMidiRandomStyle::MeasureChanged(CMidiMeasure& measure)
{
    const CMeasure* score = measure.GetScoreMeasure();
    if (score == nullptr)
        return;
    std::vector<CVerticalEventChunk*> events;
    score->CollectVerticalEvents(events);
    if (events.empty())
        return;
    CMidiMeasure* previous = measure.GetPrevious();
    if (previous != nullptr && ColumnTied(*events.front(), true))
        previous->MarkChanged(false);
    CMidiMeasure* next = measure.GetNext();
    if (next != nullptr && ColumnTied(*events.back(), false))
        next->MarkChanged(false);
}

void CMidiRandomStyle::Vary(CMidiMeasure& measure, CMidiNote& note)
{
    // Both draws are taken before the range test below, so each varied note uses up two numbers
    // even when it stays in place.
    const double timeDraw = Draw();
    const double velocityDraw = Draw();
    // Squaring loses the sign, so it is kept apart: a draw of -0.5 with a time spread of 40 gives
    // -10 ticks, which takes a note at tick 4 to 6 after reflection.
    const double timeSign = timeDraw >= 0 ? 1.0 : -1.0;
    const double velocitySign = velocityDraw > 0 ? 1.0 : -1.0;
    // A move before the system's start is reflected into it.
    const LONG time = std::abs(
        note.GetTime() + static_cast<LONG>(timeSign * timeDraw * timeDraw * static_cast<double>(m_timeSpread)));
    // A time at or past the measure's length leaves both onset and velocity as they were; the tied
    // pieces are still aligned below.
    if (time < measure.GetLength()) {
        const LONG secondTime = note.GetSecondTime();
        const int secondVelocity = note.GetSecondVelocity();
        measure.GetTrack()->MoveNoteTo(note, measure.GetSystem()->GetStartTick() + time, -1);
        const int velocity = note.GetVelocity()
            + static_cast<int>(velocitySign * kVelocityPerPercent * velocityDraw * velocityDraw
                               * static_cast<double>(m_velocitySpread));
        // The sum can leave the MIDI range: 120 raised by 12 is held at 127.
        note.StoreVelocity(std::clamp(velocity, 0, kMaxVelocity), false);
        note.SetSecondTime(secondTime);
        note.StoreSecondVelocity(secondVelocity, false);
    }
    // The tied pieces follow their first without a gap, at its velocity.
    const CMidiNote* before = &note;
    CMidiNote* piece = note.GetNextTie();
    // The count bounds the walk, so that a chain of ties that loops back on itself still ends.
    for (int count = 0; piece != nullptr && count < CMidiNote::kMaxChainLength; ++count, piece = piece->GetNextTie()) {
        const LONG secondTime = piece->GetSecondTime();
        const int secondVelocity = piece->GetSecondVelocity();
        const LONG end = before->GetAbsoluteTime() + before->GetDuration();
        if (piece->GetAbsoluteTime() != end)
            measure.GetTrack()->MoveNoteTo(*piece, end, piece->GetDuration());
        piece->StoreVelocity(note.GetVelocity(), false);
        piece->SetSecondTime(secondTime);
        piece->StoreSecondVelocity(secondVelocity, false);
        before = piece;
    }
}

} // namespace ov
