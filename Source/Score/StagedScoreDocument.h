#pragma once

// CStagedScoreDocument: the document as a task that fills a score from a
// file sees it (a score file's load, a MusicXML import). The settings and
// the progress dialog are the document's own; the id counter is a copy and
// the drum instrument's pan and volume are held back, both handed to the
// document only by Commit, once the whole task has succeeded, so that a
// failed or cancelled task leaves the document as it was. No instrument
// list either: the staves keep their voice instruments to themselves until
// RegisterVoiceInstruments hands them over. The task runs on the document's
// worker thread; Commit and RegisterVoiceInstruments run after it, on the
// GUI thread.

#include "Score/ScoreDocument.h"

namespace ov {

class CScore;

class CStagedScoreDocument final : public IScoreDocument {
public:
    explicit CStagedScoreDocument(IScoreDocument& document);

    // The progress message of such a task: "Loading file" with the file's
    // name.
    static CString LoadingFileMessage(const CString& path);

    LONG& GetIdCounter() override { return m_idCounter; }
    IPropertiesOwner* GetPropertiesOwner() override { return m_document.GetPropertiesOwner(); }
    CMidiInstrumentList* GetInstrumentList() override { return nullptr; }
    void SetDrumInstrumentPanVolume(DWORD pan, DWORD volume) override;
    ETaskResult RunProgressTask(const CString& message, const std::function<bool(IProgress&)>& task) override
    {
        return m_document.RunProgressTask(message, task);
    }
    void ShowErrorMessage(UINT stringId) override { m_document.ShowErrorMessage(stringId); }
    bool UseFirstViewContext(const std::function<void(CDC&)>& use) override
    {
        return m_document.UseFirstViewContext(use);
    }

    // Hands the counter and any pan and volume read to the document.
    void Commit();
    // Registers the voice instruments of the staves of the score's parts
    // from firstPart on with the score's document.
    static void RegisterVoiceInstruments(CScore& score, int firstPart);

private:
    IScoreDocument& m_document;
    LONG m_idCounter;
    bool m_bHasPanVolume = false;
    DWORD m_pan = 0;
    DWORD m_volume = 0;
};

} // namespace ov
