// CScoreBuilder: the creators that work on whole measure columns: barlines
// (splitting a column where a barline was found inside it), volta endings
// and jump signs on barlines, measure repeats and multi-measure rests.

#include "Recognition/builder/ScoreBuilder.h"

#include "Mac/MacMFC/Rect.h"
#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/JumpChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/Chunks/JumpSymbolOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/RecogRect.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>

namespace ov {

namespace {

// Jump types: a coda, and the coda sign that also closes (the stronger).
constexpr int kJumpCoda = 8;
constexpr int kJumpCodaStrong = 9;
// The number of an ending that was not read.
constexpr DWORD kUnreadEnding = 255;

// The column's barline nearer to the offset.
CBarlineChunk* NearerBarline(const CSystem& column, int offset)
{
    return offset < column.GetWidth() / 2 ? column.GetLeftBarline() : column.GetRightBarline();
}

} // namespace

CBarlineChunk* CScoreBuilder::AddBarlines(int n, int x, int width)
{
    const CPageSystem* system = GetSystemGeometry(n);
    const CPageStaff* firstStaff = system != nullptr ? system->GetStaff(0) : nullptr;
    CSystemManager* grid = m_pPart != nullptr ? m_pPart->GetSystemManager() : nullptr;
    int c = 0;
    // The barline locator gives x from the staff's left end, where the
    // system's first column starts.
    CSystem* column = FindColumnAt(n, ToScoreUnits(x), &c);
    if (column == nullptr || firstStaff == nullptr || grid == nullptr)
        return nullptr;
    // Within half a staff height of a barline that is there already.
    const int near = ToScoreUnits((firstStaff->m_box.bottom - firstStaff->m_box.top) / 2);
    const int columnWidth = column->GetWidth();
    if (c < near)
        return column->GetLeftBarline();
    if (columnWidth - c < near
        || (width >= 0 && IsLastColumnOfSystem(column) && columnWidth - c < ToScoreUnits(width)))
        return column->GetRightBarline();

    CSystem* split = grid->AddSystem(*m_pRecorder, grid->GetSystemIndex(column) + 1, false);
    if (split == nullptr)
        return nullptr;
    for (int row = 0; row < column->GetMeasureCount() && row < split->GetMeasureCount(); ++row) {
        CMeasure* old = column->GetMeasure(row);
        CMeasure* added = split->GetMeasure(row);
        if (old == nullptr || added == nullptr)
            continue;
        for (const int param : { CMeasure::kSpaceAbove, CMeasure::kSpaceBelow, CMeasure::kLineSpacing })
            added->SetParam(*m_pRecorder, param, old->GetParam(param));
        added->SetStaffLines(old->GetParam(CMeasure::kLineCount));
        // The page rectangle is cut where the column is.
        const CRecogRect rect = old->GetRecogRect();
        if (rect.HasPage() && columnWidth > 0) {
            const int cut = rect.GetLeft() + static_cast<int>(static_cast<long long>(c)
                                                                * (rect.GetRight() - rect.GetLeft()) / columnWidth);
            old->SetRecogRect(CRecogRect(rect.GetLeft(), rect.GetTop(), cut, rect.GetBottom(), rect.GetPage()));
            added->SetRecogRect(CRecogRect(cut, rect.GetTop(), rect.GetRight(), rect.GetBottom(), rect.GetPage()));
        }
    }
    split->SetWidth(columnWidth - c);
    column->SetWidth(c);
    SetVisibleRows(split, system->GetStaffCount());
    // The new column takes a fresh barline at its right, where the split
    // column's right barline stood, and that barline moves to the split
    // point: the type read for the place it stood at stays at that place.
    // (The locator hands barlines over from right to left, so a repeat or
    // final barline read first would otherwise end up at the next barline
    // to its left and be overwritten there.)
    CBarlineChunk* moved = split->GetLeftBarline();
    CBarlineChunk* right = split->GetRightBarline();
    if (moved != nullptr && right != nullptr && moved != right && moved->GetType() != CBarlineChunk::kSingle) {
        CBarlineChunk::SetParam(*right, *m_pRecorder, 0, moved->GetType());
        CBarlineChunk::SetParam(*moved, *m_pRecorder, 0, CBarlineChunk::kSingle);
    }
    return moved;
}

CBarlineChunk* CScoreBuilder::BarlineAt(int n, int x) const
{
    int offset = 0;
    const CSystem* column = FindColumnAt(n, ToScoreUnits(x) - SystemLeft(n), &offset);
    return column != nullptr ? NearerBarline(*column, offset) : nullptr;
}

bool CScoreBuilder::AddEnding(int n, const CRect& rect, bool hasStart, bool hasEnd, int number)
{
    CBarlineChunk* start = hasStart ? BarlineAt(n, rect.left) : nullptr;
    CBarlineChunk* end = hasEnd ? BarlineAt(n, rect.right) : nullptr;
    if (start != nullptr)
        CBarlineChunk::SetEndingPasses(*start, *m_pRecorder, number == 0 ? kUnreadEnding : static_cast<DWORD>(number));
    if (end != nullptr)
        CBarlineChunk::SetEndingEnd(*end, *m_pRecorder, true);
    return start != nullptr || end != nullptr;
}

CJumpChunk* CScoreBuilder::AddJump(int n, const CRect& rect, int type)
{
    CBarlineChunk* barline = BarlineAt(n, (rect.left + rect.right) / 2);
    if (barline == nullptr || barline->HasJump(type) || (type == kJumpCoda && barline->HasJump(kJumpCodaStrong)))
        return nullptr;
    // The stronger coda takes the place of a plain one.
    if (type == kJumpCodaStrong) {
        if (CJumpChunk* coda = barline->FindJumpByType(kJumpCoda))
            coda->Detach(true);
    }
    return InsertJumpSymbol(*barline, NewId(), type);
}

CMeasure* CScoreBuilder::AddMeasureRepeat(int n, const CRect& rect, int kind)
{
    CMeasure* measure = MeasureAtPixel(n, (rect.left + rect.right) / 2, nullptr);
    if (measure == nullptr || (kind != 0 && !measure->GetChunks().empty()))
        return nullptr;
    measure->SetRepeatLast(*m_pRecorder, true);
    return measure;
}

CSystem* CScoreBuilder::AddMultiMeasureRest(int n, const CRect& rect, int count)
{
    const int x = (rect.left + rect.right) / 2;
    CSystem* column = FindColumnAt(n, ToScoreUnits(x) - SystemLeft(n), nullptr);
    CMeasure* own = MeasureAtPixel(n, x, nullptr);
    if (column == nullptr || own == nullptr)
        return nullptr;
    // The signs with a margin as wide as they are tall: a church rest's
    // strokes may be read as stems beside them.
    const int margin = rect.bottom - rect.top;
    m_multiRestSigns.push_back(SMultiRestSign{own, rect.left - margin, rect.right + margin});
    // The rest silences every staff of its column, and each staff shows it
    // at one place. Read on fewer than half of them while another plays a
    // note away from the signs, it is other ink: a beam between two stems,
    // or a whole note on a line. The staves export their rests one after
    // the other, so the column is judged again at each, and the last one
    // settles it.
    if (!HoldsMultiRest(n, *column)) {
        if (column->GetMultiRest() != 0)
            column->SetMultiRest(*m_pRecorder, 0);
        return nullptr;
    }
    column->SetMultiRest(*m_pRecorder, count);
    return column;
}

bool CScoreBuilder::HoldsMultiRest(int n, const CSystem& column) const
{
    const std::vector<SMultiRestSign>& signs = m_multiRestSigns;
    const auto shows = [&](const CMeasure* measure) {
        return std::any_of(signs.begin(), signs.end(), [&](const SMultiRestSign& sign) { return sign.measure == measure; });
    };
    // A head within three spaces of the staff's start is the clef's ink.
    const CPageStaff* staff = GetStaffGeometry(n);
    const int clefEnd = staff != nullptr ? staff->m_box.left + 3 * (staff->m_box.bottom - staff->m_box.top) / 4 : 0;
    const auto atSign = [&](const CRecogRect& head) {
        const int x = (head.GetLeft() + head.GetRight()) / 2;
        return x < clefEnd || std::any_of(signs.begin(), signs.end(), [&](const SMultiRestSign& sign) {
            return sign.measure->GetSystem() == &column && sign.left <= x && x <= sign.right;
        });
    };
    const auto plays = [&](const CMeasure& measure) {
        for (const CScoreObject* object : measure.GetChunks()) {
            const auto* event = dynamic_cast<const CVerticalEventChunk*>(object);
            for (int slot = 0; event != nullptr && slot < CVerticalEventChunk::kVoiceCount; ++slot) {
                const auto* stem = dynamic_cast<const CStemChunk*>(event->GetVoiceChunk(slot));
                for (int h = 0; stem != nullptr && h < stem->GetNoteCount(); ++h) {
                    const CNoteChunk* head = stem->GetNoteHead(h);
                    if (head != nullptr && head->GetRecogRect().HasPage() && !atSign(head->GetRecogRect()))
                        return true;
                }
            }
        }
        return false;
    };
    int staves = 0;
    int showing = 0;
    bool played = false;
    for (int row = 0; row < column.GetMeasureCount(); ++row) {
        const CMeasure* measure = column.GetMeasure(row);
        if (measure == nullptr || !measure->IsVisible())
            continue;
        ++staves;
        if (shows(measure))
            ++showing;
        else
            played = played || plays(*measure);
    }
    return 2 * showing >= staves || !played;
}

} // namespace ov
