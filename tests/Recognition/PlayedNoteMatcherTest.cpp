// The matching of a performance's notes with the truth by pitch and onset
// that the whole-score accuracy benchmark reports: a table of cases, among
// them the judging script's own (a four-note melody of eighths moved,
// missed, doubled or mistaken), with the unmatched notes of each side and
// the shift the best alignment finds.

#include "Recognition/PlayedNoteMatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ov::test {
namespace {

constexpr int kDivision = 96;
constexpr std::int64_t kBar = 4 * kDivision;
// 1/32 of a quarter note: 3 ticks of 96, 5 of 160, 30 of 960.
constexpr std::int64_t kWindow = kDivision / 32;

// Notes of the division at the onsets (in ticks) and pitches, an eighth
// long, in order.
SPlayedNotes Notes(int division, const std::vector<std::pair<std::int64_t, int>>& onsets)
{
    SPlayedNotes played;
    played.division = division;
    for (const auto& [onset, pitch] : onsets)
        played.notes.push_back({onset, pitch, division / 2});
    std::sort(played.notes.begin(), played.notes.end());
    return played;
}

// The melody of eighths C D E C.
std::vector<std::pair<std::int64_t, int>> Melody(std::int64_t moved = 0)
{
    return {{moved, 60}, {moved + 48, 62}, {moved + 96, 64}, {moved + 144, 60}};
}

std::vector<std::pair<std::int64_t, int>> Without(std::vector<std::pair<std::int64_t, int>> notes, std::size_t index)
{
    notes.erase(notes.begin() + static_cast<std::ptrdiff_t>(index));
    return notes;
}

std::vector<std::pair<std::int64_t, int>> With(std::vector<std::pair<std::int64_t, int>> notes,
                                               std::pair<std::int64_t, int> note)
{
    notes.push_back(note);
    return notes;
}

struct SExpected {
    int matched = 0;
    // Indices into each side's notes in their order.
    std::vector<std::size_t> missed;
    std::vector<std::size_t> extra;
    double shift = 0.0;
};

struct SMatchCase {
    std::string name;
    SPlayedNotes truth;
    SPlayedNotes found;
    SExpected strict;
    SExpected best;
};

std::vector<SMatchCase> Cases()
{
    const SPlayedNotes melody = Notes(kDivision, Melody());
    const auto found = [](std::vector<std::pair<std::int64_t, int>> onsets) { return Notes(kDivision, onsets); };
    return {
        {"same", melody, melody, {4, {}, {}, 0.0}, {4, {}, {}, 0.0}},
        {"wrong pitch", melody, found(With(Without(Melody(), 3), {144, 66})), {3, {3}, {3}, 0.0}, {3, {3}, {3}, 0.0}},
        {"missed note", melody, found(Without(Melody(), 3)), {3, {3}, {}, 0.0}, {3, {3}, {}, 0.0}},
        {"extra note", melody, found(With(Melody(), {0, 48})), {4, {}, {0}, 0.0}, {4, {}, {0}, 0.0}},
        {"one bar late", melody, found(Melody(kBar)), {0, {0, 1, 2, 3}, {0, 1, 2, 3}, 0.0}, {4, {}, {}, -4.0}},
        {"first note missed, one bar late", melody, found(Without(Melody(kBar), 0)), {0, {0, 1, 2, 3}, {0, 1, 2}, 0.0},
         {3, {0}, {}, -4.0}},
        {"late by 1/32, just inside", melody, found(Melody(kWindow)), {4, {}, {}, 0.0}, {4, {}, {}, -1.0 / 32}},
        {"late by a tick more than 1/32, outside", melody, found(Melody(kWindow + 1)),
         {0, {0, 1, 2, 3}, {0, 1, 2, 3}, 0.0}, {4, {}, {}, -1.0 / 24}},
        {"early by 1/32, just inside", Notes(kDivision, Melody(kWindow)), melody, {4, {}, {}, 0.0},
         {4, {}, {}, 1.0 / 32}},
        {"other division, 1/32 late", melody, Notes(160, {{5, 60}, {85, 62}, {165, 64}, {245, 60}}),
         {4, {}, {}, 0.0}, {4, {}, {}, -1.0 / 32}},
        {"other division, a tick more than 1/32 late", melody, Notes(160, {{6, 60}, {86, 62}, {166, 64}, {246, 60}}),
         {0, {0, 1, 2, 3}, {0, 1, 2, 3}, 0.0}, {4, {}, {}, -6.0 / 160}},
        {"unison of two voices, one found", Notes(kDivision, {{0, 60}, {0, 60}, {48, 62}}),
         found({{0, 60}, {48, 62}}), {2, {1}, {}, 0.0}, {2, {1}, {}, 0.0}},
        {"one note found twice", found({{0, 60}, {48, 62}}), Notes(kDivision, {{0, 60}, {0, 60}, {48, 62}}),
         {2, {}, {1}, 0.0}, {2, {}, {1}, 0.0}},
        // The greedy walk leaves the earlier of two notes too far apart
        // and matches the rest.
        {"repeated pitch, first missed", Notes(kDivision, {{0, 60}, {48, 60}, {96, 60}}),
         found({{48, 60}, {96, 60}}), {2, {0}, {}, 0.0}, {2, {2}, {}, -0.5}},
        {"repeated pitch 1/32 apart, both late by 1/32", Notes(kDivision, {{0, 60}, {kWindow, 60}}),
         found({{kWindow, 60}, {2 * kWindow, 60}}), {2, {}, {}, 0.0}, {2, {}, {}, -1.0 / 32}},
        // A stray note before the music: the first onsets' shift leaves
        // the melody a quarter late, the shift from its own first note
        // matches it.
        {"stray note first, the rest a quarter late", melody, found(With(Melody(kDivision), {0, 50})),
         {0, {0, 1, 2, 3}, {0, 1, 2, 3, 4}, 0.0}, {4, {}, {0}, -1.0}},
        // Two shifts as near the first one match as many among the first
        // notes: the earlier is ranked first.
        {"two shifts tie, the earlier taken", found({{0, 60}, {kDivision, 62}}), found({{0, 62}, {kDivision, 60}}),
         {0, {0, 1}, {0, 1}, 0.0}, {1, {1}, {0}, -1.0}},
        {"empty candidate", melody, SPlayedNotes(), {0, {0, 1, 2, 3}, {}, 0.0}, {0, {0, 1, 2, 3}, {}, 0.0}},
    };
}

void ExpectMatch(const CPlayedNoteMatcher::SMatch& match, const SMatchCase& item, const SExpected& expected)
{
    EXPECT_EQ(match.truth, static_cast<int>(item.truth.notes.size()));
    EXPECT_EQ(match.found, static_cast<int>(item.found.notes.size()));
    EXPECT_EQ(match.matched, expected.matched);
    EXPECT_EQ(match.missed, expected.missed);
    EXPECT_EQ(match.extra, expected.extra);
    EXPECT_DOUBLE_EQ(match.shift, expected.shift);
}

TEST(PlayedNoteMatcherTest, MatchesByPitchAndOnsetWithinAThirtySecondOfAQuarter)
{
    for (const SMatchCase& item : Cases()) {
        SCOPED_TRACE(item.name);
        const CPlayedNoteMatcher matcher(item.truth, item.found);
        ASSERT_TRUE(matcher.IsValid());
        {
            SCOPED_TRACE("strict");
            ExpectMatch(matcher.Strict(), item, item.strict);
        }
        {
            SCOPED_TRACE("best shift");
            ExpectMatch(matcher.BestShift(), item, item.best);
        }
    }
}

TEST(PlayedNoteMatcherTest, PrecisionRecallAndF1CountTheMatchedNotes)
{
    const SPlayedNotes truth = Notes(kDivision, Melody());
    const CPlayedNoteMatcher::SMatch match =
        CPlayedNoteMatcher(truth, Notes(kDivision, With(Without(Melody(), 3), {0, 48}))).Strict();
    EXPECT_DOUBLE_EQ(match.Precision(), 0.75);
    EXPECT_DOUBLE_EQ(match.Recall(), 0.75);
    EXPECT_DOUBLE_EQ(match.F1(), 0.75);
    const CPlayedNoteMatcher::SMatch none = CPlayedNoteMatcher(truth, SPlayedNotes()).Strict();
    EXPECT_DOUBLE_EQ(none.Precision(), 0.0);
    EXPECT_DOUBLE_EQ(none.F1(), 0.0);
}

TEST(PlayedNoteMatcherTest, OnsetsThatCannotShareAUnitAreRefused)
{
    const SPlayedNotes truth = Notes(kDivision, Melody());
    SPlayedNotes far = Notes(kDivision, Melody());
    far.notes.back().onset = std::int64_t{1} << 62;
    EXPECT_FALSE(CPlayedNoteMatcher(truth, far).IsValid());
    EXPECT_FALSE(CPlayedNoteMatcher(truth, Notes(0, {})).IsValid());
    EXPECT_EQ(CPlayedNoteMatcher(truth, far).Strict().matched, 0);
}

} // namespace
} // namespace ov::test
