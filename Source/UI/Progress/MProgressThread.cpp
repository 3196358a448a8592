/*
 * Runs the linked dialog's job body on the thread, and joins while m_pDialog still exists.
 */
#include "UI/Progress/MProgressThread.h"

#include "UI/Progress/MultithreadProgressDlg.h"

namespace ov {

CMProgressThread::~CMProgressThread()
{
    Join();
}

void CMProgressThread::Run()
{
    if (m_pDialog != nullptr)
        m_pDialog->RunJobBody();
}

} // namespace ov
