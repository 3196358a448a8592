#pragma once

// A line of text as the text symbol recogniser gathers it: its symbols by x
// and four estimated rows (top line, x-height line, base line, descender
// line) that each confident letter or digit refines.

#include "Recognition/networks/SymbolData.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace ov::tarvix {

class TextLine {
public:
    using Symbol = std::shared_ptr<ComplexSymbolData>;

    // A line of one symbol, its rows estimated from the class of the
    // symbol's code.
    explicit TextLine(Symbol symbol);

    // Takes the symbol when its top and bottom fit the line's rows for its
    // class, and refines the rows with it.
    bool TryAdd(const Symbol& symbol);
    // Inserts the symbol by x (after those with the same x) and widens the
    // line to cover it; the rows stay.
    void Insert(const Symbol& symbol);
    // Removes every symbol that is neither a letter nor a digit and lies
    // inside a neighbour.
    void RemoveContainedMarks();
    // Whether the symbol at the index lies inside a neighbour that overlaps
    // it horizontally, walking left and then right from it.
    bool IsInsideNeighbour(std::size_t index) const;

    int Left() const { return m_left; }
    int Right() const { return m_right; }
    int Top() const { return m_top; }
    int Middle() const { return m_middle; }
    int Base() const { return m_base; }
    int Bottom() const { return m_bottom; }
    int Widest() const { return m_widest; }
    const std::vector<Symbol>& Symbols() const { return m_symbols; }

private:
    void Cover(const ComplexSymbolData& symbol);

    int m_left = 0;
    int m_right = 0;
    int m_top = 0;
    int m_middle = 0;
    int m_base = 0;
    int m_bottom = 0;
    int m_widest = 0;
    std::vector<Symbol> m_symbols;
};

} // namespace ov::tarvix
