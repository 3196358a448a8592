#pragma once

// The lines of beams and two-note tremolos: their thickness and the
// distance between stacked lines (1/256 steps), shared by the drawing
// context that draws them and by the pieces whose boxes must hold them.

#include <algorithm>

namespace ov {

constexpr int kBeamThick = 187;
constexpr int kBeamSmallThick = 93;
constexpr int kBeamInnerSmallThick = 46;
constexpr int kBeamDistance = 375;
constexpr int kBeamSmallDistance = 187;

// The lowest and highest vertical code a stack of beam lines inks.
struct SBeamLinesExtent {
    int low = 0;
    int high = 0;
};

// The stack of lines lines of a beam that starts at x with the height and
// rises by rise over its length (layout units), drawn between the clip
// edges: above the height when stacked upward (towards notes under it),
// below it otherwise, each line at most thick high and the distance below
// or above the one before.
inline SBeamLinesExtent BeamLinesExtent(int lines, int length, int rise, int x, int clipStart, int clipEnd,
                                        int height, bool upward, int thick, int distance)
{
    const auto heightAt = [&](int at) {
        if (length <= 0)
            return height;
        const long long along = std::clamp(at, x, x + length) - static_cast<long long>(x);
        return height + static_cast<int>(static_cast<long long>(rise) * along / length);
    };
    const int first = heightAt(clipStart);
    const int last = heightAt(clipEnd);
    const int stack = thick + std::max(lines - 1, 0) * distance;
    SBeamLinesExtent extent;
    extent.low = std::min(first, last) - (upward ? 0 : stack);
    extent.high = std::max(first, last) + (upward ? stack : 0);
    return extent;
}

} // namespace ov
