#include "Recognition/classification/SymbolNetGlue.h"

#include "Recognition/RecognitionGeometry.h"
#include "Recognition/classification/ComponentExtractor.h"
#include "Recognition/classification/StaffLineRuns.h"
#include "Recognition/classification/rests/BlockRestKind.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/locators/StaffStep.h"
#include "Recognition/networks/Tarvix.h"
#include "Recognition/networks/TarvixCImg.h"

#include <algorithm>
#include <cstddef>
#include <tuple>
#include <utility>
#include <vector>

namespace ov {

namespace {

bool SameBox(const CBox& a, const CBox& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

CBox ResultBox(const tarvix::SymbolData& result)
{
    return CBox{result.x, result.y, result.width, result.height};
}

// Paints the stretches of the staff lines' runs, cut to the columns given,
// with the value.
void PaintRuns(tarvix::Image& image, const CStaffLineRuns& runs, const std::vector<TLineRunStretch>& stretches,
               int left, int right, unsigned char value)
{
    for (const TLineRunStretch& stretch : stretches) {
        const std::vector<CBox>& line = runs.GetRuns(stretch.staff, stretch.line);
        for (int i = stretch.begin; i < stretch.end; ++i) {
            const CBox& run = line[std::size_t(i)];
            if (run.x < left || run.x > right || run.x >= image.width())
                continue;
            for (int y = std::max(0, run.y); y < run.y + run.height && y < image.height(); ++y)
                image(static_cast<unsigned>(run.x), static_cast<unsigned>(y)) = value;
        }
    }
}

// Paints black the runs in the piece's columns of the crossing stretches
// and those in the column just beside either side of the piece that are
// more than a pixel thicker than their line: such a run holds ink of a
// symbol touching the line.
void RestoreRuns(tarvix::Image& image, const CStaffLineRuns& runs, const std::vector<TLineRunStretch>& stretches,
                 const CBox& piece)
{
    for (const TLineRunStretch& stretch : stretches) {
        const std::vector<CBox>& line = runs.GetRuns(stretch.staff, stretch.line);
        const int thickest = runs.GetUsualThickness(stretch.staff, stretch.line) + 1;
        for (int i = stretch.begin; i < stretch.end; ++i) {
            const CBox& run = line[std::size_t(i)];
            const bool inside = run.x >= piece.x && run.x < piece.x + piece.width;
            const bool next = run.x == piece.x - 1 || run.x == piece.x + piece.width;
            if ((!inside && !(next && run.height > thickest)) || run.x < 0 || run.x >= image.width())
                continue;
            for (int y = std::max(0, run.y); y < run.y + run.height && y < image.height(); ++y)
                image(static_cast<unsigned>(run.x), static_cast<unsigned>(y)) = 0;
        }
    }
}

// Growing a piece stops after this many rounds.
constexpr int kMaxRounds = 64;

// The accidental kinds of the network's classes 120 to 124.
int AccidentalFlag(int code)
{
    static const int flags[] = {128, 32, 8, 48, 192};
    return flags[code - 120];
}

} // namespace

CSymbolNetGlue::CSymbolNetGlue(tarvix::Tarvix* engine)
    : m_pEngine(engine)
{
    Clear();
}

CSymbolNetGlue::~CSymbolNetGlue() = default;

void CSymbolNetGlue::Clear()
{
    for (std::vector<CBox>* list : {&m_input, &m_inside, &m_region, &m_toGrow, &m_components, &m_regionComponents,
                                    &m_otherComponents, &m_networkCandidates})
        list->clear();
    for (std::vector<TSymbolResult>* list : {&m_uncertain, &m_accepted, &m_placed, &m_rejected})
        list->clear();
    m_accidentals.clear();
}

void CSymbolNetGlue::ClassifyCandidates(const std::vector<CBox>& candidates)
{
    Clear();
    m_input = candidates;
    if (m_pNetworkImage == nullptr || m_pPage == nullptr)
        return;
    const int width = m_pNetworkImage->width();
    const int height = m_pNetworkImage->height();
    for (const CBox& box : m_input) {
        if (box.width <= 0 || box.height <= 0 || box.x < 0 || box.y < 0 || box.x + box.width > width
            || box.y + box.height > height)
            continue;
        m_inside.push_back(box);
        (m_pPage->IsInTakenRegion(box) ? m_region : m_toGrow).push_back(box);
    }

    if (m_pLineRuns == nullptr || m_pComponentImage == nullptr) {
        m_components = m_toGrow;
    } else {
        // The working copy without staff lines.
        m_work = std::make_unique<tarvix::Image>(*m_pComponentImage);
        for (int n = 0; n < m_pLineRuns->GetStaffCount(); ++n) {
            for (int j = 0; j < m_pLineRuns->GetLineCount(n); ++j) {
                const std::vector<CBox>& line = m_pLineRuns->GetRuns(n, j);
                PaintRuns(*m_work, *m_pLineRuns, {{n, j, 0, static_cast<int>(line.size())}}, 0, m_work->width(),
                          255);
            }
        }
        m_extractor = std::make_unique<CComponentExtractor>(m_work.get());
        for (const CBox& box : m_toGrow) {
            const CBox grown = GrowComponent(box);
            auto place = std::lower_bound(m_components.begin(), m_components.end(), grown,
                                          [](const CBox& a, const CBox& b) {
                                              return std::tie(a.x, a.y) < std::tie(b.x, b.y);
                                          });
            bool known = false;
            for (auto it = place; it != m_components.end() && it->x == grown.x && it->y == grown.y && !known; ++it)
                known = SameBox(*it, grown);
            if (!known)
                m_components.insert(place, grown);
        }
    }

    for (const CBox& box : m_components) {
        if (m_pPage->IsInTakenRegion(box)) {
            m_regionComponents.push_back(box);
            continue;
        }
        const CLocStave* stave = m_pPage->FindNearestStave(BoxToRect(box));
        const int space = stave != nullptr ? stave->m_params.Spacing() : 0;
        const int half = static_cast<int>(0.5 * space);
        const bool plausible = half < box.height && half < box.width && box.width < static_cast<int>(5.5 * space)
                               && box.height < 10 * space;
        (plausible ? m_networkCandidates : m_otherComponents).push_back(box);
    }

    if (m_pEngine == nullptr)
        return;
    for (const CBox& box : m_networkCandidates) {
        TSymbolResult result = m_pEngine->RecognizeMusicalSymbol({box.x, box.y, box.width, box.height});
        if (!result)
            continue;
        (result->confidence >= 0.5f ? m_accepted : m_uncertain).push_back(result);
    }
}

CBox CSymbolNetGlue::GrowComponent(const CBox& box)
{
    if (m_work == nullptr || m_extractor == nullptr)
        return box;
    const CPoint seed = FindHighestInk(*m_work, box);
    if (seed.x < 0)
        return CBox{-1, -1, -1, -1};
    const CLocStave* stave = m_pPage->FindStaveNearRect(BoxToRect(box));
    if (stave == nullptr)
        return box;
    const CPoint lines = stave->GetLineSpan((2 * box.x + box.width - 1) / 2);
    const int staffHeight = lines.y - lines.x;
    if (staffHeight <= 0)
        return box;
    CBox window;
    window.x = seed.x - staffHeight / 2 < 1 ? 0 : seed.x - staffHeight / 2;
    window.width = std::min(staffHeight, m_work->width() - window.x);
    window.y = seed.y - staffHeight;
    window.height = 2 * staffHeight;
    CBox previous{};
    // Each round puts back the staff lines crossing the piece, until it
    // stops growing or the rounds run out. Erasing the lines also cuts a
    // symbol's ink that lies on a line (the bars of a sharp in a space, a
    // quarter rest's tip touching a line): the runs beside the piece that
    // are thicker than their line are put back too, so that the piece grows
    // over them column by column until it is whole.
    for (int round = 0;; ++round) {
        const CBox grown = m_extractor->Extract(seed.x, seed.y, &window);
        if ((round > 0 && SameBox(grown, previous)) || m_pLineRuns == nullptr || round >= kMaxRounds)
            return grown;
        previous = grown;
        std::vector<TLineRunStretch> crossing;
        m_pLineRuns->CollectCrossingRuns(CBox{grown.x - 1, grown.y - 1, grown.width + 2, grown.height + 3}, crossing);
        if (crossing.empty())
            return grown;
        RestoreRuns(*m_work, *m_pLineRuns, crossing, grown);
    }
}

bool CSymbolNetGlue::CheckRestBetweenLines(const tarvix::SymbolData& result, int& value)
{
    const CBox box = ResultBox(result);
    int index = -1;
    CLocStave* stave = m_pPage->FindNearestStave(BoxToRect(box), &index);
    if (stave == nullptr || stave->m_params.m_pStaff == nullptr)
        return false;
    TStaffCrossSection section;
    section.x = (2 * box.x + box.width - 1) / 2;
    section.lineCount = 5;
    GetStaffGeometryLinesAt(section, *stave->m_params.m_pStaff);
    if (section.lineCount != 5)
        return false;
    const int top = section.lineY[0];
    const int bottom = section.lineY[4];
    const int space = stave->m_params.Spacing();
    if (top > bottom || box.height > space || box.width > 2 * space || box.width <= box.height)
        return false;
    // A block rest hangs from the second line or sits on the third, unless
    // it is a second voice's rest, moved out of the other voice's way: then
    // it stands in one of the two spaces (ledger positions) just above or
    // below the staff.
    const int above = section.lineY[1] - top;
    const int below = bottom - section.lineY[3];
    const std::pair<int, int> bands[] = {{section.lineY[1], section.lineY[2]},
                                         {top - 2 * above, top - above},
                                         {top - above, top},
                                         {bottom, bottom + below},
                                         {bottom + below, bottom + 2 * below}};
    for (const auto& [upper, lower] : bands) {
        const CBox band{box.x, upper, box.width, lower - upper + 1};
        if (upper < lower && box.VerticalOverlap(band) >= 0.7 * box.height) {
            // The nearer the block stands to a side of its band, the more
            // firmly it holds to that side's line.
            const int gapAbove = box.y - upper;
            const int gapBelow = lower - (box.y + box.height) + 1;
            value = BlockRestKind(-gapAbove, -gapBelow, kDurationHalf);
            return true;
        }
    }
    return false;
}

bool CSymbolNetGlue::AddPedal(const tarvix::SymbolData& result)
{
    const CBox box = ResultBox(result);
    int index = -1;
    CLocStave* stave = m_pPage->FindNearestStave(BoxToRect(box), &index);
    if (!m_recognizePedals || stave == nullptr || stave->m_params.m_pStaff == nullptr)
        return false;
    TStaffCrossSection section;
    section.x = (2 * box.x + box.width - 1) / 2;
    section.lineCount = 5;
    GetStaffGeometryLinesAt(section, *stave->m_params.m_pStaff);
    const int staffHeight = section.BottomLine() - section.TopLine();
    const int space = stave->m_params.Spacing();
    if (section.BottomLine() >= box.y || box.width >= staffHeight || box.height >= staffHeight || space >= box.height)
        return false;
    // A mark overlapping one already held by 700 per mille of its area or
    // more is that mark again.
    CLocMgr& pedals = result.code == 158 ? static_cast<CLocMgr&>(m_pPage->m_pedalPed)
                                         : static_cast<CLocMgr&>(m_pPage->m_pedalStar);
    if (pedals.MaxOverlap(box) * 1000.0 < 700.0 * box.width * box.height)
        pedals.AddItem(index, BoxToRect(box), 0);
    return true;
}

bool CSymbolNetGlue::Dispatch(const TSymbolResult& result)
{
    const int code = result->code;
    const CBox box = ResultBox(*result);
    if (code == 112 || code == 113) {
        int value = 0;
        int index = -1;
        if (!CheckRestBetweenLines(*result, value) || m_pPage->FindNearestStave(BoxToRect(box), &index) == nullptr)
            return false;
        m_pPage->m_rests.AddRest(index, BoxToRect(box), value, 0);
        return true;
    }
    if (code >= 114 && code <= 119) {
        int index = -1;
        CLocStave* stave = m_pPage->FindNearestStave(BoxToRect(box), &index);
        if (stave == nullptr)
            return false;
        const int space = stave->m_params.Spacing();
        const CRect rect = BoxToRect(box);
        bool fits = false;
        int value = 0;
        switch (code) {
        case 114:
            fits = 1.5 * space < box.height && space / 2 < box.width && stave->IsWithinLines(rect, space / 2);
            value = 4;
            break;
        case 115:
            fits = 1.5 * space < box.height && stave->IsWithinLines(rect, space / 2);
            value = 5;
            break;
        case 116:
            fits = 2 * space < box.height && stave->IsWithinLines(rect, space / 2);
            value = 6;
            break;
        default:
            // The 64th and 128th rest shapes too are filed as thirty-second
            // rests, the shortest duration the score holds.
            fits = stave->IsWithinLines(rect, 0) && 2 * space < box.height;
            value = 7;
            break;
        }
        if (!fits)
            return false;
        m_pPage->m_rests.AddRest(index, rect, value, 0);
        return true;
    }
    if (code == 158 || code == 159)
        return AddPedal(*result);
    return false;
}

void CSymbolNetGlue::DispatchResults()
{
    m_placed.clear();
    m_rejected.clear();
    m_accidentals.clear();
    if (m_pPage == nullptr)
        return;
    for (const TSymbolResult& result : m_accepted) {
        const int code = result->code;
        if (code >= 120 && code <= 124) {
            TGlueAccidental entry;
            entry.x = result->x + result->width - 1;
            entry.y = code == 121 || code == 123 ? result->y + (2 * result->height) / 3
                                                 : (2 * result->y + result->height - 1) / 2;
            entry.flag = AccidentalFlag(code);
            entry.result = result;
            m_accidentals.push_back(entry);
            continue;
        }
        (Dispatch(result) ? m_placed : m_rejected).push_back(result);
    }
    AttachAccidentals();
}

void CSymbolNetGlue::AttachAccidentals()
{
    for (const TGlueAccidental& entry : m_accidentals) {
        const CBox box = ResultBox(*entry.result);
        CLocStave* stave = m_pPage->FindNearestStave(BoxToRect(box));
        TLocNote* note = nullptr;
        if (stave != nullptr && stave->m_params.Spacing() / 2 < box.width) {
            note = stave->FindNoteAtStep(CPoint(entry.x, entry.y));
            // An accidental standing over a note rather than before one
            // is an editor's: it alters that note as one before it would.
            if (note == nullptr)
                note = stave->FindNoteUnderSign(BoxToRect(box));
        }
        if (note != nullptr && note->accidentalKind == -1) {
            note->SetAccidental(entry.flag, BoxToRect(box), 0);
            m_placed.push_back(entry.result);
        } else {
            m_rejected.push_back(entry.result);
        }
    }
}

} // namespace ov
