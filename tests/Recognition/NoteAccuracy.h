#pragma once

// Note accuracy of a recognised page against the score it was drawn from:
// the notes of a laid-out page, each by its staff row in the line, its
// onset counted from the page's first measure, its sounding pitch and its
// notated length, and the matches of two such lists with their precision,
// recall and F1. Used by the end-to-end tests, the accuracy benchmark and
// the recognize-pages tool's comparison.

#include <cstdint>
#include <vector>

namespace ov {

class CScore;

namespace test {

struct SPageNote {
    int staff = 0;
    std::int64_t onset = 0;
    int pitch = 0;
    int length = 0;

    bool operator<(const SPageNote& other) const;
};

// The notes of page `pageIndex` (from 0, across the parts) of the score,
// laid out here; grace notes are left out. Empty without such a page.
std::vector<SPageNote> CollectPageNotes(CScore& score, int pageIndex);
// The notes of the score's first part, onsets counted from its first
// measure: a recognised page's notes whatever its own layout.
std::vector<SPageNote> CollectScoreNotes(const CScore& score);

struct SNoteAccuracy {
    int truth = 0;
    int found = 0;
    int matched = 0;

    double Precision() const;
    double Recall() const;
    double F1() const;
    SNoteAccuracy& operator+=(const SNoteAccuracy& other);
};

// A found note matches a true one equal in all four values, each true note
// once.
SNoteAccuracy CompareNotes(std::vector<SPageNote> truth, std::vector<SPageNote> found);

// The notes of a comparison, each list sorted: the true notes matched, the
// true notes no found note matches and the found notes that match no true
// one.
struct SNoteDiff {
    std::vector<SPageNote> matched;
    std::vector<SPageNote> missed;
    std::vector<SPageNote> extra;
};
SNoteDiff DiffNotes(std::vector<SPageNote> truth, std::vector<SPageNote> found);

} // namespace test
} // namespace ov
