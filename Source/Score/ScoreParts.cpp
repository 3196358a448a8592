// CScore: the list of parts.

#include "Score/Score.h"

#include "Score/MidiModel.h"
#include "Score/MidiSyncObject.h"
#include "Score/Parts/Part.h"

#include <algorithm>

namespace ov {

namespace {

void NumberParts(const std::vector<CPart*>& parts)
{
    for (std::size_t index = 0; index < parts.size(); ++index)
        parts[index]->SetIndex(static_cast<int>(index));
}

} // namespace

CPart* CScore::GetPart(int index) const
{
    return index >= 0 && index < GetPartCount() ? m_parts[static_cast<std::size_t>(index)] : nullptr;
}

bool CScore::AddPart(CPart* part)
{
    // Adoption comes before any change, so a part that already has an owner is refused with the
    // list and the MIDI model untouched.
    if (part == nullptr || !AdoptChild(*part))
        return false;
    m_parts.push_back(part);
    NumberParts(m_parts);
    part->AttachToScore(this);
    IMidiModel* midi = GetMidi();
    // The parts are numbered by now, so the index given to the MIDI model is the part's place in
    // the score. A part without a MIDI object is not passed on.
    if (midi != nullptr && part->GetMidiObject() != nullptr)
        midi->InsertPart(*part->GetMidiObject(), part->GetIndex());
    return true;
}

void CScore::InsertPartAt(int index, DWORD partId, DWORD staffId, DWORD systemId, DWORD measureId,
                          DWORD leftBarlineId, DWORD rightBarlineId)
{
    auto* part = new CPart(partId);
    AdoptChild(*part);
    // An index out of range is pulled to the nearest end: with three parts, -2 inserts in front
    // and 9 appends.
    const int at = std::clamp(index, 0, GetPartCount());
    m_parts.insert(m_parts.begin() + at, part);
    NumberParts(m_parts);
    part->AttachNewWithIds(this, staffId, systemId, measureId, leftBarlineId, rightBarlineId);
    if (IMidiModel* midi = GetMidi())
        midi->AddScorePart(*part);
    Relayout(nullptr);
}

void CScore::RemovePartAt(int index)
{
    CPart* part = GetPart(index);
    if (part == nullptr)
        return;
    m_parts.erase(m_parts.begin() + index);
    ReleaseChild(*part);
    // Cleared while the part still exists, so the score does not keep a pointer to a deleted part.
    if (m_pDrumTrackPart == part)
        m_pDrumTrackPart = nullptr;
    IMidiModel* midi = GetMidi();
    if (midi != nullptr && part->GetMidiObject() != nullptr)
        midi->RemovePart(*part->GetMidiObject());
    // The score's list forgets the part's pages; they go with it.
    std::vector<CENFPage*> pages;
    // The pages must be asked for before the part is deleted, and taken off m_pages too, or that
    // list would point at freed pages.
    part->AppendPagesTo(pages);
    m_pages.erase(std::remove_if(m_pages.begin(), m_pages.end(),
                                 [&pages](const CENFPage* page) {
                                     return std::find(pages.begin(), pages.end(), page) != pages.end();
                                 }),
                  m_pages.end());
    delete part;
    // Closes the gap: after part 1 of 0, 1, 2 is removed, the former part 2 has index 1.
    NumberParts(m_parts);
    // No new layout, but whatever still points into the part's pages (a
    // view's place in the score) must look again.
    AdvanceLayoutGeneration();
}

CPart* CScore::FindPart(DWORD id) const
{
    const auto found = std::find_if(m_parts.begin(), m_parts.end(), [id](CPart* part) { return part->GetId() == id; });
    return found != m_parts.end() ? *found : nullptr;
}

int CScore::GetPartIndex(const CPart* part) const
{
    const auto found = std::find(m_parts.begin(), m_parts.end(), part);
    return found != m_parts.end() ? static_cast<int>(found - m_parts.begin()) : -1;
}

CPart* CScore::GetFirstIncludedPart() const
{
    const auto found = std::find_if(m_parts.begin(), m_parts.end(), [](CPart* part) { return part->IsIncluded(); });
    return found != m_parts.end() ? *found : nullptr;
}

// More than a count: it overwrites the included mark of each part with its selection, so a later
// GetFirstIncludedPart follows the selection as it stood here.
int CScore::CountIncludedParts()
{
    int count = 0;
    for (CPart* part : m_parts) {
        if (part->IncludeIfSelected())
            ++count;
    }
    return count;
}

// Appends to what the vector already holds, and a path used by several pages appears once for
// each.
void CScore::GetPageImageFiles(std::vector<CString>& files) const
{
    for (const CPart* part : m_parts)
        for (const SPageImageRef& image : part->GetPageImages())
            if (!image.path.IsEmpty())
                files.push_back(image.path);
}

// Unlike the base, the score does not append itself; only the parts add to the list.
void CScore::CollectInto(CScoreObjectList& list)
{
    for (CPart* part : m_parts)
        part->CollectInto(list);
}

} // namespace ov
