// COrvella4App: the quiet-open state.

#include "Orvella4.h"

#include "Mac/MacMFC/Threads/AppFlags.h"
#include "UI/Progress/ProgressInterface.h"

namespace ov {

// Turns on both quiet-open flags and returns their earlier values; handing these to
// RestoreQuietOpen, innermost call first, lets calls nest.
COrvella4App::SQuietOpenState COrvella4App::SetQuietOpen()
{
    SQuietOpenState previous;
    previous.progressInline = g_bProgressRunInline.exchange(true);
    previous.openForRendering = (m_dwAppFlags & kAppFlagOpenForRendering) != 0;
    m_dwAppFlags |= kAppFlagOpenForRendering;
    return previous;
}

void COrvella4App::RestoreQuietOpen(const SQuietOpenState& previous)
{
    g_bProgressRunInline = previous.progressInline;
    // An inner call that found the flag set leaves it set for the outer one.
    if (previous.openForRendering)
        m_dwAppFlags |= kAppFlagOpenForRendering;
    else
        m_dwAppFlags &= ~kAppFlagOpenForRendering;
}

} // namespace ov
