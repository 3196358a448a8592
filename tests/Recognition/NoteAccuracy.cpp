/*
 * Measures how well recognised notes match the true ones. Notes are gathered column by column from
 * a laid-out page or from the first part's measure grid, with a running start time that turns
 * offsets within a measure into onsets, and are returned sorted. CompareNotes counts the matches
 * between two such lists for precision, recall and F1, while DiffNotes keeps the notes themselves.
 */
#include "Recognition/NoteAccuracy.h"

#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteBaseChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Systems/NoteRecord.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>
#include <iterator>
#include <tuple>

namespace ov::test {

namespace {

void CollectMeasureNotes(const CMeasure& measure, int row, std::int64_t start, std::vector<SPageNote>& notes)
{
    for (CScoreObject* object : measure.GetChunks()) {
        const auto* event = dynamic_cast<const CVerticalEventChunk*>(object);
        // Grace notes and events before the measure's start are left out of the truth and the
        // found notes alike.
        if (event == nullptr || event->IsGrace() || event->GetTimeOffset() < 0)
            continue;
        const CNoteRecord record(*event);
        for (const CNoteRecord::SPitchGroup& group : record.GetGroups()) {
            // Adds one note per head, so two heads of the same pitch in an event count twice.
            for (const CNoteBaseChunk* head : group.heads) {
                const auto* stem = dynamic_cast<const CDurationChunk*>(head->GetStemChunk());
                // A head without a duration stem is still counted, with length 0, and matches only
                // another of length 0.
                notes.push_back({row, start + event->GetTimeOffset(), group.pitch,
                                 stem != nullptr ? stem->GetDurationTicks(true) : 0});
            }
        }
    }
}

// The column's notes from `start`; the start of the next column.
std::int64_t CollectColumnNotes(const CSystem* column, std::int64_t start, std::vector<SPageNote>& notes)
{
    if (column == nullptr || column->GetMeasureCount() == 0)
        return start;
    for (int row = 0; row < column->GetMeasureCount(); ++row) {
        if (const CMeasure* measure = column->GetMeasure(row))
            CollectMeasureNotes(*measure, row, start, notes);
    }
    const CMeasure* first = column->GetMeasure(0);
    // The top row's measure sets the time step for all rows; a missing one adds nothing, so the
    // next column starts at the same time.
    return start + (first != nullptr ? first->GetDuration() : 0);
}

std::vector<SPageNote> NotesOfPage(const CENFPage& page)
{
    std::vector<SPageNote> notes;
    // Time starts at 0 on each page and runs on across its systems, whereas CollectScoreNotes
    // counts from the start of the part. Onsets from the two therefore differ on later pages.
    std::int64_t start = 0;
    for (int line = 0; line < page.GetSystemCount(); ++line) {
        const CENFSystem* system = page.GetSystem(line);
        for (int c = 0; system != nullptr && c < system->GetColumnCount(); ++c)
            start = CollectColumnNotes(system->GetColumn(c), start, notes);
    }
    std::sort(notes.begin(), notes.end());
    return notes;
}

double Ratio(int part, int whole)
{
    return whole > 0 ? static_cast<double>(part) / whole : 0.0;
}

} // namespace

bool SPageNote::operator<(const SPageNote& other) const
{
    // The matching below uses this order, so two notes are equal only if staff, onset, pitch and
    // length all agree.
    return std::tie(staff, onset, pitch, length) < std::tie(other.staff, other.onset, other.pitch, other.length);
}

std::vector<SPageNote> CollectPageNotes(CScore& score, int pageIndex)
{
    // The pages are read from the layout, so it is brought up to date first.
    score.Relayout(nullptr);
    const std::vector<CENFPage*>& pages = score.GetPages();
    if (pageIndex < 0 || pageIndex >= static_cast<int>(pages.size()) || pages[std::size_t(pageIndex)] == nullptr)
        return {};
    return NotesOfPage(*pages[std::size_t(pageIndex)]);
}

std::vector<SPageNote> CollectScoreNotes(const CScore& score)
{
    std::vector<SPageNote> notes;
    const CPart* part = score.GetPartCount() > 0 ? score.GetPart(0) : nullptr;
    const CSystemManager* manager = part != nullptr ? part->GetSystemManager() : nullptr;
    std::int64_t start = 0;
    for (int c = 0; manager != nullptr && c < manager->GetSystemCount(); ++c)
        start = CollectColumnNotes(manager->GetSystem(c), start, notes);
    std::sort(notes.begin(), notes.end());
    return notes;
}

double SNoteAccuracy::Precision() const
{
    return Ratio(matched, found);
}

double SNoteAccuracy::Recall() const
{
    return Ratio(matched, truth);
}

double SNoteAccuracy::F1() const
{
    // Equals the harmonic mean of precision and recall: with 10 true, 8 found and 6 matched, 12 /
    // 18 is about 0.67. Two empty lists give 0, not 1.
    return found + truth > 0 ? 2.0 * matched / (found + truth) : 0.0;
}

SNoteAccuracy& SNoteAccuracy::operator+=(const SNoteAccuracy& other)
{
    // Adding counts instead of averaging ratios gives each note the same weight, however many its
    // page holds.
    truth += other.truth;
    found += other.found;
    matched += other.matched;
    return *this;
}

SNoteAccuracy CompareNotes(std::vector<SPageNote> truth, std::vector<SPageNote> found)
{
    // The set algorithms need sorted input; the lists are taken by value, so the caller's order is
    // kept.
    std::sort(truth.begin(), truth.end());
    std::sort(found.begin(), found.end());
    std::vector<SPageNote> common;
    // Duplicates pair off one to one: truth A, A, B against found A, B, B gives 2 matches.
    std::set_intersection(truth.begin(), truth.end(), found.begin(), found.end(), std::back_inserter(common));
    SNoteAccuracy accuracy;
    accuracy.truth = static_cast<int>(truth.size());
    accuracy.found = static_cast<int>(found.size());
    accuracy.matched = static_cast<int>(common.size());
    return accuracy;
}

SNoteDiff DiffNotes(std::vector<SPageNote> truth, std::vector<SPageNote> found)
{
    std::sort(truth.begin(), truth.end());
    std::sort(found.begin(), found.end());
    SNoteDiff diff;
    std::set_intersection(truth.begin(), truth.end(), found.begin(), found.end(), std::back_inserter(diff.matched));
    // For those same lists, one A is missed and one B is extra, so matched and missed together
    // make up the truth, and matched and extra the found notes.
    std::set_difference(truth.begin(), truth.end(), found.begin(), found.end(), std::back_inserter(diff.missed));
    std::set_difference(found.begin(), found.end(), truth.begin(), truth.end(), std::back_inserter(diff.extra));
    return diff;
}

} // namespace ov::test
