#pragma once

// CHeadlessScoreDocument: the document of a score that no window shows (the
// page renderer, the score clipboard, benchmarks and fuzz targets): an id
// counter, no settings and no instrument list (the staves keep their voice
// instruments), and progress tasks run at once on the calling thread. Error
// messages are logged instead of shown.

#include "Score/ScoreDocument.h"

namespace ov {

class CHeadlessScoreDocument : public IScoreDocument {
public:
    virtual ~CHeadlessScoreDocument() = default;

    LONG& GetIdCounter() override { return m_idCounter; }
    IPropertiesOwner* GetPropertiesOwner() override { return nullptr; }
    CMidiInstrumentList* GetInstrumentList() override { return nullptr; }
    void SetDrumInstrumentPanVolume(DWORD pan, DWORD volume) override;
    ETaskResult RunProgressTask(const CString& message, const std::function<bool(IProgress&)>& task) override;
    void ShowErrorMessage(UINT stringId) override;
    bool UseFirstViewContext(const std::function<void(CDC&)>&) override { return false; }

private:
    LONG m_idCounter = 0;
};

} // namespace ov
