// CScore: recorded edits of the score.

#include "Score/Score.h"

#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/MidiModel.h"
#include "Score/ModelOperations/PartInsertDelete.h"
#include "Score/ModelOperations/ScoreOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/NewScoreParams.h"
#include "Score/Parts/Part.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

namespace ov {

namespace {

// Changes the score through a recorder, so that an edit can be kept as an operation. The common
// pattern gives RecordOrApply two callables, one that builds the operation object and one that
// makes the same change directly. Edits of the style table and the instrument templates prepare a
// changed copy first and then pass it through the matching setter. Some edits are bracketed by
// Begin and End under a name id, and those that alter the set of parts run the layout after the
// bracket is closed. Setting the drum track takes no recorder and acts at once.
constexpr UINT kInsertPartName = 44121;
constexpr UINT kDeletePartName = 44124;
constexpr UINT kSetDefaultTempoName = 44098;

} // namespace

// All six ids are drawn before the change, so the operation and the direct way use the same
// numbers. With the counter at 10 the part gets 11, the staff 12, the system 13, the measure 14
// and the barlines 15 and 16.
CPart* CScore::InsertPart(COperationRecorder& recorder, int index)
{
    recorder.Begin(kInsertPartName);
    SPartIds ids;
    ids.index = index;
    ids.part = recorder.NewId();
    ids.staff = recorder.NewId();
    ids.system = recorder.NewId();
    ids.measure = recorder.NewId();
    ids.leftBarline = recorder.NewId();
    ids.rightBarline = recorder.NewId();
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpPartIns>(ids); },
        [&] {
            InsertPartAt(ids.index, ids.part, ids.staff, ids.system, ids.measure, ids.leftBarline, ids.rightBarline);
        });
    recorder.End();
    // Neither callable returns the part, so it is looked up by its id.
    return FindPart(ids.part);
}

CPart* CScore::InsertPartFromParams(int index, COperationRecorder& recorder, const CNewScoreParams& params,
                                   const std::vector<SNewStaffSetup>& staffSetup, const CPageTemplateList& templates)
{
    CPart* part = InsertPart(recorder, index);
    if (part == nullptr)
        return nullptr;
    // The insertion has closed its own bracket by now. The layout waits until the staves and page
    // templates are in place.
    part->ApplyNewScoreParams(recorder, params, staffSetup, templates);
    Relayout(nullptr);
    return part;
}

void CScore::DeletePart(CPart* part, COperationRecorder& recorder)
{
    // A part that does not belong to this score is ignored, just like null.
    if (part == nullptr || GetPartIndex(part) < 0)
        return;
    recorder.Begin(kDeletePartName);
    const bool deleted = part->RecordDeletion(recorder);
    recorder.End();
    if (deleted)
        Relayout(nullptr);
}

void CScore::ChangeDefaultTempo(COperationRecorder& recorder, int unit, int dotted, int beatsPerMinute)
{
    recorder.Begin(kSetDefaultTempoName);
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpScoreDefaultTempo>(*this, unit, dotted, beatsPerMinute); },
        [&] { SetDefaultTempo(unit, dotted, beatsPerMinute); });
    recorder.End();
}

// Acts only when the first system of the first part starts with a time signature of numerator 2
// and denominator 2 or 0. A 4/4 score keeps its tempo, while 2/2 gets 60 undotted half notes a
// minute.
void CScore::SetTempoFromMeter(COperationRecorder& recorder)
{
    const CPart* part = GetPart(0);
    const CSystemManager* grid = part != nullptr ? part->GetSystemManager() : nullptr;
    const CSystem* system = grid != nullptr ? grid->GetSystem(0) : nullptr;
    const auto* signature =
        dynamic_cast<const CTimeSignatureChunk*>(system != nullptr ? system->GetTimeSignature() : nullptr);
    // A missing part, grid, system or signature, or a chunk of another type, all end up as null,
    // so this one test covers them.
    if (signature == nullptr || signature->GetNumerator() != 2)
        return;
    if (signature->GetDenominator() != 2 && signature->GetDenominator() != 0)
        return;
    constexpr int kHalfNote = 3;
    ChangeDefaultTempo(recorder, kHalfNote, 0, 60);
}

// Null settings clear the stored ones; others are copied. A null part takes the drum track away,
// and the MIDI model, if there is one, is told so with a null object.
void CScore::SetDrumTrack(const CDrumTrackSettings* settings, CPart* part)
{
    if (settings != nullptr)
        m_drumTrackSettings = *settings;
    else
        m_drumTrackSettings.Clear();
    m_pDrumTrackPart = part;
    if (IMidiModel* midi = GetMidi())
        midi->MoveDrumTrack(part != nullptr ? part->GetMidiObject() : nullptr);
}

void CScore::SetParam(COperationRecorder& recorder, int param, int value)
{
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpScoreParam>(*this, param, value); },
        [&] { ApplyParam(param, value); });
}

void CScore::SetTextStyles(COperationRecorder& recorder, const CETextStyleMgr& styles)
{
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpScoreTextStylesChange>(*this, styles); },
        [&] { m_textStyles = styles; });
}

void CScore::SetInstrumentTemplates(COperationRecorder& recorder, const CInstrumentTemplateList& templates)
{
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpScoreVoicesChange>(*this, templates); },
        [&] { m_instrumentTemplates = templates; });
}

void CScore::ChangeInstrumentTemplates(COperationRecorder& recorder,
                                       const std::function<void(CInstrumentTemplateList&)>& change)
{
    // The callback works on a copy, so the current list is still unchanged when the operation is
    // built.
    CInstrumentTemplateList changed(m_instrumentTemplates);
    change(changed);
    SetInstrumentTemplates(recorder, changed);
}

// The merge is done on a copy, with the caller's map passed by reference so that it can be used
// after the call.
void CScore::ChangeTextStyles(COperationRecorder& recorder, const CScore& other, std::map<int, int>& styleMap)
{
    CETextStyleMgr merged(m_textStyles);
    merged.MergeStyles(other.m_textStyles, styleMap);
    SetTextStyles(recorder, merged);
}

void CScore::ScaleTextStyles(COperationRecorder& recorder, int percent)
{
    CETextStyleMgr scaled(m_textStyles);
    // Built-in styles keep their size; only those after them are scaled.
    for (int index = CETextStyleMgr::kBuiltInStyleCount; index < scaled.GetSize(); ++index) {
        LONG& height = scaled[index].font.lfHeight;
        // Negative heights stay negative: -240 at 150 percent becomes -360. The division drops the
        // fraction towards zero, so -15 at 50 percent becomes -7.
        height = static_cast<LONG>(static_cast<long long>(height) * percent / 100);
    }
    SetTextStyles(recorder, scaled);
    for (CPart* part : m_parts) {
        CSystemManager* grid = part->GetSystemManager();
        for (int column = 0; grid != nullptr && column < grid->GetSystemCount(); ++column)
            grid->GetSystem(column)->Scale(&recorder, percent);
        // Scales a copy and applies that, so the part's own templates change through the recorder.
        CPageTemplateList templates(part->GetPageTemplates());
        templates.Scale(percent);
        part->ApplyPageTemplates(recorder, templates, false, nullptr);
    }
}

} // namespace ov
