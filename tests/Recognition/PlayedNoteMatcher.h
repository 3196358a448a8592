#pragma once

// CPlayedNoteMatcher: the notes of a performance matched with the true
// notes of the same music by sounding pitch and onset, an onset matching
// within 1/32 of a quarter note, as the judging script beside the pages of
// other engravers matches them (its figures are reproduced exactly):
// - per pitch, both sides in onset order, greedily: the earlier of two
//   notes too far apart goes unmatched, which is a maximum matching when
//   every match is a window of the same width;
// - strict: the found notes as they stand;
// - with the best single shift: the found notes first moved so that their
//   first onset falls on the truth's first onset; another difference
//   between an onset of the first 8 notes of each side (nearest that first
//   shift first), the one that matches most among the first 200 notes of
//   each side, is used instead when it matches more notes in full. What a
//   shift wins shows how much one early fault (a padded pickup) costs.
// Onsets of files of different divisions are compared exactly, in units of
// their divisions' least common multiple.

#include "Recognition/PlayedNotes.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace ov::test {

class CPlayedNoteMatcher {
public:
    struct SMatch {
        int truth = 0;
        int found = 0;
        int matched = 0;
        // What the found notes were moved by, in quarter notes.
        double shift = 0.0;
        // Indices into the notes of each side, ascending: the true notes no
        // found note matches, the found notes that match no true one.
        std::vector<std::size_t> missed;
        std::vector<std::size_t> extra;

        double Precision() const;
        double Recall() const;
        double F1() const;
    };

    // Both lists outlive the matcher. False from IsValid when their onsets
    // cannot be brought to one unit in 64 bits.
    CPlayedNoteMatcher(const SPlayedNotes& truth, const SPlayedNotes& found);

    bool IsValid() const { return m_valid; }
    SMatch Strict() const;
    SMatch BestShift() const;

private:
    // Onsets shifted in the common unit, each with its note's index.
    using Onsets = std::vector<std::pair<std::int64_t, std::size_t>>;
    using PitchGroups = std::map<int, Onsets>;

    // The first `count` notes grouped by pitch, in onset order, their
    // onsets in the common unit.
    static PitchGroups Group(const SPlayedNotes& notes, std::size_t count, std::int64_t factor);
    // The greedy matching of every pitch, the found onsets moved by the
    // shift (in the common unit); the unmatched indices only when `lists`.
    static SMatch Match(const PitchGroups& truth, const PitchGroups& found, std::int64_t tolerance,
                        std::int64_t shift, bool lists);
    SMatch Result(SMatch match, std::int64_t shift) const;

    const SPlayedNotes& m_truth;
    const SPlayedNotes& m_found;
    bool m_valid = false;
    // Common units per quarter note, and per tick of each side.
    std::int64_t m_unit = 1;
    std::int64_t m_truthFactor = 1;
    std::int64_t m_foundFactor = 1;
    PitchGroups m_truthGroups;
    PitchGroups m_foundGroups;
};

} // namespace ov::test
