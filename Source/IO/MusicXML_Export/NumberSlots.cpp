#include "IO/MusicXML_Export/NumberSlots.h"

#include <cstddef>

namespace ov {

int TNumberSlots::StartNumber(DWORD id)
{
    // A free slot holds 0, which is never a span's id.
    const int number = id != 0 ? FindNumber(0) : 0;
    if (number != 0)
        ids[static_cast<size_t>(number - 1)] = id;
    return number;
}

int TNumberSlots::FindNumber(DWORD id) const
{
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (ids[static_cast<size_t>(slot)] == id)
            return slot + 1;
    }
    return 0;
}

int TNumberSlots::StopNumber(DWORD id)
{
    // A free slot is never a span.
    const int number = id != 0 ? FindNumber(id) : 0;
    if (number != 0)
        ids[static_cast<size_t>(number - 1)] = 0;
    return number;
}

} // namespace ov
