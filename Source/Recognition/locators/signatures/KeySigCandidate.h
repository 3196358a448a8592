#pragma once

// What the key-signature recognisers report and test with: a candidate
// (one series of two to seven sharps, flats or naturals on one staff, a box
// per accidental in reading order), a vertical stroke test (the ink of the
// band around one staff step, at least or at most a share) and a list of up
// to twenty such tests describing one accidental position.

#include "Recognition/Box.h"

#include <array>
#include <cstdint>

namespace ov {

// Kinds of a candidate.
constexpr std::int32_t kKeySigSharps = 0;
constexpr std::int32_t kKeySigFlats = 1;
constexpr std::int32_t kKeySigNaturals = 2;
// The entries of a caller's candidate list.
constexpr int kKeySigCandidates = 128;

struct TKeySigCandidate {
    std::int32_t staff = 0;
    // 0 treble, 1 bass, 2 tenor (every C clef of the C-clef sharps), 3
    // alto, 5 soprano.
    std::int32_t clef = 0;
    std::int32_t kind = kKeySigSharps;
    std::array<CBox, 7> boxes{};
    std::int32_t count = 0;
    std::int32_t reserved = 0;

    void ClearBoxes();
    // The four fields set, the boxes cleared and the count 0.
    void Set(int staffIndex, int clefCode, int kindCode, int reservedValue);
    // The smallest box holding the first `count` boxes (empty ones left
    // out); empty when there are none.
    CBox GetBounds() const;
    // The last box counted (box 0 for a count below 1).
    const CBox& LastBox() const;
};

struct TStrokeTest {
    std::int32_t step = 0;
    // Per mille of ink in the band.
    std::int32_t limit = 0;
    // 1: at least the limit; 0: at most.
    std::uint8_t needInk = 0;
};

struct TStrokeTestList {
    static constexpr int kMaxTests = 20;

    std::array<TStrokeTest, kMaxTests> tests{};
    std::int32_t count = 0;
    // The step of the accidental the list was built for.
    std::int32_t position = 0;

    // Appends the test; a full list drops it.
    void Add(int step, bool atLeast, int limit);
};

// The seven lists of one clef's sharps.
using TStrokeTestLists = std::array<TStrokeTestList, 7>;
// The seven steps of one clef's accidentals.
using TKeyPositions = std::array<int, 7>;

} // namespace ov
