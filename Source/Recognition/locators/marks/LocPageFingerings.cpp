// The page store's passes after the marks: the arcs traced on the unmasked
// page, the fingering candidates turned into fingerings and filtered
// against the arcs and beamed groups, and the dynamics marks and jump
// signs checked against the words text recognition read.

#include "Recognition/locators/LocPage.h"

#include "Recognition/PageRecognizer.h"
#include "Recognition/RecognitionGeometry.h"
#include "Recognition/locators/UnmaskedPageScope.h"
#include "Recognition/ocr/TextOcr.h"

#include <QString>

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <vector>

namespace ov {

namespace page_fingerings {

// Squared distance between the middle pixels, fit only for comparing. Left 10 and width 5 cover
// columns 10 to 14 and give (20 + 5 - 1) / 2 = 12. The 64-bit type keeps the squares from
// overflowing.
long long CentreDistance(const CRect& a, const CRect& b)
{
    const long long ax = (2LL * a.left + a.Width() - 1) / 2;
    const long long ay = (2LL * a.top + a.Height() - 1) / 2;
    const long long bx = (2LL * b.left + b.Width() - 1) / 2;
    const long long by = (2LL * b.top + b.Height() - 1) / 2;
    return (ax - bx) * (ax - bx) + (ay - by) * (ay - by);
}

// Removes the symbol's items touching the rectangle; the rectangle becomes
// the last removed item's.
void RemoveTouching(CLocMgr& symbol, CRect& rect)
{
    for (int i = 0; i < symbol.GetCount();) {
        if (!RectsTouch(symbol.GetAt(i)->rect, rect)) {
            ++i;
            continue;
        }
        // Later items are tested against this new rectangle, while items already passed are not
        // tested again, so the order of the list matters.
        rect = symbol.GetAt(i)->rect;
        symbol.RemoveAt(i);
    }
}

} // namespace page_fingerings

using namespace page_fingerings;

void CLocPage::TraceArcsOnUnmaskedPage(const TStaveTable* staves)
{
    // The scope needs a name to live until RunPass returns; an unnamed temporary would end before
    // the pass began.
    const CUnmaskedPageScope unmasked(*this, false);
    m_arcs.RunPass(staves);
}

// Reads the traced arcs, so the arc pass has to run first.
void CLocPage::AddFingerings()
{
    if (m_pOwner != nullptr && m_pOwner->GetOptions().suppressFingerings)
        return;
    for (const TFoundDigit& candidate : m_singleDigits.GetDigits()) {
        if (!candidate.standsFree)
            continue;
        const CRect rect = BoxToRect(candidate.box);
        const CArcheInfo* arc = m_arcs.FindArcAt(rect);
        // A digit on a slur is kept for now, because FilterFingerings may still drop the slur
        // instead; a digit on another kind of arc is refused here.
        if (arc != nullptr && arc->kind != kArcSlur)
            continue;
        int staff = 0;
        if (FindNearestStave(rect, &staff) == nullptr)
            continue;
        m_fingerings.AddItem(staff, rect, candidate.digit);
    }
}

// Works in three steps: find the stem nearest to each fingering, remove slurs at fingerings that
// share a beam, then remove the fingerings still lying on an arc. Swapping the last two would lose
// the digits the beams speak for.
void CLocPage::FilterFingerings()
{
    // The stem (staff, index) of the head nearest to each fingering.
    struct SStemRef {
        int staff = -1;
        int stem = -1;
    };
    // Runs parallel to m_fingerings by index, so that list must not be changed or sorted until the
    // beam loop is done.
    std::vector<SStemRef> nearest(std::size_t(m_fingerings.GetCount()));
    for (int f = 0; f < m_fingerings.GetCount(); ++f) {
        const CRect& digit = m_fingerings.GetAt(f)->rect;
        long long best = std::numeric_limits<long long>::max();
        for (int n = 0; n < GetStaveCount(); ++n) {
            const CLocStave& stave = *m_staves[std::size_t(n)];
            for (int m = 0; m < stave.GetStemCount(); ++m) {
                const CLocStem& stem = stave.GetStem(m);
                // The clamp keeps the index inside the notes array whatever count the stem holds.
                for (int i = 0; i < std::clamp(stem.noteCount, 0, kStemNotes); ++i) {
                    const long long d = CentreDistance(digit, stem.notes[std::size_t(i)].headRect);
                    // The strict comparison lets the first head found win a tie.
                    if (d < best) {
                        best = d;
                        nearest[std::size_t(f)] = {n, m};
                    }
                }
            }
        }
    }
    for (int b = 0; b < m_beams.GetBeamCount(); ++b) {
        const CLocBeamPage& beam = m_beams.GetBeam(b);
        std::vector<int> over;
        for (int f = 0; f < m_fingerings.GetCount(); ++f) {
            for (int e = 0; e < beam.GetStemCount(); ++e) {
                const TLocBeamStem& entry = beam.GetStemEntry(e);
                if (entry.staff == nearest[std::size_t(f)].staff && entry.stem == nearest[std::size_t(f)].stem)
                    over.push_back(f);
            }
        }
        // Fingerings are counted, not stems: two digits nearest to the same stem of the beam are
        // enough, while a lone digit leaves its slur in place.
        if (over.size() < 2)
            continue;
        for (const int f : over)
            m_arcs.RemoveSlurAt(m_fingerings.GetAt(f)->rect);
    }
    for (int f = 0; f < m_fingerings.GetCount();) {
        if (m_arcs.FindArcAt(m_fingerings.GetAt(f)->rect) != nullptr)
            m_fingerings.RemoveAt(f);
        else
            ++f;
    }
    // Sorting comes last because the steps above rely on the indexes.
    m_fingerings.Sort();
}

// A word longer than a mark refutes the marks of that length it touches. A four-character word
// clears the listed marks of three, two and one letters but spares pppp and ffff; a word read as
// "mf" clears only p and f, so the mf mark itself stays.
void CLocPage::ConfirmDynamicsAgainstWords(const CTextOcr* text)
{
    if (text == nullptr)
        return;
    for (const TOcrLine& line : text->GetLineResults()) {
        for (const TOcrSymbol& word : line) {
            const int n = static_cast<int>(word.Recognized.ToQString().size());
            // A copy, since RemoveTouching overwrites it. The changed rectangle carries over into
            // the groups below, so the order from long marks to short affects what is removed.
            CRect rect = word.rect;
            if (n > 4) {
                for (CLocMgr* symbol : std::initializer_list<CLocMgr*>{&m_dynPPPP, &m_dynFFFF})
                    RemoveTouching(*symbol, rect);
            }
            if (n > 3) {
                for (CLocMgr* symbol : std::initializer_list<CLocMgr*>{&m_dynPPP, &m_dynFFF, &m_dynSFZ})
                    RemoveTouching(*symbol, rect);
            }
            if (n > 2) {
                for (CLocMgr* symbol : std::initializer_list<CLocMgr*>{&m_dynPP, &m_dynFF, &m_dynMF, &m_dynMP, &m_dynSF})
                    RemoveTouching(*symbol, rect);
            }
            if (n > 1) {
                for (CLocMgr* symbol : std::initializer_list<CLocMgr*>{&m_dynP, &m_dynF})
                    RemoveTouching(*symbol, rect);
            }
        }
    }
}

void CLocPage::ConfirmJumpSignsAgainstWords(const CTextOcr* text)
{
    if (text == nullptr)
        return;
    for (const TOcrLine& line : text->GetLineResults()) {
        for (const TOcrSymbol& word : line) {
            // The length is taken after trimming, so "S " counts as one character and removes no
            // sign.
            if (word.Recognized.ToQString().trimmed().size() < 2)
                continue;
            for (int i = 0; i < m_jumps.GetCount();) {
                const CRect& sign = m_jumps.GetAt(i)->rect;
                // Only the sign's centre counts, so a sign that merely overlaps the edge of a word
                // is kept.
                if (word.rect.PtInRect(sign.CenterPoint()))
                    m_jumps.RemoveAt(i);
                else
                    ++i;
            }
        }
    }
}

} // namespace ov
