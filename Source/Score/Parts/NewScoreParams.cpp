/*
 * Starts a new score's parameters with a title from the string resources and the same clef for
 * every staff slot.
 */
#include "Score/Parts/NewScoreParams.h"

namespace ov {

namespace {

constexpr UINT kUntitledTitle = 24613;
constexpr int kTrebleClef = 1;

} // namespace

CNewScoreParams::CNewScoreParams()
{
    title.LoadString(kUntitledTitle);
    staffClefs.fill(kTrebleClef);
}

} // namespace ov
