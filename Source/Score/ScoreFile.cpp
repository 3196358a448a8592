// CScore: loading and saving whole score files.

#include "Score/Score.h"

#include "Score/ENFFormat.h"
#include "Score/ENFReader.h"
#include "Score/ENFWriter.h"
#include "Score/Part.h"
#include "Score/ScoreDocument.h"
#include "Score/ScoreFileLoader.h"
#include "Score/ScoreLogging.h"

#include <QFileInfo>

namespace ov {

namespace {

// Files before this version are of the old format, which this reader does
// not take.
constexpr WORD kFirstRecordVersion = 512;

constexpr UINT kIncorrectVersionMessage = 35;
constexpr UINT kFileCorruptedMessage = 162;
constexpr UINT kLoadingFileMessage = 262;

} // namespace

// Checks the header, then lets a CScoreFileLoader parse the records, under the document's progress
// dialog or directly when there is no document. TRUE is returned only for a complete load;
// m_loadResult tells the failures apart.
BOOL CScore::Load(IScoreDocument* document, CENFReader& reader)
{
    m_pDocument = document;
    reader.ReadHeader();
    // A wrong signature is reported through the result alone, without the message box that a wrong
    // version brings up.
    if (reader.GetSignature() != kENFSignature && reader.GetSignature() != kEMNFSignature) {
        m_loadResult = EScoreLoadResult::NotAScoreFile;
        return FALSE;
    }
    if (reader.GetVersion() > kENFVersion || reader.GetVersion() < kFirstRecordVersion) {
        qCWarning(lcScore) << "cannot read a score file of version" << reader.GetVersion();
        m_loadResult = EScoreLoadResult::IncorrectVersion;
        if (document != nullptr)
            document->ShowErrorMessage(kIncorrectVersionMessage);
        return FALSE;
    }

    ETaskResult result = ETaskResult::Failed;
    if (document != nullptr) {
        CString message;
        message.Format(kLoadingFileMessage, CString(QFileInfo(reader.GetPath().ToQString()).fileName()));
        bool cancelled = false;
        // Capturing locals by reference works because RunProgressTask returns only once the task
        // has ended.
        result = document->RunProgressTask(message, [this, &reader, document, &cancelled](IProgress& progress) {
            CScoreFileLoader loader(*this, reader, document->GetIdCounter(), &progress);
            const bool parsed = loader.Parse();
            cancelled = loader.WasCancelled();
            return parsed;
        });
        // A cancelled parse may come back as a plain failure; the loader's own flag keeps it from
        // being reported as a corrupted file.
        if (cancelled)
            result = ETaskResult::Cancelled;
    } else {
        // Without a document, ids are counted from 0 in a local that is dropped afterwards.
        LONG counter = 0;
        CScoreFileLoader loader(*this, reader, counter, nullptr);
        result = loader.Parse() ? ETaskResult::Succeeded : ETaskResult::Failed;
    }

    switch (result) {
    case ETaskResult::Succeeded:
        m_loadResult = EScoreLoadResult::Loaded;
        return TRUE;
    case ETaskResult::Cancelled:
        m_loadResult = EScoreLoadResult::Cancelled;
        return FALSE;
    case ETaskResult::Failed:
        break;
    }
    m_loadResult = EScoreLoadResult::Corrupted;
    if (document != nullptr)
        document->ShowErrorMessage(kFileCorruptedMessage);
    return FALSE;
}

// The score record is closed before the part records follow. The same test picks the parts here
// and in WriteScoreBody, so the id list matches the records written. Failure is asked for once, at
// the end.
bool CScore::Save(CENFWriter& writer, bool includedOnly)
{
    writer.WriteHeader();
    writer.OpenRecord(GetKind(), GetId());
    WriteScoreBody(writer, includedOnly);
    writer.CloseRecord();
    for (const CPart* part : m_parts) {
        if (!includedOnly || part->IsIncluded())
            part->WriteRecords(writer);
    }
    return !writer.HasFailed();
}

} // namespace ov
