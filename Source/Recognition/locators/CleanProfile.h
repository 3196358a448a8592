#pragma once

// The profile cleaning of the flag counter and the arpeggio stroke test: a
// list of per-row values where negative values are gaps.

#include <cstdint>

namespace ov {

// With `clean`, values above the limit, jumps of more than 5 and isolated
// starts become gaps first. Then every gap is filled by integer linear
// interpolation between the values around it (0 before the first value);
// a gap reaching the end falls to 0 right after its first element.
void CleanProfile(std::int16_t* values, int count, int limit, bool clean);

} // namespace ov
