// CMidiOverView: the rows' pitch ranges, the note boxes of the measure
// rectangles and the row headers.

#include "MIDI/Views/Overview/MidiOverView.h"

#include "MIDI/Events/MidiNote.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/MidiRect.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Views/MidiMeasureRect.h"
#include "MIDI/Views/MidiPitchRange.h"
#include "MIDI/Views/MidiShownPieces.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/GDI/GdiTypes.h"

#include <algorithm>

namespace ov {

namespace {

// Two semitones below the octave of the lowest pitch to two above the
// octave after the highest one's.
constexpr int kOverviewRangeBelow = 2;
constexpr int kOverviewRangeAbove = 14;
constexpr int kOverviewSemitones = 12;
constexpr int kOverviewHeaderInset = 3;
// DT_NOPREFIX keeps an ampersand in a caption as a plain character, and a caption too long for the
// header ends in an ellipsis.
constexpr UINT kOverviewHeaderFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX;

} // namespace

// The ranges are worked out before the base class rebuilds, because FillMeasureRect needs them to
// place the notes. The vector is indexed by row number, so rows before the first one keep a
// default range.
void CMidiOverView::RebuildRects()
{
    m_rowRanges.clear();
    if (m_pPart != nullptr) {
        m_rowRanges.resize(static_cast<std::size_t>(std::max(0, GetRowCount())));
        for (int row = GetFirstRow(); row < GetRowCount(); ++row) {
            int lowest = -1;
            int highest = -1;
            TrackPitchRange(*m_pPart->GetTrack(row), lowest, highest);
            TRowPitchRange& range = m_rowRanges[static_cast<std::size_t>(row)];
            // Integer division finds the octave. Pitches 50 to 67 give 48 - 2 = 46 and 60 + 14 =
            // 74, a span of 28 semitones. Where both stay at -1 the division gives 0, and the
            // range is -2 to 14.
            range.lowest = lowest / kOverviewSemitones * kOverviewSemitones - kOverviewRangeBelow;
            range.highest = highest / kOverviewSemitones * kOverviewSemitones + kOverviewRangeAbove;
            const int span = range.highest - range.lowest;
            range.unitsPerSemitone = static_cast<double>(kRowUnits) / (span < 1 ? kOverviewSemitones : span);
        }
    }
    CMidiViewBase::RebuildRects();
}

void CMidiOverView::FillMeasureRect(CMidiMeasureRect& rect, CMidiMeasure& measure, int row)
{
    rect.RemoveAll();
    const CMidiSystem* system = measure.GetSystem();
    if (system == nullptr)
        return;
    // Subtracting this offset makes note times relative to the rectangle: with left at 1930 and a
    // start tick of 1920 it is 10, so a note at 480 is placed at 470.
    const LONG offset = rect.left - system->GetStartTick();
    const LONG length = system->GetMeasureLength();
    const TRowPitchRange range = RangeOfRow(row);
    const bool notated = GetTimeMode() == kTimeModeNotated;
    for (CMidiTrackEvent* event : measure.GetEvents()) {
        if (event->GetStatus() != CMidiTrackEvent::kNoteOn)
            continue;
        auto* note = dynamic_cast<CMidiNote*>(event);
        if (note == nullptr || !CanEdit(*note))
            continue;
        const LONG t = (notated ? note->GetSecondTime() : note->GetTime()) - offset;
        const LONG d = notated ? note->GetSecondDuration() : note->GetDuration();
        // A note before the rectangle's start is only skipped, as later ones may still fall
        // inside.
        if (t < 0)
            continue;
        // A note past the measure or without length ends what is shown.
        if (t >= length || d < 1)
            break;
        const int pitch = note->GetPitch();
        // The box reaches one semitone above and below the pitch. With lowest 46 and 40 units per
        // semitone, pitch 60 runs from 600 to 520 units above the row's bottom.
        LONG top = kRowUnits - static_cast<LONG>((pitch - range.lowest + 1) * range.unitsPerSemitone);
        LONG bottom = kRowUnits - static_cast<LONG>((pitch - range.lowest - 1) * range.unitsPerSemitone);
        // A box too thin to see or hit grows on both sides, then shifts back into the row with its
        // height kept: top -5 and bottom 15 become 0 and 20.
        if (bottom - top < 2 * kMinHalfHeight) {
            top -= kMinHalfHeight;
            bottom += kMinHalfHeight;
            if (top < 0) {
                bottom -= top;
                top = 0;
            } else if (bottom > kRowUnits) {
                top -= bottom - kRowUnits;
                bottom = kRowUnits;
            }
        }
        auto item = std::make_unique<CMidiRect>(note);
        item->SetRect(t, top, t + d, bottom);
        if (const CMidiInstrument* instrument = note->GetInstrument())
            item->m_fillColour = instrument->GetColor();
        // The rectangle has been moved into the measure's list, so only the returned pointer may
        // be used from here on.
        CMidiRect* added = rect.AddRect(std::move(item));
        LinkShownPieces(*added, *note, this, notated);
    }
}

void CMidiOverView::DrawRowHeader(CDC& dc, int top, int bottom, int row)
{
    // The line is drawn before the row is checked, so a row without a track still gets its lower
    // border.
    dc.MoveTo(0, bottom);
    dc.LineTo(GetRowHeaderWidth() - 1, bottom);
    if (m_pPart == nullptr || row < 0 || row >= m_pPart->GetTrackCount())
        return;
    CRect box(0, top, GetRowHeaderWidth(), bottom);
    box.DeflateRect(kOverviewHeaderInset, kOverviewHeaderInset);
    dc.DrawTextString(m_pPart->GetTrack(row)->GetCaption(true), &box, kOverviewHeaderFormat);
}

} // namespace ov
