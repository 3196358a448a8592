// CScoreClipboard: construction, emptying and the count of marked parts.

#include "Score/Operations/Clipboard/ScoreClipboard.h"

#include "Score/Operations/Clipboard/ScoreClipboardDocument.h"
#include "Score/Score.h"

namespace ov {

CScoreClipboard::CScoreClipboard()
{
    m_options.beforeBarline = 1;
}

CScoreClipboard::~CScoreClipboard()
{
    Clear();
}

CScoreClipboard*& GetAppScoreClipboard()
{
    static CScoreClipboard* clipboard = nullptr;
    return clipboard;
}

int CScoreClipboard::CountMarkedParts(CScore& score)
{
    return score.CountIncludedParts();
}

void CScoreClipboard::Clear()
{
    // The private score deletes its part; the document deletes its score.
    m_pPart = nullptr;
    m_pScore = nullptr;
    m_pDocument.reset();
}

} // namespace ov
