#pragma once

// The constant data of the command-icon map (CommandIconMap.h): every icon
// row of the main table in list order and the large-button entries of the
// palette tools. Data only; the map builds its lookup tables from it.

#include "Mac/MacMFC/WinTypes.h"

#include <array>
#include <cstddef>

namespace ov {

// The bitmap ids of one icon, by column: 0 to 3 the light theme's normal,
// mouse-over, pressed and disabled images, 4 to 7 the dark theme's.
constexpr int kIconColumnCount = 8;
using TIconRow = std::array<UINT, kIconColumnCount>;

// The row of an icon family with its colour, white and grey files: the light
// theme shows the colour file normally and under the mouse, the white one
// pressed and the grey one disabled; the dark theme the white file in every
// enabled state and the grey one disabled.
constexpr TIconRow FamilyRow(UINT colour, UINT white, UINT grey)
{
    return {colour, colour, white, grey, white, white, white, grey};
}

// The row of a large-button family: its colour, white and grey files have
// the consecutive ids colour, colour + 1 and colour + 2.
constexpr TIconRow LargeFamilyRow(UINT colour)
{
    return FamilyRow(colour, colour + 1, colour + 2);
}

struct TCommandIconRow {
    int id; // user-interface id: command, palette tool or plain button
    TIconRow row;
};

struct TCommandIconRows {
    const TCommandIconRow* rows;
    std::size_t count;
};

struct TLargeIconEntry {
    int id;         // palette tool
    UINT colourId;  // its large family's colour file
};

struct TLargeIconEntries {
    const TLargeIconEntry* entries;
    std::size_t count;
};

// 280 rows under 274 ids; the ids 57600, 32867, 32863, 16529, 16530 and
// 16531 have two rows each.
extern const TCommandIconRows g_commandIconRows;
// 85 palette tools, each once.
extern const TLargeIconEntries g_largeIconEntries;

} // namespace ov
