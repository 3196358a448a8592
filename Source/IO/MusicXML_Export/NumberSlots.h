#pragma once

// TNumberSlots: the "number" attribute of spanning MusicXML elements (slurs,
// tuplets, wedges ...): six slots, each holding the object id of a span whose
// start was written and whose stop was not yet, 0 when free. Numbers are
// slot index + 1. Lives in one exporter, on its thread.

#include "Mac/MacMFC/WinTypes.h"

#include <array>

namespace ov {

struct TNumberSlots
{
    static constexpr int kSlotCount = 6;

    // Stores the id in the lowest free slot and answers its number; 0, storing
    // nothing, when all six are taken.
    int StartNumber(DWORD id);
    // The number of the first slot holding the id; 0 when none does.
    int FindNumber(DWORD id) const;
    // Frees the first slot holding the id and answers its number; 0 when none
    // does.
    int StopNumber(DWORD id);

    std::array<DWORD, kSlotCount> ids{};
};

} // namespace ov
