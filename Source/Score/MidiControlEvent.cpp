/*
 * Stores an event's link to its source without notifying that source; only destruction calls back,
 * through RemoveEvent, when linked.
 */
#include "Score/MidiControlEvent.h"

#include "Score/Chunks/ControlChange.h"

namespace ov {

CMidiControlEvent::~CMidiControlEvent()
{
    if (m_pSource != nullptr)
        m_pSource->RemoveEvent(*this);
}

void CMidiControlEvent::SetSource(IControlChange* source, int index)
{
    m_pSource = source;
    m_index = source != nullptr ? index : -1;
}

} // namespace ov
