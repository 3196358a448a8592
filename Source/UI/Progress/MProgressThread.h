#pragma once

// CMProgressThread: the coordinator thread of a CMultithreadProgressDlg. Its
// body runs the dialog's job function, stores the result and then sets the
// dialog's done flag. The dialog owns it and links itself before the run.

#include "Mac/MacMFC/Threads/MacThread.h"

namespace ov {

class CMultithreadProgressDlg;

class CMProgressThread : public CMacThread {
public:
    CMProgressThread() = default;
    // Waits for a started body, which uses the linked dialog.
    ~CMProgressThread() override;

    void Link(CMultithreadProgressDlg* pDialog) { m_pDialog = pDialog; }

protected:
    // Does nothing without a linked dialog.
    void Run() override;

private:
    CMultithreadProgressDlg* m_pDialog = nullptr;
};

} // namespace ov
