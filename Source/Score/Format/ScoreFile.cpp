// CScore: loading and saving whole score files.

#include "Score/Score.h"

#include "Resources/Properties/PropertiesOwner.h"
#include "Resources/Properties/PropertySet.h"
#include "Score/Format/ENFFormat.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Format/ScoreFileLoader.h"
#include "Score/Parts/PageImageStore.h"
#include "Score/Parts/Part.h"
#include "Score/ScoreDocument.h"
#include "Score/ScoreLogging.h"
#include "Score/StagedScoreDocument.h"

#include <utility>

namespace ov {

namespace {

constexpr UINT kIncorrectVersionMessage = 35;
constexpr UINT kFileCorruptedMessage = 162;

// The score record reads the document's settings in place. Their edited
// copies, which only the Properties dialog uses while it is open, keep the
// values from before the load: with restore they become the current values
// again, otherwise they follow the values read.
void ScoreFileKeepSettings(IPropertiesOwner* settings)
{
    if (settings == nullptr)
        return;
    for (CPropertySet* set : { settings->GetOptionSet(), settings->GetValueSet() }) {
        if (set != nullptr)
            set->Exchange(false);
    }
}

void ScoreFileEndSettings(IPropertiesOwner* settings, bool restore)
{
    if (settings == nullptr)
        return;
    for (CPropertySet* set : { settings->GetOptionSet(), settings->GetValueSet() }) {
        if (set != nullptr)
            set->Exchange(restore);
    }
}

} // namespace

BOOL CScore::Load(IScoreDocument* document, CENFReader& reader)
{
    m_pDocument = document;
    reader.ReadHeader();
    if (reader.GetSignature() != kENFSignature && reader.GetSignature() != kEMNFSignature) {
        m_loadResult = EScoreLoadResult::NotAScoreFile;
        return FALSE;
    }
    // Files of older versions are converted as they are read.
    if (reader.GetVersion() > kENFVersion) {
        qCWarning(lcScore) << "cannot read a score file of version" << reader.GetVersion();
        m_loadResult = EScoreLoadResult::IncorrectVersion;
        if (document != nullptr)
            document->ShowErrorMessage(kIncorrectVersionMessage);
        return FALSE;
    }

    // The parse fills a fresh score; this one takes its contents only when
    // the whole load succeeded, so a failed or cancelled load changes
    // nothing.
    CScore loaded;
    ETaskResult result = ETaskResult::Failed;
    if (document != nullptr) {
        CStagedScoreDocument loadDocument(*document);
        loaded.m_pDocument = &loadDocument;
        IPropertiesOwner* settings = document->GetPropertiesOwner();
        ScoreFileKeepSettings(settings);
        bool cancelled = false;
        result = document->RunProgressTask(CStagedScoreDocument::LoadingFileMessage(reader.GetPath()), [&loaded, &reader, &loadDocument, &cancelled](IProgress& progress) {
            CScoreFileLoader loader(loaded, reader, loadDocument.GetIdCounter(), &progress);
            const bool parsed = loader.Parse();
            cancelled = loader.WasCancelled();
            return parsed;
        });
        if (cancelled)
            result = ETaskResult::Cancelled;
        ScoreFileEndSettings(settings, result != ETaskResult::Succeeded);
        if (result == ETaskResult::Succeeded)
            loadDocument.Commit();
        loaded.m_pDocument = nullptr;
    } else {
        LONG counter = 0;
        CScoreFileLoader loader(loaded, reader, counter, nullptr);
        result = loader.Parse() ? ETaskResult::Succeeded : ETaskResult::Failed;
    }

    switch (result) {
    case ETaskResult::Succeeded:
        TakeLoadedContents(loaded);
        m_loadResult = EScoreLoadResult::Loaded;
        if (document != nullptr) {
            CStagedScoreDocument::RegisterVoiceInstruments(*this, 0);
            // The texts and lyrics are measured with the device context of
            // the document's first view, then two layout passes run.
            if (!document->UseFirstViewContext([this](CDC& dc) { RelayoutWithContext(dc); })) {
                Relayout(nullptr);
                Relayout(nullptr);
            }
        }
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

void CScore::TakeLoadedContents(CScore& loaded)
{
    m_pDrumTrackPart = nullptr;
    m_pages.clear();
    for (CPart* part : m_parts)
        delete part;
    // The files may have changed since their pages were decoded.
    m_pPageImageStore->Clear();
    m_parts = std::move(loaded.m_parts);
    loaded.m_parts.clear();
    for (CPart* part : m_parts) {
        loaded.ReleaseChild(*part);
        AdoptChild(*part);
        part->AttachToScore(this);
    }
    m_pDrumTrackPart = loaded.m_pDrumTrackPart;
    loaded.m_pDrumTrackPart = nullptr;
    m_drumTrackPartId = loaded.m_drumTrackPartId;
    m_pendingIds = std::move(loaded.m_pendingIds);
    m_title = loaded.m_title;
    m_composer = loaded.m_composer;
    m_tempoUnit = loaded.m_tempoUnit;
    m_tempoDotted = loaded.m_tempoDotted;
    m_tempoBeatsPerMinute = loaded.m_tempoBeatsPerMinute;
    m_instrumentTemplates = loaded.m_instrumentTemplates;
    m_textStyles = loaded.m_textStyles;
    m_drumTrackSettings = std::move(loaded.m_drumTrackSettings);
    m_deviceVolumeA = loaded.m_deviceVolumeA;
    m_deviceVolumeB = loaded.m_deviceVolumeB;
    m_recognisedLayout = loaded.m_recognisedLayout;
}

bool CScore::Save(CENFWriter& writer, bool includedOnly)
{
    writer.WriteHeader();
    writer.OpenRecord(GetKind(), GetId());
    WriteScoreBody(writer, includedOnly);
    writer.CloseRecord();
    for (const CPart* part : m_parts) {
        if (!includedOnly || part->IsIncluded())
            part->WriteRecords(writer, false);
    }
    return !writer.HasFailed();
}

} // namespace ov
