/*
 * Holds a pedal line as a list of steps sorted by their order key, the first and last of which are
 * its ends. RebuildMeasureChunks makes one set of pieces from the first step's measure to the last
 * one's, and LayoutMeasureChunks then places them and deals the steps out to them. Because a
 * step's role depends on its neighbours, adding, detaching or reordering steps makes others
 * refresh their events. Loading is different: ReadBody stores ids, ResolveReference links steps
 * unsorted, and the next layout puts them in order.
 */
#include "Score/Spans/Pedals/LongPedalChunkData.h"

#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFValues.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/Spans/Pedals/LongPedalChunk.h"
#include "Score/Spans/Pedals/LongPedalStepChunk.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>

namespace ov {

CLongPedalChunkData::CLongPedalChunkData(DWORD id, int kind) : CLongChunkData(MakeKind("ped-"), id), m_kind(kind) {}

CLongPedalChunkData::~CLongPedalChunkData()
{
    // The list is moved out first, so that a call back into this object during the loop finds no
    // steps to touch.
    const std::vector<CLongPedalStepChunk*> steps = std::move(m_steps);
    m_steps.clear();
    for (CLongPedalStepChunk* step : steps) {
        // Clearing the link keeps the step's destructor from calling DetachMarker on a line that
        // is being destroyed.
        step->SetSpanDataLink(nullptr);
        if (CMeasure* measure = step->GetMeasure())
            step->DetachFromMeasure(*measure, true, nullptr);
        else
            delete step;
    }
}

// A lone step is both first and last.
bool CLongPedalChunkData::IsFirstStep(const CLongPedalStepChunk& step) const
{
    return !m_steps.empty() && m_steps.front() == &step;
}

bool CLongPedalChunkData::IsLastStep(const CLongPedalStepChunk& step) const
{
    return !m_steps.empty() && m_steps.back() == &step;
}

void CLongPedalChunkData::AddStep(CLongPedalStepChunk& step)
{
    // Adding a step twice keeps one entry but still sorts and refreshes.
    if (std::find(m_steps.begin(), m_steps.end(), &step) == m_steps.end())
        m_steps.push_back(&step);
    SortSteps();
    // Set after the sort, so that a question about the first or last step already sees the new
    // order.
    step.SetData(this);
    // The new step may have taken over an end, which turns a former end into a middle step.
    for (CLongPedalStepChunk* other : m_steps) {
        if (other != &step)
            other->RefreshEvents();
    }
}

// The step stays alive without a line. The others refresh because one of them may now be an end.
void CLongPedalChunkData::DetachStep(CLongPedalStepChunk& step)
{
    step.SetData(nullptr);
    RemoveStep(step);
    for (CLongPedalStepChunk* other : m_steps)
        other->RefreshEvents();
}

void CLongPedalChunkData::RemoveStep(const CLongPedalStepChunk& step)
{
    m_steps.erase(std::remove(m_steps.begin(), m_steps.end(), &step), m_steps.end());
    // The pieces hold their own step lists and would keep a dangling pointer until the next
    // layout.
    for (CLongChunk* piece : GetPieces()) {
        if (auto* pedalPiece = dynamic_cast<CLongPedalChunk*>(piece))
            pedalPiece->ForgetStep(step);
    }
}

bool CLongPedalChunkData::SortSteps()
{
    const std::vector<CLongPedalStepChunk*> before = m_steps;
    // Stable, so steps with equal keys keep their order and don't count as a change.
    std::stable_sort(m_steps.begin(), m_steps.end(), [](const CLongPedalStepChunk* a, const CLongPedalStepChunk* b) {
        return a->GetOrderKey() < b->GetOrderKey();
    });
    return m_steps != before;
}

void CLongPedalChunkData::ResortSteps()
{
    if (!SortSteps())
        return;
    // A step that moved past another took another role.
    for (CLongPedalStepChunk* step : m_steps)
        step->RefreshEvents();
}

void CLongPedalChunkData::RebuildMeasureChunks()
{
    // Sorting comes first because the front and back steps decide which measures get pieces.
    ResortSteps();
    CMeasure* first = m_steps.empty() ? nullptr : m_steps.front()->GetMeasure();
    const CMeasure* last = m_steps.empty() ? nullptr : m_steps.back()->GetMeasure();
    RebuildPieces(first, last, [this](DWORD id) { return new CLongPedalChunk(id, *this); });
    LayoutMeasureChunks();
}

// Keeps the existing pieces and renews only their places and steps, so it suits moves that leave
// the range of measures unchanged.
void CLongPedalChunkData::LayoutMeasureChunks()
{
    ResortSteps();
    const std::vector<CLongChunk*>& pieces = GetPieces();
    // Without steps the pieces run across their whole measures.
    const CMeasure* last = pieces.empty() ? nullptr : pieces.back()->GetMeasure();
    const int startX = m_steps.empty() ? 0 : m_steps.front()->GetX();
    const int endX = !m_steps.empty() ? m_steps.back()->GetX() : last != nullptr ? last->GetWidth() : 0;
    // At least 1, so a line whose ends coincide never has a total length of 0.
    m_totalLength = std::max(LayPiecesEndToEnd(startX, endX), 1);
    for (CLongChunk* piece : pieces) {
        std::vector<CLongPedalStepChunk*> steps;
        for (CLongPedalStepChunk* step : m_steps) {
            // Every piece gets a new list, an empty one if no step stands in its measure, and the
            // sorted order carries over.
            if (step->GetMeasure() == piece->GetMeasure())
                steps.push_back(step);
        }
        static_cast<CLongPedalChunk*>(piece)->SetSteps(std::move(steps));
    }
}

void CLongPedalChunkData::RebuildChunks()
{
    RebuildMeasureChunks();
}

void CLongPedalChunkData::UpdateGeometry()
{
    LayoutMeasureChunks();
}

bool CLongPedalChunkData::IsComplete() const
{
    // A line needs two steps, one for each end.
    return m_steps.size() > 1;
}

int CLongPedalChunkData::GetSubType() const
{
    return m_kind;
}

void CLongPedalChunkData::SetSubTypeDirect(int subType)
{
    m_kind = subType;
}

void CLongPedalChunkData::DetachMarker(CLongChunkEnd& marker)
{
    if (auto* step = dynamic_cast<CLongPedalStepChunk*>(&marker)) {
        // Unlike DetachStep, this does not refresh the remaining steps.
        RemoveStep(*step);
        // A link that already points to another line is left alone.
        if (step->GetSpanData() == this)
            step->SetSpanDataLink(nullptr);
        return;
    }
    CLongChunkData::DetachMarker(marker);
}

int CLongPedalChunkData::GetBasePitch() const
{
    return m_pitch;
}

void CLongPedalChunkData::SetBasePitchDirect(int pitch)
{
    m_pitch = pitch;
}

int CLongPedalChunkData::GetProperty0() const
{
    return m_height;
}

void CLongPedalChunkData::SetProperty0(int value)
{
    m_height = value;
}

bool CLongPedalChunkData::AssociateWithSpan(CChunk& chunk)
{
    auto* step = dynamic_cast<CLongPedalStepChunk*>(&chunk);
    if (step == nullptr)
        return false;
    AddStep(*step);
    return true;
}

bool CLongPedalChunkData::DeassociateFromSpan(CChunk& chunk)
{
    auto* step = dynamic_cast<CLongPedalStepChunk*>(&chunk);
    // A step of another line is refused, so it can't be detached through the wrong one.
    if (step == nullptr || step->GetLine() != this)
        return false;
    DetachStep(*step);
    return true;
}

bool CLongPedalChunkData::IncludeIfSelected()
{
    if (!IsSelected())
        return CLongChunkData::IncludeIfSelected();
    SetIncluded(true);
    return true;
}

void CLongPedalChunkData::SetIncluded(bool included)
{
    CLongChunkData::SetIncluded(included);
    for (CLongPedalStepChunk* step : m_steps) {
        // The qualified call skips the marker's own SetIncluded, which would pass the flag back to
        // this line.
        if (step->IsIncluded() != included)
            step->CMeasureChunk::SetIncluded(included);
    }
}

void CLongPedalChunkData::ReadBody(CENFReader& reader)
{
    CLongChunkData::ReadBody(reader);
    // Field order and widths must match WriteBody: kind as 16 bits, position and height as 32 bits
    // each, then the step ids.
    m_kind = ReadEnfU16(reader);
    m_pitch = ReadEnfI32(reader);
    m_height = ReadEnfI32(reader);
    reader.ReadIdList(m_pendingIds[kAssociatedRow]);
}

void CLongPedalChunkData::ResolveReference(CScoreObject* object)
{
    if (m_pendingIds.size() != 3)
        return;
    const DWORD id = object->GetId();
    if (id != 0 && IsPendingReference(kAssociatedRow, id)) {
        // A step the list names joins when it names this line in return;
        // the steps are sorted when the line is laid out.
        auto* step = dynamic_cast<CLongPedalStepChunk*>(object);
        if (step != nullptr && step->GetSpanData() == nullptr && step->IsPendingReference(1, GetId())
            && std::find(m_steps.begin(), m_steps.end(), step) == m_steps.end()) {
            // AddStep would sort and refresh the other steps while the list is still only partly
            // linked.
            m_steps.push_back(step);
            step->SetSpanDataLink(this);
        }
        // An id in the step list ends here even when the object did not join, so the base class
        // doesn't see it.
        return;
    }
    if (id != 0 && IsPendingReference(kMarkerRow, id))
        return;
    CLongChunkData::ResolveReference(object);
}

void CLongPedalChunkData::DropLinks()
{
    CLongChunkData::DropLinks();
    // Only empties the list; unlike the destructor, it deletes no step.
    m_steps.clear();
}

void CLongPedalChunkData::WriteBody(CENFWriter& writer)
{
    CLongChunkData::WriteBody(writer);
    WriteEnfU16(writer, m_kind);
    WriteEnfI32(writer, m_pitch);
    WriteEnfI32(writer, m_height);
    std::vector<DWORD> ids;
    // The ids go out in the current order of the list.
    for (const CLongPedalStepChunk* step : m_steps)
        ids.push_back(step->GetId());
    writer.WriteIdList(ids);
}

} // namespace ov
