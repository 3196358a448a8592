#pragma once

// CColumnTimingHold: holds the timing of every measure of a column while it
// lives (CMeasure::HoldTiming), so that a column built chunk by chunk is
// timed once when it is done instead of again for every chunk. Nothing may
// read the held measures' times meanwhile. The measures held must outlive
// the hold; measures the column gains meanwhile are not held. GUI thread.

#include <vector>

namespace ov {

class CMeasure;
class CSystem;

class CColumnTimingHold {
public:
    explicit CColumnTimingHold(CSystem* column);
    ~CColumnTimingHold();
    CColumnTimingHold(const CColumnTimingHold&) = delete;
    CColumnTimingHold& operator=(const CColumnTimingHold&) = delete;

private:
    std::vector<CMeasure*> m_measures;
};

} // namespace ov
