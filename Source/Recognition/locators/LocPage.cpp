/*
 * Builds and empties the page's locators and gives access to its staff stores. Stores are made
 * lazily: GetStave fills an empty slot, while PeekStave, GetStem and RemoveStem never do, so a
 * query cannot create a staff. Loops over staves rely on GetStaveCount, which stops at the first
 * empty slot, so staves should be made from 0 upward without gaps. FreeStaves is shared by
 * construction and Reset and brings the staff slots and beam pairs to the same starting state.
 */
#include "Recognition/locators/LocPage.h"

#include "ImageEditor/Records/ImageRecord.h"
#include "Recognition/LocExc.h"
#include "Recognition/PageRecognizer.h"
#include "Recognition/classification/ComponentExtractor.h"

#include <new>

namespace ov {

// Locators receive this page while it is still being built, so their constructors cannot rely on
// members declared after them.
CLocPage::CLocPage(CRlePage* rlePage, const CStaffLinesReader* reader, CPageRecognizer* owner)
    : m_pOwner(owner)
    , m_pRlePage(rlePage)
    , m_pLinesReader(reader)
    , m_stemFinder(rlePage, this)
    , m_lineFinder(rlePage, this)
    , m_arpeggios(this)
    , m_trash(this)
    , m_guitar(this)
    , m_guitarChords(this)
    , m_texts(this)
    , m_beams(this)
    , m_clefs(this)
    , m_keySigns(this)
    , m_timeSigns(this)
    , m_rests(this)
    , m_barlines(this)
    , m_jumps(this)
    , m_multiRests(this)
    , m_graceNotes(this)
    , m_ossias(this)
    , m_measureRepeats(this)
    , m_trills(this)
    , m_fingerings(this)
    , m_longPedals(this)
    , m_pedalPed(this)
    , m_pedalStar(this)
    , m_dynPPPP(this)
    , m_dynPPP(this)
    , m_dynPP(this)
    , m_dynP(this)
    , m_dynMP(this)
    , m_dynFP(this)
    , m_dynMF(this)
    , m_dynF(this)
    , m_dynFF(this)
    , m_dynFFF(this)
    , m_dynFFFF(this)
    , m_dynSF(this)
    , m_dynSFZ(this)
    , m_arcs(rlePage, this)
    , m_singleDigits(this)
    , m_ottavas(rlePage, this)
    , m_mask(rlePage)
{
    // The beam pairs are zeros until this call sets them to (1, 1).
    FreeStaves();
}

// A null owner yields a null page and reader as well, since member addresses are taken only from a
// real owner.
CLocPage::CLocPage(CPageRecognizer* owner)
    : CLocPage(owner != nullptr ? &owner->m_rlePage : nullptr, owner != nullptr ? &owner->m_staffLinesReader : nullptr,
               owner)
{
}

CLocPage::~CLocPage()
{
    // The unmasked copy is a raw owned pointer and must be freed by hand; the staff stores free
    // themselves.
    FreeImageRecord(m_pUnmaskedPage);
}

void CLocPage::Reset()
{
    for (CLocMgr* locator : std::initializer_list<CLocMgr*>{&m_barlines, &m_trash, &m_guitar, &m_texts, &m_beams,
                                                            &m_clefs, &m_guitarChords, &m_keySigns, &m_timeSigns,
                                                            &m_rests, &m_trills, &m_jumps, &m_multiRests, &m_graceNotes,
                                                            &m_ossias, &m_measureRepeats, &m_fingerings, &m_longPedals})
        locator->RemoveAll();
    m_arpeggios.Clear();
    m_keySignAreas.clear();
    for (CLocMgr* symbol : std::initializer_list<CLocMgr*>{&m_pedalPed, &m_pedalStar, &m_dynPPPP, &m_dynPPP, &m_dynPP,
                                                           &m_dynP, &m_dynMP, &m_dynFP, &m_dynMF, &m_dynF, &m_dynFF,
                                                           &m_dynFFF, &m_dynFFFF, &m_dynSF, &m_dynSFZ})
        symbol->RemoveAll();
    m_stemFinder.Reset();
    m_lineFinder.Reset();
    m_arcs.RemoveAll();
    m_singleDigits.Clear();
    m_ottavas.Clear();
    m_mask.Reset();
    FreeStaves();
    FreeImageRecord(m_pUnmaskedPage);
    // Cleared after freeing, or the destructor or the next Reset would free the same copy again.
    m_pUnmaskedPage = nullptr;
    // The object map is made over the byte image, so it goes before the pointer to that image is
    // forgotten.
    m_objectMap.reset();
    m_pByteImage = nullptr;
}

void CLocPage::FreeStaves()
{
    for (auto& slot : m_staves)
        slot.reset();
    m_beamPairs.fill({1, 1});
    m_staveCount = 0;
}

CLocStave* CLocPage::GetStave(int n)
{
    // As unsigned, a negative number becomes huge (-1 turns into 4294967295), so one comparison
    // refuses both ends of the range.
    if (static_cast<unsigned>(n) >= static_cast<unsigned>(kMaxStaves))
        throw CLocExc_BadNumStave(n);
    std::unique_ptr<CLocStave>& slot = m_staves[std::size_t(n)];
    if (!slot) {
        // A failed allocation leaves the slot empty and the count unchanged, and reaches callers
        // as a locator exception, which a handler for CLocExc can catch.
        try {
            slot = std::make_unique<CLocStave>(this, n);
        } catch (const std::bad_alloc&) {
            throw CLocExc_NoMemory();
        }
        ++m_staveCount;
    }
    return slot.get();
}

CLocStave* CLocPage::PeekStave(int n) const
{
    if (static_cast<unsigned>(n) >= static_cast<unsigned>(kMaxStaves))
        throw CLocExc_BadNumStave(n);
    return m_staves[std::size_t(n)].get();
}

CLocStem& CLocPage::GetStem(int n, int m)
{
    // GetStave here would turn a wrong staff number into a new empty staff instead of an
    // exception.
    CLocStave* store = PeekStave(n);
    if (store == nullptr)
        throw CLocExc_BadNumStave(n);
    return store->GetStem(m);
}

void CLocPage::RemoveStem(int n, int m)
{
    CLocStave* store = PeekStave(n);
    if (store == nullptr)
        throw CLocExc_BadNumStave(n);
    // The beams are told while m still names this stem in the staff.
    m_beams.RemoveStemFromBeams(n, m);
    store->RemoveStem(m);
}

std::pair<std::int32_t, std::int32_t>& CLocPage::GetStaveBeamPair(int n)
{
    if (static_cast<unsigned>(n) >= static_cast<unsigned>(kMaxStaves))
        throw CLocExc_BadNumStave(n);
    return m_beamPairs[std::size_t(n)];
}

void CLocPage::SetStaveParams(int n, const TStaveRecord* staff, const CRleGeometry* page, int headA, int headB,
                              int lineInk)
{
    GetStave(n)->m_params.Init(staff, page, headA, headB, lineInk);
}

CLocStave* CLocPage::FindStaveByParams(const CLocStaveParams* params) const
{
    const int count = GetStaveCount();
    for (int n = 0; n < count; ++n) {
        // Compares addresses, not contents: only the record inside a store is found, and a copy
        // with equal values gives null.
        if (&m_staves[std::size_t(n)]->m_params == params)
            return m_staves[std::size_t(n)].get();
    }
    return nullptr;
}

int CLocPage::GetStaveCount() const
{
    int count = 0;
    // Staves 0, 1 and 3 count as 2 here although m_staveCount is 3; callers may therefore use
    // every slot below the result without a null check.
    while (count < kMaxStaves && m_staves[std::size_t(count)])
        ++count;
    return count;
}

} // namespace ov
