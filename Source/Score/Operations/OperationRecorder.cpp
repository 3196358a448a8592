/*
 * Collects applied atoms into one transaction between the outermost Begin and its End, then hands
 * it to the history. Perform applies an atom before storing it, so the open transaction holds only
 * changes that took effect and Cancel can roll them back through its inverse. m_depth tells inner
 * Begin and End pairs from the outermost one, and m_pOpen exists only while a transaction is open.
 */
#include "Score/Operations/OperationRecorder.h"

#include "Score/ObjectIds.h"
#include "Score/Operations/MultiOperation.h"
#include "Score/Operations/OperationDocument.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationsLogging.h"
#include "Score/ModelOperations/ScoreAtomOperation.h"
#include "Mac/MacMFC/NotImplemented.h"

namespace ov {

COperationRecorder::COperationRecorder(IOperationDocument* document, COperationHistory* history, LONG* idCounter)
    : m_pDocument(document), m_pHistory(history), m_pIdCounter(idCounter != nullptr ? idCounter : &m_ownCounter)
{
}

COperationRecorder::~COperationRecorder() = default;

void COperationRecorder::Begin(UINT nameId)
{
    if (++m_depth == 1)
        m_pOpen = std::make_unique<CMultiOperation>(nameId);
}

bool COperationRecorder::Perform(std::unique_ptr<CAtomOperation> atom)
{
    if (m_pOpen == nullptr || atom == nullptr)
        return false;
    atom->AttachToDocument(m_pDocument);
    // Must follow AttachToDocument, which sets the atom's score from the document and would
    // overwrite the override.
    if (m_pScoreOverride != nullptr) {
        if (auto* scoreAtom = dynamic_cast<CScoreAtomOperation*>(atom.get()))
            scoreAtom->SetScore(m_pScoreOverride);
    }
    if (!atom->Apply())
        return false;
    m_pOpen->Add(std::move(atom));
    return true;
}

void COperationRecorder::End()
{
    if (m_depth == 0)
        return;
    if (--m_depth != 0)
        return;
    if (m_pOpen->GetCount() > 0 && m_pHistory != nullptr) {
        // The flag is set here because Push itself does not update it.
        if (m_pDocument != nullptr)
            m_pDocument->SetModifiedFlag(true);
        m_pHistory->Push(std::move(m_pOpen));
    }
    m_pOpen.reset();
}

bool COperationRecorder::Cancel()
{
    if (m_pOpen == nullptr)
        return true;
    const bool applied = m_pOpen->CreateInverse()->Apply();
    if (!applied)
        LogFailedStep("Cancel", *m_pOpen);
    m_pOpen.reset();
    // Dropping straight to 0 ends all nesting levels at once; the End calls still due from outer
    // levels then return without effect.
    m_depth = 0;
    return applied;
}

DWORD COperationRecorder::NewId()
{
    return NextObjectId(*m_pIdCounter);
}

void COperationRecorder::WarnUnrecorded(const char* edit, const char* file, int line) const
{
    if (HasUndoHistory())
        NotImplementedWarn(edit, file, line);
}

UINT COperationRecorder::GetStepName() const
{
    return m_pOpen != nullptr ? m_pOpen->GetNameId() : 0;
}

} // namespace ov
