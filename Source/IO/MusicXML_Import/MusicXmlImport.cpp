/*
 * Runs the import against a staged document placed in front of the real one, so that the real one
 * changes only on success. The score points at the staged document during the task and is handed
 * back afterwards.
 */
#include "IO/MusicXML_Import/MusicXmlImport.h"

#include "IO/MusicXML_Import/MusicXmlImportLogging.h"
#include "IO/MusicXML_Import/MusicXmlImporter.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/StagedScoreDocument.h"

namespace ov {

bool ImportMusicXml(CScore& score, IScoreDocument& document, const CString& path, CString* errorText)
{
    CStagedScoreDocument importDocument(document);
    score.SetDocument(&importDocument);
    const int partsBefore = score.GetPartCount();
    const CString message = CStagedScoreDocument::LoadingFileMessage(path);
    // Filled inside the task by reference and read after RunProgressTask returns.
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
    // Needed on both paths, because importDocument is a local and the score must not keep a
    // pointer to it.
    score.SetDocument(&document);
    if (imported) {
        importDocument.Commit();
        CStagedScoreDocument::RegisterVoiceInstruments(score, partsBefore);
    }
    if (errorText != nullptr)
        *errorText = reason;
    return imported;
}

} // namespace ov
