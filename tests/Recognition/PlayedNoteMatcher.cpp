/*
 * Pairs the notes of two performances by pitch and onset, and counts and lists what stays
 * unpaired. The constructor scales both sides to one integer time unit and groups them by pitch;
 * Strict and BestShift then run the same greedy walk over these groups, with no shift or with a
 * few candidate shifts. Everything after the constructor relies on its range checks, since later
 * sums and products of onsets are not checked again.
 */
#include "Recognition/PlayedNoteMatcher.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <set>

namespace ov::test {

namespace {

// Onsets match within this part of a quarter note.
constexpr std::int64_t kToleranceParts = 32;
// The first notes of each side whose onset differences are the shifts tried,
// and the first notes the shifts are ranked on.
constexpr std::size_t kShiftNotes = 8;
constexpr std::size_t kRankedNotes = 200;
// Onsets in the common unit stay below this, so that their differences and
// a shift added to them fit in 64 bits.
constexpr std::int64_t kLargestOnset = std::numeric_limits<std::int64_t>::max() / 4;

// The least common multiple, or 0 when it does not fit in 64 bits.
std::int64_t CommonMultiple(std::int64_t a, std::int64_t b)
{
    // Dividing before multiplying keeps the numbers small, and the limit is tested before the
    // product is formed. For 96 and 160 the divisor is 32, so the result is 3 * 160 = 480. A 0
    // passed in as the first value comes out as 0 again.
    const std::int64_t factor = a / std::gcd(a, b);
    return factor > std::numeric_limits<std::int64_t>::max() / b ? 0 : factor * b;
}

// Divides the limit by the factor instead of multiplying the onsets, so the test itself cannot
// overflow. Negative onsets are refused too; an empty list fits.
bool FitsInUnit(const SPlayedNotes& played, std::int64_t factor)
{
    const std::int64_t largest = kLargestOnset / factor;
    return std::all_of(played.notes.begin(), played.notes.end(), [largest](const SPlayedNote& note) {
        return note.onset >= 0 && note.onset <= largest;
    });
}

} // namespace

double CPlayedNoteMatcher::SMatch::Precision() const
{
    return found > 0 ? static_cast<double>(matched) / found : 0.0;
}

double CPlayedNoteMatcher::SMatch::Recall() const
{
    return truth > 0 ? static_cast<double>(matched) / truth : 0.0;
}

// The harmonic mean of the two; with nothing matched both are 0 and the division is skipped.
double CPlayedNoteMatcher::SMatch::F1() const
{
    const double precision = Precision();
    const double recall = Recall();
    return precision + recall > 0.0 ? 2.0 * precision * recall / (precision + recall) : 0.0;
}

// Each early return leaves the matcher invalid with empty groups. The onsets are checked before
// Group multiplies them. With divisions 96 and 160 the unit is 480, a tick counts 5 units on one
// side and 3 on the other, and the tolerance is 15 units: 5 ticks of 160 still match, 6 ticks (18
// units) do not.
CPlayedNoteMatcher::CPlayedNoteMatcher(const SPlayedNotes& truth, const SPlayedNotes& found) :
    m_truth(truth), m_found(found)
{
    if (truth.division <= 0 || found.division <= 0)
        return;
    m_unit = CommonMultiple(CommonMultiple(kToleranceParts, truth.division), found.division);
    if (m_unit == 0)
        return;
    m_truthFactor = m_unit / truth.division;
    m_foundFactor = m_unit / found.division;
    if (!FitsInUnit(truth, m_truthFactor) || !FitsInUnit(found, m_foundFactor))
        return;
    m_truthGroups = Group(truth, truth.notes.size(), m_truthFactor);
    m_foundGroups = Group(found, found.notes.size(), m_foundFactor);
    m_valid = true;
}

// Nothing is sorted here: the groups are in onset order only if the notes are. The index stored
// with each onset refers to the full list.
CPlayedNoteMatcher::PitchGroups CPlayedNoteMatcher::Group(const SPlayedNotes& notes, std::size_t count,
                                                          std::int64_t factor)
{
    PitchGroups groups;
    for (std::size_t i = 0; i < std::min(count, notes.notes.size()); ++i)
        groups[notes.notes[i].pitch].emplace_back(notes.notes[i].onset * factor, i);
    return groups;
}

// With truth onsets 0, 48, 96 and found onsets 48, 96 of one pitch, the walk finds 0 too early for
// 48, reports it missed, and pairs the other two. Skipping the earlier note is right because the
// later notes of the other side lie even further from it.
CPlayedNoteMatcher::SMatch CPlayedNoteMatcher::Match(const PitchGroups& truth, const PitchGroups& found,
                                                     std::int64_t tolerance, std::int64_t shift, bool lists)
{
    static const Onsets kNone;
    SMatch match;
    std::set<int> pitches;
    // Pitches of both sides are gathered, so that a pitch only one side has still ends up among
    // the missed or extra notes.
    for (const auto& group : truth)
        pitches.insert(group.first);
    for (const auto& group : found)
        pitches.insert(group.first);
    for (const int pitch : pitches) {
        const auto t = truth.find(pitch);
        const auto f = found.find(pitch);
        const Onsets& ts = t != truth.end() ? t->second : kNone;
        const Onsets& fs = f != found.end() ? f->second : kNone;
        std::size_t i = 0;
        std::size_t j = 0;
        while (i < ts.size() && j < fs.size()) {
            const std::int64_t distance = fs[j].first + shift - ts[i].first;
            if (std::abs(distance) <= tolerance) {
                ++match.matched;
                ++i;
                ++j;
            } else if (distance > 0) {
                if (lists)
                    match.missed.push_back(ts[i].second);
                ++i;
            } else {
                if (lists)
                    match.extra.push_back(fs[j].second);
                ++j;
            }
        }
        for (; lists && i < ts.size(); ++i)
            match.missed.push_back(ts[i].second);
        for (; lists && j < fs.size(); ++j)
            match.extra.push_back(fs[j].second);
    }
    // The indices were collected pitch by pitch, so they need sorting to come out ascending.
    std::sort(match.missed.begin(), match.missed.end());
    std::sort(match.extra.begin(), match.extra.end());
    return match;
}

// The totals come from the full lists, and the shift is turned back into quarter notes: -384 units
// at 96 to the quarter are -4.0.
CPlayedNoteMatcher::SMatch CPlayedNoteMatcher::Result(SMatch match, std::int64_t shift) const
{
    match.truth = static_cast<int>(m_truth.notes.size());
    match.found = static_cast<int>(m_found.notes.size());
    match.shift = static_cast<double>(shift) / static_cast<double>(m_unit);
    return match;
}

CPlayedNoteMatcher::SMatch CPlayedNoteMatcher::Strict() const
{
    if (!m_valid)
        return Result(SMatch(), 0);
    // The unit is a multiple of kToleranceParts, so the tolerance is exact.
    return Result(Match(m_truthGroups, m_foundGroups, m_unit / kToleranceParts, 0, true), 0);
}

// The result can carry a shift even where Strict matches everything: a melody late by 1/32 is
// fully matched by the first-onset shift and reported with -1/32.
CPlayedNoteMatcher::SMatch CPlayedNoteMatcher::BestShift() const
{
    if (!m_valid || m_truth.notes.empty() || m_found.notes.empty())
        return Strict();
    const std::int64_t tolerance = m_unit / kToleranceParts;
    const auto truthOnset = [this](std::size_t i) { return m_truth.notes[i].onset * m_truthFactor; };
    const auto foundOnset = [this](std::size_t j) { return m_found.notes[j].onset * m_foundFactor; };
    const std::int64_t first = truthOnset(0) - foundOnset(0);
    std::set<std::int64_t> differences;
    for (std::size_t i = 0; i < std::min(kShiftNotes, m_truth.notes.size()); ++i) {
        for (std::size_t j = 0; j < std::min(kShiftNotes, m_found.notes.size()); ++j)
            differences.insert(truthOnset(i) - foundOnset(j));
    }
    // Always tried in its own right, so it takes no part in the ranking.
    differences.erase(first);
    std::vector<std::int64_t> others(differences.begin(), differences.end());
    // Nearest the first shift first; of two as near, the earlier.
    std::stable_sort(others.begin(), others.end(), [first](std::int64_t a, std::int64_t b) {
        return std::abs(a - first) < std::abs(b - first);
    });
    std::vector<std::int64_t> shifts{first};
    // A single other shift needs no ranking. Otherwise the start of each side picks one, which
    // limits the matching of the full lists to two shifts.
    if (others.size() == 1) {
        shifts.push_back(others.front());
    } else if (others.size() > 1) {
        const PitchGroups truthStart = Group(m_truth, kRankedNotes, m_truthFactor);
        const PitchGroups foundStart = Group(m_found, kRankedNotes, m_foundFactor);
        std::int64_t ranked = others.front();
        int most = -1;
        for (const std::int64_t shift : others) {
            const int matched = Match(truthStart, foundStart, tolerance, shift, false).matched;
            // Strictly more, so the shift nearest the first one keeps a tie.
            if (matched > most) {
                most = matched;
                ranked = shift;
            }
        }
        shifts.push_back(ranked);
    }
    // The first-onset shift first: it wins a tie.
    SMatch best;
    std::int64_t bestShift = first;
    bool tried = false;
    for (const std::int64_t shift : shifts) {
        SMatch match = Match(m_truthGroups, m_foundGroups, tolerance, shift, true);
        if (!tried || match.matched > best.matched) {
            best = std::move(match);
            bestShift = shift;
            tried = true;
        }
        // Every note of the shorter side is matched, so no other shift can do better.
        if (best.matched == static_cast<int>(std::min(m_truth.notes.size(), m_found.notes.size())))
            break;
    }
    return Result(std::move(best), bestShift);
}

} // namespace ov::test
