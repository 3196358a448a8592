#pragma once

// Reads the characters of one text rectangle with the all-characters
// network: the scanner's objects inside the rectangle are classified, the
// confident letters and digits grouped into text lines, the other symbols
// attached to them, and the faults of a symbol-by-symbol reading repaired:
// broken characters merged, dots joined to their stems (i, j), separate
// marks composed into one character (double quote, colon, semicolon,
// diaeresis, exclamation mark, equals sign). The symbols found are appended to the
// caller's list, each with the caller's number of ranked candidates.
//
// A symbol's code and probability are those of its first candidate.

#include "Recognition/networks/RecogTask.h"
#include "Recognition/networks/SymbolData.h"
#include "Recognition/networks/VerObject.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ov::tarvix {

class LearnedNet;

class TextSymbolRecognizer : public RecogTask {
public:
    using Symbol = std::shared_ptr<ComplexSymbolData>;

    // The candidate count is limited to 1 ... the network's output count.
    TextSymbolRecognizer(std::shared_ptr<Image> image, const Rect& rect, LearnedNet& network,
                         const std::vector<std::shared_ptr<VerObject>>& objects, std::vector<Symbol>& output,
                         int candidateCount, void* context = nullptr);

    // Appends the symbols of the rectangle to the output list (entries
    // already in it are not touched); returns true.
    bool Run() override;

private:
    // A symbol that replaces entry `replaces` of the output list and absorbs
    // (removes) entry `absorbs`.
    struct Merge {
        Symbol symbol;
        std::size_t replaces = 0;
        std::size_t absorbs = 0;
    };
    // A symbol made of an entry and the partner entry it joins.
    struct Join {
        Symbol symbol;
        std::size_t partner = 0;
    };

    std::vector<Symbol> CollectSymbols();
    void ArrangeInLines(const std::vector<Symbol>& symbols);
    void ResolveSymbols(std::size_t start);
    // Removes the full stops that stand off the base line of the letters
    // beside them, and reads a small asterisk standing on it as a full stop.
    void SettleDots(std::size_t start);
    void SweepSmallBoxes(std::size_t start);

    std::optional<Merge> ChooseMerge(std::size_t start, std::size_t index);
    std::optional<Join> MergeWithNext(std::size_t index);
    std::optional<Join> JoinDot(std::size_t start, std::size_t index);

    // Each composes the entry at index with a partner from start on and
    // answers the number of entries it removed before index, or nothing.
    std::optional<std::size_t> ComposeDoubleQuote(std::size_t start, std::size_t index);
    std::optional<std::size_t> ComposeColon(std::size_t start, std::size_t index);
    std::optional<std::size_t> ComposeSemicolon(std::size_t start, std::size_t index);
    std::optional<std::size_t> ComposeDiaeresis(std::size_t start, std::size_t index);
    std::optional<std::size_t> ComposeExclamationMark(std::size_t start, std::size_t index);
    // Two bars read as hyphens or underscores, one over the other, become an
    // equals sign (30).
    std::optional<std::size_t> ComposeEquals(std::size_t start, std::size_t index);
    // The first entry from start on, other than index, with a partner's
    // least probability that fits.
    std::optional<std::size_t> FindPartner(std::size_t start, std::size_t index,
                                           const std::function<bool(const ComplexSymbolData&)>& fits) const;
    // Removes the entry at `partner` and answers 1 when it lay before index.
    std::size_t RemovePartner(std::size_t partner, std::size_t index);

    // A new symbol of the box with its candidates from the network.
    Symbol Classify(const Rect& box);

    Rect m_rect;
    LearnedNet& m_network;
    const std::vector<std::shared_ptr<VerObject>>& m_objects;
    std::vector<Symbol>& m_output;
    std::size_t m_candidateCount;
};

} // namespace ov::tarvix
