// CRestShapeRecognizer: the rest-network check of the late leftover run.
// Every object still unexplained is shown once more to the rest network on
// the untouched page, in a square as high as its staff; the block class is
// split into whole and half rests by the paper between the block and the
// staff line above and below it.

#include "Recognition/classification/rests/RestShapeRecognizer.h"

#include "Recognition/classification/rests/BlockRestKind.h"
#include "Recognition/RecognitionGeometry.h"
#include "Recognition/page/RlePage.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/locators/StaffStep.h"
#include "Recognition/networks/Tarvix.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace ov {

namespace {

// The staff's lines at column x, as many as its geometry gives there.
TStaffCrossSection SectionAt(const TStaveRecord& staff, int x)
{
    TStaffCrossSection section;
    section.x = x;
    section.lineCount = 5;
    section.extra = 0;
    GetStaffGeometryLinesAt(section, staff);
    return section;
}

int LastLine(const TStaffCrossSection& section)
{
    return section.BottomLine();
}

// The staff's band: its outer lines, widened by the sample's margin for
// staves of three lines or fewer.
void StaffBand(const TStaffCrossSection& section, int& top, int& bottom)
{
    const int margin = section.lineCount <= 3 ? section.extra : 0;
    top = section.TopLine() - margin;
    bottom = LastLine(section) + margin;
}

int LineThicknessOf(const TStaveRecord& staff)
{
    const int lines = staff.FirstSample().lineCount;
    return lines > 0 ? staff.lineInk / lines : staff.lineInk;
}

// Whether row y lies on one of the staff's lines (within its thickness).
bool OnStaffLine(const TStaffCrossSection& section, int thickness, int y)
{
    for (int i = 0; i < section.lineCount && i < kMaxStaffLines; ++i) {
        if (std::abs(y - section.lineY[std::size_t(i)]) <= thickness)
            return true;
    }
    return false;
}

// Whether the object falls apart into pieces one above the other: a row
// without ink between its first and last inked rows, a staff line's rows
// not counting (a mask may have taken the line there). A rest is one
// stroke from top to bottom; a measure number over a stem or a tie is not.
bool HasEmptyRow(const CRlePage& page, const CBox& object, const TStaffCrossSection& section, int thickness)
{
    if (object.width <= 0 || object.height <= 2)
        return false;
    std::vector<std::int16_t> buffer(static_cast<std::size_t>(object.width + 2), 0);
    std::vector<bool> inked(static_cast<std::size_t>(object.height), false);
    for (int r = 0; r < object.height; ++r)
        inked[std::size_t(r)] = page.CountBlackInRect(CBox{object.x, object.y + r, object.width, 1}, buffer.data()) > 0;
    const auto first = std::find(inked.begin(), inked.end(), true);
    const auto last = std::find(inked.rbegin(), inked.rend(), true);
    if (first == inked.end())
        return false;
    const int top = int(first - inked.begin());
    const int bottom = object.height - 1 - int(last - inked.rbegin());
    for (int r = top + 1; r < bottom; ++r) {
        if (!inked[std::size_t(r)] && !OnStaffLine(section, thickness, object.y + r))
            return true;
    }
    return false;
}

// Whether the object is a piece of a longer bar: in most of its rows off
// the staff lines the ink runs on past its left or right side for `reach`
// columns (a beam lying on a staff line, cut where a stem or the line's
// mask ended the object). A whole or half rest stands free of its
// neighbours, with paper beside it.
bool RunsOnPastItsSides(const CRlePage& page, const CBox& object, const TStaffCrossSection& section, int thickness,
                        int reach)
{
    std::vector<std::int16_t> buffer(static_cast<std::size_t>(reach + 2), 0);
    int rows = 0;
    int runningOn = 0;
    for (int y = object.y; y < object.y + object.height; ++y) {
        if (OnStaffLine(section, thickness, y))
            continue;
        ++rows;
        const bool left = page.CountBlackInRect(CBox{object.x - reach, y, reach, 1}, buffer.data()) == reach;
        const bool right = page.CountBlackInRect(CBox{object.x + object.width, y, reach, 1}, buffer.data()) == reach;
        runningOn += left || right ? 1 : 0;
    }
    return 2 * runningOn > rows;
}

// Whether the object reaches into the box of a clef of its staff: a piece
// of the clef the box left out (a scanned C clef's bars reach past it) is
// no rest.
bool OverlapsClef(const CLocPage& store, const CBox& object, int staffNumber)
{
    for (int i = 0; i < store.m_clefs.GetCount(); ++i) {
        const TLocMgrData& clef = *store.m_clefs.GetAt(i);
        if (clef.staff == staffNumber && RectOverlapArea(RectToBox(clef.rect), object) > 0)
            return true;
    }
    return false;
}

} // namespace

TRestNetworkResult CRestShapeRecognizer::NetworkCheck(const CBox& box, CLocStave& stave, int& duration)
{
    const TStaveRecord* staff = stave.m_params.m_pStaff;
    if (m_pPageStore == nullptr || m_pRle == nullptr || staff == nullptr || !m_pPageStore->IsRectInPage(box))
        return {};
    const int s = staff->spacing;
    const TStaffCrossSection section = SectionAt(*staff, (2 * box.x + box.width - 1) / 2);
    const CBox c = ExtendBar(box, stave, section);
    if (OverlapsClef(*m_pPageStore, c, stave.m_staffNumber))
        return {};
    const int f = LastLine(section) - section.TopLine() + 1;
    if (c.width < (s + 1) / 2 || f < c.width || c.height < (2 * s + 3) / 6 || f < c.height)
        return {};
    const int d = (s + 1) / 2;
    int top = 0;
    int bottom = 0;
    StaffBand(section, top, bottom);
    if (!(top - d < c.y + c.height && c.y < d + bottom + 1))
        return {};
    CBox square;
    square.x = (2 * c.x + c.width - 1) / 2 - f / 2;
    square.y = (2 * c.y + c.height - 1) / 2 - f / 2;
    square.width = f;
    square.height = f;
    if (f <= 0 || !m_pPageStore->IsRectInPage(square))
        return {};
    TRestNetworkResult record;
    duration = ClassifyRest(c, square, record, stave);
    return duration != kRestNone ? record : TRestNetworkResult();
}

CBox CRestShapeRecognizer::ExtendBar(const CBox& box, CLocStave& stave, const TStaffCrossSection& section) const
{
    const TStaveRecord* staff = stave.m_params.m_pStaff;
    if (staff == nullptr || m_pRle == nullptr)
        return box;
    const int t = LineThicknessOf(*staff);
    const int f = LastLine(section) - section.TopLine() + 1;
    if (box.height < (2 * t + 3) / 6 || box.height > (3 * t + 1) / 2 || box.width < 3 || box.width > f)
        return box;
    std::vector<std::int16_t> buffer(static_cast<std::size_t>(std::max(3, box.height)), 0);
    long total = 0;
    const int slices = box.width - 2;
    for (int i = 0; i < slices; ++i)
        total += m_pRle->CountBlackInRect(CBox{box.x + i, box.y, 3, box.height}, buffer.data());
    const double mean = static_cast<double>(total) / slices;
    CBox bar = box;
    if (mean <= 0)
        return bar;
    const int first = box.x + box.width - 2;
    for (int i = first; i < first + (3 * t + 1) / 2; ++i) {
        const CBox slice{i, box.y, 3, box.height};
        if (m_pPageStore != nullptr && !m_pPageStore->IsRectInPage(slice))
            break;
        const double perMille = m_pRle->CountBlackInRect(slice, buffer.data()) * 1000.0 / mean;
        if (perMille < 800 || perMille > 1200)
            break;
        bar.width = i + 2 - bar.x + 1;
    }
    return bar;
}

int CRestShapeRecognizer::ClassifyRest(const CBox& object, const CBox& square, TRestNetworkResult& record,
                                       CLocStave& stave)
{
    tarvix::Tarvix* networks = m_pPageStore != nullptr ? m_pPageStore->m_pNetworks : nullptr;
    const TStaveRecord* staff = stave.m_params.m_pStaff;
    if (networks == nullptr || staff == nullptr)
        return kRestNone;
    record.box = object;
    const int answer = networks->RecognizeRest({square.x, square.y, square.width, square.height}).code;
    record.classCode = answer;
    const int s = staff->spacing;
    const int partHeight = (9 * s + 2) / 4;
    // The network judges the whole square around the object, so a tie or a
    // slur beside a chord, a dynamic letter or a measure number can look like
    // a rest there. The object itself must have the rest's build: a flagged
    // rest is at least a space and a half high (the end of a tie or slur
    // broken off by a scan's noise, or a "p" under a head, stays lower), a
    // whole or half rest a solid block standing free (not a piece of a beam
    // lying on a staff line), any other rest one piece from top to bottom.
    const bool flaggedHeight = 2 * object.height >= 3 * s;
    const TStaffCrossSection objectLines = SectionAt(*staff, (2 * object.x + object.width - 1) / 2);
    const bool inPieces = HasEmptyRow(*m_pRle, object, objectLines, LineThicknessOf(*staff));
    const auto solid = [&]() {
        std::vector<std::int16_t> buffer(static_cast<std::size_t>(std::max(object.width, object.height) + 2), 0);
        return 4L * m_pRle->CountBlackInRect(object, buffer.data()) >= 3L * object.width * object.height;
    };
    switch (answer) {
    case 115:
    case 199:
    case 200:
    case 116:
    case 117:
        if (!flaggedHeight || inPieces) {
            record = TRestNetworkResult();
            return kRestNone;
        }
        return answer == 116 ? kDurationSixteenth : answer == 117 ? kDurationThirtySecond : kDurationEighth;
    case 114:
    case 195:
    case 197:
    case 198:
        if (inPieces) {
            record = TRestNetworkResult();
            return kRestNone;
        }
        if (answer == 114 || answer == 195)
            return kDurationQuarter;
        // A quarter rest cut apart by a staff line: its upper (lower) part
        // stands for the whole rest, grown downward (upward).
        if (object.height < partHeight) {
            CBox whole = object;
            if (answer == 198)
                whole.y = object.y + object.height - partHeight;
            whole.height = partHeight;
            // A part that stops short of the line cutting it (a measure
            // number above a staff) is no such piece.
            if (HasEmptyRow(*m_pRle, whole, objectLines, LineThicknessOf(*staff))) {
                record = TRestNetworkResult();
                return kRestNone;
            }
            if (m_pPageStore->IsRectInPage(whole)) {
                record.box = whole;
                record.classCode = 114;
            }
        }
        return kDurationQuarter;
    case 194: {
        if (!solid() || RunsOnPastItsSides(*m_pRle, object, objectLines, LineThicknessOf(*staff), (s + 1) / 2)) {
            record = TRestNetworkResult();
            return kRestNone;
        }
        const TStaffCrossSection section = SectionAt(*staff, (2 * object.x + object.width - 1) / 2);
        const int yc = (2 * object.y + object.height - 1) / 2;
        int top = 0;
        int bottom = 0;
        StaffBand(section, top, bottom);
        int code = kDurationWhole;
        if (top < yc && yc < bottom) {
            const int up = ClearanceToLine(object, true, section, stave);
            const int down = ClearanceToLine(object, false, section, stave);
            code = BlockRestKind(up, down, kDurationWhole);
        } else {
            code = std::abs(object.y + object.height - 1 - top) < 2 * s ? kDurationHalf : kDurationWhole;
        }
        record.classCode = code == kDurationWhole ? 112 : 113;
        return code;
    }
    default:
        record = TRestNetworkResult();
        return kRestNone;
    }
}

int CRestShapeRecognizer::ClearanceToLine(const CBox& object, bool upward, const TStaffCrossSection& section,
                                          CLocStave& stave) const
{
    const TStaveRecord* staff = stave.m_params.m_pStaff;
    if (staff == nullptr || m_pPageStore == nullptr || m_pRle == nullptr || section.lineCount != 5)
        return -1;
    const int s = staff->spacing;
    const int yc = (2 * object.y + object.height - 1) / 2;
    int space = -1;
    for (int i = 0; i < 4 && space < 0; ++i) {
        if (GetStaffStepY(section, 2 * i) < yc && yc < GetStaffStepY(section, 2 * i + 2))
            space = i;
    }
    if (space < 0)
        return -1;
    const int lineAbove = GetStaffStepY(section, 2 * space);
    const int lineBelow = GetStaffStepY(section, 2 * space + 2);
    CBox search;
    search.x = (2 * object.x + object.width - 1) / 2 - 2 * s + 1;
    search.width = 4 * s;
    search.y = upward ? lineAbove - (s + 2) / 4 : yc + 1;
    const int last = upward ? yc : lineBelow + (s + 2) / 4;
    search.height = last - search.y + 1;
    if (search.height <= 0 || search.height > 1000 || !m_pPageStore->IsRectInPage(search))
        return -1;
    std::vector<std::int16_t> buffer(static_cast<std::size_t>(std::max(search.width, search.height) + 2), 0);
    // The line: the 2-row slice of the search box with the most ink.
    int line = search.y;
    int most = -1;
    for (int y = search.y; y <= last; ++y) {
        const int rows = std::min(2, last - y + 1);
        const int ink = m_pRle->CountBlackInRect(CBox{search.x, y, search.width, rows}, buffer.data());
        if (ink > most) {
            most = ink;
            line = y;
        }
    }
    CBox gap;
    gap.x = object.x;
    gap.width = object.width;
    gap.y = upward ? line : yc;
    gap.height = (upward ? yc - line : line - yc) + 1;
    if (gap.height <= 0 || !m_pPageStore->IsRectInPage(gap))
        return -1;
    const int gapLast = gap.y + gap.height - 1;
    int least = -1;
    for (int y = gap.y; y <= gapLast; ++y) {
        const int rows = std::min(2, gapLast - y + 1);
        const int ink = m_pRle->CountBlackInRect(CBox{gap.x, y, gap.width, rows}, buffer.data());
        if (least < 0 || ink < least)
            least = ink;
    }
    return least;
}

} // namespace ov
