#include "IO/MusicXML_Import/MusicXmlImport.h"

#include "IO/MusicXML_Import/MusicXmlImportLogging.h"
#include "IO/MusicXML_Import/MusicXmlImporter.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreDocument.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"

#include <QtCore/QFileInfo>

namespace ov {

namespace {

constexpr UINT kLoadingFileMessage = 262;

// The document as the import task sees it: the settings and progress are
// the document's, the id counter a copy handed back only on success, and
// no instrument list, so that the staves own their voice instruments
// until the document takes them.
class CMusicXmlImportDocument final : public IScoreDocument {
public:
    explicit CMusicXmlImportDocument(IScoreDocument& document)
        : m_document(document), m_idCounter(document.GetIdCounter())
    {
    }

    LONG& GetIdCounter() override { return m_idCounter; }
    IPropertiesOwner* GetPropertiesOwner() override { return m_document.GetPropertiesOwner(); }
    CMidiInstrumentList* GetInstrumentList() override { return nullptr; }
    void SetDrumInstrumentPanVolume(DWORD pan, DWORD volume) override
    {
        m_document.SetDrumInstrumentPanVolume(pan, volume);
    }
    ETaskResult RunProgressTask(const CString& message, const std::function<bool(IProgress&)>& task) override
    {
        return m_document.RunProgressTask(message, task);
    }
    void ShowErrorMessage(UINT stringId) override { m_document.ShowErrorMessage(stringId); }

    void Commit() { m_document.GetIdCounter() = m_idCounter; }

private:
    IScoreDocument& m_document;
    LONG m_idCounter;
};

} // namespace

bool ImportMusicXml(CScore& score, IScoreDocument& document, const CString& path, CString* errorText)
{
    CMusicXmlImportDocument importDocument(document);
    score.SetDocument(&importDocument);
    const int partsBefore = score.GetPartCount();
    CString message;
    message.Format(kLoadingFileMessage, CString(QFileInfo(path.ToQString()).fileName()));
    CString reason;
    const ETaskResult result = document.RunProgressTask(message, [&](IProgress& progress) {
        COperationRecorder recorder(nullptr, nullptr, &importDocument.GetIdCounter());
        CMusicXmlImporter importer(score, &progress);
        const bool imported = importer.Import(recorder, path);
        reason = importer.GetErrorText();
        return imported;
    });
    const bool imported = result == ETaskResult::Succeeded;
    if (!imported) {
        // What a refused import made is taken out again.
        while (score.GetPartCount() > partsBefore)
            score.RemovePartAt(score.GetPartCount() - 1);
        if (reason.IsEmpty())
            reason = result == ETaskResult::Cancelled ? "the import was cancelled" : "the import failed";
        qCCritical(lcMusicXmlImport).noquote() << "cannot import" << path.ToQString() << ":" << reason.ToQString();
    }
    score.SetDocument(&document);
    if (imported) {
        importDocument.Commit();
        for (int index = partsBefore; index < score.GetPartCount(); ++index) {
            CSystemManager* grid = score.GetPart(index)->GetSystemManager();
            for (int row = 0; row < grid->GetStaffCount(); ++row)
                grid->GetStaff(row)->RegisterVoiceInstruments();
        }
    }
    if (errorText != nullptr)
        *errorText = reason;
    return imported;
}

} // namespace ov
