#include "IO/MusicXML_Export/ExportMusicXmlTask.h"

#include "IO/MusicXML_Export/MusicXmlExporter.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreDocument.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"

namespace ov {

bool ExportMusicXmlTask(CScore& score, const CString& path, IProgress& progress)
{
    progress.PushRange(score.GetPartCount());
    bool exported = true;
    for (int part = 0; part < score.GetPartCount() && !progress.IsCancelled(); ++part) {
        CMusicXmlExporter exporter(path, &score);
        exported = exporter.Export(progress, part) && exported;
        progress.Step(1);
    }
    progress.PopRange();
    return exported && !progress.IsCancelled();
}

void PrepareMusicXmlExport(CScore& score)
{
    score.RefreshPages();
    // The transposition reads voice 0 of every staff, the part list every
    // voice a staff uses; made here, the task finds them all.
    for (int index = 0; index < score.GetPartCount(); ++index) {
        const CSystemManager* grid = score.GetPart(index)->GetSystemManager();
        for (int row = 0; grid != nullptr && row < grid->GetStaffCount(); ++row) {
            CStaff* staff = grid->GetStaff(row);
            for (int voice = 0; staff != nullptr && voice < CStaff::kVoiceCount; ++voice) {
                if (voice == 0 || staff->UsesVoice(voice))
                    staff->GetVoiceInstrument(voice);
            }
        }
    }
}

ETaskResult ExportMusicXml(IScoreDocument& document, CScore& score, const CString& path)
{
    PrepareMusicXmlExport(score);
    return document.RunProgressTask(CString(), [&score, &path](IProgress& progress) {
        return ExportMusicXmlTask(score, path, progress);
    });
}

} // namespace ov
