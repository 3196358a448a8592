#include "Recognition/locators/rests/MmrNumberReader.h"

#include "Recognition/PageRecognizer.h"
#include "Recognition/page/RlePage.h"
#include "Recognition/locators/StaffStep.h"
#include "Recognition/ocr/TextOcr.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace ov {

namespace {

// Paper kept around the ink read last.
constexpr int kInkMargin = 2;

} // namespace

CMmrNumberReader::CMmrNumberReader(const CRlePage* page, const TStaffRecord* staff, const CPageRecognizer* recognizer,
                                   tarvix::Tarvix* networks)
    : m_pPage(page)
    , m_pStaff(staff)
    , m_pRecognizer(recognizer)
    , m_pNetworks(networks)
{
    m_section.lineCount = 5;
    m_section.extra = 0;
}

bool CMmrNumberReader::InkRun(int x, int y, int& first, int& end) const
{
    first = y;
    end = 0;
    return m_pPage->GetColumnRun(x, first, end) == kRleInkRun && end > first;
}

bool CMmrNumberReader::IsPaper(int x, int from, int to) const
{
    for (int y = from; y < to;) {
        int first = y;
        int end = 0;
        const int kind = m_pPage->GetColumnRun(x, first, end);
        if (end <= y)
            return true;
        if (kind == kRleInkRun)
            return false;
        y = end;
    }
    return true;
}

int CMmrNumberReader::LineThickness() const
{
    return m_section.lineCount > 0 ? m_pStaff->lineInk / m_section.lineCount : 0;
}

bool CMmrNumberReader::Read(const CRect& area)
{
    if (m_pStaff == nullptr || m_pPage == nullptr || m_pStaff->FirstSample().lineCount != 5)
        return false;
    m_section.x = (area.left + area.right) / 2;
    if (GetStaffGeometryLinesAt(m_section, *m_pStaff) == 0)
        return false;
    if (IsRestBar(area)) {
        ReadDigits(area);
        return true;
    }
    // Church rests stand for their measures only under the number of a
    // multi-measure rest (alone, a breve rest fills a measure of 4/2); the
    // rests themselves tell how many, where a text engine may take a bold
    // digit for another.
    int measures = 0;
    if (!IsChurchRests(area, measures) || !HasNumberAbove())
        return false;
    m_number = measures;
    return true;
}

bool CMmrNumberReader::HasNumberAbove() const
{
    const int s = m_pStaff->spacing;
    const int line = GetStaffLineY(m_section, 0) - LineThickness();
    const CRect region(m_bar.left - s / 2, std::max(0, line - 3 * s), m_bar.right + s / 2, line);
    const CRect ink = InkBox(region);
    // The number is centred over the rests; a measure number or a word
    // beginning over the measure's start is not.
    const int offset = std::abs((ink.left + ink.right) - (m_bar.left + m_bar.right)) / 2;
    return !ink.IsRectEmpty() && 2 * ink.Height() >= s && ink.Height() <= 3 * s && line - ink.bottom <= 3 * s / 2
        && ink.Width() <= 2 * s && offset <= std::max<int>(s, m_bar.Width() / 2);
}

bool CMmrNumberReader::IsChurchRests(const CRect& area, int& measures)
{
    const int s = m_pStaff->spacing;
    const int t = LineThickness();
    if (s <= 0)
        return false;
    // The staff's own rows: the number stands just over its top line.
    const int top = GetStaffLineY(m_section, 0) - t;
    const int bottom = GetStaffLineY(m_section, 4) + t + 1;
    // A thick run is taller than a staff line by a third of a space; a
    // block is a stretch of columns each holding one thick run, all of
    // them keeping the rows of its middle column to a pixel. A scan's blur
    // and threshold leave the outermost column on either side ragged: it
    // holds less of those rows (or specks of paper inside them) and is
    // taken as the block's edge, not as a sign of its own.
    struct SBlock {
        int left = 0;
        int right = 0;
        int top = 0;
        int bottom = 0;
    };
    struct SRun {
        int top = 0;
        int bottom = 0;
    };
    std::vector<SBlock> blocks;
    std::vector<SRun> stretch;
    int stretchLeft = 0;
    measures = 0;
    bool longRest = false;
    // Ten times a length measured in spaces.
    const auto tenths = [s](int length) { return (10 * length + s / 2) / s; };
    const auto close = [&]() {
        if (stretch.empty())
            return true;
        const SRun middle = stretch[stretch.size() / 2];
        const auto keeps = [&](const SRun& run) {
            return std::abs(run.top - middle.top) <= 1 && std::abs(run.bottom - middle.bottom) <= 1;
        };
        const auto ragged = [&](const SRun& run) {
            return run.top >= middle.top - 1 && run.bottom <= middle.bottom + 1;
        };
        std::size_t first = 0;
        std::size_t last = stretch.size();
        if (last - first >= 3 && !keeps(stretch[first]) && ragged(stretch[first]))
            ++first;
        if (last - first >= 3 && !keeps(stretch[last - 1]) && ragged(stretch[last - 1]))
            --last;
        for (std::size_t i = first; i < last; ++i) {
            if (!keeps(stretch[i]))
                return false;
        }
        const SBlock block{stretchLeft + int(first), stretchLeft + int(last), middle.top, middle.bottom};
        stretch.clear();
        const int width = tenths(block.right - block.left);
        const int height = tenths(block.bottom - block.top - t);
        // Church rests hang from a staff line, and the breve and longa rests
        // reach down to another: the sides of a whole note sitting on the
        // top line, under the half of its ring above the staff, are blocks
        // of a breve rest's size that stand across the line.
        TStaffCrossSection lines = m_section;
        lines.x = (block.left + block.right) / 2;
        if (GetStaffGeometryLinesAt(lines, *m_pStaff) == 0)
            return false;
        const auto onLine = [&](int y) {
            for (int n = 0; n < lines.lineCount; ++n) {
                if (std::abs(y - GetStaffLineY(lines, n)) <= t + 1)
                    return true;
            }
            return false;
        };
        if (!onLine(block.top))
            return false;
        // A whole rest is up to one and a half spaces wide in the fonts
        // engravers use, and a scan's threshold may add a pixel at each end.
        const bool upright = width >= 3 && width <= 8 && onLine(block.bottom);
        if (upright && height >= 8 && height <= 13) {
            measures += 2;
            longRest = true;
        } else if (upright && height >= 17 && height <= 23) {
            measures += 4;
            longRest = true;
        } else if (width >= 9 && width <= 18 && height >= 3 && height <= 7) {
            measures += 1;
        } else {
            return false;
        }
        blocks.push_back(block);
        return true;
    };
    for (int x = area.left; x < area.right; ++x) {
        int runs = 0;
        SRun run;
        // Ink runs parted by a single row of paper are one run: a speck the
        // threshold left inside a block.
        int inkTop = -1;
        int inkBottom = -1;
        const auto endInk = [&]() {
            if (inkTop >= 0 && inkBottom - inkTop >= t + std::max(2, s / 3)) {
                ++runs;
                run = SRun{inkTop, inkBottom};
            }
            inkTop = -1;
        };
        for (int y = top; y < bottom;) {
            int first = y;
            int end = 0;
            const int kind = m_pPage->GetColumnRun(x, first, end);
            if (end <= y)
                break;
            if (kind == kRleInkRun) {
                if (inkTop < 0)
                    inkTop = first;
                inkBottom = end;
            } else if (end - first > 1 || end >= bottom) {
                endInk();
            }
            y = end;
        }
        endInk();
        if (runs > 1)
            return false;
        if (runs == 0) {
            if (!close())
                return false;
            continue;
        }
        // A rest stands free inside the area: ink at its edges is cut from
        // a sign beyond it.
        if (stretch.empty() && x == area.left)
            return false;
        if (stretch.empty())
            stretchLeft = x;
        stretch.push_back(run);
    }
    if (!stretch.empty())
        return false;
    if (!longRest || measures < 2)
        return false;
    m_bar = CRect(blocks.front().left, blocks.front().top, blocks.back().right, blocks.front().bottom);
    for (const SBlock& b : blocks) {
        m_bar.top = std::min<int>(m_bar.top, b.top);
        m_bar.bottom = std::max<int>(m_bar.bottom, b.bottom);
    }
    return true;
}

int CMmrNumberReader::FindEndStroke(int middleY, int from, int last, int line1Y, int line3Y) const
{
    const int t = LineThickness();
    for (int x = from; x <= last; ++x) {
        int first = 0;
        int end = 0;
        if (InkRun(x, middleY, first, end) && std::abs(first - line1Y) <= t && end >= line3Y - t
            && end <= line3Y + t + 2)
            return x;
    }
    return -1;
}

bool CMmrNumberReader::IsRestBar(const CRect& area)
{
    const int y1 = GetStaffLineY(m_section, 1);
    const int y2 = GetStaffLineY(m_section, 2);
    const int y3 = GetStaffLineY(m_section, 3);
    const int lines = std::max<int>(m_section.lineCount, 1);
    const int t = LineThickness();
    const auto endStroke = [&](int x) {
        int first = 0;
        int end = 0;
        return InkRun(x, y2, first, end) && std::abs(first - y1) <= t && end >= y3 - t && end <= y3 + t + 2;
    };
    m_bar.top = y1;
    m_bar.bottom = y3;
    int a = area.left;
    while (area.right >= a) {
        // The left end stroke, widened over the columns beside it.
        const int stroke = FindEndStroke(y2, a, area.right, y1, y3);
        if (stroke < 0)
            return false;
        int left = stroke;
        int first = 0;
        int end = 0;
        while (left - 1 >= a && InkRun(left - 1, y2, first, end) && end - first > t + 1)
            --left;
        int right = stroke + 1;
        while (right <= area.right && endStroke(right))
            ++right;
        m_bar.left = left;
        m_bar.right = right;
        const double l = double(right - stroke) / double(right - left);
        if (l < 0.33) {
            a = std::max(m_bar.right, a + 1);
            continue;
        }
        // The bar on the middle line.
        int good = 0;
        int bad = 0;
        bool failed = false;
        int x = m_bar.right;
        for (; x < area.right; ++x) {
            if (!InkRun(x, y2, first, end)) {
                failed = good == 0;
                break;
            }
            if (end - first <= t + 2) {
                failed = true;
                break;
            }
            if (good > 0 && (first <= y1 + t || end >= y3 - t))
                break;
            // The bar stands alone between the second and fourth lines: a
            // beam on the middle line between two stems has the stems' other
            // beam or their heads beside it.
            TStaffCrossSection column = m_section;
            column.x = x;
            GetStaffGeometryLinesAt(column, *m_pStaff);
            const bool inside = first >= (y1 + y2) / 2 && end <= (y2 + y3) / 2
                                && end - first >= 3 * m_pStaff->lineInk / lines
                                && IsPaper(x, GetStaffLineY(column, 1) + t, first)
                                && IsPaper(x, end, GetStaffLineY(column, 3) - t);
            (inside ? good : bad) += 1;
            m_bar.right = x + 1;
        }
        if (x >= area.right && good == 0)
            failed = true;
        const double h = good + bad > 0 ? double(good) / double(good + bad) : 0.0;
        if (failed || h < 0.4) {
            a = std::max(x + 1, a + 1);
            continue;
        }
        // The closing stroke.
        int total = 0;
        int columns = 0;
        for (x = m_bar.right; x <= area.right && InkRun(x, y2, first, end) && end - first > t + 2; ++x) {
            total += (std::abs(first - y1) <= t ? 1 : 0) + (std::abs(end - y3) <= t ? 1 : 0);
            ++columns;
            m_bar.right = x + 1;
        }
        // No closing column: no closing stroke, so no rest.
        const double q = columns > 0 ? (total / 2.0) / columns : 0.0;
        if (q != 0.0 && q >= 0.5 && 0.4 * h + 0.3 * l + 0.3 * q >= 0.47)
            return true;
        a = std::max(m_bar.right, a + 1);
    }
    return false;
}

bool CMmrNumberReader::ReadDigits(const CRect& area)
{
    const int w = m_bar.right - m_bar.left;
    CRect region(m_bar.left + w / 4, area.top, m_bar.right - w / 4, GetStaffLineY(m_section, 0));
    const int width = region.right - region.left;
    const auto rowInk = [&](int y) {
        const std::uint16_t* record = m_pPage->GetRowRecord(y);
        return record != nullptr ? int(CRlePage::CountBlackInLine(region.left, region.right, record)) : 0;
    };
    if (width > 0) {
        while (region.top > 0 && 10 * rowInk(region.top - 1) >= width)
            --region.top;
        while (region.bottom > region.top && 10 * rowInk(region.bottom - 1) >= 9 * width)
            --region.bottom;
    }
    region.top = std::max(0, region.top - 5);
    m_number = 0;
    int digits = 0;
    if (width > 0 && region.bottom > region.top) {
        const int choice = m_pRecognizer != nullptr ? m_pRecognizer->GetOptions().textEngine : kOwnTextEngine;
        const std::unique_ptr<CTextOcr> engine = CTextOcr::CreateEngine(m_pNetworks, nullptr, choice);
        if (engine != nullptr) {
            const auto takeDigits = [&](std::size_t from) {
                const std::vector<TOcrSymbol>& symbols = engine->GetSymbolResults();
                for (std::size_t i = from; i < symbols.size() && digits < kMaxDigits; ++i) {
                    const TOcrSymbol& symbol = symbols[i];
                    int digit = symbol.Recognized.GetLength() > 0 ? DigitOf(symbol.Recognized[0]) : -1;
                    if (digit < 0 && symbol.Alternative.GetLength() > 0)
                        digit = DigitOf(symbol.Alternative[0]);
                    if (digit < 0)
                        continue;
                    m_number = m_number * 10 + digit;
                    ++digits;
                }
            };
            engine->RecognizeRegion(m_pictures, region);
            takeDigits(0);
            // A lone digit may make no text line of its own for the region's
            // layout: the region is read once more as one short item.
            if (digits == 0) {
                const std::size_t before = engine->GetSymbolResults().size();
                engine->RecognizeShortText(m_pictures, region);
                takeDigits(before);
            }
            // A lone digit a staff space high with much paper around it may
            // still be taken for a letter (a 4 for an "a"): the ink's own box
            // is read as one short item last.
            CRect ink = InkBox(region);
            if (digits == 0 && !ink.IsRectEmpty()) {
                ink.InflateRect(kInkMargin, kInkMargin);
                const std::size_t before = engine->GetSymbolResults().size();
                engine->RecognizeShortText(m_pictures, ink);
                takeDigits(before);
            }
        }
    }
    if (m_number == 0) {
        m_number = kDefaultNumber;
        return false;
    }
    return true;
}

CRect CMmrNumberReader::InkBox(const CRect& region) const
{
    CRect ink;
    for (int y = std::max(0, int(region.top)); y < region.bottom; ++y) {
        const std::uint16_t* record = m_pPage->GetRowRecord(y);
        if (record == nullptr || CRlePage::CountBlackInLine(region.left, region.right, record) == 0)
            continue;
        ink.top = ink.IsRectEmpty() ? y : ink.top;
        ink.bottom = y + 1;
        ink.left = region.left;
        ink.right = region.right;
    }
    if (ink.IsRectEmpty())
        return CRect();
    const auto columnInk = [&](int x) {
        const std::uint16_t* record = m_pPage->GetColumnRecord(x);
        return record != nullptr ? int(CRlePage::CountBlackInLine(ink.top, ink.bottom, record)) : 0;
    };
    while (ink.left < ink.right && columnInk(ink.left) == 0)
        ++ink.left;
    while (ink.right > ink.left && columnInk(ink.right - 1) == 0)
        --ink.right;
    return ink;
}

int CMmrNumberReader::DigitOf(char character)
{
    if (character >= '0' && character <= '9')
        return character - '0';
    switch (character) {
    case 'B':
        return 9;
    case 'I':
    case 'l':
    case 't':
        return 1;
    case 'O':
        return 0;
    case 'g':
        return 3;
    default:
        return -1;
    }
}

} // namespace ov
