// CLeftoverClassifier: the classification of the leftover objects.

#include "Recognition/classification/LeftoverClassifier.h"

#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/LocExc.h"
#include "Recognition/PageRecognizer.h"
#include "Recognition/RecognitionGeometry.h"
#include "Recognition/page/RlePage.h"
#include "Recognition/staves/StaveTable.h"
#include "Recognition/classification/rests/RestShapeRecognizer.h"
#include "Recognition/locators/stems/LocNoteStore.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/locators/StaffStep.h"
#include "Recognition/locators/stems/StaffWholeNoteFinder.h"
#include "Recognition/locators/marks/SymbolVerifier.h"
#include "Recognition/locators/marks/TrillChecker.h"
#include "Recognition/locators/UnmaskedPageScope.h"
#include "Recognition/locators/stems/WholeNoteRecognizer.h"
#include "Recognition/networks/Tarvix.h"
#include "Score/Progress.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace ov {

namespace {

// The simile network's class of a measure-repeat sign.
constexpr int kMeasureRepeatClass = 193;

// Whether the object (left possibly negated) lies inside the rectangle.
bool Inside(const CShortRect& o, const CRect& r)
{
    // The left edge goes through abs because a claimed object carries it negated. Touching edges
    // count as inside, so an object exactly as large as the area passes.
    return std::abs(o.left) >= r.left && o.right <= r.right && o.top >= r.top && o.bottom <= r.bottom;
}

} // namespace

// Defined here and not in the header, which only declares the recogniser classes; the unique_ptr
// members need the complete types to delete them.
CLeftoverClassifier::~CLeftoverClassifier() = default;

// Taking -abs instead of flipping the sign makes a second claim harmless. That happens:
// CompleteRest may claim an object that MergePairs then claims again as half of its pair.
void CLeftoverClassifier::Claim(int i)
{
    CShortRect& o = m_objects[std::size_t(i)];
    o.left = static_cast<std::int16_t>(-std::abs(o.left));
    m_claimed[std::size_t(i)] = true;
}

// The last object moves into the gap, so the order is not kept and index i names a different
// object afterwards. Loops that remove must look at i again instead of advancing, and the list
// must not be empty. Both vectors shrink together because m_claimed runs parallel to m_objects.
void CLeftoverClassifier::RemoveObject(int i)
{
    m_objects[std::size_t(i)] = m_objects.back();
    m_objects.pop_back();
    m_claimed[std::size_t(i)] = m_claimed.back();
    m_claimed.pop_back();
}

CRect CLeftoverClassifier::ObjectRect(int i) const
{
    const CShortRect& o = m_objects[std::size_t(i)];
    return CRect(std::abs(o.left), o.top, o.right, o.bottom);
}

// Compares squared distances from the rectangle's centre to each staff's middle height. Left of
// the first sample or right of the last one, the distance runs to that end; in between only the
// height counts, against the mean of both ends. With middles 220 at x 100 and 230 at x 900, a
// centre at (500, 300) gives (300 - 225)² = 5625. On a tie the lower index wins.
int CLeftoverClassifier::NearestStaff(const CRect& rect) const
{
    if (m_pStaffTable == nullptr || m_pStaffTable->count <= 0)
        return 0;
    const long cx = (static_cast<long>(rect.left) + rect.right) / 2;
    const long cy = (static_cast<long>(rect.top) + rect.bottom) / 2;
    int best = 0;
    long long bestDistance = LLONG_MAX;
    for (int i = 0; i < std::min(m_pStaffTable->count, kMaxStaves); ++i) {
        const TStaveRecord& staff = m_pStaffTable->staves[std::size_t(i)];
        const TStaveSample& first = staff.FirstSample();
        const TStaveSample& last = staff.LastSample();
        const long mf = (static_cast<long>(first.TopLine()) + first.BottomLine()) / 2;
        const long ml = (static_cast<long>(last.TopLine()) + last.BottomLine()) / 2;
        long long d = 0;
        if (cx < first.x)
            d = (cx - first.x) * (cx - first.x) + (cy - mf) * (cy - mf);
        else if (cx > last.x)
            d = (cx - last.x) * (cx - last.x) + (cy - ml) * (cy - ml);
        else
            d = (cy - (mf + ml) / 2) * (cy - (mf + ml) / 2);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// A cancel is looked at between the two steps, and the pushed range is popped on that way out too.
// The objects then stay listed but unclaimed.
void CLeftoverClassifier::Run(IProgress* progress)
{
    if (progress != nullptr)
        progress->PushRange(2);
    Segment();
    if (progress != nullptr) {
        progress->Step(1);
        if (progress->IsCancelled()) {
            progress->PopRange();
            return;
        }
    }
    ClassifyAll(progress);
    if (progress != nullptr) {
        progress->Step(1);
        progress->PopRange();
    }
}

// Builds the recognisers the options ask for, tries each object alone, then pairs, then runs the
// searches that work on what remains. ClassifyObject takes a null recogniser as switched off, so
// creating them here is what enables its tests. Finds go to the page store and the note store; the
// object list only shrinks.
void CLeftoverClassifier::ClassifyAll(IProgress* progress)
{
    // A page without staves has nothing to classify against.
    if (m_pRle == nullptr || m_pStaffTable == nullptr || m_pStaffTable->count <= 0 || m_pPageStore == nullptr)
        return;
    // The recognisers below receive the raw pointer and size of this buffer, so it must not be
    // resized until they are reset at the end. It keeps at least one element even for a page of
    // width 0.
    m_profile.assign(static_cast<std::size_t>(std::max(1, m_pRle->GetWidth())), 0);
    if ((m_options & kLeftoverRests) != 0)
        m_restShapes = std::make_unique<CRestShapeRecognizer>(m_pPageStore, m_pRle, m_pStaffTable);
    if ((m_options & kLeftoverWholeNotes) != 0)
        m_wholeNotes = std::make_unique<CWholeNoteRecognizer>(m_pRle, m_pStaffTable, m_profile.data(),
                                                              static_cast<int>(m_profile.size()), m_pPageStore);
    if ((m_options & kLeftoverDynamics) != 0) {
        const CPageRecognizer* owner = m_pPageStore->GetRecognizer();
        m_verifier = std::make_unique<CSymbolVerifier>(m_pRle, m_pStaffTable, m_profile.data(),
                                                       static_cast<int>(m_profile.size()), m_pPageStore,
                                                       owner != nullptr && owner->GetOptions().recognizePedals);
    }
    if ((m_options & kLeftoverMeasureRepeats) != 0)
        m_measureRepeat.Bind(m_pRle, m_pStaffTable);
    const int staves = std::min(m_pStaffTable->count, kMaxStaves);
    long spaces = 0;
    for (int i = 0; i < staves; ++i)
        spaces += m_pStaffTable->staves[std::size_t(i)].spacing;
    // The guard at the top ensures at least one staff, so the division is sound. It rounds down:
    // spacings 16 and 17 give 16.
    const int meanSpace = static_cast<int>(spaces / staves);

    if (progress != nullptr)
        progress->PushRange(2);
    // ClassifyObject never changes the length of the list, so the indices hold. It can claim other
    // objects through CompleteRest, which is why the claim is tested afresh for each one. Objects
    // without width or height are passed over.
    for (int i = 0; i < static_cast<int>(m_objects.size()); ++i) {
        const CShortRect& o = m_objects[std::size_t(i)];
        if (m_claimed[std::size_t(i)] || std::abs(o.left) == o.right || o.top == o.bottom)
            continue;
        CRect rect = ObjectRect(i);
        if (ClassifyObject(rect))
            Claim(i);
    }
    if (progress != nullptr)
        progress->Step(1);
    if ((m_options & kLeftoverPairs) != 0 && (progress == nullptr || !progress->IsCancelled())) {
        // The first Compact leaves only unclaimed objects to be paired; the second drops what the
        // pairs took, as the passes below read the list without asking m_claimed.
        Compact();
        MergePairs(meanSpace, progress);
        Compact();
    }
    if (progress != nullptr)
        progress->Step(1);
    if ((m_options & kLeftoverWholeNotes) != 0)
        FindHeadsInStaves();
    // Has to come before the resets, since its first pass uses m_restShapes. The trill and digit
    // passes hang on the rests option as well, being part of the same call.
    if ((m_options & kLeftoverRests) != 0)
        RunUntouchedPasses();
    m_restShapes.reset();
    m_wholeNotes.reset();
    m_verifier.reset();
    if (progress != nullptr)
        progress->PopRange();
}

// Gives the finder the boxes of the objects still listed, stores the heads it finds and then
// removes the objects under them. The removal happens even without a note store; only the
// hand-over is skipped.
void CLeftoverClassifier::FindHeadsInStaves()
{
    CStaffWholeNoteFinder finder(m_pPageStore);
    for (const CShortRect& o : m_objects) {
        const int left = std::abs(o.left);
        finder.Objects().push_back(CBox{left, o.top, o.right - left, o.bottom - o.top});
    }
    std::vector<TStaffHead> heads;
    finder.FindHeads(heads);
    if (m_pNoteStore != nullptr)
        finder.HandOver(heads, *m_pNoteStore);
    std::vector<CBox> boxes;
    for (const TStaffHead& head : heads)
        boxes.push_back(head.box);
    RemoveObjectsUnderHeads(boxes);
}

void CLeftoverClassifier::RemoveObjectsUnderHeads(const std::vector<CBox>& heads)
{
    for (const CBox& head : heads) {
        for (int i = 0; i < static_cast<int>(m_objects.size());) {
            const CShortRect& o = m_objects[std::size_t(i)];
            const int left = std::abs(o.left);
            const CBox box{left, o.top, o.right - left, o.bottom - o.top};
            // Measuring against the smaller area lets a small object under a large head count as
            // covered, and the other way round. Take a 20 x 20 head at (0, 0) and a 10 x 30 object
            // at (12, 5): they share 8 x 15 = 120, the smaller area is 300, and 120 * 1000 / 300 =
            // 400 removes the object. A shared area of 119 gives 396 and keeps it.
            const long long smaller = std::min(static_cast<long long>(head.width) * head.height,
                                               static_cast<long long>(box.width) * box.height);
            const long long w = std::min(head.x + head.width, box.x + box.width) - std::max(head.x, box.x);
            const long long h = std::min(head.y + head.height, box.y + box.height) - std::max(head.y, box.y);
            const long long overlap = w > 0 && h > 0 ? w * h : 0;
            // The test for smaller > 0 guards the division; an object without area is never
            // removed here.
            if (smaller > 0 && overlap * 1000 / smaller > 399)
                RemoveObject(i);
            else
                ++i;
        }
    }
}

void CLeftoverClassifier::RunUntouchedPasses()
{
    // The untouched page is shown for the passes and the masked one put
    // back on every way out.
    const CUnmaskedPageScope untouched(*m_pPageStore, true);

    // A box with no width or height means the network found no rest. The object is removed only
    // after AddRest has returned, so when a CLocExc is thrown it stays in the list for the trill
    // and digit passes.
    for (int i = 0; i < static_cast<int>(m_objects.size());) {
        const CRect rect = ObjectRect(i);
        const int staff = NearestStaff(rect);
        int duration = 0;
        TRestNetworkResult rest;
        try {
            rest = m_restShapes->NetworkCheck(RectToBox(rect), *m_pPageStore->GetStave(staff), duration);
            if (rest.box.width != 0 && rest.box.height != 0) {
                m_pPageStore->m_rests.AddRest(staff, BoxToRect(rest.box), duration, rest.classCode);
                RemoveObject(i);
                continue;
            }
        } catch (const CLocExc&) {
        }
        ++i;
    }
    // The staff is chosen from the box the checker returns, not from the object's own. A trill
    // that overlaps one already stored is not added again, and its object stays for the digit
    // pass.
    for (int i = 0; i < static_cast<int>(m_objects.size());) {
        CBox box = RectToBox(ObjectRect(i));
        m_pPageStore->ClipRectToPage(box);
        tarvix::SymbolData result;
        CTrillChecker(m_pPageStore).Check(result, box);
        const CRect trill(result.x, result.y, result.x + result.width, result.y + result.height);
        if (result.code == kTrillClass && !m_pPageStore->m_trills.Overlaps(trill)) {
            m_pPageStore->m_trills.AddTrill(NearestStaff(trill), trill);
            RemoveObject(i);
            continue;
        }
        ++i;
    }
    const CPageRecognizer* owner = m_pPageStore->GetRecognizer();
    // Digits are looked for only when text is to be recognised; without an owning recogniser the
    // pass runs. The scope object puts the masked page back on this return as well.
    if (owner != nullptr && !owner->GetOptions().recognizeText)
        return;
    for (int i = 0; i < static_cast<int>(m_objects.size());) {
        const CRect rect = ObjectRect(i);
        const int staff = NearestStaff(rect);
        bool digit = false;
        // NearestStaff answers 0 even for an empty table and knows nothing of the page store's own
        // staves, so the index is checked against their count before use.
        if (staff >= 0 && staff < m_pPageStore->GetStaveCount()) {
            const CLocStave* stave = m_pPageStore->PeekStave(staff);
            if (stave != nullptr) {
                digit = m_digitCheck ? m_digitCheck(RectToBox(rect), staff, stave->m_params)
                                     : m_pPageStore->m_singleDigits.CheckCandidate(RectToBox(rect), staff,
                                                                                   stave->m_params);
            }
        }
        if (digit)
            RemoveObject(i);
        else
            ++i;
    }
}

// The first test that accepts the object wins, and later ones are not asked, so their order
// decides between recognisers that would both take it. A test whose option is off is skipped; in
// the early run that leaves only the verifier. The order is rest, whole notes, arpeggio, verifier,
// measure repeat.
bool CLeftoverClassifier::ClassifyObject(CRect& rect)
{
    const int staff = NearestStaff(rect);
    if (m_restShapes) {
        // Recognize may alter the rectangle it is given, so it works on a copy; after a refusal
        // the next tests still see the object as it was.
        CRect copy = rect;
        int code = 0;
        int score = 0;
        if (m_restShapes->Recognize(copy, staff, code, score)) {
            rect = copy;
            CompleteRest(rect, staff, code);
            return true;
        }
    }
    if (m_wholeNotes && IsWholeNoteChord(rect, staff))
        return true;
    if ((m_options & kLeftoverArpeggios) != 0 && m_pPageStore != nullptr && m_pPageStore->GetRecognizer() != nullptr) {
        // The expected wave period: a quarter of the staff's dot size, half
        // a space.
        const int space = m_pStaffTable->staves[std::size_t(staff)].spacing;
        // Again a copy, so that a refused stroke leaves the rectangle alone. A spacing below 8
        // would divide to 0, hence the lower bound of 1 on the period.
        CRect stroke = rect;
        if (m_pPageStore->GetRecognizer()->IsArpeggioStroke(stroke, m_profile.data(), static_cast<int>(m_profile.size()),
                                                            std::max(1, space / 8))) {
            rect = stroke;
            m_pPageStore->m_arpeggios.AddPiece(rect, staff);
            return true;
        }
    }
    if (m_verifier && m_verifier->Verify(rect, staff))
        return true;
    if ((m_options & kLeftoverMeasureRepeats) != 0 && IsMeasureRepeat(rect, staff))
        return true;
    return false;
}

// Accepts the object when at least one recognised head survives the accidental test. The answer
// does not depend on storing the heads: without a note store it is still true.
bool CLeftoverClassifier::IsWholeNoteChord(const CRect& rect, int staff)
{
    const CLocStave* stave = m_pPageStore->PeekStave(staff);
    if (stave == nullptr)
        return false;
    int value = 0;
    if (!m_wholeNotes->Recognise(rect, staff, value, stave->m_params))
        return false;
    // A head whose ring an accidental's uprights make is that accidental.
    std::vector<CWholeNoteRecognizer::TNote> kept;
    for (int i = 0; i < m_wholeNotes->GetNoteCount(); ++i) {
        if (!stave->HoldsAccidentalUpright(m_wholeNotes->GetNote(i).rect))
            kept.push_back(m_wholeNotes->GetNote(i));
    }
    if (kept.empty())
        return false;
    // The group handed on is the recogniser's own, so dropped heads must leave it. It is emptied
    // and refilled from the copies in kept, but only when something was dropped.
    if (int(kept.size()) < m_wholeNotes->GetNoteCount()) {
        m_wholeNotes->ClearNotes();
        for (const CWholeNoteRecognizer::TNote& note : kept)
            m_wholeNotes->AddNote(note.rect, note.code);
    }
    if (m_pNoteStore != nullptr) {
        try {
            m_pNoteStore->AddGroup(staff, m_wholeNotes->GetGroup());
        } catch (const CLocExc&) {
            // The object still counts as taken.
        }
    }
    return true;
}

// Each round commits the growth accepted in the round before: result and resultValue take it over
// and the merged object is claimed. A failed attempt may already have changed value, which is why
// the last good pair is held apart. The loop ends because every further round claims one more
// object and claimed ones are not considered.
void CLeftoverClassifier::CompleteRest(CRect& rect, int staff, int code)
{
    // A flagged rest grows over the hook cut off just above it, one object
    // at a time, while the grown shape is still a rest.
    CRect q = rect;
    int value = code;
    CRect result = q;
    int resultValue = value;
    int merged = -1;
    for (;;) {
        result = q;
        resultValue = value;
        if (merged >= 0)
            Claim(merged);
        // Only values from an eighth to a thirty-second can grow; any other is filed as it stands.
        if (value < kDurationEighth || value > kDurationThirtySecond || m_objects.empty())
            break;
        const int halfWidth = q.Width() / 2;
        int found = -1;
        for (int i = 0; i < static_cast<int>(m_objects.size()) && found < 0; ++i) {
            const CShortRect& o = m_objects[std::size_t(i)];
            // The candidate must end at or above the rest's top, closer than half its height, and
            // stay within half its width on either side. For a rest spanning 50 to 70 across and
            // 100 to 140 down, it must lie within 40 to 80 and end below row 80: a bottom of 85
            // leaves a gap of 15 and fits, 80 leaves 20 and does not.
            if (!m_claimed[std::size_t(i)] && o.bottom <= q.top && std::abs(o.left) >= q.left - halfWidth
                && o.right <= q.right + halfWidth && q.top - o.bottom < q.Height() / 2)
                found = i;
        }
        if (found < 0)
            break;
        const CShortRect& o = m_objects[std::size_t(found)];
        CRect grown(std::min(static_cast<int>(q.left), std::abs(o.left)), std::min(static_cast<int>(q.top), int(o.top)),
                    std::max(static_cast<int>(q.right), int(o.right)), std::max(static_cast<int>(q.bottom), int(o.bottom)));
        int score = 0;
        if (!m_restShapes->Recognize(grown, staff, value, score))
            break;
        q = grown;
        merged = found;
    }
    rect = result;
    try {
        // Asking for the staff first means that a CLocExc thrown there files no rest. Either way
        // the object counts as taken, since ClassifyObject returns true after this call.
        m_pPageStore->GetStave(staff);
        m_pPageStore->m_rests.AddRest(staff, rect, resultValue, 0);
    } catch (const CLocExc&) {
    }
}

// Two checks must agree: the shape checker on the rectangle, then the simile network on a square
// as high as the staff, centred on the rectangle. The item stored is the checker's rectangle, not
// the square.
bool CLeftoverClassifier::IsMeasureRepeat(CRect& rect, int staff)
{
    if (m_pPageStore == nullptr || !m_measureRepeat.Check(staff, rect))
        return false;
    const CBox box = RectToBox(rect);
    // The middle pixel of the box: x 100 and width 41 give (200 + 41 - 1) / 2 = 120. With staff
    // lines at 200 and 240, h is 41 and the square runs from column 100 to 140.
    const int x = (2 * box.x + box.width - 1) / 2;
    TStaffCrossSection section;
    section.x = x;
    section.lineCount = 5;
    GetStaffGeometryLinesAt(section, m_pStaffTable->staves[std::size_t(staff)]);
    int top = section.TopLine();
    int bottom = section.BottomLine();
    // The line count is read again after the geometry call. Few lines span little height, so the
    // extra is added above and below before the square is sized.
    if (section.lineCount <= 3) {
        top -= section.extra;
        bottom += section.extra;
    }
    const int h = bottom - top + 1;
    const CBox square{x - h / 2, (2 * box.y + box.height - 1) / 2 - h / 2, h, h};
    tarvix::Tarvix* networks = m_pPageStore->m_pNetworks;
    // The order matters: the height, the network pointer and the page bounds are tested before the
    // network is run on the square.
    if (h <= 0 || networks == nullptr || !m_pPageStore->IsRectInPage(square)
        || networks->RecognizeSimileMark({square.x, square.y, square.width, square.height}).code != kMeasureRepeatClass)
        return false;
    m_pPageStore->m_measureRepeats.AddKindItem(staff, m_measureRepeat.GetRect(),
                                               m_measureRepeat.IsUncertain() ? 1 : 0);
    return true;
}

bool CLeftoverClassifier::CanMergeObjects(int a, int b, int limit) const
{
    const CShortRect& p = m_objects[std::size_t(a)];
    const CShortRect& q = m_objects[std::size_t(b)];
    const int pl = std::abs(p.left);
    const int ql = std::abs(q.left);
    // When one object holds the other, their union is just the larger one, which has already been
    // tried alone.
    if (pl <= ql && q.right <= p.right && q.top >= p.top && q.bottom <= p.bottom)
        return false;
    if (pl >= ql && p.right <= q.right && p.top >= q.top && p.bottom <= q.bottom)
        return false;
    // Both sides of the union must fit. With a limit of 64, objects spanning 100 to 130 and 140 to
    // 164 may merge; a right edge of 165 makes 65 and is refused.
    return std::max(p.right, q.right) - std::min(pl, ql) <= limit
           && std::max(p.bottom, q.bottom) - std::min(p.top, q.top) <= limit;
}

// Tries every eligible pair once, with j below k. The count can be fixed up front because claiming
// only marks objects; the caller compacts the list afterwards. As soon as j is claimed the inner
// loop stops, so an object goes into one pair at most.
bool CLeftoverClassifier::MergePairs(int meanSpace, IProgress* progress)
{
    const int limit = 4 * meanSpace;
    const int count = static_cast<int>(m_objects.size());
    bool taken = false;
    // One step for each j; the lower bound of 1 keeps the range valid for a list of one object or
    // none.
    if (progress != nullptr)
        progress->PushRange(std::max(1, count - 1));
    for (int j = 0; j + 1 < count; ++j) {
        for (int k = j + 1; k < count && !m_claimed[std::size_t(j)]; ++k) {
            if (m_claimed[std::size_t(k)] || !CanMergeObjects(j, k, limit))
                continue;
            const CRect a = ObjectRect(j);
            const CRect b = ObjectRect(k);
            CRect u(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                    std::max(a.bottom, b.bottom));
            const CRect before = u;
            if (u.left == u.right || u.top == u.bottom || !ClassifyObject(u))
                continue;
            taken = true;
            Claim(j);
            Claim(k);
            // ClassifyObject may have changed u, so both the refined area and the plain union are
            // swept. Unclaimed objects lying wholly in either belong to the sign just found and
            // must not be tried again.
            for (const CRect& area : {u, before}) {
                for (int i = 0; i < count; ++i) {
                    if (!m_claimed[std::size_t(i)] && Inside(m_objects[std::size_t(i)], area))
                        Claim(i);
                }
            }
        }
        if (progress != nullptr) {
            progress->Step(1);
            if (progress->IsCancelled())
                break;
        }
    }
    if (progress != nullptr)
        progress->PopRange();
    return taken;
}

// The index stays put after a removal, because the object moved in from the end may be claimed
// too.
void CLeftoverClassifier::Compact()
{
    for (int i = 0; i < static_cast<int>(m_objects.size());) {
        if (m_claimed[std::size_t(i)])
            RemoveObject(i);
        else
            ++i;
    }
}

void CLeftoverClassifier::ExportBoxes(std::vector<CBox>& boxes) const
{
    boxes.resize(m_objects.size());
    for (std::size_t i = 0; i < m_objects.size(); ++i) {
        const CShortRect& o = m_objects[i];
        const int left = std::abs(o.left);
        // The right and bottom edges are counted in here, so 10 to 19 gives a width of 10; the
        // boxes made for the head search and the overlap test leave out the 1. Claimed objects
        // still listed are exported as well.
        boxes[i] = CBox{left, o.top, o.right - left + 1, o.bottom - o.top + 1};
    }
}

// The classifier and its object list end with this call; what it recognised remains in the page
// store. No note store is set, as the early options do not include whole notes.
void ClassifyLeftoversEarly(CPageRecognizer& recognizer, CLocPage* pageStore, IProgress* progress)
{
    CLeftoverClassifier classifier(&recognizer.m_rlePage, recognizer.m_pStaveTable.get(), kLeftoverEarlyRun,
                                   pageStore);
    classifier.Run(progress);
}

} // namespace ov
