#pragma once

// COttavaLocator: the page store's store of octave lines (8va and 8vb
// lines with their words). The search and the records belong to the
// octave-line pass and are not built yet: the store holds nothing, no
// rectangle overlaps a line, and its export says so.

namespace ov {

class CRect;
class CScoreBuilder;

class COttavaLocator {
public:
    // Empties the store for the next page.
    void Reset() {}
    void Export(CScoreBuilder& builder, int cursor);
    bool Overlaps(const CRect&) const
    {
        return false;
    }
};

using COctaveLineStore = COttavaLocator;

} // namespace ov
