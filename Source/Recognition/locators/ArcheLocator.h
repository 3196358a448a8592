#pragma once

// CArcheLocator: the page store's store of traced arcs (slurs, ties and the
// hairpins they export), tuplets and endings. Tracing and the records
// belong to the arc pass and are not built yet: the store holds nothing,
// and its export says so.

namespace ov {

class CScoreBuilder;

class CArcheLocator {
public:
    // Empties the store for the next page.
    void Reset() {}
    // Slurs or ties, hairpins, tuplets and endings through the builder;
    // fermata arcs (the page store's IsFermataArc) are dropped.
    void Export(CScoreBuilder& builder, int cursor);
};

using CArcStore = CArcheLocator;

} // namespace ov
