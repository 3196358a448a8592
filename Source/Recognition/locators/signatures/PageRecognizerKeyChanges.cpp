// A staff's start read after its clef: the key signature the fitter chose
// confirmed against the key before it and filed, then the time signature
// that follows.

#include "Recognition/PageRecognizer.h"

#include "Mac/MacMFC/Rect.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/ProfileView.h"

#include <algorithm>
#include <vector>

namespace ov {

namespace {

// Key codes: the accidental kind in the high byte (0x200 flats, 0x100
// sharps), the count in the low byte; a code below 256 has no kind and a
// cancelled key (negative) no count.
int KeyChangeKind(int code)
{
    return code >= 256 ? code >> 8 : 0;
}

int KeyChangeCount(int code)
{
    return code > 0 ? code & 0xFF : 0;
}

} // namespace

bool CPageRecognizer::KeyChangeStands(int chosen, int& previous, int& change, int recheck)
{
    const int p = previous;
    const int h = chosen;
    if (h == 0 && change == 0) {
        previous = 0;
        return false;
    }
    const bool sameKind = KeyChangeKind(h) == KeyChangeKind(p) || p < 256;
    bool stands = false;
    if (change == 0) {
        if ((KeyChangeKind(h) != KeyChangeKind(p) && p >= 256) || KeyChangeCount(h) >= KeyChangeCount(p)
            || recheck == 0)
            stands = sameKind && KeyChangeCount(p) < KeyChangeCount(h);
        else
            change = recheck;
    }
    if (change != 0) {
        if (KeyChangeKind(h) != KeyChangeKind(p))
            stands = change == KeyChangeCount(p);
        else
            stands = KeyChangeCount(p) >= change;
    }
    previous = stands ? (h != 0 ? h : -change) : 0;
    return stands;
}

int CPageRecognizer::ReadStaffSignatures(int staff, int x, const SKeyChange& fitter,
                                         std::vector<SStaffSignatures>& table, CLocPage& page, TWorkSpan profile)
{
    if (staff < 0 || std::size_t(staff) >= table.size() || !m_pStaveTable || staff >= m_pStaveTable->count
        || staff >= kMaxStaves)
        return 0;
    SStaffSignatures& entry = table[std::size_t(staff)];
    const TStaveRecord& record = m_pStaveTable->staves[std::size_t(staff)];
    TStaveSample lines;
    lines.x = x;
    lines.lineCount = 5;
    StaffLinesAt(record, lines);
    const TRect16 start = MakeRect16(x, lines.lineY[0], x, lines.lineY[4]);
    int change = fitter.change;
    const bool stands = KeyChangeStands(fitter.chosen, entry.previousKey, change, fitter.recheck);
    TRect16 box = start;
    if (stands) {
        const int count = fitter.chosen != 0 ? KeyChangeCount(fitter.chosen) : change;
        page.m_keySigns.AddKeySign(staff, (fitter.chosen & 0x200) != 0, std::min(count, 8),
                                   fitter.accidentals.data());
        box = entry.boxes[8];
        if (change != 0)
            page.m_keySignAreas.push_back({staff, CRect(box.left, box.top, box.right, box.bottom)});
    } else {
        entry.boxes[8] = start;
    }
    entry.timeCode = ReadTimeSignature(box, profile, record);
    return stands || entry.timeCode != 0 ? 1 : 0;
}

} // namespace ov
