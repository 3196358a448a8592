#include "Score/Operations/OperationRecorder.h"

namespace ov {

COperationRecorder::COperationRecorder(IScoreDocument* document, CUndoHistory* history, LONG* idCounter)
    : m_pDocument(document), m_pHistory(history), m_pIdCounter(idCounter != nullptr ? idCounter : &m_ownCounter)
{
}

void COperationRecorder::Begin(UINT nameId)
{
    if (m_depth == 0)
        m_stepName = nameId;
    ++m_depth;
}

void COperationRecorder::End()
{
    if (m_depth == 0)
        return;
    if (--m_depth == 0)
        m_stepName = 0;
}

DWORD COperationRecorder::NewId()
{
    // Unsigned, so that the counter wraps instead of overflowing.
    const DWORD id = static_cast<DWORD>(*m_pIdCounter) + 1;
    *m_pIdCounter = static_cast<LONG>(id);
    return id;
}

} // namespace ov
