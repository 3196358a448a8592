#pragma once

// CSynchronizeHint: the update hint (kind 11) with which a MIDI view tells
// the other views of its document the time it scrolled to, so that the
// views showing the same MIDI part follow it when synchronised scrolling
// is on. It lives on the sender's stack for the UpdateAllViews call.

#include "Mac/MacMFC/Object.h"

namespace ov {

class CSynchronizeHint : public CObject {
public:
    static constexpr int kHintKind = 11;

    CSynchronizeHint(int nPartId, int nPosition) : m_nPosition(nPosition), m_nPartId(nPartId) {}

    int GetPosition() const { return m_nPosition; }
    int GetPartId() const { return m_nPartId; }

private:
    int m_nPosition;
    int m_nPartId;
};

} // namespace ov
