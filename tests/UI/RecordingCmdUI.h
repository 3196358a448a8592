#pragma once

// A command state that records what an update handler set: the enabled
// flag, and the check mark (radio marks count as checks; -1 for a mark the
// handler left alone).

#include "Mac/MacMFC/Windows/CmdUI.h"

namespace ov {
namespace test {

class CRecordingCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override { m_bEnabled = bOn; }
    void SetCheck(int nCheck) override { m_nCheck = nCheck; }
    void SetRadio(BOOL bOn) override { m_nCheck = bOn ? 1 : 0; }

    BOOL m_bEnabled = TRUE;
    int m_nCheck = -1;
};

} // namespace test
} // namespace ov
