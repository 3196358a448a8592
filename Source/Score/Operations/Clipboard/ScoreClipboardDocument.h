#pragma once

// CScoreClipboardDocument: the private document of the score clipboard. It
// owns the clipboard's score and that score's object-id counter, has no
// settings, no instruments, no MIDI model and no undo history: the changes a
// copy makes to the private score apply directly. Progress tasks run at once
// on the calling thread; error messages are logged. GUI thread.

#include "Score/HeadlessScoreDocument.h"
#include "Score/Operations/OperationDocument.h"

#include <memory>

namespace ov {

class CScore;

class CScoreClipboardDocument final : public CHeadlessScoreDocument, public IOperationDocument {
public:
    // A document with an empty score of its own.
    CScoreClipboardDocument();
    ~CScoreClipboardDocument() override;

    CScoreClipboardDocument(const CScoreClipboardDocument&) = delete;
    CScoreClipboardDocument& operator=(const CScoreClipboardDocument&) = delete;

    CScore& GetScore() const { return *m_pScore; }

    void ShowErrorMessage(UINT stringId) override;

    CScore* GetOperationScore() override { return m_pScore.get(); }
    IMidiEditModel* GetMidiEditModel() override { return nullptr; }
    void SetModifiedFlag(bool modified) override;
    void AutosaveTick() override;

private:
    std::unique_ptr<CScore> m_pScore;
};

} // namespace ov
