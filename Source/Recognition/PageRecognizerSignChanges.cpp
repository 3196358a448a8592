// The symbol stage's walk along the measure areas of every staff: where the
// signs at the systems' starts end, the blobs of each area, and the clef,
// key and time signature changes after the barlines, kept in the sign table
// slice by slice. Worker thread of the page.

#include "Recognition/PageRecognizer.h"
#include "Recognition/PageRecognizerSymbolStage.h"

#include "Mac/MacMFC/Rect.h"
#include "Recognition/builder/ScoreBuilder.h"
#include "Recognition/staves/StaffCrossSection.h"
#include "Recognition/staves/StaveTable.h"
#include "Recognition/locators/clefs/ClefSearch.h"
#include "Recognition/locators/signatures/KeySignatureFitting.h"
#include "Recognition/locators/ProfileView.h"

#include <algorithm>
#include <cstdlib>

namespace ov {

namespace {

// The time signature codes below this are the semicircles.
constexpr int kFirstDigitPair = 256;

// A lone sign after a barline is far more often a note's own accidental
// than a key change: a change needs two signs, its cancelling naturals and
// its new accidentals together.
constexpr int kLeastSignsOfAChange = 2;

} // namespace

// Staves are numbered through the page in system order, so systems of 2 and 3 staves give {0, 1}
// and {2, 3, 4}. Numbers from StaffCount() on are left out, and a system left empty is not listed,
// so callers may use front(). Each call resets and moves the builder's cursor 0.
std::vector<std::vector<int>> CPageRecognizer::SSymbolStage::Systems() const
{
    std::vector<std::vector<int>> systems;
    builder.ResetCursor(0);
    int first = 0;
    for (int s = 0; s < builder.GetSystemCount() && builder.MoveSystemCursor(0, s); ++s) {
        std::vector<int> staves;
        for (int k = 0; k < builder.GetStaffCount(0) && first + k < StaffCount(); ++k)
            staves.push_back(first + k);
        first += builder.GetStaffCount(0);
        if (!staves.empty())
            systems.push_back(staves);
    }
    return systems;
}

// The size follows the largest barline count among the systems' first staves, so loops over
// another staff's barlines must also respect SliceCount().
void CPageRecognizer::SSymbolStage::AllocateSignTable()
{
    std::vector<int> firstStaves;
    for (const std::vector<int>& system : Systems())
        firstStaves.push_back(system.front());
    signs.Allocate(LargestBarlineCount(*recognizer.m_pBarlinesOnPage, firstStaves));
}

// Gives the staves of a system a common signature end, the furthest one read, though none before
// its own left edge. Where a barline stands at the staff's start its x1 is moved along, and
// ComputeMeasureRegions then begins the first area behind the signs.
void CPageRecognizer::SSymbolStage::WriteSignatureEnds()
{
    const TStaveTable& table = *recognizer.m_pStaveTable;
    for (const std::vector<int>& system : Systems()) {
        int end = 0;
        for (const int h : system)
            end = std::max(end, int(signs.At(0, h).end.right));
        for (const int h : system) {
            const TStaveRecord& staff = table.staves[std::size_t(h)];
            signs.At(0, h).end.right = static_cast<std::int16_t>(std::max<int>(end, staff.left));
            if (FirstMeasureArea(h) != 1)
                continue;
            TBarlineList& list = recognizer.m_pBarlinesOnPage->lists[std::size_t(h)];
            // Never past the next barline or the staff's end.
            const int limit = (list.Count() > 2 ? int(list.entries[2].x0) : int(staff.right)) - 1;
            TBarline& start = list.entries[1];
            // With the next barline at 300, an end of 310 is cut to 299. The edge is never moved
            // back to the left.
            start.x1 = static_cast<std::int16_t>(std::max<int>(start.x1, std::min(end, limit)));
        }
    }
}

// Area 0 is skipped when the first barline lies within one spacing of the staff's left end, as
// there is then no measure before it.
int CPageRecognizer::SSymbolStage::FirstMeasureArea(int staff) const
{
    const TStaveRecord& record = recognizer.m_pStaveTable->staves[std::size_t(staff)];
    const TBarlineList& list = recognizer.m_pBarlinesOnPage->lists[std::size_t(staff)];
    return list.Count() > 1 && std::abs(list.entries[1].x0 - record.left) <= record.spacing ? 1 : 0;
}

// The lists are cleared once per staff and then gather the batches of its areas, so boxList covers
// the whole staff. ReadSignatureChange searches that list, so this must run first for the same
// staff.
void CPageRecognizer::SSymbolStage::SegmentMeasureAreas(int staff)
{
    const TStaveTable& table = *recognizer.m_pStaveTable;
    const TStaveRecord& record = table.staves[std::size_t(staff)];
    const TBarlineList& barlines = recognizer.m_pBarlinesOnPage->lists[std::size_t(staff)];
    for (TSegmentList* list : {&work->boxList, &work->above, &work->inside, &work->below})
        list->Clear();
    TStaffRegions regions;
    for (int a = FirstMeasureArea(staff); recognizer.ComputeMeasureRegions(a, table, staff, regions, barlines) == 1;
         ++a)
        recognizer.SegmentStaffBand(record.spacing, record.lineInk, *work, regions);
}

// Reads cancelling naturals, then the key, then the time, each from where the one before ended.
// The slice must already hold its clef and the earlier key; the key is then replaced by the new
// one, or by 0 when no change stands. Returns true when a key change stands or a time was read.
bool CPageRecognizer::SSymbolStage::ReadSignatureChange(int staff, int slice, const TRect16& area)
{
    CSignTable::SSigns& signs = this->signs.At(slice, staff);
    const TStaveRecord& record = recognizer.m_pStaveTable->staves[std::size_t(staff)];
    const TStaveSample lines = StaffLinesAtColumn(record, area.left);
    const TRect16 start = MakeRect16(area.left, lines.TopLine(), area.left, lines.BottomLine());
    const int previous = signs.key;
    const TKeyFitContext context{&recognizer, &record, Buffer(5), {}};
    TRect16 naturalBox = start;
    // Naturals can only cancel an earlier key, so without one they are not searched for.
    int naturals = previous > 0 ? FindCancellingNaturals(context, signs.clef, previous, naturalBox, work->boxList) : 0;
    TKeySlots accidentals{};
    // The first slot goes in as the place to start from: the naturals' box if there are any, else
    // the area's left edge.
    accidentals[0] = naturals > 0 ? naturalBox : start;
    int key = FindKeySignature(context, 0, signs.clef, accidentals);
    // The low byte of the key is its number of signs. One natural and one sharp make 2 and pass; a
    // lone sharp makes 1, and both values are cleared.
    if (naturals + (key & 0xFF) < kLeastSignsOfAChange)
        key = naturals = 0;
    int kept = previous;
    int change = naturals;
    const bool stands = KeyChangeStands(key, kept, change, 0);
    TRect16 end = start;
    signs.key = 0;
    if (stands) {
        signs.key = kept;
        const int count = key & 0xFF;
        page.m_keySigns.AddKeySign(staff, (key & kKeyFlats) != 0, std::min(count, 8), accidentals.data());
        // The naturals belong to the key sign just added, which is the last item, so this must
        // follow AddKeySign directly.
        if (naturals > 0)
            page.m_keySigns.Item(page.m_keySigns.GetCount() - 1)
                .AddNatural(CRect(naturalBox.left, naturalBox.top, naturalBox.right, naturalBox.bottom));
        end = naturals > 0 ? naturalBox : start;
        for (int i = 0; i < std::min(count, 8); ++i)
            end.right = std::max(end.right, accidentals[std::size_t(i)].right);
        if (change != 0)
            page.m_keySignAreas.push_back({staff, CRect(end.left, end.top, end.right, end.bottom)});
    }
    // Kept apart from end, because the system's vote reads the time again from here.
    signs.keyEnd = end;
    // The time signature reader takes the box's right edge as the key's end.
    TRect16 time = end;
    signs.time = recognizer.ReadTimeSignature(time, Buffer(5), record);
    // Inside a staff a stem beside a head passes the semicircles' stroke
    // tests: only a pair of numbers is taken for a new time there.
    if (signs.time < kFirstDigitPair)
        signs.time = 0;
    signs.end = signs.time != 0 ? time : end;
    return stands || signs.time != 0;
}

// Slice m follows barline entry m - 1, so changes begin at slice 2. One staff with a time is
// enough to have its whole system read again, and each staff's slice then takes the code the vote
// left in its entry.
void CPageRecognizer::SSymbolStage::AgreeTimeSignaturesAfterBarlines()
{
    TBarlineTable& lists = *recognizer.m_pBarlinesOnPage;
    for (const std::vector<int>& system : Systems()) {
        const int count = std::clamp(lists.lists[std::size_t(system.front())].Count(), 1, kBarlineListEntries);
        for (int m = 2; m <= count && m < signs.SliceCount(); ++m) {
            bool read = false;
            for (const int h : system)
                read = read || signs.At(m, h).time != 0;
            if (!read)
                continue;
            // The vote reads each staff again, numbers only, from where its
            // key change ends, or from the barline.
            for (const int h : system) {
                // The signature entries serve as input to the vote, which overwrites the key code
                // and first box they held. The key goes in without its number of signs.
                SStaffSignatures& entry = signatures[std::size_t(h)];
                const CSignTable::SSigns& slice = signs.At(m, h);
                entry.keyCode = slice.key > 0 ? slice.key & ~0xFF : 0;
                entry.boxes[0] = slice.keyEnd;
            }
            const TStaffTimeReader digitsOnly = [this](int h, TRect16& box) {
                const int code = recognizer.ReadTimeSignature(box, Buffer(5),
                                                              recognizer.m_pStaveTable->staves[std::size_t(h)]);
                return code >= kFirstDigitPair ? code : 0;
            };
            recognizer.AgreeSystemTimeSignatures(system, signatures, page.m_timeSigns, Buffer(5), digitsOnly);
            for (const int h : system) {
                SStaffSignatures& entry = signatures[std::size_t(h)];
                signs.At(m, h).time = entry.timeCode;
                // Moving the barline's right edge past the signature makes the following measure
                // area start behind the numbers.
                TBarline& barline = lists.lists[std::size_t(h)].entries[std::size_t(m - 1)];
                if (entry.timeCode != 0)
                    barline.x1 = static_cast<std::int16_t>(std::max<int>(barline.x1, entry.signatureEnd[0]));
            }
        }
    }
}

// Slice m of a staff runs from the end of barline entry m - 1 to entry m, the last one to the
// staff's end. Slice 1 starts behind the system's opening signs, whose end must already be in
// slice 0; it gets a clef search but no key or time reading.
void CPageRecognizer::FindClefChangesAfterBarlines(SSymbolStage& stage)
{
    TStaveTable& table = *m_pStaveTable;
    for (int h = 0; h < stage.StaffCount(); ++h) {
        const TStaveRecord& staff = table.staves[std::size_t(h)];
        table.SetCurrent(h);
        stage.SegmentMeasureAreas(h);
        TClefWork work;
        work.profile = stage.Buffer(3);
        work.scratch = {stage.scratch.data(), int(stage.scratch.size())};
        work.symbols = &stage.symbols[std::size_t(h)];
        work.clefs = &stage.page.m_clefs;
        const TBarlineList& list = m_pBarlinesOnPage->lists[std::size_t(h)];
        const int count = std::min(std::clamp(list.Count(), 1, kBarlineListEntries), stage.signs.SliceCount() - 1);
        const TStaveSample lines = StaffLinesAtColumn(staff, staff.left);
        const int height = lines.BottomLine() - lines.TopLine();
        // Clef changes are read on five-line staves only.
        const bool clefChanges = staff.FirstSample().lineCount == 5;
        int left = std::max<int>(staff.left, stage.signs.At(0, h).end.right);
        int signsEnd = left;
        for (int m = 1; m <= count; ++m) {
            stage.signs.BeginSlice(m, h);
            CSignTable::SSigns& slice = stage.signs.At(m, h);
            const TStaveSample at = StaffLinesAtColumn(staff, left);
            // An empty box at the area's left edge, so the vote has a place to start from even
            // when this slice is not read.
            slice.keyEnd = slice.end = MakeRect16(left, at.TopLine(), left, at.BottomLine());
            const int right = std::min<int>(m < count ? list.entries[std::size_t(m)].x0 : staff.right, staff.right);
            // Narrower areas are not searched for a clef: at a staff height of 40 the area must be
            // wider than 30.
            if (clefChanges && right - left > height * 3 / 4) {
                const int before = stage.page.m_clefs.GetCount();
                const TStaveSample middle = StaffLinesAtColumn(staff, (left + right) / 2);
                FindClefChanges(MakeRect16(left, middle.TopLine(), right, middle.BottomLine()), work, h);
                if (stage.page.m_clefs.GetCount() > before) {
                    // The last clef added for the area counts. It is stored before the key is
                    // read, since ReadSignatureChange takes the clef from the slice.
                    const auto* item = static_cast<const TLocMgrValueItem*>(
                        stage.page.m_clefs.GetAt(stage.page.m_clefs.GetCount() - 1));
                    slice.clef = item->value & 0x7F;
                }
            }
            // An area that ends within signs already read is not read again, or the same signs
            // could count as a second change.
            if (right <= signsEnd) {
                slice.key = 0;
                slice.time = 0;
            } else if (m >= 2) {
                if (stage.ReadSignatureChange(h, m, MakeRect16(left, at.TopLine(), right, at.BottomLine())))
                    signsEnd = std::max<int>(signsEnd, slice.end.right);
            }
            // The left edge never moves back, so overlapping barlines cannot make an area start
            // before the previous one.
            if (m < count)
                left = std::max<int>(left, list.entries[std::size_t(m)].x1);
        }
    }
}

} // namespace ov
