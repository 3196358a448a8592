#pragma once

// CScoreClipboardDocument: the private document of the score clipboard. It
// owns the clipboard's score and that score's object-id counter, has no
// settings, no instruments, no MIDI model and no undo history: the changes a
// copy makes to the private score apply directly. Progress tasks run at once
// on the calling thread; error messages are logged. GUI thread.

#include "Score/Operations/OperationDocument.h"
#include "Score/ScoreDocument.h"

#include <memory>

namespace ov {

class CScore;

class CScoreClipboardDocument final : public IScoreDocument, public IOperationDocument {
public:
    // A document with an empty score of its own.
    CScoreClipboardDocument();
    ~CScoreClipboardDocument();

    CScoreClipboardDocument(const CScoreClipboardDocument&) = delete;
    CScoreClipboardDocument& operator=(const CScoreClipboardDocument&) = delete;

    CScore& GetScore() const { return *m_pScore; }

    LONG& GetIdCounter() override { return m_idCounter; }
    IPropertiesOwner* GetPropertiesOwner() override { return nullptr; }
    CMidiInstrumentList* GetInstrumentList() override { return nullptr; }
    void SetDrumInstrumentPanVolume(DWORD pan, DWORD volume) override;
    ETaskResult RunProgressTask(const CString& message, const std::function<bool(IProgress&)>& task) override;
    void ShowErrorMessage(UINT stringId) override;

    CScore* GetOperationScore() override { return m_pScore.get(); }
    IMidiEditModel* GetMidiEditModel() override { return nullptr; }
    void SetModifiedFlag(bool modified) override;
    void AutosaveTick() override;

private:
    LONG m_idCounter = 0;
    std::unique_ptr<CScore> m_pScore;
};

} // namespace ov
