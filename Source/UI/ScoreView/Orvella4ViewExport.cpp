// COrvella4View: Save and Save As, the MusicXML export and the MP3 export
// of the score window.

#include "UI/ScoreView/Orvella4View.h"

#include "Document/Orvella4Doc.h"
#include "MIDI/NativeSounds/AudioFileWriter.h"
#include "MIDI/NativeSounds/NativeSoundsDevice.h"
#include "MIDI/NativeSounds/NativeSoundsPlayer.h"
#include "Mac/MacMFC/App/AfxMessageBox.h"
#include "Mac/MacMFC/Collections/PathParts.h"
#include "Mac/MacMFC/WinApi/WinApiTemp.h"
#include "QtKit/Dialogs/OVQtFileDialog.h"
#include "Score/Pagging/ScoreContext.h"
#include "Score/Score.h"
#include "UI/AudioExport.h"
#include "UI/Progress/ProgressInterface.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryFile>

namespace ov {

namespace {

// "Unnamed.enf"
constexpr UINT kExportUnnamedFileName = 63527;

CString ExportText(const char* text)
{
    return CString(QCoreApplication::translate("COrvella4View", text));
}

void ReportMp3Failure()
{
    AfxMessageBox(ExportText("Exporting to MP3 failed"));
}

// Runs the writer's rendering step without a dialog; true when it rendered
// and nobody cancelled.
bool RunRenderStep(CAudioFileWriter& writer)
{
    const bool wasInline = g_bProgressRunInline.exchange(true);
    CProgressInterface progress([&writer](CProgressInterface* pProgress) {
        writer.Render(pProgress);
        return !pProgress->IsCancelled();
    });
    const bool rendered = progress.Run() == 1;
    g_bProgressRunInline = wasInline;
    return rendered;
}

// The player renders the document into the path; a plug-in host's file
// (kind 4) tells where its samples start and in which byte order.
bool RenderWithPlugin(CNativeSoundsDevice& player, COrvella4Doc& document, const CString& path,
                      SAudioDataStart& start)
{
    player.StartFileRendering(path);
    CAudioFileWriter* writer = player.GetFileWriter();
    if (writer == nullptr || !writer->StartPlayback(&document)) {
        player.StopFileRendering();
        return false;
    }
    const bool rendered = RunRenderStep(*writer);
    if (!rendered)
        writer->StopPlayback(&document);
    player.StopFileRendering();
    if (rendered && player.GetDeviceIndex() == kVstDeviceId)
        return GetAudioExport().ProbeHeader(path, start);
    return rendered;
}

// The first software device slot that holds a player renders; without one
// the synthesizer's file writer does.
bool RenderPerformance(COrvella4Doc& document, const CString& path, SAudioDataStart& start)
{
    start = SAudioDataStart();
    for (int slot = 0; slot < kNativeSoundsDeviceCount; ++slot) {
        if (CNativeSoundsDevice* player = GetNativeSoundsDevice(slot))
            return RenderWithPlugin(*player, document, path, start);
    }
    std::unique_ptr<CAudioFileWriter> writer = GetAudioExport().MakeSynthesizerWriter(path);
    return writer != nullptr && writer->StartPlayback(&document) && RunRenderStep(*writer);
}

bool EncodeMp3(const CString& audioPath, const SAudioDataStart& start, const CString& outputPath)
{
    std::unique_ptr<IMp3Encoder> encoder = GetAudioExport().MakeEncoder(!start.bigEndian);
    if (encoder == nullptr)
        return false;
    CProgressInterface progress([&](CProgressInterface* pProgress) {
        return encoder->Encode(*pProgress, audioPath, outputPath, start.position);
    });
    progress.SetMessage(ExportText("Exporting to MP3"));
    return progress.Run() == 1;
}

} // namespace

void COrvella4View::OnFileSave()
{
    if (m_pContext != nullptr)
        m_pContext->CommitText(true);
    if (COrvella4Doc* document = GetScoreDocument())
        document->OnFileSave();
}

void COrvella4View::OnFileSaveAs()
{
    if (m_pContext != nullptr)
        m_pContext->CommitText(true);
    if (COrvella4Doc* document = GetScoreDocument())
        document->OnFileSaveAs();
}

CString COrvella4View::ProposeFileName(const char* extension)
{
    const COrvella4Doc* document = GetScoreDocument();
    if (document == nullptr)
        return CString();
    const CString& path = document->GetPathName();
    // Only a dot of the file-name part starts its extension: "a.b/song"
    // keeps its folder's dot.
    const CString base = path.IsEmpty() ? document->GetDefaultFileName(path, extension) : path;
    return base.Left(base.GetLength() - GetFileExtension(base).GetLength()) + "." + extension;
}

void COrvella4View::OnFileExportMusicXml()
{
    COrvella4Doc* document = GetScoreDocument();
    if (document == nullptr)
        return;
    CString proposal = document->GetPathName();
    if (proposal.IsEmpty() && document->GetScore() != nullptr && !document->GetScore()->GetTitle().IsEmpty())
        proposal = document->GetScore()->GetTitle() + ".xml";
    if (proposal.IsEmpty())
        proposal.LoadString(kExportUnnamedFileName);
    // The dialog is handed the name with the format's extension: it takes
    // the text after a name's last dot for one and replaces it with its
    // filter's, so "chorale.5-1" would come up as "chorale.xml".
    proposal = proposal.Left(proposal.GetLength() - GetFileExtension(proposal).GetLength()) + ".xml";
    const QString chosen = OVQtFileDialog::GetSaveFileName(kFilterMusicXml, kFilterMusicXml, proposal.ToQString());
    if (!chosen.isEmpty())
        document->ExportMusicXml(CString(chosen));
}

void COrvella4View::OnFileSaveMp3()
{
    COrvella4Doc* document = GetScoreDocument();
    if (document == nullptr)
        return;
    const QString output = OVQtFileDialog::GetSaveFileName(kFilterMp3, kFilterMp3, ProposeFileName("mp3").ToQString());
    if (output.isEmpty())
        return;
    // The rendered samples live in the user's private temporary folder and
    // go with this object, whatever the export's outcome.
    char folder[MAX_PATH] = {};
    if (GetTempPathA(sizeof folder, folder) == 0) {
        ReportMp3Failure();
        return;
    }
    QTemporaryFile audio(QString::fromUtf8(folder) + QStringLiteral("/nativeAudioFileXXXXXX"));
    if (!audio.open()) {
        ReportMp3Failure();
        return;
    }
    audio.close();
    const CString audioPath(audio.fileName());
    SAudioDataStart start;
    if (!RenderPerformance(*document, audioPath, start) || !EncodeMp3(audioPath, start, CString(output)))
        ReportMp3Failure();
}

} // namespace ov
