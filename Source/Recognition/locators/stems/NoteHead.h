#pragma once

// The width estimates of the note-head test beside a stem, read from a
// column profile walked away from the stem (side 1: the head lies left of
// the stem, the walk starts at the profile's end), and the square a
// network is shown around a box.

#include "Recognition/Box.h"

#include <cstdint>

namespace ov {

// Where the profile stays dark from the stem on; past 4a/3 the first clear
// dip between 3a/4 and 5a/4. 0 for an empty profile.
int HeadWidthFromEdge(const std::int16_t* p, int n, int a, int b, int side);
// Where the first low stretch after the head starts, nearest to a; a wide
// answer is cut at the first rise past 3a/4. 0 for an empty profile.
int HeadWidthFromDips(const std::int16_t* p, int n, int a, int side);
// The square of side 2 x (3a / 2) centred on the box.
CBox GetNetworkInputBox(const CBox& box, int a);

} // namespace ov
