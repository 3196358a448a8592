#pragma once

// SPasteOptions: the choices that travel with one paste of the score
// clipboard into a part, read by the grid's and the columns' paste.
// GUI thread.

#include "Mac/MacMFC/WinTypes.h"

#include <array>
#include <map>
#include <set>

namespace ov {

struct SPasteOptions {
    static constexpr int kTemplateRows = 256;

    // Every source template row maps to itself, every counter at 0.
    SPasteOptions()
    {
        for (int row = 0; row < kTemplateRows; ++row)
            instrumentMap[static_cast<std::size_t>(row)] = row;
        rowCounters.fill(0);
    }

    // "Paste before the barline" (1) or "Paste after barline" (0).
    BYTE beforeBarline = 0;
    // "Insert new bars": new columns are made for the pasted ones.
    BYTE insert = 0;
    // Hidden source measures are pasted too.
    BYTE allMeasures = 0;
    // With insert, time signatures are carried over.
    BYTE timeSignatures = 0;
    // Indents and time signatures come from the source, barlines stay.
    BYTE wholeColumns = 0;
    // "Replace existing bars": the target measure is emptied first.
    BYTE replace = 0;
    // Source instrument-template row to target row.
    std::array<int, kTemplateRows> instrumentMap{};
    // Per target template row, the rows of it already used in the column.
    std::array<int, kTemplateRows> rowCounters{};
    // The paste context's text-style map (source style index to the index
    // in the target score) and the set of styles the pasted texts use; none
    // when the paste carries no styles.
    const std::map<int, int>* textStyleMap = nullptr;
    std::set<int>* usedTextStyles = nullptr;
};

} // namespace ov
