#pragma once

// TToolCombination: one remembered set of palette tools with the exclusive
// editing modes in force when it was taken. Tool fields are command ids,
// 0 for none.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

struct TToolCombination {
    DWORD dwModes = 0;  // mode flags within the exclusive-mode mask
    UINT nTool = 0;     // the checked exclusive tool
    UINT nBeamTool = 0; // the checked beam tool
    UINT nDotTool = 0;  // the checked dot tool
    UINT nGraceTool = 0; // the checked grace-note tool

    bool operator==(const TToolCombination& other) const
    {
        return dwModes == other.dwModes && nTool == other.nTool && nBeamTool == other.nBeamTool &&
               nDotTool == other.nDotTool && nGraceTool == other.nGraceTool;
    }
    bool operator!=(const TToolCombination& other) const { return !(*this == other); }
};

} // namespace ov
