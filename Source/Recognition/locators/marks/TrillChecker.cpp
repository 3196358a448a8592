/*
 * Turns one object's box into a trill sign's box plus the trill network's class, through a chain
 * of tests that stop at the first refusal. Check first places the object among the staves, then
 * grows a sign from ink components in the page's object map, each step starting from the box the
 * last one left. Proportions, ink counts, text results and neighbouring ink are then judged on
 * that grown box, not on the object passed in. Lengths scale with the reference staff's spacing or
 * the sign's own size. The object map's size limit is shared state, so it is set before each
 * component is fetched.
 */
#include "Recognition/locators/marks/TrillChecker.h"

#include "Recognition/PageRecognizer.h"
#include "Recognition/RecognitionGeometry.h"
#include "Recognition/page/RlePage.h"
#include "Recognition/classification/ComponentExtractor.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/locators/StaffStep.h"
#include "Recognition/networks/Tarvix.h"
#include "Recognition/ocr/OcrResults.h"
#include "Recognition/ocr/TextOcr.h"

#include <algorithm>
#include <vector>

namespace ov {

namespace {

CBox Union(const CBox& a, const CBox& b)
{
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.width, b.x + b.width);
    const int bottom = std::max(a.y + a.height, b.y + b.height);
    return CBox{left, top, right - left, bottom - top};
}

// The staff's lines at a column.
TStaffCrossSection LinesAt(const CLocStave& stave, int x)
{
    TStaffCrossSection section;
    section.x = x;
    section.lineCount = 5;
    if (stave.m_params.m_pStaff != nullptr)
        GetStaffGeometryLinesAt(section, *stave.m_params.m_pStaff);
    return section;
}

// A word of two letters or more.
bool IsWord(const CString& text)
{
    // Only ASCII letters count, so digits and punctuation add nothing: "le," has two letters and
    // is a word, "p" or "12" is not.
    int letters = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if ((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z'))
            ++letters;
    }
    return letters >= 2;
}

} // namespace

CTrillChecker::CTrillChecker(CLocPage* page)
    : m_pPage(page)
{
}

// Black pixels in the box. A box that is empty or leaves the page gives 0, just like blank paper,
// so callers cannot tell the two apart.
int CTrillChecker::Ink(const CBox& box) const
{
    const CRlePage* rle = m_pPage->GetRlePage();
    if (rle == nullptr || box.width <= 0 || box.height <= 0 || !m_pPage->IsRectInPage(box))
        return 0;
    std::vector<std::int16_t> buffer(static_cast<std::size_t>(std::max(box.width, box.height)), 0);
    return rle->CountBlackInRect(box, buffer.data());
}

// Looks for ink in a small window at the sign's right edge and accepts its component only if it
// fits beside the first letter. The page must not be null here; Check tests that before calling.
bool CTrillChecker::FindRightPart(CBox& part, const CBox& sign, const CLocStaveParams& params)
{
    // Above three quarters as wide as tall, the first component is taken to hold more than one
    // letter already, so nothing is added.
    CComponentExtractor* map = m_pPage->GetObjectMap();
    if (map == nullptr || sign.height <= 0 || sign.width * 1000 / sign.height > 750)
        return false;
    const CBox look{sign.x + sign.width, sign.y + sign.height / 4, sign.height / 3, sign.height / 3};
    if (!m_pPage->IsRectInPage(look))
        return false;
    const CPoint ink = map->FindInk(look);
    if (ink.x < 0)
        return false;
    map->SetSizeLimit(sign.height, sign.height);
    const CBox b = map->GetObjectBox(ink.x, ink.y);
    const int s = params.Spacing();
    const int centre = (2 * sign.x + sign.width - 1) / 2;
    // With a sign at 100, 200 of 24 by 40 and a spacing of 20, the centre is 111, so the part must
    // start at 111 or later, end by 111 + 50 - 12 = 149 and stay within rows 200 to 248.
    if (b.width <= 0 || b.x < centre || b.x + b.width > centre + (5 * s + 1) / 2 - sign.width / 2 || b.y < sign.y
        || b.y + b.height > sign.y + 6 * sign.height / 5)
        return false;
    part = b;
    return true;
}

// True when a text line covers 70 percent of the sign and the areas of the same size on both sides
// hold about three quarters of its ink or more. A line box around the sign alone fails this,
// having blank paper beside it.
bool CTrillChecker::InsideText(const CBox& sign) const
{
    const CPageRecognizer* owner = m_pPage->GetRecognizer();
    if (owner == nullptr || owner->m_pTextOcr == nullptr)
        return false;
    const double area = static_cast<double>(sign.width) * sign.height;
    const int own = Ink(sign);
    // Three quarters rounded to the nearest whole: 100 black pixels need 75, 102 need 77.
    const int needed = (3 * own + 2) / 4;
    for (const TOcrLine& line : owner->m_pTextOcr->GetLineResults()) {
        if (RectOverlapArea(sign, RectToBox(LineResultRect(line))) * 1000.0 < 700.0 * area)
            continue;
        const int left = Ink(CBox{sign.x - sign.width, sign.y, sign.width, sign.height});
        const int right = Ink(CBox{sign.x + sign.width, sign.y, sign.width, sign.height});
        if (left >= needed && right >= needed)
            return true;
    }
    return false;
}

bool CTrillChecker::IsLyricWord(const CBox& sign) const
{
    const CPageRecognizer* owner = m_pPage->GetRecognizer();
    if (owner == nullptr || owner->m_pTextOcr == nullptr)
        return false;
    const double area = static_cast<double>(sign.width) * sign.height;
    for (const TOcrLine& line : owner->m_pTextOcr->GetLineResults()) {
        const auto holds = [&](const TOcrSymbol& item) {
            return RectOverlapArea(sign, RectToBox(item.rect)) * 1000.0 >= 700.0 * area;
        };
        const auto word = std::find_if(line.begin(), line.end(), holds);
        if (word == line.end())
            continue;
        const auto others = std::count_if(line.begin(), line.end(), [&](const TOcrSymbol& item) {
            // The sign's own entry is excluded by address, so another entry with the same text
            // still counts.
            return &item != &*word && IsWord(item.Recognized);
        });
        if (others >= kLyricLineWords)
            return true;
    }
    return false;
}

bool CTrillChecker::HasLetterBeside(const CBox& sign, int spacing) const
{
    const int gap = std::max(2, spacing / 2);
    for (const CBox& strip : {CBox{sign.x - gap, sign.y, gap, sign.height}, CBox{sign.x + sign.width, sign.y, gap, sign.height}}) {
        if (!m_pPage->IsRectInPage(strip))
            continue;
        // Rows with ink are counted, not pixels: a thin stroke running sideways fills few rows
        // however long it is, while a letter fills many. A sign 40 high needs 20 such rows in one
        // strip.
        int inked = 0;
        for (int row = strip.y; row < strip.y + strip.height; ++row) {
            if (Ink(CBox{strip.x, row, strip.width, 1}) > 0)
                ++inked;
        }
        if (2 * inked >= sign.height)
            return true;
    }
    return false;
}

void CTrillChecker::Check(tarvix::SymbolData& result, const CBox& object)
{
    // Cleared before any test, so every early return leaves zeros and nothing of an earlier call
    // survives.
    result = tarvix::SymbolData();
    if (m_pPage == nullptr || !m_pPage->IsRectInPage(object))
        return;
    const int centre = (2 * object.x + object.width - 1) / 2;
    const int staves = m_pPage->GetStaveCount();
    if (staves == 0)
        return;
    // Not touching a staff, not below the last one.
    for (int n = 0; n < staves; ++n) {
        const CLocStave* stave = m_pPage->PeekStave(n);
        if (stave == nullptr || stave->m_params.m_pStaff == nullptr)
            continue;
        const TStaffCrossSection lines = LinesAt(*stave, centre);
        const TStaveRecord& staff = *stave->m_params.m_pStaff;
        // Both ends are inclusive, so an object whose last row is the top line already touches.
        // One level with the staff but beyond its left or right end passes.
        const bool rows = object.y <= lines.BottomLine() && object.y + object.height - 1 >= lines.TopLine();
        const bool columns = object.x <= staff.right && object.x + object.width - 1 >= staff.left;
        if (rows && columns)
            return;
    }
    const CLocStave* last = m_pPage->PeekStave(staves - 1);
    if (last == nullptr || object.y > LinesAt(*last, centre).BottomLine())
        return;
    // The reference staff: the first whose top line lies below the object.
    CLocStave* reference = nullptr;
    // The first match is the nearest staff below only because the staves are numbered from top to
    // bottom; the search for the staff above relies on the same order.
    for (int n = 0; n < staves && reference == nullptr; ++n) {
        CLocStave* stave = m_pPage->PeekStave(n);
        if (stave != nullptr && stave->m_params.m_pStaff != nullptr && LinesAt(*stave, centre).TopLine() > object.y)
            reference = stave;
    }
    if (reference == nullptr)
        reference = m_pPage->FindNearestStave(BoxToRect(object));
    if (reference == nullptr)
        return;
    // The staff above the object: the last whose bottom line lies above it.
    const CLocStave* above = nullptr;
    for (int n = 0; n < staves; ++n) {
        const CLocStave* stave = m_pPage->PeekStave(n);
        if (stave != nullptr && stave->m_params.m_pStaff != nullptr && LinesAt(*stave, centre).BottomLine() < object.y)
            above = stave;
    }
    const CLocStaveParams& params = reference->m_params;
    const int s = params.Spacing();
    CComponentExtractor* map = m_pPage->GetObjectMap();
    if (map == nullptr || s <= 0)
        return;

    // The first letter.
    const int a = (5 * s + 1) / 2;
    CBox sign{};
    // Only the left half is searched, so that the component found is the first letter and not the
    // one after it.
    const CPoint first = map->FindInk(CBox{object.x, object.y, object.width / 2, object.height});
    if (first.x >= 0) {
        map->SetSizeLimit(a, a);
        sign = map->GetObjectBox(first.x, first.y);
    }
    // Also catches the empty box left when no ink was found, which keeps the later divisions by
    // the height from dividing by zero.
    if (sign.height < s)
        return;
    CBox part{};
    if (FindRightPart(part, sign, params))
        sign = Union(sign, part);
    // The tail.
    const CBox look{sign.x + sign.width, sign.y + sign.height / 4, sign.height / 3, sign.height / 3};
    if (m_pPage->IsRectInPage(look)) {
        const CPoint tail = map->FindInk(look);
        if (tail.x >= 0) {
            map->SetSizeLimit(sign.height / 2, sign.height / 2);
            const CBox t = map->GetObjectBox(tail.x, tail.y);
            const int m = std::max(2, (sign.height + 4) / 8);
            // Specks and long flat pieces are not joined. For a sign 40 high, m is 5, so the piece
            // needs a box of 25 pixels or more and may be at most one and a half times as wide as
            // tall.
            if (t.height > 0 && t.width * t.height >= m * m && t.width * 1000 / t.height <= 1500)
                sign = Union(sign, t);
        }
    }

    // Proportions.
    if (sign.width < (3 * s + 2) / 4)
        return;
    const int ratio = sign.width * 1000 / sign.height;
    // A sign 40 high must be 32 to 60 wide.
    if (ratio < 800 || ratio > 1500)
        return;
    // Ink distribution: a trill's ink leans to the left and the top.
    if (sign.width >= 2) {
        const int half = sign.width / 2;
        // An odd width leaves its middle column out of both halves, so equal areas are compared;
        // equal ink passes.
        if (Ink(CBox{sign.x, sign.y, half, sign.height}) < Ink(CBox{sign.x + sign.width - half, sign.y, half, sign.height}))
            return;
    }
    if (sign.height >= 3) {
        const int third = sign.height / 3;
        const int top = Ink(CBox{sign.x, sign.y, sign.width, third});
        const int middle = Ink(CBox{sign.x, sign.y + (sign.height - third) / 2, sign.width, third});
        const int bottom = Ink(CBox{sign.x, sign.y + sign.height - third, sign.width, third});
        // The bottom third must outweigh both others to refuse, while for the columns below it is
        // enough that the right third outweighs one of them.
        if (bottom > top && bottom > middle)
            return;
    }
    if (sign.width >= 3) {
        const int third = sign.width / 3;
        const int left = Ink(CBox{sign.x, sign.y, third, sign.height});
        const int middle = Ink(CBox{sign.x + (sign.width - third) / 2, sign.y, third, sign.height});
        const int right = Ink(CBox{sign.x + sign.width - third, sign.y, third, sign.height});
        if (right > left || right > middle)
            return;
    }
    const CBox corner{sign.x, sign.y, sign.width / 2, sign.height / 4};
    const int cornerArea = corner.width * corner.height;
    // The top left corner must be a tenth black: a sign of 40 by 40 has a corner of 20 by 10,
    // which needs 20 black pixels.
    if (cornerArea <= 0 || Ink(corner) * 1000 / cornerArea < 100)
        return;
    if (InsideText(sign) || IsLyricWord(sign))
        return;
    // A letter of a word (lyrics between the staves, a tempo word) has
    // letters of half its height or more close beside it, whether or not a
    // text engine read its line; a trill sign stands alone, its wavy line
    // far lower than the sign.
    if (HasLetterBeside(sign, s))
        return;
    // A trill sign stands over the note it marks, on the staff below it;
    // what hangs nearer the bottom line of the staff above than the top
    // line of the staff below is that staff's lyrics or a word under it.
    if (above != nullptr && above != reference) {
        const int below = LinesAt(*reference, centre).TopLine() - (sign.y + sign.height - 1);
        const int under = sign.y - LinesAt(*above, centre).BottomLine();
        // With the upper staff's bottom line at 300, a sign on rows 320 to 359 and the lower top
        // line at 420, under is 20 and below is 61, so the sign is refused. A tie passes.
        if (under < below)
            return;
    }

    // The network, on a square twice the sign's larger side.
    tarvix::Tarvix* networks = m_pPage->m_pNetworks;
    const int k = 2 * std::max(sign.width, sign.height);
    const int cx = (2 * sign.x - 1 + sign.width) / 2;
    const int cy = (2 * sign.y - 1 + sign.height) / 2;
    CBox square{cx - k / 2, cy - k / 2, k, k};
    // A square crossing the page edge is emptied, so the network is not asked and the code stays
    // 0.
    if (!m_pPage->IsRectInPage(square))
        square = CBox{};
    // The box is filled in whatever the network answers, so a box with a size does not yet mean a
    // trill; the code decides.
    result.x = sign.x;
    result.y = sign.y;
    result.width = sign.width;
    result.height = sign.height;
    result.code = networks != nullptr && !square.IsEmpty()
                      ? networks->RecognizeTrill({square.x, square.y, square.width, square.height}).code
                      : 0;
}

} // namespace ov
