#include "Score/Operations/Clipboard/ScoreClipboardDocument.h"

#include "Score/Operations/OperationsLogging.h"
#include "Score/Score.h"

namespace ov {

CScoreClipboardDocument::CScoreClipboardDocument() : m_pScore(std::make_unique<CScore>())
{
    m_pScore->SetDocument(this);
}

// The score's parts go while the document that counts their ids still
// stands.
CScoreClipboardDocument::~CScoreClipboardDocument() = default;

void CScoreClipboardDocument::ShowErrorMessage(UINT stringId)
{
    qCWarning(lcOperations) << "the clipboard's score reported error" << stringId;
}

// Nothing saves the clipboard's score and nothing recovers it.
void CScoreClipboardDocument::SetModifiedFlag(bool) {}

void CScoreClipboardDocument::AutosaveTick() {}

} // namespace ov
