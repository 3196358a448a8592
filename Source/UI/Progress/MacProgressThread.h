#pragma once

// CMacProgressThread: the worker thread of a CProgressInterface. Its body
// runs the progress object's task, stores the result and then sets the
// dialog's done flag. The progress object owns it and links itself before
// each run.

#include "Mac/MacMFC/Threads/MacThread.h"

namespace ov {

class CProgressInterface;

class CMacProgressThread : public CMacThread {
public:
    CMacProgressThread() = default;
    // Waits for a started body, which uses the linked progress object.
    ~CMacProgressThread() override;

    void Link(CProgressInterface* pProgress) { m_pProgress = pProgress; }

    // The thread body; CProgressInterface::Run calls it on its own thread
    // when tasks run inline. Does nothing without a linked object.
    void Run() override;

private:
    CProgressInterface* m_pProgress = nullptr;
};

} // namespace ov
