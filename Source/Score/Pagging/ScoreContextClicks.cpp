// ScoreContext: what a click in an editing mode hands on: a program change
// at the click and picking up the tool of a clicked symbol (the properties
// click is ScoreContextProperties.cpp's, the hidden-symbol toggle
// ScoreContextHidden.cpp's).

#include "Score/Pagging/ScoreContext.h"

#include "Mac/MacMFC/Frames/MainWindowServices.h"
#include "Mac/MacMFC/Windows/WinWindowTypes.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Chunks/Chunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/MidiModel.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Pagging/ScoreContextView.h"
#include "Score/Score.h"
#include "Score/Spans/LongChunk.h"
#include "Score/Spans/TupletChunkData.h"
#include "Score/Systems/System.h"

#include <algorithm>

namespace ov {

namespace {

constexpr UINT kClickProgramChangeStep = 44181; // "Insert midi event"
constexpr UINT kClickRepeatLast = 16473;

} // namespace

// Records one undoable step that puts a program change on the staff of the current row. The
// horizontal click position is turned into a measure and an offset, then a position in that
// measure, then a tick of the MIDI model. Without a model, staff or recorder it leaves before any
// step is opened.
void ScoreContext::InsertProgramChange(int layoutX)
{
    RefreshIfStale();
    IMidiModel* midi = m_pScore->GetMidi();
    CStaff* staff = m_pStaffRow != nullptr ? m_pStaffRow->GetStaff() : nullptr;
    if (midi == nullptr || staff == nullptr || m_pRecorder == nullptr)
        return;
    int offset = 0;
    CMeasure* measure = m_pStaffRow->FindMeasureAt(layoutX, true, offset);
    // A position left of the measure counts as 0 and one past its end as kMeasureEnd, so the click
    // cannot ask for a position outside the measure found. If no measure was found, the event goes
    // to tick 0.
    const int tick = measure != nullptr
        ? midi->GetMeasureTick(*measure, std::clamp(MeasurePositionAt(*measure, offset), 0,
                                                    static_cast<int>(CMeasureChunk::kMeasureEnd)))
        : 0;
    // The step opened here is closed on both paths: End keeps it when an event was created, Cancel
    // closes it otherwise.
    m_pRecorder->Begin(kClickProgramChangeStep);
    if (midi->CreateProgramChange(*m_pRecorder, *staff, tick))
        m_pRecorder->End();
    else
        m_pRecorder->Cancel();
    Invalidate();
    RefreshIfStale();
}

// Sets the palette to match what was clicked: the chunk of the current box if there is one,
// otherwise the measure under the point. Custom values are stored before the tool that uses them
// is toggled.
void ScoreContext::PickUpTool(CPoint layoutPoint)
{
    RefreshIfStale();
    CPaletteManager& palette = GetPaletteManager();
    // Tools checked meanwhile keep the palette's custom values: they are
    // set here from the symbol.
    const bool restoring = (palette.GetModeFlags() & kModeRestoring) != 0;
    palette.SetModeFlags(kModeRestoring, kModeRestoring);
    CChunkBox* box = GetCurrentBox();
    CChunk* chunk = box != nullptr ? box->GetChunk() : nullptr;
    if (chunk != nullptr) {
        palette.ClearTools(true);
        const UINT command = chunk->GetCommandId();
        if (command == kToolCustomTimeSignature) {
            if (const auto* signature = dynamic_cast<const CTimeSignatureChunk*>(chunk))
                palette.SetCustomTimeSignature(static_cast<WORD>(signature->GetNumerator()),
                                               static_cast<WORD>(signature->GetDenominator()));
        } else if (command == kToolCustomRhythmicGroup) {
            const auto* piece = dynamic_cast<const CLongChunk*>(chunk);
            // A dynamic_cast of null gives null, so a chunk of another type simply leaves the
            // custom numbers alone; the tool is still toggled below.
            if (const auto* tuplet = dynamic_cast<const CTupletChunkData*>(piece != nullptr ? piece->GetSpanData()
                                                                                             : nullptr))
                palette.SetCustomRhythmicGroup(static_cast<WORD>(tuplet->GetFirstNumber()),
                                               static_cast<WORD>(tuplet->GetSecondNumber()));
        }
        if (command != 0)
            palette.ToggleTool(command);
        // All four ids are fetched before the loop body first runs, and 0 stands for no command.
        // They are posted to the view instead of being toggled here.
        for (const UINT secondary : { chunk->GetCommandId2(palette), chunk->GetCommandId3(palette),
                                      chunk->GetCommandId4(palette), chunk->GetCommandId5(palette) }) {
            if (secondary != 0)
                m_pView->PostContextCommand(secondary);
        }
    } else if (m_pStaffRow != nullptr) {
        int offset = 0;
        CMeasure* measure = m_pStaffRow->FindMeasureAt(layoutPoint.x, false, offset);
        CSystem* system = measure != nullptr ? measure->GetSystem() : nullptr;
        // A repeat sign takes precedence over a multi-measure rest.
        if (measure != nullptr && measure->IsRepeatLast()) {
            m_pView->PostContextCommand(kClickRepeatLast);
        } else if (system != nullptr && system->GetMultiRest() > 0) {
            palette.SetCustomRestCount(static_cast<WORD>(system->GetMultiRest()));
            palette.ToggleTool(kToolMultiRest);
        }
    }
    // With no settings object the selector is shown; only the option being set keeps it hidden.
    const IPropertiesOwner* settings = GetAppPropertiesOwner();
    if (settings == nullptr || !settings->GetOptionBool(kSettingSuppressSymbolSelector)) {
        if (IMainWindowServices* services = AfxGetMainWindowServices())
            services->ShowPaletteSelector(SW_SHOW);
    }
    // The flag is cleared only if this call turned it on, so a caller that had already set it
    // finds it still set.
    if (!restoring)
        palette.SetModeFlags(kModeRestoring, 0);
}

} // namespace ov
