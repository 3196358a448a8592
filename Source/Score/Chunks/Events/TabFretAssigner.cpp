/*
 * Finds the cheapest way to put a column's tablature notes on strings. Assign gathers and sorts
 * the notes, trims them to the number of strings and starts Place, a depth-first recursion that
 * puts one note per level on an ever higher string. Place drops a branch once its partial score
 * cannot beat the best total, and ScoreOf rates the complete placements. The winner collects in
 * m_best and m_score, which Assign resets at the start and writes to the notes only when the
 * search has ended.
 */
#include "Score/Chunks/Events/TabFretAssigner.h"

#include "Score/Chunks/Durations/TabulatureStemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/TabulatureNoteChunk.h"
#include "Score/Measures/Measure.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace ov {

namespace {

// The weights are graded: one note below its open string costs as much as ten beyond reach, and a
// hand span of 10 frets costs 10 * 100, as much as one note beyond reach.
constexpr int kTabAssignBelowOpen = 10000;
constexpr int kTabAssignBeyondReach = 1000;
constexpr int kTabAssignSpanFactor = 100;
// A hand spans this many frets without a penalty.
constexpr int kTabAssignFreeSpan = 3;

// How far up a string is played: 12 frets on the two lowest strings, 14 on
// the third, 24 on the others.
int TabAssignReach(int string)
{
    if (string <= 1)
        return 12;
    return string == 2 ? 14 : CTabFretAssigner::kMaxReferenceFret;
}

int TabAssignStringScore(int string, int fret, int referenceFret)
{
    // Frets up to the reference all cost the same, namely the reference, and each fret above it
    // costs 2 more: with reference 5, fret 3 gives 2 + 3 = 5 and fret 7 gives 2 + 7 = 9.
    int score = std::abs(referenceFret - fret) + fret;
    if (fret < 0)
        score += kTabAssignBelowOpen;
    if (fret > TabAssignReach(string))
        score += kTabAssignBeyondReach;
    return score;
}

} // namespace

void CTabFretAssigner::Assign(COperationRecorder& recorder, CVerticalEventChunk& event, int referenceFret)
{
    m_notes.clear();
    m_pitches.clear();
    m_best = {};
    m_score = -1;
    m_placements = 0;
    m_pMeasure = event.GetMeasure();
    if (m_pMeasure == nullptr)
        return;
    if (referenceFret < 0) {
        const CVerticalEventChunk* previous = event.GetPrev(false, false);
        const int lowest = previous != nullptr ? previous->GetLowestFret() : CTabulatureStemChunk::kNoFret;
        referenceFret = lowest <= kMaxReferenceFret ? lowest : 0;
    }
    for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
        // The cast gives null for an empty slot as well as for a voice of another kind, so both
        // are skipped.
        const auto* stem = dynamic_cast<const CTabulatureStemChunk*>(event.GetVoiceChunk(slot));
        if (stem == nullptr)
            continue;
        std::vector<CChunk*> notes;
        stem->CollectNotes(notes);
        for (CChunk* note : notes) {
            if (auto* tabNote = dynamic_cast<CTabulatureNoteChunk*>(note))
                m_notes.push_back(tabNote);
        }
    }
    if (m_notes.empty())
        return;

    // Lowest pitch first; a pitch the staff cannot play goes last; of equal
    // keys the higher voice comes first.
    const int strings = std::max(1, m_pMeasure->GetParam(CMeasure::kLineCount));
    const int lowestPitch = m_pMeasure->GetTabPitch(0, 0);
    const int highestPitch = m_pMeasure->GetTabPitch(strings - 1, kMaxReferenceFret);
    const auto key = [&](const CTabulatureNoteChunk* note) {
        const int pitch = note->GetMidiPitch();
        return pitch < lowestPitch || pitch > highestPitch ? INT_MAX : pitch;
    };
    std::stable_sort(m_notes.begin(), m_notes.end(),
                     [&](const CTabulatureNoteChunk* first, const CTabulatureNoteChunk* second) {
                         const int firstKey = key(first);
                         const int secondKey = key(second);
                         if (firstKey != secondKey)
                             return firstKey < secondKey;
                         return first->GetVoice() > second->GetVoice();
                     });
    // A string holds one note, so the surplus goes from the back of the sorted list: unplayable
    // pitches first, then the highest ones. Each note leaves m_notes before it is deleted, so the
    // search never meets it.
    while (static_cast<int>(m_notes.size()) > strings) {
        CTabulatureNoteChunk* surplus = m_notes.back();
        m_notes.pop_back();
        surplus->Delete(recorder);
    }
    for (const CTabulatureNoteChunk* note : m_notes)
        m_pitches.push_back(note->GetMidiPitch());

    // ScoreOf adds the lowest fret, which may be negative, so the pruning bound must allow for it.
    // With lowest pitch 60 and a last string open at 64 the bound is partial - 4. The list is not
    // empty here, since at least one string and so one note remains.
    const int lowestFret = *std::min_element(m_pitches.begin(), m_pitches.end()) - m_pMeasure->GetTabPitch(strings - 1, 0);
    m_lowestExtra = std::min(0, lowestFret);
    SCandidate candidate;
    candidate.notes.assign(static_cast<std::size_t>(strings), nullptr);
    candidate.frets.assign(static_cast<std::size_t>(strings), -1);
    Place(candidate, 0, 0, 0, referenceFret);
    if (m_score < 0)
        return;
    for (std::size_t string = 0; string < m_best.notes.size(); ++string) {
        CTabulatureNoteChunk* note = m_best.notes[string];
        if (note == nullptr)
            continue;
        note->SetParam(recorder, CTabulatureNoteChunk::kParamFret, m_best.frets[string]);
        note->SetParam(recorder, CTabulatureNoteChunk::kParamString, static_cast<int>(string));
    }
}

void CTabFretAssigner::Place(SCandidate& candidate, std::size_t index, int first, int partial, int referenceFret)
{
    const int strings = static_cast<int>(candidate.notes.size());
    const int still = static_cast<int>(m_notes.size() - index);
    // The upper limit keeps a string free for each note still to come: with 6 strings and 3 notes
    // left, this note goes no higher than string 3.
    for (int string = first; string <= strings - still && m_placements < kMaxPlacements; ++string) {
        ++m_placements;
        // A negative fret is penalised, not forbidden, so even a pitch below the open strings gets
        // a placement.
        const int fret = m_pitches[index] - m_pMeasure->GetTabPitch(string, 0);
        const int score = partial + TabAssignStringScore(string, fret, referenceFret);
        // Every further term is at least m_lowestExtra; an equal score
        // found later never wins.
        if (m_score >= 0 && score + m_lowestExtra >= m_score)
            continue;
        const std::size_t at = static_cast<std::size_t>(string);
        candidate.notes[at] = m_notes[index];
        candidate.frets[at] = fret;
        if (still == 1) {
            // The partial sum holds only the terms of single strings; span and hand position need
            // all frets and come in here.
            const int total = ScoreOf(candidate, referenceFret);
            if (m_score < 0 || total < m_score) {
                m_score = total;
                m_best = candidate;
            }
        } else {
            Place(candidate, index + 1, string + 1, score, referenceFret);
        }
        // The one candidate is shared by all levels, so the string is emptied again before the
        // next one is tried; m_best holds its own copy.
        candidate.notes[at] = nullptr;
        candidate.frets[at] = -1;
    }
}

int CTabFretAssigner::ScoreOf(const SCandidate& candidate, int referenceFret) const
{
    int score = 0;
    int lowest = INT_MAX;
    int highest = INT_MIN;
    for (std::size_t string = 0; string < candidate.notes.size(); ++string) {
        if (candidate.notes[string] == nullptr)
            continue;
        const int fret = candidate.frets[string];
        score += TabAssignStringScore(static_cast<int>(string), fret, referenceFret);
        // Open strings need no finger and do not count for the hand: frets 0, 2 and 5 span 3,
        // without penalty, and add the lowest fret 2. Frets 3 and 8 span 5 and add 500 + 3.
        if (fret != 0) {
            lowest = std::min(lowest, fret);
            highest = std::max(highest, fret);
        }
    }
    if (lowest == INT_MAX)
        return score;
    if (highest - lowest > kTabAssignFreeSpan)
        score += kTabAssignSpanFactor * (highest - lowest);
    return score + lowest;
}

} // namespace ov
