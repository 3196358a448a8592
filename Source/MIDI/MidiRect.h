#pragma once

// CMidiRect: the rectangle a MIDI view drew for one event, in the view's
// coordinates, with a back reference to the event. The view owns the
// rectangle; the event lists it under the view and clears the back
// reference when it goes first. GUI thread.

#include <QRect>

namespace ov {

class CMidiTrackEvent;

class CMidiRect {
public:
    explicit CMidiRect(CMidiTrackEvent* event = nullptr, const QRect& rect = QRect()) : m_pEvent(event), m_rect(rect)
    {
    }

    // None once the event is gone.
    CMidiTrackEvent* GetEvent() const { return m_pEvent; }
    void SetEvent(CMidiTrackEvent* event) { m_pEvent = event; }
    const QRect& GetRect() const { return m_rect; }
    void SetRect(const QRect& rect) { m_rect = rect; }

private:
    CMidiTrackEvent* m_pEvent;
    QRect m_rect;
};

} // namespace ov
