// CENFOldRecord: the values derived from a record's fields, and the control
// points of slurs and ties.

#include "Score/OldFiles/ENFOldRecord.h"

#include "Score/Format/ScoreKind.h"
#include "Score/OldFiles/OldBarlineType.h"

#include <cmath>

namespace ov {

namespace {

// Two bits of an articulation byte: the first alone is below, both above.
BYTE OldArticulationPair(int byte, int highBit)
{
    // With highBit 7, 0xC0 gives 1, 0x80 gives 255, and 0x40 alone gives 0.
    const bool high = (byte & (1 << highBit)) != 0;
    const bool low = (byte & (1 << (highBit - 1))) != 0;
    if (!high)
        return 0;
    return low ? 1 : 255;
}

// The nearer integer with halves upward for positive values; negative values
// truncated.
long long OldSlurNear(double value)
{
    // 2.5 gives 3, because the distances up and down are equal, while -2.5 gives -2.
    const double whole = std::trunc(value);
    return static_cast<long long>(whole) + ((whole + 1 - value) <= (value - whole) ? 1 : 0);
}

} // namespace

int CENFOldRecord::Kind() const
{
    if (kind != MakeKind("tril"))
        return keyKind;
    switch (value) {
    case 1:
        return 0;
    case 2:
        return 128;
    case 4:
        return 32;
    case 6:
        return 8;
    default:
        // A trill body does not set keyKind, so an unlisted code gives 0, the same as code 1.
        return keyKind;
    }
}

int CENFOldRecord::BarlineKind() const
{
    return kind == MakeKind("barl") ? OldBarlineType(value) : 1;
}

DWORD CENFOldRecord::EndingMask() const
{
    const int first = number & 15;
    const int endings = number2;
    if (first == 0 || endings <= 0)
        return 0;
    DWORD mask = 0;
    // A first ending of 2 with a count of 2 sets bits 1 and 2, mask 6, for endings 2 and 3. The
    // count can reach 255, so the modulo keeps the shift below the mask's width.
    for (int bit = first - 1; bit <= first + endings - 2; ++bit)
        mask |= DWORD{ 1 } << (bit % 32);
    return mask;
}

int CENFOldRecord::Fermata() const
{
    switch (fermata & 3) {
    case 3:
        return 1;
    case 2:
        return 255;
    default:
        return 0;
    }
}

void CENFOldRecord::Articulations(std::array<BYTE, kArticulationEntries>& entries) const
{
    entries[0] = OldArticulationPair(articA, 7);
    entries[1] = OldArticulationPair(articA, 3);
    entries[2] = OldArticulationPair(articA, 1);
    entries[3] = OldArticulationPair(articD, 7);
    entries[4] = OldArticulationPair(articA, 5);
    entries[5] = OldArticulationPair(articB, 7);
    entries[6] = OldArticulationPair(articC, 7);
    entries[7] = static_cast<BYTE>(articE & 7);
    // Bit 6 is tested first and wins when both bits are set.
    entries[8] = (fermata & 0x40) != 0 ? 254 : (fermata & 0x80) != 0 ? 255 : 0;
}

void CENFOldRecord::TupletText(int& n, int& m, CString& text) const
{
    n = paramA;
    m = paramB;
    // For these ratios the text shows n alone: 3 and 2 give "3", while 7 and 4 give "7:4". The
    // numbers n and m are returned either way.
    static constexpr int kShortTexts[][2] = { { 2, 3 }, { 3, 2 }, { 4, 3 }, { 5, 4 }, { 6, 4 }, { 7, 2 } };
    for (const auto& pair : kShortTexts) {
        if (pair[0] == n && pair[1] == m) {
            text.Format("%i", n);
            return;
        }
    }
    text.Format("%i:%i", n, m);
}

bool CENFOldRecord::IsRest() const
{
    return kind == MakeKind("stem") && stemFlags == 0;
}

bool CENFOldRecord::IsStemUp() const
{
    return kind == MakeKind("stem") && (stemFlags & 8) != 0;
}

bool ComputeSlurControls(SOldSlurSegment& segment, bool isTie)
{
    const SOldPoint a = segment[0];
    const SOldPoint b = segment[3];
    // Coinciding ends would make the length 0, and it is divided by below.
    if (a == b)
        return false;
    const long long ax = a.x;
    const long long ay = a.y;
    const long long bx = b.x;
    const long long by = b.y;
    const double dx = static_cast<double>(bx - ax);
    const double dy = static_cast<double>(by - ay);
    // Finds a point beside the middle, offset at a right angle by 0.4 of the distance between the
    // ends; each control then lies a fraction u of the way from its end towards it. For a slur
    // from (0, 0) to (1000, 0) that point is (500, -400), u is 0.13, and the controls are (65,
    // -52) and (935, -52).
    const long long mx = OldSlurNear(dy * 0.8 * 0.5) + (ax + bx) / 2;
    const long long my = (ay + by) / 2 - OldSlurNear(dx * 0.8 * 0.5);
    const double length = std::sqrt(dx * dx + dy * dy);
    double u = 0;
    double cap = 0;
    if (isTie) {
        u = 140 / length;
        // Ratios between 0.1 and 1 are squeezed into 0.1 to 0.5: a length of 280 gives 0.5, which
        // becomes about 0.28. The cap of 0.6 thus applies only to ties of length 140 or less,
        // whereas the slur cap takes hold at 260.
        if (u > 0.1 && u < 1)
            u = (u - 0.1) * 0.4 / 0.9 + 0.1;
        cap = 0.6;
    } else {
        u = 130 / length;
        cap = 0.5;
    }
    if (u >= cap)
        u = cap;
    const auto control = [u](long long from, long long towards) {
        return static_cast<int>(std::trunc(static_cast<double>(towards - from) * u + static_cast<double>(from)));
    };
    segment[1] = { control(ax, mx), control(ay, my) };
    segment[2] = { control(bx, mx), control(by, my) };
    return true;
}

} // namespace ov
