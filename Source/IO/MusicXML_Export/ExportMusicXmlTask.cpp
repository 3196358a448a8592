#include "IO/MusicXML_Export/ExportMusicXmlTask.h"

#include "IO/MusicXML_Export/MusicXmlExporter.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreDocument.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"

#include <vector>

namespace ov {

namespace {

// Every head's written step and alteration as the staff's clefs, keys and
// accidentals give them now, measure by measure in time order, so that a
// tied head finds the alteration of the head it continues.
void RefreshWrittenPitches(CStaff& staff)
{
    std::vector<CVerticalEventChunk*> events;
    for (int column = 0; column < staff.GetMeasureCount(); ++column) {
        const CMeasure* measure = staff.GetMeasure(column);
        if (measure == nullptr)
            continue;
        events.clear();
        measure->CollectVerticalEvents(events);
        for (const CVerticalEventChunk* event : events) {
            for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
                const auto* stem = dynamic_cast<const CStemChunk*>(event->GetVoiceChunk(slot));
                for (int index = 0; stem != nullptr && index < stem->GetNoteCount(); ++index) {
                    if (CNoteChunk* head = stem->GetNoteHead(index))
                        head->RefreshPitchCaches();
                }
            }
        }
    }
}

} // namespace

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
    // voice a staff uses, the notes their heads' written pitches; made
    // here, the task finds them all.
    for (int index = 0; index < score.GetPartCount(); ++index) {
        const CSystemManager* grid = score.GetPart(index)->GetSystemManager();
        for (int row = 0; grid != nullptr && row < grid->GetStaffCount(); ++row) {
            CStaff* staff = grid->GetStaff(row);
            for (int voice = 0; staff != nullptr && voice < CStaff::kVoiceCount; ++voice) {
                if (voice == 0 || staff->UsesVoice(voice))
                    staff->GetVoiceInstrument(voice);
            }
            if (staff != nullptr)
                RefreshWrittenPitches(*staff);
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
