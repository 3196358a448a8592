#pragma once

// The symbol stage's per-staff work records: the three staff records a
// staff's passes look at (the staff above, the staff, the staff below),
// the three regions of a measure area, and the work record with the
// profile buffers every profile of the stage writes. One page recogniser
// (one worker) owns them.

#include "Recognition/ShortRect.h"

#include <cstdint>
#include <vector>

namespace ov {

struct TStaveRecord;

// The outer two are null when there is no such staff.
struct TStaffTriple {
  const TStaveRecord *above = nullptr;
  const TStaveRecord *current = nullptr;
  const TStaveRecord *below = nullptr;
};

// The regions of one measure area of a staff.
struct TStaffRegions {
  // Set by the caller for its own use.
  std::int32_t callerValue = 0;
  // The lower bound of the left edge of every measure area after the
  // first.
  std::int32_t lowerBound = 0;
  CShortRect above;
  CShortRect inside;
  CShortRect below;
};

struct TLocWorkArea {
  // One 16-bit count per column or row of the last profile each; the
  // users grow them to the page's larger side.
  std::vector<std::int16_t> profile;
  std::vector<std::int16_t> secondProfile;
};

} // namespace ov
