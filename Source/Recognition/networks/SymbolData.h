#pragma once

// What the networks answer: the best class of a rectangle with a confidence,
// or a box with its ranked candidates. Class codes are those of Tarvix.h
// (171 is the reject class of every network).

#include <cstdint>
#include <vector>

namespace ov::tarvix {

// The result of a recognise operation. The rectangle is the question and is
// copied unchanged into the answer; all fields zero mean no opinion.
struct SymbolData {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t code = 0;
    float confidence = 0;
};

// One ranked candidate of a complex symbol.
struct SymbolCandidate {
    std::int32_t code = 0;
    float probability = 0; // 0 ... 1
    std::uint32_t flags = 0; // bit 0: the character carries a diaeresis
};

// A symbol's box on the page with its candidates, best first. The caller
// sizes the candidate list; LearnedNet::ClassifyAll fills it.
struct ComplexSymbolData {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<SymbolCandidate> candidates;
};

// Bit of SymbolCandidate::flags: the character carries a diaeresis.
inline constexpr std::uint32_t kDiaeresisFlag = 1u;

} // namespace ov::tarvix
