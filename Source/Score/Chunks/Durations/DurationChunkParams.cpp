// CDurationChunk: the numbered parameters, their recorded forms, the hidden
// state and the MIDI note groups of the fermata, the chord velocity and
// the articulations.

#include "Score/Chunks/Durations/DurationChunk.h"

#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/MidiModel.h"
#include "Score/MidiSyncObject.h"
#include "Score/ModelOperations/Chunks/DurationChunkOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Score.h"

#include <algorithm>

namespace ov {

namespace {

constexpr UINT kChangeDotsStep = 44085;
constexpr UINT kDurationVisibilityStep = 44115;
// Application setting: sounding chunks send their chord velocity as the
// modulation controller.
constexpr UINT kDurationVelocityAsModSetting = 1825;

// The MIDI model of a measure that has its MIDI measure, else none.
IMidiModel* DurationMidiModel(const CMeasure* measure)
{
    // Callers rely on a returned model implying a non-null measure, since they dereference
    // GetMeasure() after testing only the model.
    if (measure == nullptr || measure->GetMidiObject() == nullptr)
        return nullptr;
    const CScore* score = measure->GetScore();
    return score != nullptr ? score->GetMidi() : nullptr;
}

void DurationRerunTiming(CMeasure* measure)
{
    if (measure != nullptr)
        measure->UpdateTimingUnlessHeld();
}

} // namespace

// An unknown number yields 0, which a caller can't tell from a stored zero.
int CDurationChunk::GetParam(int number) const
{
    switch (number) {
    case kParamDots:
        return m_dots;
    case kParamOrderKey:
        return m_orderKey;
    case kParamDurationCode:
        return m_durationCode;
    case kParamFermata:
        return m_fermata;
    case kParamFermataLength:
        return m_fermataLength;
    default:
        return 0;
    }
}

// Changes the value directly, without recording a step, and brings along whatever depends on it:
// timing, the stacking of the column or the MIDI groups. Each value is clamped first, so
// out-of-range input is pulled to the nearest limit, and an unknown number changes nothing.
void CDurationChunk::SetParamRaw(int number, int value)
{
    switch (number) {
    case kParamDots:
        // The record keeps at most six dots.
        m_dots = std::clamp(value, 0, kMaxDots);
        DurationRerunTiming(GetMeasure());
        break;
    case kParamOrderKey:
        m_orderKey = std::clamp(value, 0, 0xFF);
        if (CVerticalEventChunk* event = GetVerticalEvent())
            event->Restack();
        break;
    // The code affects both the length and the column, so timing is rerun before the event
    // restacks.
    case kParamDurationCode:
        // The length is a shift by the code.
        m_durationCode = std::clamp(value, kFirstCode, kLastCode);
        DurationRerunTiming(GetMeasure());
        if (CVerticalEventChunk* event = GetVerticalEvent())
            event->Restack();
        break;
    // The refresh creates the fermata group when the value becomes non-zero and deletes it at
    // zero.
    case kParamFermata:
        m_fermata = std::clamp(value, -0x80, 0x7F);
        RefreshMidiGroups();
        break;
    case kParamFermataLength:
        m_fermataLength = std::clamp(value, 0, 0xFF);
        // Without a group the length is only stored; RefreshMidiGroups passes it on when it
        // creates one.
        if (m_pFermataGroup != nullptr) {
            if (IMidiModel* midi = DurationMidiModel(GetMeasure()))
                midi->SetFermataGroupLength(*m_pFermataGroup, m_fermataLength);
        }
        break;
    default:
        break;
    }
}

void CDurationChunk::DeleteFermataGroup()
{
    if (m_pFermataGroup == nullptr)
        return;
    CMidiSyncObject* group = m_pFermataGroup;
    // The member is cleared before any call goes out, so a call back into this chunk finds no
    // group and can't delete it twice.
    m_pFermataGroup = nullptr;
    // Even without a model to delete it, the group may not keep pointing
    // here.
    group->ForgetChunk(*this);
    if (IMidiModel* midi = DurationMidiModel(GetMeasure()))
        midi->DeleteFermataGroup(*group);
}

void CDurationChunk::ForgetFermataGroup(const CMidiSyncObject& group)
{
    // Only the held group is dropped; a notice about another one must not clear a link that is
    // still in use. Nothing is deleted here.
    if (m_pFermataGroup == &group)
        m_pFermataGroup = nullptr;
}

void CDurationChunk::AddArticulationGroup(CMidiSyncObject& group)
{
    // A group is held once, so adding it again has no effect.
    if (std::find(m_articulationGroups.begin(), m_articulationGroups.end(), &group) != m_articulationGroups.end())
        return;
    const IMidiModel* midi = DurationMidiModel(GetMeasure());
    // Kinds can't be asked for without a model, so the group simply goes to the end.
    if (midi == nullptr) {
        m_articulationGroups.push_back(&group);
        return;
    }
    const int kind = midi->GetNoteGroupKind(group);
    // The upper bound puts the group behind held ones of the same kind, keeping their order of
    // arrival. Adding kind 2 to kinds 1, 2, 3 inserts it just before the 3.
    const auto place = std::upper_bound(m_articulationGroups.begin(), m_articulationGroups.end(), kind,
                                        [midi](int value, const CMidiSyncObject* held) {
                                            return value < midi->GetNoteGroupKind(*held);
                                        });
    m_articulationGroups.insert(place, &group);
}

bool CDurationChunk::RemoveArticulationGroup(CMidiSyncObject& group)
{
    const auto found = std::find(m_articulationGroups.begin(), m_articulationGroups.end(), &group);
    if (found == m_articulationGroups.end())
        return false;
    // The group leaves the list before it is told to forget the chunk. It isn't deleted from the
    // model, which is what sets this apart from DeleteArticulationGroups.
    m_articulationGroups.erase(found);
    group.ForgetChunk(*this);
    return true;
}

void CDurationChunk::DeleteArticulationGroups()
{
    if (m_articulationGroups.empty())
        return;
    // The groups are taken over into a local list, so calls back into RemoveArticulationGroup find
    // an empty member and can't disturb the loops below.
    const std::vector<CMidiSyncObject*> groups = std::move(m_articulationGroups);
    m_articulationGroups.clear();
    // Even without a model to delete them, no group may keep pointing here.
    for (CMidiSyncObject* group : groups)
        group->ForgetChunk(*this);
    IMidiModel* midi = DurationMidiModel(GetMeasure());
    if (midi == nullptr)
        return;
    // Deletion is a second pass, so each link back to this chunk is gone before the first group is
    // deleted.
    for (CMidiSyncObject* group : groups)
        midi->DeleteArticulationGroup(*group);
}

void CDurationChunk::RefreshArticulationGroups()
{
    IMidiModel* midi = DurationMidiModel(GetMeasure());
    if (midi == nullptr)
        return;
    // The loop runs over the member itself, so a refresh must not add or remove groups of this
    // chunk, or the iterators would become invalid.
    for (CMidiSyncObject* group : m_articulationGroups)
        midi->RefreshArticulationGroup(*group);
}

void CDurationChunk::RefreshMidiGroups()
{
    RefreshArticulationGroups();
    IMidiModel* midi = DurationMidiModel(GetMeasure());
    // A fermata of zero and a missing model end the same way, with the group let go. This makes
    // the method fit to call after either one changes.
    if (m_fermata == 0 || midi == nullptr) {
        DeleteFermataGroup();
        return;
    }
    if (m_pFermataGroup == nullptr)
        m_pFermataGroup = midi->CreateFermataGroup(*GetMeasure(), *this, m_fermataLength);
    // Tested again because creation may yield no group. A group made just above is refreshed too,
    // not only an existing one.
    if (m_pFermataGroup != nullptr)
        midi->RefreshFermataGroup(*m_pFermataGroup);
}

void CDurationChunk::DeleteVelocityGroup()
{
    if (m_pVelocityGroup == nullptr)
        return;
    CMidiSyncObject* group = m_pVelocityGroup;
    m_pVelocityGroup = nullptr;
    // Even without a model to delete it, the group may not keep pointing
    // here.
    group->ForgetChunk(*this);
    if (IMidiModel* midi = DurationMidiModel(GetMeasure()))
        midi->DeleteVelocityGroup(*group);
}

void CDurationChunk::ForgetVelocityGroup(const CMidiSyncObject& group)
{
    if (m_pVelocityGroup == &group)
        m_pVelocityGroup = nullptr;
}

void CDurationChunk::RefreshVelocityGroup()
{
    IMidiModel* midi = DurationMidiModel(GetMeasure());
    const IPropertiesOwner* settings = GetAppPropertiesOwner();
    // Missing settings count as switched off.
    const bool wanted = settings != nullptr && settings->GetBool(kDurationVelocityAsModSetting);
    // The group exists only while the chunk sounds, the setting is on and a model is present. Once
    // one of these fails, the next refresh deletes it.
    if (!IsSounding() || !wanted || midi == nullptr) {
        DeleteVelocityGroup();
        return;
    }
    if (m_pVelocityGroup == nullptr)
        m_pVelocityGroup = midi->CreateVelocityGroup(*GetMeasure(), *this);
    if (m_pVelocityGroup != nullptr)
        midi->RefreshVelocityGroup(*m_pVelocityGroup);
}

void CDurationChunk::SetDots(COperationRecorder& recorder, int count, bool relative)
{
    // Clamped before the operation is built, so the step holds the final count: 5 dots plus a
    // relative 3 becomes 6, and 1 minus 4 becomes 0.
    const int dots = std::clamp(relative ? m_dots + count : count, 0, kMaxDots);
    // Without an undo history no step is opened, and the value is set at once.
    if (!recorder.HasUndoHistory()) {
        SetParamRaw(kParamDots, dots);
        return;
    }
    recorder.Begin(kChangeDotsStep);
    recorder.Perform(std::make_unique<COpStemParamChg>(*this, kParamDots, dots));
    recorder.End();
}

void CDurationChunk::SetOrderKeyRecorded(COperationRecorder& recorder, int key)
{
    SetParam(recorder, kParamOrderKey, key);
}

void CDurationChunk::SetDurationCodeRecorded(COperationRecorder& recorder, int code)
{
    SetParam(recorder, kParamDurationCode, code);
}

void CDurationChunk::SetFermataRecorded(COperationRecorder& recorder, int fermata)
{
    SetParam(recorder, kParamFermata, fermata);
}

void CDurationChunk::SetParam(COperationRecorder& recorder, int number, int value)
{
    // The same change is offered in two forms, as an operation to record and as a direct call, so
    // both lambdas must keep the same number and value.
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpStemParamChg>(*this, number, value); },
        [&] { SetParamRaw(number, value); });
}

void CDurationChunk::Hide(COperationRecorder& recorder, bool hidden)
{
    // Begin and End must stay paired around the change, so that it forms one step of its own.
    recorder.Begin(kDurationVisibilityStep);
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpHideDurationChunk>(*this, hidden); },
        [&] { SetHiddenState(hidden); });
    recorder.End();
}

} // namespace ov
