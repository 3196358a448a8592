/*
 * Walks the staves with one running count, `used`, which is both the next free list slot and the
 * final result. A search writes straight into the slot at that index, and the count moves on only
 * after a series has been found and completed. A failed search may therefore leave a prepared slot
 * behind it that is not counted.
 */
#include "Recognition/locators/signatures/KeySignatureRecognizer.h"

#include "Recognition/staves/StaveTable.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/LocStave.h"

namespace ov {

KeySignatureRecognizer::KeySignatureRecognizer(CLocPage* page)
    : m_pPage(page)
{
}

KeySignatureRecognizer::~KeySignatureRecognizer() = default;

int KeySignatureRecognizer::FindAll(TKeySigList& list)
{
    int used = 0;
    if (m_pPage == nullptr)
        return 0;
    for (int n = 0; n < CLocPage::kMaxStaves; ++n) {
        CLocStave* stave = m_pPage->PeekStave(n);
        if (stave == nullptr)
            break;
        used = FindInStaff(*stave, list, used);
    }
    return used;
}

int KeySignatureRecognizer::FindInStaff(CLocStave& stave, TKeySigList& list, int used)
{
    // A full list ends the search here before a slot is touched, since Prepare indexes the list
    // without a check of its own.
    if (used < 0 || used >= int(list.size()))
        return used;
    TKeySigCandidate* entry = &Prepare(stave, list, used);
    if (FindNextSignature(stave, StaffLeft(stave) + 10, *entry) == -1)
        return used;
    for (;;) {
        CompleteSignature(stave, *entry);
        ++used;
        if (used >= int(list.size()))
            return used;
        // Read after CompleteSignature, because the accidentals it appends move the last box and
        // with it the next start column.
        const CBox last = entry->LastBox();
        entry = &Prepare(stave, list, used);
        if (FindNextSignature(stave, last.x + last.width + 4, *entry) == -1)
            return used;
    }
}

void KeySignatureRecognizer::InitCandidate(TKeySigCandidate&) {}

int KeySignatureRecognizer::FindNextSignature(CLocStave&, int, TKeySigCandidate&)
{
    return -1;
}

void KeySignatureRecognizer::CompleteSignature(CLocStave&, TKeySigCandidate&) {}

int KeySignatureRecognizer::StaffLeft(const CLocStave& stave)
{
    return stave.m_params.m_pStaff != nullptr ? stave.m_params.m_pStaff->left : 0;
}

int KeySignatureRecognizer::StaffRight(const CLocStave& stave)
{
    return stave.m_params.m_pStaff != nullptr ? stave.m_params.m_pStaff->right : 0;
}

TKeySigCandidate& KeySignatureRecognizer::Prepare(CLocStave& stave, TKeySigList& list, int used)
{
    TKeySigCandidate& entry = list[std::size_t(used)];
    // Set before InitCandidate, so that an override already finds the staff number in the entry.
    entry.staff = stave.m_staffNumber;
    InitCandidate(entry);
    return entry;
}

} // namespace ov
