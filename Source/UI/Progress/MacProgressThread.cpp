/*
 * Runs the linked progress object's task body, and joins while m_pProgress still exists.
 */
#include "UI/Progress/MacProgressThread.h"

#include "UI/Progress/ProgressInterface.h"

namespace ov {

CMacProgressThread::~CMacProgressThread()
{
    Join();
}

void CMacProgressThread::Run()
{
    if (m_pProgress != nullptr)
        m_pProgress->RunTaskBody();
}

} // namespace ov
