/*
 * Files the heads of a vertical event by pitch. The constructor passes the record itself to the
 * event to be filled, and each insertion finds its place by binary search, so groups and heads
 * stay sorted without a separate sorting step.
 */
#include "Score/Systems/NoteRecord.h"

#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteBaseChunk.h"

#include <algorithm>

namespace ov {

namespace {

// Duration code, then dots, of the stem that holds the head.
bool NoteRecordHeadBefore(const CNoteBaseChunk* a, const CNoteBaseChunk* b)
{
    const auto* stemA = dynamic_cast<const CDurationChunk*>(a->GetStemChunk());
    const auto* stemB = dynamic_cast<const CDurationChunk*>(b->GetStemChunk());
    // A head without a duration stem counts as code 0 with 0 dots.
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
    event.CollectNotes(*this);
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
    // With groups 60 and 67, pitch 64 finds 67 and goes in before it. The iterator must be taken
    // from the insertion, which invalidates the old one.
    if (group == m_groups.end() || group->pitch != pitch)
        group = m_groups.insert(group, SPitchGroup{ pitch, {} });
    // The upper bound puts a head behind its equals, so heads of the same code and dots keep the
    // order they were added in.
    group->heads.insert(std::upper_bound(group->heads.begin(), group->heads.end(), &head, NoteRecordHeadBefore),
                        &head);
}

} // namespace ov
