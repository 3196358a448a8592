/*
 * Gathers the note heads of one vertical event into groups of equal pitch. The constructor walks
 * the voice slots, takes heads from ordinary and tablature stems alike, and passes each with its
 * pitch to AddHead, which keeps both the groups and their heads sorted. The groups hold pointers
 * to the heads, not copies.
 */
#include "Score/NoteRecord.h"

#include "Score/Chunks/NoteChunk.h"
#include "Score/Chunks/StemChunk.h"
#include "Score/Chunks/TabulatureNoteChunk.h"
#include "Score/Chunks/TabulatureStemChunk.h"
#include "Score/Chunks/VerticalEventChunk.h"

#include <algorithm>

namespace ov {

namespace {

// Duration code, then dots, of the stem that holds the head.
bool NoteRecordHeadBefore(const CNoteBaseChunk* a, const CNoteBaseChunk* b)
{
    // A head whose stem is missing or has no duration counts as code 0 without dots, so it sorts
    // with the lowest codes.
    const auto* stemA = dynamic_cast<const CDurationChunk*>(a->GetStemChunk());
    const auto* stemB = dynamic_cast<const CDurationChunk*>(b->GetStemChunk());
    const int codeA = stemA != nullptr ? stemA->GetDurationCode() : 0;
    const int codeB = stemB != nullptr ? stemB->GetDurationCode() : 0;
    if (codeA != codeB)
        return codeA < codeB;
    const int dotsA = stemA != nullptr ? stemA->GetDots() : 0;
    const int dotsB = stemB != nullptr ? stemB->GetDots() : 0;
    return dotsA < dotsB;
}

} // namespace

CNoteRecord::CNoteRecord(const CVerticalEventChunk& event)
{
    for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
        CChunk* voice = event.GetVoiceChunk(slot);
        if (const auto* stem = dynamic_cast<const CStemChunk*>(voice)) {
            for (int index = 0; index < stem->GetNoteCount(); ++index) {
                if (CNoteChunk* head = stem->GetNoteHead(index))
                    AddHead(*head, head->GetMidiPitch(true));
            }
        } else if (const auto* tablature = dynamic_cast<const CTabulatureStemChunk*>(voice)) {
            for (int index = 0; index < tablature->GetNoteCount(); ++index) {
                CTabulatureNoteChunk* note = tablature->GetNote(index);
                AddHead(*note, note->GetMidiPitch());
            }
        }
    }
}

void CNoteRecord::Pair(CNoteRecord& a, CNoteRecord& b)
{
    a.m_pPartner = &b;
    b.m_pPartner = &a;
}

void CNoteRecord::AddHead(CNoteBaseChunk& head, int pitch)
{
    auto group = std::lower_bound(m_groups.begin(), m_groups.end(), pitch,
                                  [](const SPitchGroup& entry, int value) { return entry.pitch < value; });
    // The search stops at the first group not below the pitch: with groups 60 and 67, pitch 64
    // stops at 67 and gets its own group before it.
    if (group == m_groups.end() || group->pitch != pitch)
        group = m_groups.insert(group, SPitchGroup{ pitch, {} });
    // Inserting at the upper bound leaves heads of equal duration in the order they were added.
    group->heads.insert(std::upper_bound(group->heads.begin(), group->heads.end(), &head, NoteRecordHeadBefore),
                        &head);
}

} // namespace ov
