#pragma once

// CBarTableReader: the bar tables of a freshly recognised part, read from
// its measure columns after the part's clean-up and timing: the columns
// grouped into the systems of their pages (a system ends where the next
// column's events stand left of its own, or on another page), each staff
// a visible row of the column, each voice a slot of the vertical events,
// and with every table event the chunk it was read from, for the changes
// the fitter asks (CBarMendWriter). The score is only read.

#include "Recognition/bars/BarTable.h"

#include <vector>

namespace ov {

class CDurationChunk;
class CMeasure;
class CSystem;
class CSystemManager;

struct SReadSystem {
    SSystemBars bars;
    // Per table column: the score's column, and per table staff its
    // measure and per voice the chunks of its events.
    std::vector<CSystem*> columns;
    std::vector<std::vector<CMeasure*>> measures;
    std::vector<std::vector<std::vector<std::vector<CDurationChunk*>>>> chunks;
};

class CBarTableReader {
public:
    static std::vector<SReadSystem> Read(const CSystemManager& grid);
};

} // namespace ov
