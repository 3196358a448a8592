/*
 * Gives each follow-up event its fixed type number and a copy of its payload.
 */
#include "QtKit/InputEvents.h"

namespace ov {

OVQtSetCursorEvent::OVQtSetCursorEvent(const QPoint& globalPos)
    : OVQtEvent(kSetCursorEventType), m_globalPos(globalPos)
{
}

OVQtCharEvent::OVQtCharEvent(const QString& text)
    : OVQtEvent(kCharEventType), m_text(text)
{
}

} // namespace ov
