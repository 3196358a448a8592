// The augmentation dots of a stem's notes: a row of up to three dots
// right of the heads, found one window after the other and confirmed by
// the dot network, and then a single dot close beside a head that has
// none, searched past the dots the staff already holds there.

#include "Recognition/locators/stems/LocStem.h"

#include "Mac/MacMFC/Point.h"
#include "Recognition/LocExc.h"
#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/PageRecognizer.h"
#include "Recognition/RecognitionGeometry.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/locators/StaffStep.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace ov {

namespace stem_dots {

constexpr int kMostDots = 3;
constexpr int kKnownDots = 10;

// The mean width of the stem's kind of heads.
int MeanHeadWidth(const CLocStem& stem, const CLocStaveParams& params)
{
    return stem.hasFilledHeads != 0 ? params.m_headA.mean : params.m_headB.mean;
}

// The head's centre row.
int CentreRow(const CRect& head)
{
    return (head.top + head.bottom) / 2;
}

// Whether the dot stands over or under the head of another note of the
// staff, within two spaces of it: its centre column lies among the head's
// columns. That is the other note's staccato dot; an augmentation dot
// stands right of its own head in a space, and the next note's head
// begins beyond it.
bool IsOverAnotherHead(const CLocStave* stave, const CLocStem& stem, const CRect& dot, int spacing)
{
    if (stave == nullptr)
        return false;
    const int centre = (dot.left + dot.right) / 2;
    for (int m = 0; m < stave->GetStemCount(); ++m) {
        const CLocStem& other = stave->GetStem(m);
        if (&other == &stem)
            continue;
        for (int k = 0; k < std::clamp(other.noteCount, 0, kStemNotes); ++k) {
            const CRect& head = other.notes[std::size_t(k)].headRect;
            if (head.IsRectEmpty() || centre < head.left || centre >= head.right)
                continue;
            const int above = head.top - dot.bottom;
            const int below = dot.top - head.bottom;
            if ((above >= 0 && above <= 2 * spacing) || (below >= 0 && below <= 2 * spacing))
                return true;
        }
    }
    return false;
}

// Whether the dot stands level with the head as an augmentation dot does:
// in the head's own space, or in a space beside the line the head sits on,
// its middle within three quarters of a space of the head's middle. Ink a
// space or more above or below the head (the dot of an "i" or a "j" of the
// lyrics under a note on a ledger line) is no dot of it.
bool IsLevelWithHead(const CRect& head, const CRect& dot, int spacing)
{
    return 4 * std::abs((dot.top + dot.bottom) / 2 - CentreRow(head)) <= 3 * spacing;
}

} // namespace stem_dots

void CLocStem::FindDots(const CLocStaveParams& params)
{
    CPageRecognizer* recognizer = page != nullptr ? page->GetRecognizer() : nullptr;
    const CLocStave* stave = page != nullptr ? page->FindStaveByParams(&params) : nullptr;
    const int w = stem_dots::MeanHeadWidth(*this, params);
    if (recognizer == nullptr || w <= 0)
        return;
    const int capacity = std::max(page->GetPageWidth(), page->GetPageHeight());
    const TWorkSpan profile{params.GetWorkBuffer(kStaveWorkBufferProfile), capacity};
    const TWorkSpan rows{params.GetWorkBuffer(kStaveWorkBufferSecondProfile), capacity};
    const int smallest = std::max(1, w / 5);
    const int largest = 3 * w / 5 + 1;
    const int span = 3 * w / 2;
    int limit = headsRect.top - params.Spacing();
    try {
        for (int k = 0; k < std::clamp(noteCount, 0, kStemNotes); ++k) {
            TLocNote* note = orderedNotes[std::size_t(k)];
            if (note == nullptr)
                continue;
            const CRect& head = note->headRect;
            const int h = head.Height();
            int top = head.top;
            int bottom = head.bottom;
            if (note->position % 2 != 0) {
                if (note->position > 134)
                    top -= h / 2;
                if (note->position < 128)
                    bottom += h / 2;
            } else {
                top = stem_dots::CentreRow(head) - h;
                bottom = stem_dots::CentreRow(head) + h;
            }
            top = std::max({top, limit, 0});
            bottom = std::min(bottom, page->GetPageHeight());
            int left = headsRect.right + w / 5;
            CRect dots;
            int found = 0;
            while (found < stem_dots::kMostDots && bottom > top && left < page->GetPageWidth()) {
                TRect16 window{};
                SetRect16(window, left, top, std::min(left + span, page->GetPageWidth()), bottom);
                TRect16 box{};
                if (recognizer->FindDot(window, profile, rows, smallest, largest, 0, box) == 0)
                    break;
                if (!recognizer->IsDotByNetwork(box.left, box.top, box.right - box.left, box.bottom - box.top,
                                                params.m_staffHeight))
                    break;
                const CRect rect(box.left, box.top, box.right, box.bottom);
                if ((stave != nullptr && page->IsRepeatBarlineDot(stave->m_staffNumber, rect, params.Spacing()))
                    || stem_dots::IsOverAnotherHead(stave, *this, rect, params.Spacing())
                    || !stem_dots::IsLevelWithHead(head, rect, params.Spacing()))
                    break;
                dots = found == 0 ? rect
                                  : CRect(std::min(dots.left, rect.left), std::min(dots.top, rect.top),
                                          std::max(dots.right, rect.right), std::max(dots.bottom, rect.bottom));
                ++found;
                left = box.right;
            }
            if (found > 0) {
                note->SetDots(found, dots);
                limit = dots.bottom;
            }
        }
    } catch (const CLocExc&) {
        // The dots found so far stay.
    }
}

void CLocStem::FindDotsNearHeads(const CLocStaveParams& params)
{
    CPageRecognizer* recognizer = page != nullptr ? page->GetRecognizer() : nullptr;
    CLocStave* stave = page != nullptr ? page->FindStaveByParams(&params) : nullptr;
    const int w = stem_dots::MeanHeadWidth(*this, params);
    if (recognizer == nullptr || w <= 0)
        return;
    for (int k = 0; k < std::clamp(noteCount, 0, kStemNotes); ++k) {
        const TLocNote* note = orderedNotes[std::size_t(k)];
        if (note == nullptr)
            continue;
        const CRect& head = note->headRect;
        const int h = head.Height();
        CBox search{head.right + w / 10, head.top, (7 * w + 2) / 4, h};
        if (note->position % 2 != 0) {
            if (note->position >= 135) {
                search.y -= h / 2;
                search.height += h / 2;
            }
            if (note->position < 128)
                search.height += h / 2;
        } else {
            search.y = stem_dots::CentreRow(head) - h;
            search.height = 2 * h + 1;
        }
        const CRect searchRect = BoxToRect(search);
        // The dots the staff's notes already have here are passed over.
        std::array<CBox, stem_dots::kKnownDots> known{};
        int knownCount = 0;
        const auto collect = [&](const CLocStem& stem) {
            for (int i = 0; i < std::clamp(stem.noteCount, 0, kStemNotes) && knownCount < stem_dots::kKnownDots; ++i) {
                const TLocNote& other = stem.notes[std::size_t(i)];
                CRect shared;
                if (other.dotCount > 0 && shared.IntersectRect(other.dotsRect, searchRect))
                    known[std::size_t(knownCount++)] = RectToBox(other.dotsRect);
            }
        };
        collect(*this);
        for (int m = 0; stave != nullptr && m < stave->GetStemCount() && knownCount < stem_dots::kKnownDots; ++m) {
            if (&stave->GetStem(m) != this)
                collect(stave->GetStem(m));
        }
        CBox dot;
        recognizer->SearchDot(dot, search, known.data(), knownCount, params);
        if (dot.width <= 0 || dot.height <= 0)
            continue;
        const CRect dotRect = BoxToRect(dot);
        if ((stave != nullptr && page->IsRepeatBarlineDot(stave->m_staffNumber, dotRect, params.Spacing()))
            || stem_dots::IsOverAnotherHead(stave, *this, dotRect, params.Spacing())
            || !stem_dots::IsLevelWithHead(head, dotRect, params.Spacing()))
            continue;
        const CPoint centre((dotRect.left + dotRect.right) / 2, (dotRect.top + dotRect.bottom) / 2);
        TLocNote* nearest = nullptr;
        long long best = 0;
        bool covered = false;
        for (int i = 0; i < std::clamp(noteCount, 0, kStemNotes); ++i) {
            TLocNote& candidate = notes[std::size_t(i)];
            CRect shared;
            if (candidate.dotCount > 0) {
                if (shared.IntersectRect(dotRect, candidate.headRect))
                    covered = true;
                continue;
            }
            const long long dx = (candidate.headRect.left + candidate.headRect.right) / 2 - centre.x;
            const long long dy = (candidate.headRect.top + candidate.headRect.bottom) / 2 - centre.y;
            if (nearest == nullptr || dx * dx + dy * dy < best) {
                nearest = &candidate;
                best = dx * dx + dy * dy;
            }
        }
        if (nearest != nullptr && !covered)
            nearest->SetDots(1, dotRect);
    }
}

} // namespace ov
