// CMidiControllersView: the lane's rectangles (velocity bars, tempo and
// controller steps with the values carried from system to system), its
// value scale and its drawing.

#include "MIDI/Views/Controllers/MidiControllersView.h"

#include "MIDI/Events/MidiControlEvent.h"
#include "MIDI/Events/MidiNote.h"
#include "MIDI/MetaEvents/MidiTempo.h"
#include "MIDI/MidiRect.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Views/MidiMeasureRect.h"
#include "Mac/MacMFC/GDI/DC.h"

#include <cmath>

namespace ov {

namespace {

// A COLORREF keeps red in its lowest byte: 43520 is 0x00AA00, a green, and 33023 is 0x0080FF, an
// orange of red 255 and green 128.
constexpr COLORREF kLaneVelocityColour = 43520;
constexpr COLORREF kLaneStepColour = 33023;
constexpr int kLaneLineWidth = 3;
constexpr int kLaneScaleFontHeight = 14;
constexpr double kLaneLabelSpacing = 15.0;
constexpr int kLaneScaleSteps[] = { 1, 2, 5, 10, 20, 50, 100 };
constexpr int kLaneLabelRight = 5;
constexpr int kLaneLabelWidth = 30;
constexpr int kLaneLabelHalfHeight = 10;
constexpr UINT kLaneLabelFormat = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;

// A step item from the previous item's right to the tick at the row.
void AddLaneStep(CMidiMeasureRect& rect, CMidiTrackEvent& event, LONG tick, int row)
{
    // The first step starts at the measure's left edge and later ones where the previous ended, so
    // the steps join without gaps. Top and bottom are the same row: the rectangle is a level line.
    const LONG left = rect.GetItems().empty() ? 0 : rect.GetItems().back()->right;
    auto item = std::make_unique<CMidiControllerRect>(&event);
    item->SetRect(left, row, tick, row);
    rect.AddRect(std::move(item));
}

} // namespace

void CMidiControllersView::RebuildRects()
{
    // FillMeasureRect writes to the carried values and reads those of the previous system, so
    // values left from another lane or an earlier state must be gone before the rectangles are
    // filled.
    ResetCarriedValues();
    CMidiViewBase::RebuildRects();
}

// Item positions are ticks from the rectangle's left edge and rows of the lane. Besides filling
// the rectangle, the step lanes record the system's last value in m_carried, from which the next
// system starts. Systems therefore have to be filled in ascending order.
void CMidiControllersView::FillMeasureRect(CMidiMeasureRect& rect, CMidiMeasure& measure, int /*row*/)
{
    rect.RemoveAll();
    CMidiSystem* system = measure.GetSystem();
    if (system == nullptr)
        return;
    // Event times count from the start of the system; subtracting this offset makes them relative
    // to the rectangle. With rect.left 4000 and a system start of 3840 the offset is 160, and an
    // event at 480 lands at 320.
    const LONG offset = rect.left - system->GetStartTick();
    const LONG length = system->GetMeasureLength();
    const int index = system->GetIndex();
    const bool notated = GetTimeMode() == kTimeModeNotated;
    if (m_nLane == kLaneVelocity) {
        for (CMidiTrackEvent* event : measure.GetEvents()) {
            auto* note = dynamic_cast<CMidiNote*>(event);
            // A note tied to an earlier one is skipped, so a tied chain shows one bar, at its
            // first note.
            if (note == nullptr || event->GetStatus() != CMidiTrackEvent::kNoteOn || !CanEdit(*event) ||
                note->GetPrevTie() != nullptr)
                continue;
            const LONG t = (notated ? note->GetSecondTime() : note->GetTime()) - offset;
            const LONG d = note->GetDuration(notated ? 1 : 0);
            if (t < 0)
                continue;
            // Leaving the loop at the first note past the measure relies on the events being in
            // time order.
            if (t >= length || d <= 0)
                break;
            const int velocity = note->GetVelocity(notated ? 1 : 0);
            auto item = std::make_unique<CMidiControllerRect>(note);
            // Two ticks wide around the note's start and reaching down to the lane's bottom:
            // velocity 100 spans rows 27 to 128.
            item->SetRect(t - 1, kHighestValue - velocity, t + 1, kLaneUnits);
            rect.AddRect(std::move(item));
        }
        return;
    }

    const bool tempo = m_nLane == kLaneTempo;
    // Tempo is read from the system's first measure, whichever track is shown.
    CMidiMeasure* scanned = tempo ? system->GetFirstMeasure() : &measure;
    const int carriedBefore = index >= 1 ? GetCarriedValue(index - 1) : -1;
    if (scanned != nullptr) {
        for (CMidiTrackEvent* event : scanned->GetEvents()) {
            int value = 0;
            if (tempo) {
                const auto* change = dynamic_cast<const CMidiTempo*>(event);
                if (change == nullptr || change->GetMetaType() != kTempoMetaType || !CanEdit(*event))
                    continue;
                value = change->GetBpm();
            } else {
                const auto* control = dynamic_cast<const CMidiControlEvent*>(event);
                if (control == nullptr || event->GetStatus() != CMidiTrackEvent::kControlChange ||
                    !CanEdit(*event) || control->GetController() != GetController())
                    continue;
                value = control->GetCoarseValue();
            }
            const LONG t = event->GetTime() - offset;
            if (t < 0)
                continue;
            // An event exactly at the measure's end still makes a step here, while a note there is
            // left to the next measure.
            if (t > length)
                break;
            // The step is drawn at the level in force before the event. After the first item that
            // is the value just stored for this system; for a first item it is the previous
            // system's value. In system 0 a tempo starts from 120 and a controller from its own
            // first value, so its line begins without a jump. Example: carried 85, then controller
            // value 40 at tick 480: the step runs from 0 to 480 at row 42, and the next one lies
            // at row 87.
            int before = 0;
            if (!rect.GetItems().empty())
                before = GetCarriedValue(index);
            else if (index == 0)
                before = tempo ? kDefaultTempo : value;
            else
                before = carriedBefore;
            AddLaneStep(rect, *event, t, tempo ? TempoRow(before) : kHighestValue - before);
            if (index >= 0 && index < static_cast<int>(m_carried.size()))
                m_carried[static_cast<std::size_t>(index)] = value;
        }
    }
    // A system without events of its own passes on the value it received, so a change stays in
    // force over empty systems. System 0 has nothing before it and keeps the default.
    if (rect.GetItems().empty() && index >= 1 && index < static_cast<int>(m_carried.size()))
        m_carried[static_cast<std::size_t>(index)] = carriedBefore;
}

void CMidiControllersView::DrawRowHeader(CDC& dc, int top, int bottom, int /*row*/)
{
    dc.MoveTo(0, bottom);
    dc.LineTo(GetRowHeaderWidth() - 1, bottom);
    LOGFONT description = m_rowFont.GetLogFontRecord();
    // Keeps the row font's face but at a fixed height, so the labels do not grow with the lane.
    // Width 0 lets the font mapper choose a width to match.
    description.lfHeight = kLaneScaleFontHeight;
    description.lfWidth = 0;
    CFont font;
    font.CreateFontIndirect(&description);
    CFont* previous = dc.SelectFont(&font);
    if (m_nLane == kLaneTempo)
        DrawValueScale(dc, top, bottom, kMinBpm, kMaxBpm);
    else
        DrawValueScale(dc, top, bottom, 0, kLaneUnits);
    // The local font must be out of the device context before it is destroyed at the end of this
    // function.
    dc.SelectFont(previous);
}

std::vector<std::pair<int, int>> CMidiControllersView::ScaleLabels(int top, int bottom, int minimum, int maximum)
{
    std::vector<std::pair<int, int>> labels;
    if (bottom <= top || maximum <= minimum)
        return labels;
    // The number of units that 15 pixels cover, rounded up. For 0 to 128 over 256 pixels this is
    // 7.5, so 8, and the step becomes 10, which is 20 pixels.
    const int wanted = static_cast<int>(std::ceil(static_cast<double>(maximum - minimum) /
                                                  static_cast<double>(bottom - top) * kLaneLabelSpacing));
    // The largest step stands when even 100 units are narrower than the wanted spacing.
    int step = kLaneScaleSteps[std::size(kLaneScaleSteps) - 1];
    for (int candidate : kLaneScaleSteps) {
        if (candidate >= wanted) {
            step = candidate;
            break;
        }
    }
    // Rounds the minimum up to a multiple of the step: from 20 with step 50, 69 - 19 = 50; with
    // step 20 it stays 20. The maximum itself gets no label.
    const int first = minimum - 1 + step;
    for (int value = first - first % step; value < maximum; value += step) {
        // Larger values lie higher: with the range above, value 10 is 20 pixels over the bottom.
        const int y = bottom - static_cast<int>(static_cast<double>(value - minimum) / (maximum - minimum) *
                                                (bottom - top));
        labels.emplace_back(value, y);
    }
    return labels;
}

// Uses the same ranges as DrawRowHeader; a change of range has to be made in both.
std::vector<std::pair<int, int>> CMidiControllersView::LaneScale(int top, int bottom) const
{
    if (m_nLane == kLaneTempo)
        return ScaleLabels(top, bottom, kMinBpm, kMaxBpm);
    return ScaleLabels(top, bottom, 0, kLaneUnits);
}

void CMidiControllersView::DrawValueScale(CDC& dc, int top, int bottom, int minimum, int maximum)
{
    const int width = GetRowHeaderWidth();
    for (const auto& [value, y] : ScaleLabels(top, bottom, minimum, maximum)) {
        // With a header 100 wide the tick line runs from 0 to 70 and the number sits right-aligned
        // in the box from 70 to 95, centred on the line.
        dc.MoveTo(0, y);
        dc.LineTo(width - kLaneLabelWidth, y);
        CString text;
        text.Format("%d", value);
        CRect box(width - kLaneLabelWidth, y - kLaneLabelHalfHeight, width - kLaneLabelRight,
                  y + kLaneLabelHalfHeight);
        dc.DrawTextString(text, &box, kLaneLabelFormat);
    }
}

void CMidiControllersView::DrawContents(CDC& dc)
{
    if (m_rows.empty())
        return;
    // The base draws first, so that the bars or steps lie on top of its grid.
    CMidiViewBase::DrawContents(dc);
    const double h = m_dHorzZoom;
    const double v = m_dVertZoom;
    CPen pen;
    pen.CreatePen(PS_SOLID, kLaneLineWidth, m_nLane == kLaneVelocity ? kLaneVelocityColour : kLaneStepColour);
    CPen* previous = dc.SelectPen(&pen);
    const CRect visible = GetVisibleGrid();
    for (const auto& measure : m_rows.front()) {
        if (measure->GetMeasure() == nullptr)
            continue;
        const CRect pixels(MidiTruncate(measure->left * h), MidiTruncate(measure->top * v),
                           MidiTruncate(measure->right * h), MidiTruncate(measure->bottom * v));
        // Stopping here relies on the measures running from left to right; those left of the
        // visible part are merely skipped.
        if (pixels.left > visible.right)
            break;
        if (pixels.right < visible.left)
            continue;
        const auto& items = measure->GetItems();
        if (m_nLane == kLaneVelocity) {
            for (const auto& item : items) {
                // Item ticks are relative to the measure, so its left edge is added after scaling.
                // The bar is a single pen stroke at the item's left edge.
                const int x = MidiTruncate(item->left * h + pixels.left);
                dc.MoveTo(x, MidiTruncate(item->top * v));
                dc.LineTo(x, MidiTruncate(item->bottom * v));
            }
            continue;
        }
        const CMidiSystem* system = measure->GetMeasure()->GetSystem();
        const int carried = GetCarriedValue(system != nullptr ? system->GetIndex() : -1);
        // The row of the value in force at the system's end. The last stretch of the line is drawn
        // at it, and a measure without items gets one level line from edge to edge: 85 lies at row
        // 42, or 84 pixels down at zoom 2.
        const int r = m_nLane == kLaneTempo ? TempoRow(carried) : kHighestValue - carried;
        int x0 = pixels.left;
        for (std::size_t index = 0; index < items.size(); ++index) {
            const CMidiRect& item = *items[index];
            dc.MoveTo(MidiTruncate(item.left * h + pixels.left), MidiTruncate(item.top * v));
            dc.LineTo(MidiTruncate(item.right * h + pixels.left), MidiTruncate(item.bottom * v));
            if (index + 1 < items.size()) {
                const CMidiRect& next = *items[index + 1];
                // The next step begins at the tick where this one ends, so this is the upright
                // part of the line, the jump to the new value.
                dc.LineTo(MidiTruncate(next.left * h + pixels.left), MidiTruncate(next.top * v));
            } else {
                x0 = MidiTruncate(item.right * h + pixels.left);
                dc.MoveTo(x0, MidiTruncate(item.bottom * v));
                // After the last event there is no further item to lead to, so the upright goes to
                // the carried row and the closing line runs from x0 to the measure's right edge.
                dc.LineTo(x0, MidiTruncate(r * v));
            }
        }
        dc.MoveTo(x0, MidiTruncate(r * v));
        dc.LineTo(pixels.right, MidiTruncate(r * v));
    }
    // As with the font, the local pen must be deselected before it is destroyed.
    dc.SelectPen(previous);
}

} // namespace ov
